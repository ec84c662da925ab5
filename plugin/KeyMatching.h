#pragma once

#include <array>

#include <QByteArrayView>

// How a key finds a key line, on the bytes of lines as gui::TextReader keeps them. A key line begins with
// "-"; it matches a key when the key, lower-cased and with a blank appended, starts at the 1st, 2nd or 3rd
// character of the lower-cased line with a blank appended. (The rule asks for the first occurrence there,
// but an earlier occurrence would lie among these starts as well.) A key in its matched form is
// lower-cased and carries its blank.
class KeyMatching
{
public:
    static constexpr char blank = ' ';
    static constexpr qsizetype keyStarts = 3;

    static bool isKeyLine(QByteArrayView line);
    // A byte of a line as keys are compared with it: lower-cased, and the separator after the line read as
    // the appended blank.
    static char keyByte(char c) { return keyBytes[static_cast<unsigned char>(c)]; }
    // `line` comes from gui::TextReader, so its separator follows it.
    static bool matchesAt(QByteArrayView line, qsizetype start, QByteArrayView matchedKey);
    static bool matches(QByteArrayView line, QByteArrayView matchedKey);

private:
    static const std::array<char, 256> keyBytes;
};
