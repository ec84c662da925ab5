#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QString>

#include "plugin/FieldValues.h"
#include "plugin/LoadReport.h"

namespace gui::files {
class TextWriter;
} // namespace gui::files

class TPlugin;
class TPluginGroup;
class ReadLines;
class TPluginReader;

// The values of one block of a plugin file: the chosen plugin type and, for every type that has been
// chosen, read into or edited, the values of its parameters. Only the chosen type is written; the others
// keep their values while another type is chosen. The lines of the file that the definitions do not read
// go with the block and are written after its entries. A block whose type entry names no type is kept
// whole: its lines as they were, written back in its place.
class BlockValues
{
public:
    // The key of a block's type-name entry.
    static constexpr const char* typeKey = "plugintyp";
    // What a block of no known type adds to the type name it gives.
    static constexpr const char* unknownTypeNote = "(unbekannter Typ)";

    // Plugin type `type` of the definitions (the first by default), at its defaults. The definitions hold at
    // least one type.
    explicit BlockValues(const TPlugin& definitions, int type = 0);
    // The block in `scope` of a file as a new block: its type by its type-name entry, and that type's
    // values; the first type at its defaults when no type has that name. `used` records the lines read.
    static std::shared_ptr<BlockValues> readFrom(
        const TPlugin& definitions, const TPluginReader& reader, int scope, ReadLines* used = nullptr);
    ~BlockValues();
    // A block of its own with the same chosen type, the same values of every type and the same carried
    // lines.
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
    // ">", the type-name entry, the chosen type's entries, the carried lines, "<". A block kept whole:
    // its lines, closed by "<" when they hold none.
    void write(gui::files::TextWriter& stream) const;
    // The name the chosen type's values give the block (FieldValues::name); for a block kept whole, the
    // type name it gives and "(unbekannter Typ)".
    QString name() const;
    // The name cut as a tab, a label or a line shows it (ShownText): the tab's title.
    QString shownName() const;
    // True when every type's values are at their defaults and the block carries no line.
    bool atDefaults() const;

    // A line of the file that goes with this block: after its entries, or, kept whole, one of its lines.
    void carry(const QString& line);
    // From now on the block is kept whole; `typeName` is the name its type entry gives.
    void keepWhole(const QString& typeName);
    bool keptWhole() const;
    // The type name a block kept whole gives, as written.
    QString keptTypeName() const;
    // The carried lines; for a block kept whole, all its lines.
    std::vector<QString> carriedLines() const;
    // The first type whose name is the name a block kept whole gives, apart from letter case; -1 when
    // there is none.
    int typeMatchingCase() const;
    // A block kept whole read as type `type`: the block it would be had its type entry named that type
    // exactly, and what of its lines that block would not write back (findings of block 1). Null when the
    // block is not kept whole.
    std::pair<std::shared_ptr<BlockValues>, LoadReport> readAs(int type) const;

private:
    struct Carried;

    const FieldValues* valuesOf(int index) const;
    Carried& carried();

    const TPlugin* definitions;
    int chosen = 0;
    // Type index and values, for the types chosen, read or edited so far; usually one.
    std::vector<std::pair<int, std::unique_ptr<FieldValues>>> typed;
    // Made only for a block that carries lines: most carry none.
    std::unique_ptr<Carried> extra;
};
