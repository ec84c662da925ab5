#include "document/PagesSearch.h"

#include <algorithm>

#include "document/PluginDocument.h"
#include "plugin/ValueMatch.h"

PagesSearch::Found PagesSearch::search(
    const std::vector<PluginDocument*>& documents, const Query& query, size_t listed)
{
    return search(documents, query, listed, [] { return true; });
}

PagesSearch::Found PagesSearch::search(const std::vector<PluginDocument*>& documents, const Query& query,
    size_t listed, const std::function<bool()>& goOn)
{
    Found found;
    if (query.text.isEmpty())
        return found;
    for (PluginDocument* document : documents) {
        const ValueSearch::Counted& counted = countIn(*document, query, listed - found.first.size(), goOn);
        found.total += counted.count;
        for (const SearchHit& hit : counted.first) {
            if (found.first.size() == listed)
                break;
            found.first.push_back({document, hit});
        }
        // The pages after one not counted to its end wait for the next part.
        if (!counted.complete) {
            found.complete = false;
            break;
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

const ValueSearch::Counted& PagesSearch::countIn(
    PluginDocument& document, const Query& query, size_t listed, const std::function<bool()>& goOn)
{
    // What was found in a page that changed since, or that went, holds no more.
    std::erase_if(kept, [](const Searched& searched) {
        return !searched.document || searched.document->revision() != searched.revision;
    });
    const Searched* narrowed = nullptr;
    for (Searched& searched : kept) {
        if (searched.document != &document)
            continue;
        ValueSearch::Counted& counted = searched.counted;
        // Hits passed over beyond the lines kept cannot be listed again: such a count is begun anew.
        const bool listedEnough
            = counted.first.size() >= static_cast<size_t>(std::min<qint64>(counted.count, qint64(listed)));
        if (searched.query == query && listedEnough) {
            if (!counted.complete)
                goOnCounting(document, searched, listed, goOn);
            return counted;
        }
        if (counted.complete && narrows(query, searched.query)
            && (!narrowed || counted.count < narrowed->counted.count))
            narrowed = &searched;
    }
    // The earlier count may be forgotten while this one goes on in parts: its blocks are copied.
    std::vector<bool> within = narrowed ? narrowed->counted.blocks : std::vector<bool> {};
    ValueSearch::Counted counted;
    if (query.valuesOnly)
        counted = ValueMatch(query.text, query.caseSensitivity, query.wholeValue)
                      .count(document.values(), listed, narrowed ? &within : nullptr);
    kept.push_back({&document, document.revision(), query, std::move(counted), std::move(within)});
    if (kept.size() > keptLimit)
        kept.pop_front();
    if (!query.valuesOnly)
        goOnCounting(document, kept.back(), listed, goOn);
    return kept.back().counted;
}

void PagesSearch::goOnCounting(
    PluginDocument& document, Searched& searched, size_t listed, const std::function<bool()>& goOn)
{
    ValueSearch::countOn(document.values(), searched.query.text, listed, searched.counted, goOn,
        searched.within.empty() ? nullptr : &searched.within);
}
