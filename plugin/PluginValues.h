#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "plugin/BlockValues.h"
#include "plugin/CarriedLines.h"
#include "plugin/FieldValues.h"
#include "plugin/LoadReport.h"
#include "plugin/UnreadableValue.h"

namespace gui::files {
class TextWriter;
} // namespace gui::files

class TPlugin;
class ReadLines;
class TPluginReader;

// The values of one plugin page: the header's values and the blocks, in file order. Saving writes this
// model, not the forms that show it.
class PluginValues
{
public:
    // Called after every block read or written, with the number done so far; false stops the work there.
    using Step = std::function<bool(int done)>;

    // The header at its defaults, no blocks.
    explicit PluginValues(const TPlugin& definitions);

    // A new block of the first type, at its defaults, inserted before block `index`.
    std::shared_ptr<BlockValues> insertBlock(int index);
    // The file in one reading pass: the header's values and, after the blocks held so far, every block in
    // file order; then what the definitions do not read goes with its scope, to be written back, and
    // blocks of no known type are kept whole. The report is built from the lines the reading used, so
    // what counts as read is decided only by the reading. `blockStep` is asked after each block (a stop
    // takes the blocks read out again), `checkStep` while the lines left over are taken. Returns the
    // report of the file; none when a step stopped the work.
    std::optional<LoadReport> read(const TPluginReader& reader, const Step& blockStep = {},
        const gui::files::ShareStep& checkStep = {}, LoadReport::Extent extent = LoadReport::Extent::Listed);
    void removeBlock(int index);
    // Block `index` becomes `block`.
    void replaceBlock(int index, std::shared_ptr<BlockValues> block);
    // Blocks held elsewhere (a copy, or blocks taken out before) put back before block `index`.
    void insertBlocks(int index, const std::vector<std::shared_ptr<BlockValues>>& inserted);
    // `count` blocks from `index` on, taken out and handed back.
    std::vector<std::shared_ptr<BlockValues>> takeBlocks(int index, int count);
    // Block `from` goes to place `to`; the blocks between move up or down by one.
    void moveBlock(int from, int to);
    // The place of `block` among the blocks; -1 when it is not one of them.
    int indexOf(const BlockValues* block) const;
    int blockCount() const { return static_cast<int>(blocks.size()); }
    const std::shared_ptr<BlockValues>& block(int index) const { return blocks[static_cast<size_t>(index)]; }

    // The header's entries and carried lines, then every block. False when a step stopped the work.
    bool write(gui::files::TextWriter& stream, const Step& step = {}) const;
    // The lines of write() in parts, so that long work can pause between them: part 0 is the header,
    // part i + 1 block i.
    int partCount() const { return blockCount() + 1; }
    void writePart(gui::files::TextWriter& stream, int part) const;
    // Every value a reload would not give back unchanged, header first, then block by block.
    std::vector<UnreadableValue> notReadBack() const;
    // What the window and the command-line check say of such a value: "Block „Mühle“, Name: >" and the
    // characters at fault, " – Zeichen „–“ (U+2013)".
    QString describe(const UnreadableValue& found) const;

    // The header's name wherever it is shown.
    static constexpr const char* headerTitle = "Plugininformationen";

    FieldValues header;
    // The header's lines that the definitions do not read.
    CarriedLines carriedHeader;

private:
    // The blocks of the file after those held so far; false when the step stopped the work, which takes
    // them out again.
    bool readBlocks(const TPluginReader& reader, const Step& step, ReadLines& used);
    void carry(const TPluginReader& reader, int firstBlock, const LoadReport& report);

    const TPlugin* definitions;
    std::vector<std::shared_ptr<BlockValues>> blocks;
};
