/*
 * Gathers places in the open documents where a block bears a name or a value refers to it. The
 * hits come document by document, each paired with its document, because a block index means
 * something only within one page; the results hold plain pointers, so the documents must outlive
 * them.
 */
#include "document/References.h"

#include "document/PluginDocument.h"
#include "plugin/BlockValues.h"
#include "plugin/PluginValues.h"
#include "plugin/ValueReferences.h"

std::vector<DocumentPlace> References::blocksNamed(
    const std::vector<PluginDocument*>& documents, const QString& name)
{
    std::vector<DocumentPlace> named;
    for (PluginDocument* document : documents) {
        const PluginValues& values = document->values();
        for (const int block : ValueReferences::blocksNamed(values, name)) {
            const BlockValues& held = *values.block(block);
            named.push_back({document, {block, held.type(), held.chosenValues().nameIndex()}});
        }
    }
    return named;
}

std::vector<DocumentPlace> References::usages(
    const std::vector<PluginDocument*>& documents, const QString& name)
{
    std::vector<DocumentPlace> found;
    for (PluginDocument* document : documents) {
        for (const SearchHit& hit : ValueReferences::valuesNaming(document->values(), name))
            found.push_back({document, hit});
    }
    return found;
}
