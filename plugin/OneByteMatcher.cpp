#include "plugin/OneByteMatcher.h"

OneByteMatcher::OneByteMatcher(const QString& searched, Qt::CaseSensitivity caseSensitivity)
{
    for (int c = 0; c < 256; ++c) {
        const char16_t folded
            = caseSensitivity == Qt::CaseInsensitive ? QChar(c).toCaseFolded().unicode() : c;
        // A character whose folded form lies beyond one byte (µ) stands for itself.
        fold[static_cast<size_t>(c)] = static_cast<unsigned char>(folded <= 0xFF ? folded : c);
    }
    text.reserve(searched.size());
    for (const QChar c : searched) {
        if (c.unicode() > 0xFF
            || (caseSensitivity == Qt::CaseInsensitive && c.toCaseFolded().unicode() > 0xFF)) {
            fits = false;
            return;
        }
        text += static_cast<char>(fold[c.unicode()]);
    }
}

// The text from its second character on, at `at`, whose first character matched.
bool OneByteMatcher::same(const unsigned char* at) const
{
    for (qsizetype index = 1; index < text.size(); ++index) {
        if (fold[at[index]] != static_cast<unsigned char>(text[index]))
            return false;
    }
    return true;
}

bool OneByteMatcher::containedIn(QLatin1String value) const
{
    if (!fits || text.isEmpty() || value.size() < text.size())
        return false;
    const auto* const bytes = reinterpret_cast<const unsigned char*>(value.data());
    const auto first = static_cast<unsigned char>(text[0]);
    const qsizetype last = value.size() - text.size();
    for (qsizetype at = 0; at <= last; ++at) {
        if (fold[bytes[at]] == first && same(bytes + at))
            return true;
    }
    return false;
}

bool OneByteMatcher::equals(QLatin1String value) const
{
    const auto* const bytes = reinterpret_cast<const unsigned char*>(value.data());
    return fits && !text.isEmpty() && value.size() == text.size()
        && fold[bytes[0]] == static_cast<unsigned char>(text[0]) && same(bytes);
}
