/*
 * Puts the same shared blocks in at a fixed index on redo and takes as many out from there on
 * undo.
 */
#include "document/BlockInsertCommand.h"

#include "document/PluginDocument.h"

BlockInsertCommand::BlockInsertCommand(PluginDocument& document, int index,
    std::vector<std::shared_ptr<BlockValues>> blocks, const QString& what)
    : QUndoCommand(what)
    , document(document)
    , index(index)
    , blocks(std::move(blocks))
{ }

void BlockInsertCommand::undo()
{
    document.takeBlocks(index, static_cast<int>(blocks.size()));
}

void BlockInsertCommand::redo()
{
    document.putBlocks(index, blocks);
}
