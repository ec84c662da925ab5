#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QPointer>
#include <QString>

#include "document/DocumentPlace.h"
#include "plugin/ValueSearch.h"

class PluginDocument;
class PluginValues;

// A search as the user types it, in one page or in several: for every keystroke the number of hits and
// the first of them. What the keystrokes before found serves again while a page stays as it was: a text
// that holds an earlier one is looked for only in the blocks that held that one, and a text searched
// before (typed back to, or an option set back) is not searched again.
class PagesSearch
{
public:
    // Searches remembered, over all pages; the oldest are forgotten first.
    static constexpr size_t keptLimit = 64;
    // Blocks a step looks into one by one in a page not counted as it is now, before it counts the page.
    static constexpr int nearBlocks = 256;

    // What is looked for: a text in values, labels, keys and plugin types in any letter case
    // (ValueSearch), or, `valuesOnly`, a text in values as the replace dialog looks for it (ValueMatch).
    struct Query
    {
        QString text;
        bool valuesOnly = false;
        Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive;
        bool wholeValue = false;
        bool operator==(const Query&) const = default;
    };

    struct Found
    {
        qint64 total = 0;
        std::vector<DocumentPlace> first;
        // False when a search in parts stopped before its end: `total` is what was counted so far.
        bool complete = true;
    };

    // The hits in `documents`, page by page in that order, the first `listed` of them kept.
    Found search(const std::vector<PluginDocument*>& documents, const Query& query, size_t listed);
    // The same in parts, for a field that searches as the user types: counts for as long as `goOn()` holds
    // (ValueSearch::countOn), and the next call with the same query goes on from there while the pages
    // stay as they were. A search in values only (the replace dialog's) is counted whole.
    Found search(const std::vector<PluginDocument*>& documents, const Query& query, size_t listed,
        const std::function<bool()>& goOn);

    // F3 and Shift+F3: the hit after (`step` 1) or before (-1) `from`, round `documents` in their order
    // and back into `from`'s own page; from a place in none of them, the first or the last hit. Only the
    // blocks a count of the page marks are looked into, so that a step costs little at any size once a
    // page was counted as it is; a page changed since is counted again only when the next hit is not
    // near. None when there is no hit.
    std::optional<DocumentPlace> next(const std::vector<PluginDocument*>& documents, const Query& query,
        const DocumentPlace& from, int step);

private:
    struct Searched
    {
        QPointer<PluginDocument> document;
        quint64 revision = 0;
        Query query;
        ValueSearch::Counted counted;
        // The blocks an earlier count found, which alone can hold this query's hits; empty: every block.
        std::vector<bool> within;
    };

    // Every hit of `later` lies in a block that holds a hit of `earlier`.
    static bool narrows(const Query& later, const Query& earlier);
    // The hits of `query` in one page, with at least the first `listed` kept.
    const ValueSearch::Counted& countIn(
        PluginDocument& document, const Query& query, size_t listed, const std::function<bool()>& goOn);
    static void goOnCounting(
        PluginDocument& document, Searched& searched, size_t listed, const std::function<bool()>& goOn);

    // The hit after or before `from` in one page; without `from`, its first or last.
    std::optional<SearchHit> nextIn(
        PluginDocument& document, const Query& query, const std::optional<SearchHit>& from, int step);
    // The count of `query` kept for the page as it is now; none when there is none.
    const ValueSearch::Counted* keptCount(const PluginDocument& document, const Query& query) const;
    // The first hit of block `block` after (`step` 1) or before (-1) `from`, or of the whole block.
    static std::optional<SearchHit> hitIn(const PluginValues& values, const Query& query, int block,
        const std::optional<SearchHit>& from, int step);
    // The hits of `query` in one block of `values` (-1: the header), in order.
    static std::vector<SearchHit> hitsIn(const PluginValues& values, const Query& query, int block);

    std::deque<Searched> kept;
};
