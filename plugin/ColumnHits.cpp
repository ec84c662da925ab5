/*
 * Turns the search of one column into a bit set, one bit per text, from which hits are counted or
 * listed. find refills the words on every call, so count and appendTo answer for the column
 * searched last.
 */
#include "plugin/ColumnHits.h"

#include <bit>

#include "plugin/FieldValues.h"
#include "plugin/OneByteMatcher.h"

void ColumnHits::find(const FieldValues& column, const OneByteMatcher& bytes, bool whole, const Fixed& fixed,
    const WideHit& wideHit)
{
    const std::vector<quint32>& ends = column.keptEnds();
    // Rounded up to whole words: 64 texts take one word, 65 take two.
    words.assign((ends.size() + 63) / 64, 0);
    bytes.findIn(column.keptBytes(), ends, whole, words);
    for (size_t word = 0; word < fixed.always.size(); ++word)
        words[word] |= fixed.always[word];
    // A wide text is empty in the bytes too; it stands for itself, not for the default.
    for (const int index : fixed.defaults) {
        const auto at = static_cast<size_t>(index);
        if (ends[at] == (at == 0 ? 0 : ends[at - 1]) && !column.wideText(index))
            set(words, at);
    }
    if (!column.hasWideTexts())
        return;
    for (int index = 0; index < column.count(); ++index) {
        if (const QString* text = column.wideText(index); text && wideHit(*text))
            set(words, static_cast<size_t>(index));
    }
}

qint64 ColumnHits::count() const
{
    qint64 counted = 0;
    for (const quint64 word : words)
        counted += std::popcount(word);
    return counted;
}

void ColumnHits::appendTo(std::vector<SearchHit>& hits, size_t limit, int block, int type) const
{
    for (size_t word = 0; word < words.size() && hits.size() < limit; ++word) {
        // `bits &= bits - 1` clears the lowest set bit, so places come out in ascending order; bit
        // 3 of word 1 is text 67.
        for (quint64 bits = words[word]; bits != 0 && hits.size() < limit; bits &= bits - 1)
            hits.push_back({block, type, static_cast<int>(word * 64 + std::countr_zero(bits))});
    }
}
