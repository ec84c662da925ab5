#include "document/Renaming.h"

#include <algorithm>

#include "document/PluginDocument.h"
#include "document/References.h"
#include "plugin/BlockValues.h"
#include "plugin/FileCharacters.h"
#include "plugin/PluginValues.h"

Renaming::Renaming(
    const std::vector<PluginDocument*>& documents, PluginDocument& document, int block, const QString& typed)
    : document(&document)
{
    const BlockValues& held = *document.values().block(block);
    FileCharacters::Fitted fitted = FileCharacters::fit(typed);
    after = std::move(fitted.text);
    left = std::move(fitted.refused);
    if (held.keptWhole() || held.chosenValues().nameIndex() < 0)
        return;
    name = {block, held.type(), held.chosenValues().nameIndex()};
    before = held.chosenValues().value(name.parameter);
    found = References::usages(documents, before);
}

QString Renaming::fault() const
{
    if (before.isEmpty())
        return QStringLiteral("Dieser Block hat keinen Namen, der umbenannt werden könnte.");
    if (after.isEmpty())
        return QStringLiteral("Der neue Name ist leer.");
    return {};
}

int Renaming::apply(const std::vector<bool>& checked) const
{
    if (!fault().isEmpty() || after == before)
        return 0;
    // Page by page in the order of the references; the renamed block's page first.
    std::vector<PluginDocument*> pages {document};
    std::vector<std::vector<ValueChange>> changes(1, {{name, after}});
    int changed = 0;
    for (size_t index = 0; index < found.size(); ++index) {
        if (index >= checked.size() || !checked[index])
            continue;
        const DocumentPlace& reference = found[index];
        auto page = std::find(pages.begin(), pages.end(), reference.document);
        if (page == pages.end()) {
            pages.push_back(reference.document);
            changes.emplace_back();
            page = pages.end() - 1;
        }
        changes[static_cast<size_t>(page - pages.begin())].push_back({reference.place, after});
        ++changed;
    }
    for (size_t page = 0; page < pages.size(); ++page)
        pages[page]->changeValues(changes[page], QString::fromUtf8(stepName));
    return changed;
}
