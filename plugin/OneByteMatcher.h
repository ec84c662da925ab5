#pragma once

#include <array>

#include <QByteArray>
#include <QLatin1String>
#include <QString>

// Finds a text in values kept one byte per character, without making a text of each: searching 100,000
// blocks looks at millions of values for every keystroke. Letter case is folded by a table of the 256
// characters; a text with a character beyond them cannot be looked for so (usable() is false).
class OneByteMatcher
{
public:
    OneByteMatcher(const QString& text, Qt::CaseSensitivity caseSensitivity);

    bool usable() const { return fits; }
    // `value` holds the text somewhere.
    bool containedIn(QLatin1String value) const;
    // `value` is the text; never for an empty text.
    bool equals(QLatin1String value) const;

private:
    bool same(const unsigned char* at) const;

    std::array<unsigned char, 256> fold {};
    QByteArray text;
    bool fits = true;
};
