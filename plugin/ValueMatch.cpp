#include "plugin/ValueMatch.h"

#include <algorithm>
#include <optional>

#include "plugin/BlockValues.h"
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

bool ValueMatch::matchesValue(const FieldValues& column, int index, QString& scratch) const
{
    const QLatin1String kept = column.oneByteText(index);
    if (!kept.isEmpty())
        return wholeValue ? bytes.equals(kept) : bytes.containedIn(kept);
    return matches(column.valueView(index, scratch));
}

bool ValueMatch::matches(QStringView value) const
{
    if (text.isEmpty())
        return false;
    if (wholeValue)
        return value.size() == text.size() && value.compare(text, caseSensitivity) == 0;
    return value.size() >= text.size() && matcher.indexIn(value) >= 0;
}

QString ValueMatch::replaced(QStringView value, const QString& replacement) const
{
    if (wholeValue)
        return matches(value) ? replacement : value.toString();
    QString result;
    qsizetype from = 0;
    for (qsizetype at = matcher.indexIn(value); !text.isEmpty() && at >= 0;
         at = matcher.indexIn(value, at + text.size())) {
        result += value.mid(from, at - from);
        result += replacement;
        from = at + text.size();
    }
    result += value.mid(from);
    return result;
}

// The bytes of each column are searched as one run (OneByteMatcher); the values are looked at one by one
// only where a column has a wide text or its type a default that matches (the value of an empty text).
template <typename Found>
void ValueMatch::search(const PluginValues& values, const std::vector<bool>* within, const Found& found) const
{
    if (text.isEmpty())
        return;
    std::vector<int> contained;
    QString scratch;
    const auto findIn = [&](const FieldValues& column, const std::vector<char>& defaults, int block,
                            int type) {
        if (!column.hasWideTexts() && std::find(defaults.begin(), defaults.end(), 1) == defaults.end()) {
            contained.clear();
            bytes.findIn(column.keptBytes(), column.keptEnds(), wholeValue, contained);
            for (const int index : contained)
                found(SearchHit {block, type, index});
            return;
        }
        for (int index = 0; index < column.count(); ++index) {
            if (matchesValue(column, index, scratch))
                found(SearchHit {block, type, index});
        }
    };
    // Whether each parameter's default matches, by type; made when a block of the type is first met.
    const auto defaultsOf = [&](const FieldValues& column) {
        std::vector<char> defaults(static_cast<size_t>(column.count()));
        for (int index = 0; index < column.count(); ++index)
            defaults[static_cast<size_t>(index)] = matches(column.parameter(index).defaultValue) ? 1 : 0;
        return defaults;
    };
    findIn(values.header, defaultsOf(values.header), -1, -1);
    std::vector<std::optional<std::vector<char>>> byType;
    for (int block = 0; block < values.blockCount(); ++block) {
        if (within && !(*within)[static_cast<size_t>(block)])
            continue;
        const BlockValues& held = *values.block(block);
        if (held.keptWhole())
            continue;
        const FieldValues& column = held.chosenValues();
        const auto type = static_cast<size_t>(held.type());
        if (type >= byType.size())
            byType.resize(type + 1);
        if (!byType[type])
            byType[type] = defaultsOf(column);
        findIn(column, *byType[type], block, held.type());
    }
}

std::vector<SearchHit> ValueMatch::find(const PluginValues& values) const
{
    std::vector<SearchHit> hits;
    search(values, nullptr, [&](const SearchHit& hit) { hits.push_back(hit); });
    return hits;
}

ValueSearch::Counted ValueMatch::count(
    const PluginValues& values, size_t listed, const std::vector<bool>* within) const
{
    ValueSearch::Counted counted;
    counted.blocks.resize(static_cast<size_t>(values.blockCount()));
    search(values, within, [&](const SearchHit& hit) {
        if (counted.first.size() < listed)
            counted.first.push_back(hit);
        ++counted.count;
        if (hit.block >= 0)
            counted.blocks[static_cast<size_t>(hit.block)] = true;
    });
    return counted;
}
