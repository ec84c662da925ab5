#include "plugin/OneByteMatcher.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

namespace {

constexpr int placesAtOnce = 16;

// A word of eight places, one byte each, non-zero where a place passes: the first place is the lowest byte
// in memory, whatever the order of bytes in a word.
int firstPassing(quint64 word)
{
    return (std::endian::native == std::endian::little ? std::countr_zero(word) : std::countl_zero(word)) / 8;
}

} // namespace

OneByteMatcher::OneByteMatcher(const QString& searched, Qt::CaseSensitivity caseSensitivity)
{
    const bool folded = caseSensitivity == Qt::CaseInsensitive;
    for (size_t byte = 0; byte < fold.size(); ++byte) {
        const QChar c(static_cast<char16_t>(byte));
        fold[byte] = folded ? c.toCaseFolded().unicode() : c.unicode();
    }
    text.reserve(static_cast<size_t>(searched.size()));
    for (const QChar c : searched)
        text.push_back(folded ? c.toCaseFolded().unicode() : c.unicode());
    if (text.empty())
        return;
    first = passingFor(text.front(), fold);
    last = passingFor(text.back(), fold);
    held = std::all_of(text.begin(), text.end(),
        [&](char16_t c) { return std::find(fold.begin(), fold.end(), c) != fold.end(); });
}

// Every byte that folds to `folded` passes: the bits in which they differ are let through.
OneByteMatcher::Passing OneByteMatcher::passingFor(char16_t folded, const std::array<char16_t, 256>& fold)
{
    std::optional<Byte> some;
    Passing passing;
    for (size_t byte = 0; byte < fold.size(); ++byte) {
        if (fold[byte] != folded)
            continue;
        if (!some)
            some = static_cast<Byte>(byte);
        passing.mask |= static_cast<Byte>(byte ^ *some);
    }
    passing.value = static_cast<Byte>(some.value_or(0) | passing.mask);
    return passing;
}

bool OneByteMatcher::startsAt(const Byte* at, const Byte* end) const
{
    if (static_cast<size_t>(end - at) < text.size())
        return false;
    for (size_t index = 0; index < text.size(); ++index) {
        if (fold[at[index]] != text[index])
            return false;
    }
    return true;
}

bool OneByteMatcher::containedIn(QLatin1String value) const
{
    const auto* const bytes = reinterpret_cast<const Byte*>(value.data());
    const Byte* const end = bytes + value.size();
    if (!held || static_cast<size_t>(value.size()) < text.size())
        return false;
    for (const Byte* at = nextPlace(bytes, end - text.size()); at;
         at = nextPlace(at + 1, end - text.size())) {
        if (startsAt(at, end))
            return true;
    }
    return false;
}

bool OneByteMatcher::equals(QLatin1String value) const
{
    const auto* const bytes = reinterpret_cast<const Byte*>(value.data());
    return !text.empty() && static_cast<size_t>(value.size()) == text.size()
        && startsAt(bytes, bytes + value.size());
}

void OneByteMatcher::findIn(
    QLatin1String run, const std::vector<quint32>& ends, bool whole, std::vector<int>& found) const
{
    if (!held || ends.empty())
        return;
    const auto* const bytes = reinterpret_cast<const Byte*>(run.data());
    if (whole)
        findEqual(bytes, ends, found);
    else
        findContaining(bytes, ends, found);
}

const OneByteMatcher::Byte* OneByteMatcher::nextPlace(const Byte* from, const Byte* lastPlace) const
{
    const qsizetype lastOffset = static_cast<qsizetype>(text.size()) - 1;
    // Sixteen places while the bytes for the last character of the sixteenth are in the run.
    while (lastPlace - from >= placesAtOnce - 1) {
        quint64 words[2];
#if defined(__GNUC__)
        // The compiler's vectors: one comparison for the sixteen places (SSE2, NEON).
        using Places = Byte __attribute__((vector_size(placesAtOnce)));
        Places begins;
        Places ends;
        std::memcpy(&begins, from, sizeof begins);
        std::memcpy(&ends, from + lastOffset, sizeof ends);
        const auto passing = ((begins | first.mask) == first.value) & ((ends | last.mask) == last.value);
        std::memcpy(words, &passing, sizeof words);
#else
        Byte passing[placesAtOnce];
        for (int place = 0; place < placesAtOnce; ++place) {
            passing[place] = (from[place] | first.mask) == first.value
                    && (from[place + lastOffset] | last.mask) == last.value
                ? 0xFF
                : 0;
        }
        std::memcpy(words, passing, sizeof words);
#endif
        if (words[0] != 0)
            return from + firstPassing(words[0]);
        if (words[1] != 0)
            return from + placesAtOnce / 2 + firstPassing(words[1]);
        from += placesAtOnce;
    }
    for (; from <= lastPlace; ++from) {
        if ((*from | first.mask) == first.value && (from[lastOffset] | last.mask) == last.value)
            return from;
    }
    return nullptr;
}

// Only the places where the bytes for the text's first and last characters stand are matched with the
// text, and a match is then given to the text it lies in, so that most texts cost nothing of their own.
void OneByteMatcher::findContaining(
    const Byte* run, const std::vector<quint32>& ends, std::vector<int>& found) const
{
    const Byte* const end = run + ends.back();
    if (static_cast<size_t>(end - run) < text.size())
        return;
    const Byte* const lastPlace = end - text.size();
    auto textEnd = ends.begin();
    const Byte* from = run;
    while (const Byte* at = nextPlace(from, lastPlace)) {
        if (!startsAt(at, end)) {
            from = at + 1;
            continue;
        }
        // The text the place lies in is the first one ending after it, never far on while places are
        // many. A match that runs past its end is none, and so is any later one in the same text.
        while (*textEnd <= static_cast<quint32>(at - run))
            ++textEnd;
        if (static_cast<size_t>(run + *textEnd - at) >= text.size())
            found.push_back(static_cast<int>(textEnd - ends.begin()));
        from = run + *textEnd;
    }
}

void OneByteMatcher::findEqual(
    const Byte* run, const std::vector<quint32>& ends, std::vector<int>& found) const
{
    quint32 start = 0;
    for (size_t index = 0; index < ends.size(); ++index) {
        const quint32 stop = ends[index];
        if (stop - start == text.size() && startsAt(run + start, run + stop))
            found.push_back(static_cast<int>(index));
        start = stop;
    }
}
