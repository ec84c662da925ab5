/*
 * Moves one block with shiftBlock; undo makes the same call with the two positions swapped.
 */
#include "document/BlockMoveCommand.h"

#include "document/PluginDocument.h"

BlockMoveCommand::BlockMoveCommand(PluginDocument& document, int from, int to)
    : QUndoCommand(QStringLiteral("Block verschieben"))
    , document(document)
    , from(from)
    , to(to)
{ }

void BlockMoveCommand::undo()
{
    document.shiftBlock(to, from);
}

void BlockMoveCommand::redo()
{
    document.shiftBlock(from, to);
}
