#pragma once

#include <vector>

#include <QString>

class PluginValues;

// One place where a search text was found: a value, or the label or key of its parameter.
struct SearchHit
{
    // -1 for the header.
    int block = -1;
    // The block's chosen type; -1 for the header.
    int type = -1;
    int parameter = 0;
    bool operator==(const SearchHit&) const = default;
};

// Finds a text in the values of a page: the header, then every block's chosen type, in order. A label or a
// key is the same for every block of a type, so it is looked at once per type, and each value once.
class ValueSearch
{
public:
    // Every parameter whose value, label or written key contains `text`, ignoring letter case; none for
    // an empty text.
    static std::vector<SearchHit> find(const PluginValues& values, const QString& text);
};
