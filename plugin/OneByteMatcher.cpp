#include "plugin/OneByteMatcher.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include <QtEndian>

#include "plugin/ColumnHits.h"

namespace {

constexpr int placesAtOnce = 16;

// Eight places as copied from memory, a byte each that is 0xFF where a place passes, as the eight lowest
// bits: the first place in memory is the lowest bit.
unsigned bitsOf(quint64 copied)
{
    const quint64 word = qFromLittleEndian(copied);
    // The top bit of byte i goes to bit 56 + i.
    return static_cast<unsigned>(((word & 0x8080808080808080ull) * 0x0002040810204081ull) >> 56);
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
    middle = passingFor(text[text.size() / 2], fold);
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

inline bool OneByteMatcher::startsAt(const Byte* at, const Byte* end) const
{
    if (static_cast<size_t>(end - at) < text.size())
        return false;
    for (size_t index = 0; index < text.size(); ++index) {
        if (fold[at[index]] != text[index])
            return false;
    }
    return true;
}

bool OneByteMatcher::equals(QLatin1String value) const
{
    const auto* const bytes = reinterpret_cast<const Byte*>(value.data());
    return !text.empty() && static_cast<size_t>(value.size()) == text.size()
        && startsAt(bytes, bytes + value.size());
}

void OneByteMatcher::findIn(
    QLatin1String run, const std::vector<quint32>& ends, bool whole, std::vector<quint64>& found) const
{
    if (!held || ends.empty())
        return;
    const auto* const bytes = reinterpret_cast<const Byte*>(run.data());
    if (whole)
        findEqual(bytes, ends, found);
    else
        findContaining(bytes, ends, found);
}

template <typename Place>
void OneByteMatcher::eachPlace(const Byte* from, const Byte* lastPlace, const Place& place) const
{
    const qsizetype middleOffset = static_cast<qsizetype>(text.size()) / 2;
    const qsizetype lastOffset = static_cast<qsizetype>(text.size()) - 1;
    const auto passes = [&](const Byte* at) {
        return (*at | first.mask) == first.value && (at[middleOffset] | middle.mask) == middle.value
            && (at[lastOffset] | last.mask) == last.value;
    };
#if defined(__GNUC__)
    // The compiler's vectors: one comparison for sixteen places (SSE2, NEON).
    using Places = Byte __attribute__((vector_size(placesAtOnce)));
    const Places firstMask = Places {} + first.mask;
    const Places firstValue = Places {} + first.value;
    const Places middleMask = Places {} + middle.mask;
    const Places middleValue = Places {} + middle.value;
    const Places lastMask = Places {} + last.mask;
    const Places lastValue = Places {} + last.value;
#endif
    // Places before `next` need not be looked at.
    const Byte* next = from;
    for (const Byte* block = from; block <= lastPlace; block = std::max(block + placesAtOnce, next)) {
        unsigned passing = 0;
        if (lastPlace - block >= placesAtOnce - 1) {
            // Sixteen places, the bytes for the last character of the sixteenth in the run.
            quint64 words[2];
#if defined(__GNUC__)
            Places begins;
            Places middles;
            Places ends;
            std::memcpy(&begins, block, sizeof begins);
            std::memcpy(&middles, block + middleOffset, sizeof middles);
            std::memcpy(&ends, block + lastOffset, sizeof ends);
            const auto passed = ((begins | firstMask) == firstValue) & ((middles | middleMask) == middleValue)
                & ((ends | lastMask) == lastValue);
            std::memcpy(words, &passed, sizeof words);
#else
            Byte passed[placesAtOnce];
            for (int at = 0; at < placesAtOnce; ++at)
                passed[at] = passes(block + at) ? 0xFF : 0;
            std::memcpy(words, passed, sizeof words);
#endif
            if ((words[0] | words[1]) == 0)
                continue;
            passing = bitsOf(words[0]) | bitsOf(words[1]) << 8;
        } else {
            for (int at = 0; block + at <= lastPlace; ++at)
                passing |= passes(block + at) ? 1u << at : 0u;
        }
        for (; passing != 0; passing &= passing - 1) {
            const Byte* const at = block + std::countr_zero(passing);
            if (at < next)
                continue;
            next = place(at);
            if (!next)
                return;
        }
    }
}

// Only the places where the bytes for the text's first, middle and last characters stand are matched with
// the text, and a match is then given to the text it lies in, so that most texts cost nothing of their own.
void OneByteMatcher::findContaining(
    const Byte* run, const std::vector<quint32>& ends, std::vector<quint64>& found) const
{
    const Byte* const end = run + ends.back();
    if (static_cast<size_t>(end - run) < text.size())
        return;
    auto textEnd = ends.begin();
    eachPlace(run, end - text.size(), [&](const Byte* at) {
        if (!startsAt(at, end))
            return at + 1;
        // The text the place lies in is the first one ending after it, never far on while places are
        // many. A match that runs past its end is none, and so is any later one in the same text.
        while (*textEnd <= static_cast<quint32>(at - run))
            ++textEnd;
        if (static_cast<size_t>(run + *textEnd - at) >= text.size())
            ColumnHits::set(found, static_cast<size_t>(textEnd - ends.begin()));
        return run + *textEnd;
    });
}

void OneByteMatcher::findEqual(
    const Byte* run, const std::vector<quint32>& ends, std::vector<quint64>& found) const
{
    quint32 start = 0;
    for (size_t index = 0; index < ends.size(); ++index) {
        const quint32 stop = ends[index];
        if (stop - start == text.size() && startsAt(run + start, run + stop))
            ColumnHits::set(found, index);
        start = stop;
    }
}
