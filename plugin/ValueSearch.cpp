#include "plugin/ValueSearch.h"

#include <QStringMatcher>

#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/OneByteMatcher.h"
#include "plugin/PluginValues.h"
#include "plugin/TPluginParameter.h"

namespace {

bool contains(const QString& where, const QStringMatcher& text)
{
    return text.indexIn(where) >= 0;
}

// Per parameter of a column: whether its label or key holds the text.
std::vector<bool> namesHolding(const FieldValues& column, const QStringMatcher& text)
{
    std::vector<bool> holding(static_cast<size_t>(column.count()));
    for (int index = 0; index < column.count(); ++index) {
        const TPluginParameter& param = column.parameter(index);
        holding[static_cast<size_t>(index)] = contains(param.edtName, text) || contains(param.saveName, text);
    }
    return holding;
}

bool valueHolds(const FieldValues& column, int index, const QStringMatcher& text, const OneByteMatcher& bytes,
    QString& scratch)
{
    const QLatin1String kept = column.oneByteText(index);
    if (!kept.isEmpty() && bytes.usable())
        return bytes.containedIn(kept);
    return text.indexIn(column.valueView(index, scratch)) >= 0;
}

void findInColumn(const FieldValues& column, const std::vector<bool>& names, const QStringMatcher& text,
    const OneByteMatcher& bytes, int block, int type, std::vector<SearchHit>& hits, QString& scratch)
{
    for (int index = 0; index < column.count(); ++index) {
        if (names[static_cast<size_t>(index)] || valueHolds(column, index, text, bytes, scratch))
            hits.push_back({block, type, index});
    }
}

} // namespace

std::vector<SearchHit> ValueSearch::find(const PluginValues& values, const QString& text)
{
    std::vector<SearchHit> hits;
    if (text.isEmpty())
        return hits;
    const QStringMatcher matcher(text, Qt::CaseInsensitive);
    const OneByteMatcher bytes(text, Qt::CaseInsensitive);
    // Holds each value in turn: no copy of its own per value.
    QString scratch;
    findInColumn(values.header, namesHolding(values.header, matcher), matcher, bytes, -1, -1, hits, scratch);
    // By type; empty until a block of the type is met.
    std::vector<std::vector<bool>> namesByType;
    for (int block = 0; block < values.blockCount(); ++block) {
        const BlockValues& held = *values.block(block);
        // A block kept whole shows its lines, not a form: it has no values to find.
        if (held.keptWhole())
            continue;
        const FieldValues& column = held.chosenValues();
        const auto type = static_cast<size_t>(held.type());
        if (type >= namesByType.size())
            namesByType.resize(type + 1);
        if (namesByType[type].empty())
            namesByType[type] = namesHolding(column, matcher);
        findInColumn(column, namesByType[type], matcher, bytes, block, held.type(), hits, scratch);
    }
    return hits;
}
