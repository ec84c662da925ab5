#include "plugin/PluginValues.h"

#include <algorithm>

#include "plugin/ReadLines.h"
#include "plugin/ShownText.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginParameter.h"
#include "plugin/TPluginReader.h"

namespace {

// A long value (it may be a megabyte) is cut where it is named.
constexpr qsizetype shownCharacters = 60;

// A character as the value warning names it: „–“ (U+2013); one that cannot be shown by its code only.
QString characterText(char32_t character)
{
    const QString code
        = QStringLiteral("U+%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper();
    if (!QChar::isPrint(character))
        return code;
    return QStringLiteral("„") + QString::fromUcs4(&character, 1) + QStringLiteral("“ (") + code
        + QStringLiteral(")");
}

} // namespace

PluginValues::PluginValues(const TPlugin& definitions)
    : header(definitions.parameters)
    , definitions(&definitions)
{ }

std::shared_ptr<BlockValues> PluginValues::insertBlock(int index)
{
    return *blocks.insert(blocks.begin() + index, std::make_shared<BlockValues>(*definitions));
}

std::optional<LoadReport> PluginValues::read(const TPluginReader& reader, const Step& blockStep,
    const gui::files::ShareStep& checkStep, LoadReport::Extent extent)
{
    const int first = blockCount();
    ReadLines used(reader);
    if (!readBlocks(reader, blockStep, used))
        return std::nullopt;
    header.read(reader, 0, &used);
    std::optional<LoadReport> report = LoadReport::of(reader, *definitions, used, checkStep, extent);
    if (report)
        carry(reader, first, *report);
    return report;
}

bool PluginValues::readBlocks(const TPluginReader& reader, const Step& step, ReadLines& used)
{
    const int count = reader.CountScopes();
    const size_t first = blocks.size();
    blocks.reserve(first + static_cast<size_t>(std::max(count, 0)));
    for (int scope = 1; scope <= count; ++scope) {
        blocks.push_back(BlockValues::readFrom(*definitions, reader, scope, &used));
        if (step && !step(scope)) {
            blocks.resize(first);
            return false;
        }
    }
    return true;
}

void PluginValues::removeBlock(int index)
{
    blocks.erase(blocks.begin() + index);
}

void PluginValues::replaceBlock(int index, std::shared_ptr<BlockValues> block)
{
    blocks[static_cast<size_t>(index)] = std::move(block);
}

void PluginValues::carry(const TPluginReader& reader, int firstBlock, const LoadReport& report)
{
    for (const LoadReport::KeptBlock& kept : report.keptBlocks())
        block(firstBlock + kept.scope - 1)->keepWhole(kept.typeName);
    for (const LoadReport::CarriedLine& carried : report.carriedLines()) {
        if (carried.scope == 0)
            carriedHeader.append(reader.line(carried.line));
        else
            block(firstBlock + carried.scope - 1)->carry(reader.line(carried.line));
    }
}

void PluginValues::insertBlocks(int index, const std::vector<std::shared_ptr<BlockValues>>& inserted)
{
    blocks.insert(blocks.begin() + index, inserted.begin(), inserted.end());
}

std::vector<std::shared_ptr<BlockValues>> PluginValues::takeBlocks(int index, int count)
{
    const auto first = blocks.begin() + index;
    std::vector<std::shared_ptr<BlockValues>> taken(first, first + count);
    blocks.erase(first, first + count);
    return taken;
}

void PluginValues::moveBlock(int from, int to)
{
    const auto at = [this](int index) { return blocks.begin() + index; };
    if (from < to)
        std::rotate(at(from), at(from) + 1, at(to) + 1);
    else if (to < from)
        std::rotate(at(to), at(from), at(from) + 1);
}

int PluginValues::indexOf(const BlockValues* block) const
{
    const auto found = std::find_if(
        blocks.begin(), blocks.end(), [block](const auto& held) { return held.get() == block; });
    return found == blocks.end() ? -1 : static_cast<int>(found - blocks.begin());
}

bool PluginValues::write(gui::files::TextWriter& stream, const Step& step) const
{
    writePart(stream, 0);
    for (int part = 1; part < partCount(); ++part) {
        writePart(stream, part);
        if (step && !step(part))
            return false;
    }
    return true;
}

void PluginValues::writePart(gui::files::TextWriter& stream, int part) const
{
    if (part == 0) {
        header.write(stream);
        carriedHeader.write(stream);
    } else
        block(part - 1)->write(stream);
}

std::vector<UnreadableValue> PluginValues::notReadBack() const
{
    std::vector<UnreadableValue> found = header.notReadBack(-1);
    for (int index = 0; index < blockCount(); ++index) {
        // A block kept whole writes the lines it was read from.
        if (block(index)->keptWhole())
            continue;
        const std::vector<UnreadableValue> inBlock = block(index)->chosenValues().notReadBack(index);
        found.insert(found.end(), inBlock.begin(), inBlock.end());
    }
    return found;
}

QString PluginValues::describe(const UnreadableValue& found) const
{
    const FieldValues& column = found.block < 0 ? header : block(found.block)->chosenValues();
    const QString place = found.block < 0
        ? QString::fromLatin1(headerTitle)
        : QStringLiteral("Block „") + block(found.block)->shownName() + QStringLiteral("“");
    QString line = place + QStringLiteral(", ") + column.parameter(found.parameter).edtName
        + QStringLiteral(": ")
        + ShownText::cut(QStringView(column.shownValue(found.parameter)), shownCharacters);
    QStringList characters;
    for (const char32_t character : found.characters)
        characters << characterText(character);
    if (!characters.isEmpty())
        line += QStringLiteral(" – Zeichen ") + characters.join(QStringLiteral(", "));
    return line;
}
