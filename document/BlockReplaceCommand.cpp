/*
 * Undo and redo are the same swap: the held block goes into the page, and the one it displaces is
 * held instead.
 */
#include "document/BlockReplaceCommand.h"

#include "document/PluginDocument.h"

BlockReplaceCommand::BlockReplaceCommand(
    PluginDocument& document, int index, std::shared_ptr<BlockValues> block, const QString& what)
    : QUndoCommand(what)
    , document(document)
    , index(index)
    , held(std::move(block))
{ }

void BlockReplaceCommand::undo()
{
    held = document.swapBlock(index, std::move(held));
}

void BlockReplaceCommand::redo()
{
    held = document.swapBlock(index, std::move(held));
}
