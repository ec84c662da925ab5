#include "plugin/ValueSearch.h"

#include <map>

#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"
#include "plugin/TPluginParameter.h"

namespace {

bool contains(const QString& where, const QString& text)
{
    return where.contains(text, Qt::CaseInsensitive);
}

// Per parameter of a column: whether its label or key holds the text.
std::vector<bool> namesHolding(const FieldValues& column, const QString& text)
{
    std::vector<bool> holding(static_cast<size_t>(column.count()));
    for (int index = 0; index < column.count(); ++index) {
        const TPluginParameter& param = column.parameter(index);
        holding[static_cast<size_t>(index)] = contains(param.edtName, text) || contains(param.saveName, text);
    }
    return holding;
}

void findInColumn(const FieldValues& column, const std::vector<bool>& names, const QString& text, int block,
    int type, std::vector<SearchHit>& hits)
{
    for (int index = 0; index < column.count(); ++index) {
        if (names[static_cast<size_t>(index)] || contains(column.value(index), text))
            hits.push_back({block, type, index});
    }
}

} // namespace

std::vector<SearchHit> ValueSearch::find(const PluginValues& values, const QString& text)
{
    std::vector<SearchHit> hits;
    if (text.isEmpty())
        return hits;
    findInColumn(values.header, namesHolding(values.header, text), text, -1, -1, hits);
    std::map<int, std::vector<bool>> namesByType;
    for (int block = 0; block < values.blockCount(); ++block) {
        const BlockValues& held = *values.block(block);
        // A block kept whole shows its lines, not a form: it has no values to find.
        if (held.keptWhole())
            continue;
        const FieldValues& column = held.chosenValues();
        auto names = namesByType.find(held.type());
        if (names == namesByType.end())
            names = namesByType.emplace(held.type(), namesHolding(column, text)).first;
        findInColumn(column, names->second, text, block, held.type(), hits);
    }
    return hits;
}
