#pragma once

#include <QString>
#include <QStringList>

class TPlugin;
class TPluginReader;

// The findings of one plugin file as a compiler prints them, "file:line: text", one per line in line
// order. They are the load report's findings, which the window lists after loading, and the values that a
// save would not carry back unchanged, which the window asks about before saving. A file that does not look
// like text gets one line saying so, as the window says it, in place of its lines. Every line printed is
// printable: control characters of the file or the file's name are escaped, so that none reaches the
// terminal.
class FileCheck
{
public:
    static QStringList check(
        const QString& shownPath, const TPluginReader& reader, const TPlugin& definitions);
    // `text` with each control character as "\xHH" (or "\uHHHH" beyond one byte).
    static QString printable(const QString& text);
};
