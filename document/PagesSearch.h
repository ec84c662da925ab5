#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <QPointer>
#include <QString>

#include "document/DocumentPlace.h"
#include "plugin/ValueSearch.h"

class PluginDocument;

// A search as the user types it, in one page or in several: for every keystroke the number of hits and
// the first of them. What the keystrokes before found serves again while a page stays as it was: a text
// that holds an earlier one is looked for only in the blocks that held that one, and a text searched
// before (typed back to, or an option set back) is not searched again.
class PagesSearch
{
public:
    // Searches remembered, over all pages; the oldest are forgotten first.
    static constexpr size_t keptLimit = 64;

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

    std::deque<Searched> kept;
};
