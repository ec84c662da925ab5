#pragma once

#include <functional>
#include <vector>

#include <QString>

class ColumnHits;
class PluginValues;

// One place where a search text was found: a value, or the label or key of its parameter; or a block's
// plugin type.
struct SearchHit
{
    // The parameter of a hit in a block's plugin type (its name, or the type row's label or key).
    static constexpr int typeParameter = -1;

    // -1 for the header.
    int block = -1;
    // The block's chosen type; -1 for the header.
    int type = -1;
    int parameter = 0;
    bool operator==(const SearchHit&) const = default;
};

// Finds a text in the values of a page: the header, then every block's plugin type and its chosen type's
// values, in order. A label or a key is the same for every block of a type, so it is looked at once per
// type, and each value once, in the bytes it is kept in.
class ValueSearch
{
public:
    // How many hits there are, the first of them, and which blocks hold any.
    struct Counted
    {
        std::vector<SearchHit> first;
        qint64 count = 0;
        std::vector<bool> blocks;
        // The block a count stopped before, to go on from; the block count once it is complete.
        int next = 0;
        bool complete = true;

        // The hits of one column: counted, its block marked, the first of them kept while fewer than
        // `listed` are.
        void add(const ColumnHits& hits, size_t listed, int block, int type);
    };

    // The label and the key of a block's plugin type, as its row shows them.
    static constexpr const char* typeLabel = "Plugintyp";

    // Every parameter of block `block` (-1: the header) whose value, label or written key contains `text`,
    // ignoring letter case, and the block itself when its plugin type does, in order; none for an empty
    // text.
    static std::vector<SearchHit> findIn(const PluginValues& values, const QString& text, int block);
    // The hits of every block, the header first, counted, with only the first `listed` of them kept: a find
    // field that lists a few lines need not hold a million hits. With `within`, only the blocks it marks are
    // looked at: a text that holds the text of an earlier count is found only in the blocks that count found.
    static Counted count(const PluginValues& values, const QString& text, size_t listed,
        const std::vector<bool>* within = nullptr);
    // The same in parts: counts on in `counted` from where it stopped (a new one from the header) for as
    // long as `goOn()` holds, asked every few hundred blocks, so that a find field counting a million hits
    // lets the window take its events between parts. The values must be as they were for every part.
    static void countOn(const PluginValues& values, const QString& text, size_t listed, Counted& counted,
        const std::function<bool()>& goOn, const std::vector<bool>* within = nullptr);
};
