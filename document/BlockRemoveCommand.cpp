/*
 * Takes one block out of the page on redo, holds it while it is out, and puts it back on undo.
 */
#include "document/BlockRemoveCommand.h"

#include "document/PluginDocument.h"

BlockRemoveCommand::BlockRemoveCommand(PluginDocument& document, int index)
    : QUndoCommand(QStringLiteral("Block entfernen"))
    , document(document)
    , index(index)
{ }

void BlockRemoveCommand::undo()
{
    document.putBlocks(index, {block});
    block.reset();
}

void BlockRemoveCommand::redo()
{
    block = document.takeBlocks(index, 1).front();
}
