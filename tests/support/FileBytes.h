#pragma once

#include <QByteArray>
#include <QString>

// A file's bytes, or empty when it cannot be read.
QByteArray readBytes(const QString& path);
// Writes the bytes as the whole file; fails the test when that does not work.
void writeBytes(const QString& path, const QByteArray& bytes);
