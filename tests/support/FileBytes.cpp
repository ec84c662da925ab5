/*
 * Reads and writes whole files for tests; a failed read looks like an empty file, and a failed
 * write marks the test failed but only returns from the helper.
 */
#include "tests/support/FileBytes.h"

#include <QFile>

#include <gtest/gtest.h>

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}
