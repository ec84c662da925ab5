/*
 * Fits text to one byte per character and words the German messages about what that changed. In a
 * text with wider characters, fit keeps each character, swaps it for its plain form or leaves it
 * out, and notes the last two cases in Fitted. refusalMessage and pasteMessage build their
 * sentences from those notes.
 */
#include "plugin/FileCharacters.h"

#include <algorithm>

#include <QList>
#include <QStringList>

namespace {

// The plain form of a character; null when it has none and cannot be stored either.
const char* plainForm(char32_t character)
{
    switch (character) {
    case U'\u201E':
    case U'\u201C':
    case U'\u201D':
        return "\"";
    case U'\u201A':
    case U'\u2018':
    case U'\u2019':
        return "'";
    case U'\u2013':
    case U'\u2014':
        return "-";
    case U'\u2026':
        return "...";
    case U'\u20AC':
        return "EUR";
    default:
        break;
    }
    // Catches the spaces not listed above, such as U+2009. U+00A0 has this category too, but fit
    // keeps it before asking here.
    return QChar::category(character) == QChar::Separator_Space ? " " : nullptr;
}

bool oneByte(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

void noteOnce(QString& characters, char32_t character)
{
    const QString one = QString::fromUcs4(&character, 1);
    if (!characters.contains(one))
        characters += one;
}

QString quoted(char32_t character)
{
    return QStringLiteral("„") + QString::fromUcs4(&character, 1) + QStringLiteral("“");
}

QString quotedList(const QString& characters)
{
    QStringList named;
    for (const char32_t character : characters.toUcs4())
        named << quoted(character);
    return named.join(QStringLiteral(", "));
}

} // namespace

FileCharacters::Fitted FileCharacters::fit(QStringView text)
{
    Fitted fitted;
    // A pasted block may be megabytes of text a file held: nothing to look at character by character.
    if (oneByte(text)) {
        fitted.text = text.toString();
        return fitted;
    }
    fitted.text.reserve(text.size());
    // Goes by code points, so a character beyond U+FFFF is refused once as a whole, not as two
    // surrogates.
    for (const char32_t character : text.toUcs4()) {
        if (character <= 0xFF) {
            fitted.text += QChar(character);
        } else if (const char* plain = plainForm(character)) {
            // May add several characters for one: "€" becomes "EUR", so the reserved size is only
            // a starting point.
            fitted.text += QLatin1String(plain);
            noteOnce(fitted.converted, character);
        } else {
            noteOnce(fitted.refused, character);
        }
    }
    return fitted;
}

FileCharacters::Fitted FileCharacters::fit(const QString& text)
{
    return oneByte(text) ? Fitted {text, {}, {}} : fit(QStringView(text));
}

QString FileCharacters::refusalMessage(const QString& refused)
{
    // Counted in code points, because a single character beyond U+FFFF has a QString size of 2 and
    // would get the plural verb.
    return quotedList(refused)
        + (refused.toUcs4().size() == 1 ? QStringLiteral(" kann") : QStringLiteral(" können"))
        + QStringLiteral(" in einer Plugindatei nicht gespeichert werden");
}

QString FileCharacters::pasteMessage(const Fitted& fitted)
{
    QStringList sentences;
    if (!fitted.converted.isEmpty()) {
        QStringList pairs;
        // Relies on `converted` holding only characters that plainForm knows, as fit leaves it.
        for (const char32_t character : fitted.converted.toUcs4())
            pairs << quoted(character) + QStringLiteral(" durch „") + QLatin1String(plainForm(character))
                    + QStringLiteral("“");
        sentences << QStringLiteral("Beim Einfügen ersetzt: ") + pairs.join(QStringLiteral(", "))
                + QStringLiteral(".");
    }
    if (!fitted.refused.isEmpty()) {
        const bool one = fitted.refused.toUcs4().size() == 1;
        // Continues the refusal sentence, so its verb has to agree in number with the one chosen
        // there.
        sentences << refusalMessage(fitted.refused)
                + (one ? QStringLiteral(" und wurde") : QStringLiteral(" und wurden"))
                + QStringLiteral(" beim Einfügen weggelassen.");
    }
    return sentences.join(QStringLiteral("\r\n"));
}
