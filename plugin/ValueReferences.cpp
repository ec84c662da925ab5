/*
 * Matches whole values against a name, letter case included, in both directions: from a name to
 * the blocks bearing it, and to the values referring to it. Both scan the page afresh on each call
 * and share one comparison, and nameParameter separates the value that defines a name from those
 * that refer to it.
 */
#include "plugin/ValueReferences.h"

#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/OneByteMatcher.h"
#include "plugin/PluginValues.h"

namespace {

bool named(
    const FieldValues& column, int index, const QString& name, const OneByteMatcher& bytes, QString& scratch)
{
    // An empty one-byte text does not settle the value, which may be the parameter's default, so
    // the wide comparison decides then.
    const QLatin1String kept = column.oneByteText(index);
    if (!kept.isEmpty())
        return bytes.equals(kept);
    return column.valueView(index, scratch) == name;
}

} // namespace

int ValueReferences::nameParameter(const BlockValues& block)
{
    return block.keptWhole() ? -1 : block.chosenValues().nameIndex();
}

std::vector<int> ValueReferences::blocksNamed(const PluginValues& values, const QString& name)
{
    std::vector<int> found;
    const OneByteMatcher bytes(name, Qt::CaseSensitive);
    QString scratch;
    for (int block = 0; block < values.blockCount(); ++block) {
        const BlockValues& held = *values.block(block);
        const int parameter = nameParameter(held);
        if (parameter >= 0 && named(held.chosenValues(), parameter, name, bytes, scratch))
            found.push_back(block);
    }
    return found;
}

std::vector<SearchHit> ValueReferences::valuesNaming(const PluginValues& values, const QString& name)
{
    std::vector<SearchHit> hits;
    if (name.isEmpty())
        return hits;
    const OneByteMatcher bytes(name, Qt::CaseSensitive);
    QString scratch;
    const auto findIn = [&](const FieldValues& column, int block, int type, int skipped) {
        for (int index = 0; index < column.count(); ++index) {
            // With `skipped` 0 and three values, only 1 and 2 are compared; -1 equals no index and
            // skips nothing.
            if (index != skipped && named(column, index, name, bytes, scratch))
                hits.push_back({block, type, index});
        }
    };
    findIn(values.header, -1, -1, -1);
    for (int block = 0; block < values.blockCount(); ++block) {
        const BlockValues& held = *values.block(block);
        // Asked separately because nameParameter's -1 also covers types without a name, whose
        // values can still refer to blocks.
        if (!held.keptWhole())
            findIn(held.chosenValues(), block, held.type(), nameParameter(held));
    }
    return hits;
}
