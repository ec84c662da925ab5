/*
 * Holds one block: the index of its chosen type and a set of field values for each type asked for
 * so far, so that going back to an earlier type finds its values again. Lines the fields do not
 * cover are carried beside them, or the entire block is kept as lines when its type is unknown.
 * write() gives a kept block back from those lines instead of from fields, and readAs() reads them
 * again as a type that is known.
 */
#include "plugin/BlockValues.h"

#include <algorithm>

#include <QBuffer>

#include "gui/files/TextWriter.h"
#include "plugin/CarriedLines.h"
#include "plugin/PluginValues.h"
#include "plugin/ReadLines.h"
#include "plugin/ShownText.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"

// Made by carried() when first needed, so a block with nothing to carry costs only a null pointer.
struct BlockValues::Carried
{
    CarriedLines lines;
    // The lines are then the entire block, its opening marker included, and not an addition to the
    // fields.
    bool whole = false;
    QString typeName;
};

// `definitions` is only pointed to and must outlive the block. `type` must be the index of a
// group, since values() looks it up unchecked.
BlockValues::BlockValues(const TPlugin& definitions, int type)
    : definitions(&definitions)
{
    choose(type);
}

BlockValues::~BlockValues() = default;

std::shared_ptr<BlockValues> BlockValues::clone() const
{
    auto copy = std::make_shared<BlockValues>(*definitions);
    copy->chosen = chosen;
    // The constructor made values for its default type; they go, so that the copy holds exactly
    // the types of this block.
    copy->typed.clear();
    copy->typed.reserve(typed.size());
    for (const auto& [type, values] : typed)
        copy->typed.emplace_back(type, std::make_unique<FieldValues>(*values));
    if (extra)
        copy->extra = std::make_unique<Carried>(*extra);
    return copy;
}

const TPluginGroup& BlockValues::group() const
{
    return *definitions->groups[static_cast<size_t>(chosen)];
}

// Values of the type chosen before stay in `typed`. A -1 from typeNamed() must not get here.
void BlockValues::choose(int index)
{
    chosen = index;
    values(index);
}

bool BlockValues::chooseByName(const QString& name)
{
    const int type = definitions->typeNamed(name);
    if (type < 0)
        return false;
    choose(type);
    return true;
}

// Makes the values at their first use. A returned reference stays good when `typed` grows, because
// the vector moves only the pointers to the values.
FieldValues& BlockValues::values(int index)
{
    for (auto& [type, values] : typed) {
        if (type == index)
            return *values;
    }
    typed.emplace_back(
        index, std::make_unique<FieldValues>(definitions->groups[static_cast<size_t>(index)]->parameters));
    return *typed.back().second;
}

const FieldValues& BlockValues::chosenValues() const
{
    // Choosing a type makes its values, so the chosen type always has them.
    return *valuesOf(chosen);
}

bool BlockValues::read(const TPluginReader& reader, int scope)
{
    // Without a type entry the name is empty. When no type is found, the block stays as it was.
    if (!chooseByName(reader.GetField(QString::fromLatin1(typeKey), scope, QString())))
        return false;
    chosenValues().read(reader, scope);
    return true;
}

// Gives a block even when its type is missing or unknown: then -1 becomes type 0, no field is
// read, and `used` is told of a null group with the name as found. `used` may be null when nobody
// asks which lines were read.
std::shared_ptr<BlockValues> BlockValues::readFrom(
    const TPlugin& definitions, const TPluginReader& reader, int scope, ReadLines* used)
{
    const int typeLine = reader.fieldLine(QString::fromLatin1(typeKey), scope);
    // The value stands on the line after its key.
    const QString typeName = typeLine < 0 ? QString() : reader.line(typeLine + 1);
    const int type = definitions.typeNamed(typeName);
    // Made with the values of its own type only: the first type's defaults would be of no use to it.
    auto block = std::make_shared<BlockValues>(definitions, std::max(type, 0));
    if (used)
        used->readAs(scope, type < 0 ? nullptr : definitions.groups[size_t(type)].get(), typeName);
    if (type >= 0) {
        if (used)
            used->useEntry(typeLine);
        block->chosenValues().read(reader, scope, used);
    }
    return block;
}

void BlockValues::write(gui::files::TextWriter& stream) const
{
    if (keptWhole()) {
        extra->lines.write(stream);
        // A block left open at the end of its file is closed: another block may follow it now.
        const std::vector<QString>& lines = extra->lines.lines();
        // Only a line that is exactly "<" closes the block: the lines ">", "a", "b" are written
        // with a "<" added.
        if (std::find(lines.begin(), lines.end(), QStringLiteral("<")) == lines.end())
            stream.WriteLine(QStringLiteral("<"));
        return;
    }
    stream.WriteLine(QStringLiteral(">"));
    // Built once and shared by all blocks.
    static const QString typeKeyLine = FieldValues::keyLine(QString::fromLatin1(typeKey));
    stream.WriteLine(typeKeyLine);
    stream.WriteLine(group().groupName);
    chosenValues().write(stream);
    // Carried lines go before the closing marker, so they are still part of this block when the
    // file is read again.
    if (extra)
        extra->lines.write(stream);
    stream.WriteLine(QStringLiteral("<"));
}

QString BlockValues::name() const
{
    if (!keptWhole())
        return chosenValues().name();
    const QString note = QString::fromUtf8(unknownTypeNote);
    // An unknown type named "Abc" gives "Abc", a space and the note; without a type name the note
    // stands alone.
    return extra->typeName.isEmpty() ? note : extra->typeName + QStringLiteral(" ") + note;
}

QString BlockValues::shownName() const
{
    if (!keptWhole())
        return chosenValues().shownName();
    const QString note = QString::fromUtf8(unknownTypeNote);
    return extra->typeName.isEmpty() ? note : ShownText::cut(extra->typeName) + QStringLiteral(" ") + note;
}

bool BlockValues::atDefaults() const
{
    // A Carried without lines that is not a whole block holds nothing to lose and does not count.
    if (extra && (extra->whole || !extra->lines.isEmpty()))
        return false;
    // Types chosen earlier count too, although write() saves only the chosen one.
    for (const auto& entry : typed) {
        if (!entry.second->atDefaults())
            return false;
    }
    return true;
}

// Null for a type not asked for yet; unlike values(), this makes none.
const FieldValues* BlockValues::valuesOf(int index) const
{
    for (const auto& [type, values] : typed) {
        if (type == index)
            return values.get();
    }
    return nullptr;
}

BlockValues::Carried& BlockValues::carried()
{
    if (!extra)
        extra = std::make_unique<Carried>();
    return *extra;
}

void BlockValues::carry(const QString& line)
{
    carried().lines.append(line);
}

void BlockValues::keepWhole(const QString& typeName)
{
    carried().whole = true;
    // carried() has just made `extra`, so it can be used directly. The lines themselves come
    // through carry().
    extra->typeName = typeName;
}

bool BlockValues::keptWhole() const
{
    return extra && extra->whole;
}

QString BlockValues::keptTypeName() const
{
    return keptWhole() ? extra->typeName : QString();
}

std::vector<QString> BlockValues::carriedLines() const
{
    return extra ? extra->lines.lines() : std::vector<QString>();
}

int BlockValues::typeMatchingCase() const
{
    // A block with a known type needs no match, hence -1.
    return keptWhole() ? definitions->typeNamedInAnyCase(extra->typeName) : -1;
}

// The block's lines are read again as a file of one block whose type entry names the type exactly, so
// that they are read and carried as any block of that type is.
std::pair<std::shared_ptr<BlockValues>, LoadReport> BlockValues::readAs(int type) const
{
    if (!keptWhole())
        return {nullptr, LoadReport()};
    // A copy: this block keeps its own lines and type whatever the reading gives.
    std::vector<QString> lines = extra->lines.lines();
    const QString key = QString::fromLatin1(typeKey);
    const QString name = definitions->groups[static_cast<size_t>(type)]->groupName;
    const auto typeLine = std::find_if(lines.begin(), lines.end(),
        [&](const QString& line) { return TPluginReader::keyLineMatches(line, key); });
    // Without a type key, or with one on the last line and so without a value, a new pair goes in
    // after the opening marker: ">", "k", "v", "<" becomes ">", key, name, "k", "v", "<". For an
    // empty list the minimum is 0, so the pair goes in at the start.
    if (typeLine == lines.end() || typeLine + 1 == lines.end())
        lines.insert(lines.begin() + std::min<qsizetype>(1, qsizetype(lines.size())),
            {FieldValues::keyLine(key), name});
    else
        *(typeLine + 1) = name;
    QByteArray bytes;
    // Latin-1 gives one byte for each character, as TextWriter writes them.
    for (const QString& line : lines)
        bytes += line.toLatin1() + '\n';
    QBuffer buffer(&bytes);
    const std::unique_ptr<TPluginReader> reader = TPluginReader::read(&buffer);
    PluginValues file(*definitions);
    const std::optional<LoadReport> report = file.read(*reader);
    // The pointer shares ownership, so the block lives on when `file` goes at the end of this
    // function.
    return {file.block(0), *report};
}
