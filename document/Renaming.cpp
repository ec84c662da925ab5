/*
 * Carries a renaming from the chosen block to the values changed. The constructor takes the old
 * name and lists the places that hold it, addReferences appends places from pages opened later,
 * setNewName sets the new text, and apply sorts the checked places into one list of changes per
 * page. `found` is shared by all of them, and apply matches it with `checked` by index, so its
 * order must stay as the caller saw it.
 */
#include "document/Renaming.h"

#include <algorithm>

#include "document/PluginDocument.h"
#include "document/References.h"
#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/FileCharacters.h"
#include "plugin/PluginValues.h"
#include "plugin/ValueReferences.h"

Renaming::Renaming(const std::vector<PluginDocument*>& documents, PluginDocument& document, int block)
    : document(&document)
{
    const BlockValues& held = *document.values().block(block);
    const int parameter = ValueReferences::nameParameter(held);
    // Without a name parameter `before` stays empty, and fault() then refuses the renaming.
    if (parameter < 0)
        return;
    name = {block, held.type(), parameter};
    before = held.chosenValues().value(parameter);
    after = before;
    found = References::usages(documents, before);
}

void Renaming::setNewName(const QString& typed)
{
    FileCharacters::Fitted fitted = FileCharacters::fit(typed);
    after = std::move(fitted.text);
    left = std::move(fitted.refused);
}

void Renaming::addReferences(PluginDocument& opened, const std::vector<SearchHit>& places)
{
    const PluginValues& values = opened.values();
    for (const SearchHit& place : places) {
        // The places come from an earlier reading, so block, type and parameter are tested against
        // the page before the value is compared.
        if (place.block >= values.blockCount())
            continue;
        const BlockValues* const block = place.block < 0 ? nullptr : values.block(place.block).get();
        if (block && (block->keptWhole() || block->type() != place.type))
            continue;
        const FieldValues& column = block ? block->chosenValues() : values.header;
        if (place.parameter >= 0 && place.parameter < column.count()
            && column.value(place.parameter) == before)
            found.push_back({&opened, place});
    }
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
    // Runs parallel to `pages`. Entry 0 holds the block's own name, which therefore changes even
    // when no reference is checked.
    std::vector<std::vector<ValueChange>> changes(1, {{name, after}});
    int changed = 0;
    for (size_t index = 0; index < found.size(); ++index) {
        // A `checked` shorter than `found` leaves the remaining references as they are.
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
