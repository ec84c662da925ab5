#pragma once

#include <QString>
#include <QStringView>

// What a plugin file can hold: one byte per character, U+0000 to U+00FF. Text from a word processor
// brings typographic characters beyond that; they are taken in their plain forms.
class FileCharacters
{
public:
    struct Fitted
    {
        QString text;
        // The characters taken in a plain form, each once, in the order they first stand in the text.
        QString converted;
        // The characters left out, each once, in the order they first stand in the text.
        QString refused;
    };

    // Typographic quotes, dashes, the ellipsis, the euro sign and spaces beyond one byte become their plain
    // forms ("„“" → "\"\"", "–" → "-", "…" → "...", "€" → "EUR", thin space → " "); any other character
    // beyond one byte is left out. Characters of one byte stay as they are: the file holds them.
    static Fitted fit(QStringView text);
    // The same; a text that needs no change is shared, not copied (a pasted block may be megabytes).
    static Fitted fit(const QString& text);
    // "„Ł“ kann in einer Plugindatei nicht gespeichert werden", naming every refused character.
    static QString refusalMessage(const QString& refused);
    // What a paste of blocks changed, naming every character converted (with its plain form) and every
    // one left out; "" when nothing was changed.
    static QString pasteMessage(const Fitted& fitted);
};
