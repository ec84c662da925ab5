#include "plugin/FileCharacters.h"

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
    case U'\u00A0':
        return " ";
    default:
        break;
    }
    return QChar::category(character) == QChar::Separator_Space ? " " : nullptr;
}

} // namespace

FileCharacters::Fitted FileCharacters::fit(QStringView text)
{
    Fitted fitted;
    fitted.text.reserve(text.size());
    for (const char32_t character : text.toUcs4()) {
        if (const char* plain = plainForm(character)) {
            fitted.text += QLatin1String(plain);
        } else if (character <= 0xFF) {
            fitted.text += QChar(character);
        } else {
            const QString refused = QString::fromUcs4(&character, 1);
            if (!fitted.refused.contains(refused))
                fitted.refused += refused;
        }
    }
    return fitted;
}

QString FileCharacters::refusalMessage(const QString& refused)
{
    QStringList named;
    for (const char32_t character : refused.toUcs4())
        named << QStringLiteral("„") + QString::fromUcs4(&character, 1) + QStringLiteral("“");
    return named.join(QStringLiteral(", "))
        + (named.size() == 1 ? QStringLiteral(" kann") : QStringLiteral(" können"))
        + QStringLiteral(" in einer Plugindatei nicht gespeichert werden");
}
