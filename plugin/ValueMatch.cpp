/*
 * Finds, counts and replaces a text in the values of the header and the blocks. `matches` decides
 * for defaults and wide values, `bytes` is handed to ColumnHits for the rest, and both follow the
 * same text, case and whole-value settings. `find` and `count` share the walk in `search` and
 * differ in what they do with the hits of each column; `findIn` repeats its steps for a single
 * column.
 */
#include "plugin/ValueMatch.h"

#include <cstdint>
#include <optional>

#include "plugin/BlockValues.h"
#include "plugin/ColumnHits.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"
#include "plugin/TPluginParameter.h"

ValueMatch::ValueMatch(const QString& text, Qt::CaseSensitivity caseSensitivity, bool wholeValue)
    : text(text)
    , caseSensitivity(caseSensitivity)
    , wholeValue(wholeValue)
    , matcher(text, caseSensitivity)
    , bytes(text, caseSensitivity)
{ }

bool ValueMatch::matches(QStringView value) const
{
    if (text.isEmpty())
        return false;
    if (wholeValue)
        return value.size() == text.size() && value.compare(text, caseSensitivity) == 0;
    // A value shorter than the text cannot contain it, so the matcher is not started for it.
    return value.size() >= text.size() && matcher.indexIn(value) >= 0;
}

QString ValueMatch::replaced(QStringView value, const QString& replacement) const
{
    if (wholeValue)
        return matches(value) ? replacement : value.toString();
    QString result;
    qsizetype from = 0;
    // The search goes on after the match, not inside it or in the replacement: "aa" replaced by
    // "b" turns "aaa" into "ba". An empty text ends the loop at once and leaves the value as it
    // is.
    for (qsizetype at = matcher.indexIn(value); !text.isEmpty() && at >= 0;
         at = matcher.indexIn(value, at + text.size())) {
        result += value.mid(from, at - from);
        result += replacement;
        from = at + text.size();
    }
    result += value.mid(from);
    return result;
}

// Depends on the definitions alone, so one result serves every block of a type. For the defaults
// "0", "10", "5" and the text "0" it holds the indices 0 and 1, or just 0 when whole values are
// asked for.
ColumnHits::Fixed ValueMatch::fixedOf(const FieldValues& column) const
{
    ColumnHits::Fixed fixed;
    for (int index = 0; index < column.count(); ++index) {
        if (matches(column.parameter(index).defaultValue))
            fixed.defaults.push_back(index);
    }
    return fixed;
}

// The bytes of each column are searched as one run (OneByteMatcher); the empty texts only where a default
// of the type matches, the wide ones only where a column has any.
template <typename InColumn>
void ValueMatch::search(
    const PluginValues& values, const std::vector<bool>* within, const InColumn& columnHits) const
{
    if (text.isEmpty())
        return;
    const ColumnHits::WideHit wideHit = [this](const QString& wide) { return matches(wide); };
    ColumnHits hits;
    hits.find(values.header, bytes, wholeValue, fixedOf(values.header), wideHit);
    // The same `hits` is filled again for the next column, so the callback has to take what it
    // needs before it returns. The header is handed over even when `within` is given.
    columnHits(-1, -1, hits);
    // By type; made when a block of the type is first met.
    std::vector<std::optional<ColumnHits::Fixed>> byType;
    for (int block = 0; block < values.blockCount(); ++block) {
        // `within` is read without a range check and needs an entry for every block.
        if (within && !(*within)[static_cast<size_t>(block)])
            continue;
        const BlockValues& held = *values.block(block);
        // This comes before the type is used as an index below.
        if (held.keptWhole())
            continue;
        const FieldValues& column = held.chosenValues();
        const auto type = static_cast<size_t>(held.type());
        if (type >= byType.size())
            byType.resize(type + 1);
        // An empty optional means not yet computed, which differs from a type with no matching
        // default.
        if (!byType[type])
            byType[type] = fixedOf(column);
        hits.find(column, bytes, wholeValue, *byType[type], wideHit);
        columnHits(block, held.type(), hits);
    }
}

std::vector<SearchHit> ValueMatch::find(const PluginValues& values) const
{
    std::vector<SearchHit> found;
    // SIZE_MAX sets no limit on the hits kept.
    search(values, nullptr,
        [&](int block, int type, const ColumnHits& hits) { hits.appendTo(found, SIZE_MAX, block, type); });
    return found;
}

std::vector<SearchHit> ValueMatch::findIn(const PluginValues& values, int block) const
{
    std::vector<SearchHit> found;
    // A negative block leaves `held` null, which stands for the header in the rest of the
    // function.
    const BlockValues* held = block < 0 ? nullptr : values.block(block).get();
    if (text.isEmpty() || (held && held->keptWhole()))
        return found;
    const FieldValues& column = held ? held->chosenValues() : values.header;
    ColumnHits hits;
    hits.find(
        column, bytes, wholeValue, fixedOf(column), [this](const QString& wide) { return matches(wide); });
    hits.appendTo(found, SIZE_MAX, block, held ? held->type() : -1);
    return found;
}

ValueSearch::Counted ValueMatch::count(
    const PluginValues& values, size_t listed, const std::vector<bool>* within) const
{
    ValueSearch::Counted counted;
    // Sized before the search, so that blocks skipped or without hits have an entry too, even for
    // an empty text.
    counted.blocks.resize(static_cast<size_t>(values.blockCount()));
    search(values, within,
        [&](int block, int type, const ColumnHits& hits) { counted.add(hits, listed, block, type); });
    return counted;
}
