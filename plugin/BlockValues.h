#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QString>

#include "plugin/FieldValues.h"

namespace gui {
class TextWriter;
}

class TPlugin;
class TPluginGroup;
class TPluginReader;

// The values of one block of a plugin file: the chosen plugin type and, for every type that has been
// chosen, read into or edited, the values of its parameters. Only the chosen type is written; the others
// keep their values while another type is chosen.
class BlockValues
{
public:
    // The key of a block's type-name entry.
    static constexpr const char* typeKey = "plugintyp";

    // Plugin type `type` of the definitions (the first by default), at its defaults. The definitions hold at
    // least one type.
    explicit BlockValues(const TPlugin& definitions, int type = 0);
    // The block in `scope` of a file as a new block: its type by its type-name entry, and that type's
    // values; the first type at its defaults when no type has that name.
    static std::shared_ptr<BlockValues> readFrom(
        const TPlugin& definitions, const TPluginReader& reader, int scope);
    // The index of the first type named exactly `name`; -1 when there is none.
    static int typeNamed(const TPlugin& definitions, const QString& name);
    // A block of its own with the same chosen type and the same values of every type.
    std::shared_ptr<BlockValues> clone() const;

    int type() const { return chosen; }
    const TPluginGroup& group() const;
    // Chooses type `index` of the definitions; its values are kept or start at the defaults.
    void choose(int index);
    // Chooses the first type whose name is exactly `name`; false, changing nothing, when there is none.
    bool chooseByName(const QString& name);
    // The values of type `index`, at the defaults when it has none yet.
    FieldValues& values(int index);
    FieldValues& chosenValues() { return values(chosen); }
    const FieldValues& chosenValues() const;
    // The block in `scope`: its type by its type-name entry, and that type's values. False when no type
    // has that name; then nothing is read.
    bool read(const TPluginReader& reader, int scope);
    // ">", the type-name entry, the chosen type's entries, "<".
    void write(gui::TextWriter& stream) const;
    // The name the chosen type's values give the block (FieldValues::name).
    QString name() const;
    // True when every type's values are at their defaults.
    bool atDefaults() const;

private:
    const FieldValues* valuesOf(int index) const;

    const TPlugin* definitions;
    int chosen = 0;
    // Type index and values, for the types chosen, read or edited so far; usually one.
    std::vector<std::pair<int, std::unique_ptr<FieldValues>>> typed;
};
