#include "plugin/ValueReferences.h"

#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"

std::vector<int> ValueReferences::blocksNamed(const PluginValues& values, const QString& name)
{
    std::vector<int> named;
    QString scratch;
    for (int block = 0; block < values.blockCount(); ++block) {
        const BlockValues& held = *values.block(block);
        if (held.keptWhole())
            continue;
        const FieldValues& column = held.chosenValues();
        if (column.nameIndex() >= 0 && column.valueView(column.nameIndex(), scratch) == name)
            named.push_back(block);
    }
    return named;
}

std::vector<SearchHit> ValueReferences::valuesNaming(const PluginValues& values, const QString& name)
{
    std::vector<SearchHit> hits;
    if (name.isEmpty())
        return hits;
    QString scratch;
    const auto findIn = [&](const FieldValues& column, int block, int type, int skipped) {
        for (int index = 0; index < column.count(); ++index) {
            if (index != skipped && column.valueView(index, scratch) == name)
                hits.push_back({block, type, index});
        }
    };
    findIn(values.header, -1, -1, -1);
    for (int block = 0; block < values.blockCount(); ++block) {
        const BlockValues& held = *values.block(block);
        if (!held.keptWhole())
            findIn(held.chosenValues(), block, held.type(), held.chosenValues().nameIndex());
    }
    return hits;
}
