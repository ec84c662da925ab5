#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/UnreadableValue.h"

namespace gui {
class TextWriter;
}

class TPlugin;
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
    // Every block of the file, in file order, after the blocks held so far. Returns how many were read:
    // none when the file has no block or its scope markers are out of order. A step that stops the work
    // takes the blocks read so far out again: then none were read.
    int readBlocks(const TPluginReader& reader, const Step& step = {});
    void removeBlock(int index);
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

    // The header's entries, then every block. False when a step stopped the work.
    bool write(gui::TextWriter& stream, const Step& step = {}) const;
    // Every value a reload would not give back unchanged, header first, then block by block.
    std::vector<UnreadableValue> notReadBack() const;

    FieldValues header;

private:
    const TPlugin* definitions;
    std::vector<std::shared_ptr<BlockValues>> blocks;
};
