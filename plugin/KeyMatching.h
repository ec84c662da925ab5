#pragma once

#include <array>

#include <QByteArrayView>
#include <QStringView>
#include <QVarLengthArray>

// How a key finds a key line. A key line begins with "-"; it matches a key when the key, lower-cased and
// with a blank appended, starts at the 1st, 2nd or 3rd character of the lower-cased line with a blank
// appended. (The rule asks for the first occurrence there, but an earlier occurrence would lie among these
// starts as well.) The rule is stated once, in matchesFrom, for the bytes of lines as gui::files::TextReader
// keeps them and for text of any characters. A key in its matched form is lower-cased and carries its
// blank.
class KeyMatching
{
public:
    static constexpr char blank = ' ';
    static constexpr qsizetype keyStarts = 3;

    // The Unicode simple lower-case mapping of one character.
    static char16_t lowered(char16_t c);

    static bool isKeyLine(QByteArrayView line);
    static bool isKeyLine(QStringView line);
    // A byte of a line as keys are compared with it: lower-cased, and the separator after the line read as
    // the appended blank.
    static char keyByte(char c) { return keyBytes[static_cast<unsigned char>(c)]; }
    // The key as lines are matched with it. Lines hold only characters up to U+00FF, so a key with a
    // character that lowers to any other finds nothing: false.
    static bool matchedForm(QStringView key, QVarLengthArray<char, 64>& matchedKey);
    // `line` comes from gui::files::TextReader, so its separator follows it.
    static bool matches(QByteArrayView line, QByteArrayView matchedKey);
    // The same rule on text, for a line that is not read from a file.
    static bool matches(QStringView keyLine, QStringView key);

private:
    // `lineAt(i)` is the i-th character of the line lower-cased, and the blank at the line's length.
    template <typename LineAt, typename MatchedKey>
    static bool matchesFrom(qsizetype lineLength, LineAt lineAt, const MatchedKey& matchedKey);

    static const std::array<char, 256> keyBytes;
};
