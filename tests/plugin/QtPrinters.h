#pragma once

#include <ostream>

#include <QByteArray>
#include <QString>

// Readable failure messages for Qt strings; non-ASCII characters appear as \u escapes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"';
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            *out << char(c.unicode());
        else
            *out << "\\u" << std::hex << unsigned(c.unicode()) << std::dec;
    }
    *out << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toPercentEncoding(" -<>").toStdString() << '"';
}
