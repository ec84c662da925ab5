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
        // The characters left out, each once, in the order they first stand in the text.
        QString refused;
    };

    // Typographic quotes, dashes, the ellipsis, the euro sign and spaces other than the blank become
    // their plain forms ("„“" → "\"\"", "–" → "-", "…" → "...", "€" → "EUR", non-breaking space → " ");
    // any other character beyond one byte is left out.
    static Fitted fit(QStringView text);
    // "„Ł“ kann in einer Plugindatei nicht gespeichert werden", naming every refused character.
    static QString refusalMessage(const QString& refused);
};
