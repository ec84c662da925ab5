#pragma once

#include <optional>

#include <QHash>
#include <QStringView>

class BlockValues;
class PluginValues;

// The names of the blocks of a page (ValueReferences), to tell at once whether a value names one: a form
// asks it for every field it shows and for every keystroke, and a page may hold 100,000 blocks. Each name
// is kept as its hash, the smallest thing that tells names apart: two names of one hash are so rare that
// the worst they can do is to let a value seem to name a block, which going to it then tells otherwise.
class BlockNames
{
public:
    // The names of every block of `values`.
    explicit BlockNames(const PluginValues& values);

    // Some block is named exactly `name`; never an empty name.
    bool contains(QStringView name) const;
    // The name `block` has now comes, or goes: a block that comes or goes, or the block before and after
    // its name or its type changes.
    void add(const BlockValues& block);
    void remove(const BlockValues& block);

private:
    // The hash of the block's name; none for a block without a name.
    static std::optional<size_t> keyOf(const BlockValues& block);

    // How many blocks have each name, by its hash.
    QHash<size_t, int> counts;
};
