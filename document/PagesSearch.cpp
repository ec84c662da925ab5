#include "document/PagesSearch.h"

#include <algorithm>
#include <tuple>

#include "document/PluginDocument.h"
#include "plugin/PluginValues.h"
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

std::optional<DocumentPlace> PagesSearch::next(
    const std::vector<PluginDocument*>& documents, const Query& query, const DocumentPlace& from, int step)
{
    if (query.text.isEmpty() || documents.empty())
        return std::nullopt;
    const auto pages = static_cast<qsizetype>(documents.size());
    const qsizetype at = std::find(documents.begin(), documents.end(), from.document) - documents.begin();
    const bool placed = at < pages;
    const qsizetype start = placed ? at : step > 0 ? 0 : pages - 1;
    // `from`'s page after `from`, the other pages whole, then `from`'s page again up to `from`.
    for (qsizetype turn = 0; turn < (placed ? pages + 1 : pages); ++turn) {
        PluginDocument* document
            = documents[static_cast<size_t>(((start + step * turn) % pages + pages) % pages)];
        const std::optional<SearchHit> after
            = placed && turn == 0 ? std::optional<SearchHit>(from.place) : std::nullopt;
        if (const std::optional<SearchHit> hit = nextIn(*document, query, after, step))
            return DocumentPlace {document, *hit};
    }
    return std::nullopt;
}

std::optional<SearchHit> PagesSearch::nextIn(
    PluginDocument& document, const Query& query, const std::optional<SearchHit>& from, int step)
{
    const PluginValues& values = document.values();
    const int last = values.blockCount() - 1;
    int block = from ? std::clamp(from->block, -1, last) : step > 0 ? -1 : last;
    const auto inPage = [&] { return block >= -1 && block <= last; };
    // A page not counted as it is now (typed in since): the next hit is mostly near, so the blocks from
    // `from` on are looked into one by one first, and the page is counted only when none of them holds one.
    const ValueSearch::Counted* counted = keptCount(document, query);
    for (int looked = 0; !counted && looked < nearBlocks && inPage(); ++looked, block += step) {
        if (const std::optional<SearchHit> hit = hitIn(values, query, block, from, step))
            return hit;
    }
    if (!inPage())
        return std::nullopt;
    if (!counted)
        counted = &countIn(document, query, 0, [] { return true; });
    for (; counted->count > 0 && inPage(); block += step) {
        // The header is one column; a block only when the count found something in it.
        if (block >= 0 && !counted->blocks[static_cast<size_t>(block)])
            continue;
        if (const std::optional<SearchHit> hit = hitIn(values, query, block, from, step))
            return hit;
    }
    return std::nullopt;
}

const ValueSearch::Counted* PagesSearch::keptCount(const PluginDocument& document, const Query& query) const
{
    for (const Searched& searched : kept) {
        // A count still going on in parts marks only the blocks it has passed.
        if (searched.document == &document && searched.revision == document.revision()
            && searched.query == query && searched.counted.complete)
            return &searched.counted;
    }
    return nullptr;
}

std::optional<SearchHit> PagesSearch::hitIn(
    const PluginValues& values, const Query& query, int block, const std::optional<SearchHit>& from, int step)
{
    std::vector<SearchHit> hits = hitsIn(values, query, block);
    if (step < 0)
        std::reverse(hits.begin(), hits.end());
    // A page's places in order: the header's, then each block's, its plugin type before its values.
    const auto order = [](const SearchHit& hit) { return std::tuple(hit.block, hit.parameter); };
    const auto hit = std::find_if(hits.begin(), hits.end(), [&](const SearchHit& at) {
        return !from || (step > 0 ? order(at) > order(*from) : order(at) < order(*from));
    });
    return hit != hits.end() ? std::optional<SearchHit>(*hit) : std::nullopt;
}

std::vector<SearchHit> PagesSearch::hitsIn(const PluginValues& values, const Query& query, int block)
{
    return query.valuesOnly
        ? ValueMatch(query.text, query.caseSensitivity, query.wholeValue).findIn(values, block)
        : ValueSearch::findIn(values, query.text, block);
}
