#include "document/PagesSearch.h"

#include <algorithm>

#include "document/PluginDocument.h"
#include "plugin/ValueMatch.h"

PagesSearch::Found PagesSearch::search(
    const std::vector<PluginDocument*>& documents, const Query& query, size_t listed)
{
    Found found;
    if (query.text.isEmpty())
        return found;
    for (PluginDocument* document : documents) {
        const ValueSearch::Counted& counted = countIn(*document, query, listed - found.first.size());
        found.total += counted.count;
        for (const SearchHit& hit : counted.first) {
            if (found.first.size() == listed)
                break;
            found.first.push_back({document, hit});
        }
    }
    return found;
}

// A hit of a longer text holds the shorter one in the same value, label or key. A whole value is no such
// thing: the values that are "Mehl" are not among those that are "Meh".
bool PagesSearch::narrows(const Query& later, const Query& earlier)
{
    return later.valuesOnly == earlier.valuesOnly && later.caseSensitivity == earlier.caseSensitivity
        && !later.wholeValue && !earlier.wholeValue && !earlier.text.isEmpty()
        && later.text.contains(earlier.text, later.caseSensitivity);
}

const ValueSearch::Counted& PagesSearch::countIn(PluginDocument& document, const Query& query, size_t listed)
{
    // What was found in a page that changed since, or that went, holds no more.
    std::erase_if(kept, [](const Searched& searched) {
        return !searched.document || searched.document->revision() != searched.revision;
    });
    const Searched* narrowed = nullptr;
    for (const Searched& searched : kept) {
        if (searched.document != &document)
            continue;
        const ValueSearch::Counted& counted = searched.counted;
        if (searched.query == query
            && counted.first.size() >= static_cast<size_t>(std::min<qint64>(counted.count, qint64(listed))))
            return counted;
        if (narrows(query, searched.query) && (!narrowed || counted.count < narrowed->counted.count))
            narrowed = &searched;
    }
    const std::vector<bool>* within = narrowed ? &narrowed->counted.blocks : nullptr;
    ValueSearch::Counted counted = query.valuesOnly
        ? ValueMatch(query.text, query.caseSensitivity, query.wholeValue)
              .count(document.values(), listed, within)
        : ValueSearch::count(document.values(), query.text, listed, within);
    kept.push_back({&document, document.revision(), query, std::move(counted)});
    if (kept.size() > keptLimit)
        kept.pop_front();
    return kept.back().counted;
}
