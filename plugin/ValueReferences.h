#pragma once

#include <vector>

#include <QString>

#include "plugin/ValueSearch.h"

class BlockValues;
class PluginValues;

// References between blocks: nothing in the definitions marks a value as naming a block, so a value that
// is exactly a block's name (its name parameter's value, the block's tab title) refers to that block.
class ValueReferences
{
public:
    // The parameter of the block's chosen type whose value is its name; -1 for a block kept whole, which
    // no value names, and for a type without a name.
    static int nameParameter(const BlockValues& block);
    // The blocks whose name is exactly `name`, in order. A block kept whole is named by no value.
    static std::vector<int> blocksNamed(const PluginValues& values, const QString& name);
    // Every value that is exactly `name`, the header first, then every block's chosen type; a block's own
    // name value defines a name and is none of them. None for an empty name.
    static std::vector<SearchHit> valuesNaming(const PluginValues& values, const QString& name);
};
