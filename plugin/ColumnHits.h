#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "plugin/ValueSearch.h"

class FieldValues;
class OneByteMatcher;

// The texts of one column that a search hits, one bit per text: those whose bytes hold what is searched
// for, those hit whatever they hold (their label or key holds it), and the empty ones whose default is hit,
// and the wide ones that hold it. A keystroke that hits a million values counts them a word of bits at a
// time, and makes places of the first of them only.
class ColumnHits
{
public:
    // What hits alike in every column of a type, whatever its texts.
    struct Fixed
    {
        // The parameters hit whatever their texts are, a bit each as in the hits; none when there are none.
        std::vector<quint64> always;
        // The parameters whose default is hit: an empty text stands for it.
        std::vector<int> defaults;
    };
    using WideHit = std::function<bool(const QString& text)>;

    // The hits of `column`: its bytes searched with `bytes` (as whole texts, with `whole`), its wide texts
    // with `wideHit`.
    void find(const FieldValues& column, const OneByteMatcher& bytes, bool whole, const Fixed& fixed,
        const WideHit& wideHit);
    // Bit `index` of `words`, one bit per text.
    static void set(std::vector<quint64>& words, size_t index)
    {
        words[index / 64] |= quint64(1) << (index % 64);
    }
    qint64 count() const;
    // The places of the hits, in order, appended to `hits` while it holds fewer than `limit`.
    void appendTo(std::vector<SearchHit>& hits, size_t limit, int block, int type) const;

private:
    std::vector<quint64> words;
};
