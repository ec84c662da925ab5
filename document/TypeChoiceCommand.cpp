/*
 * Switches one block between its type at construction and a chosen one; `before` is read through
 * the member, as the parameter is already moved from.
 */
#include "document/TypeChoiceCommand.h"

#include "document/PluginDocument.h"
#include "plugin/BlockValues.h"

TypeChoiceCommand::TypeChoiceCommand(PluginDocument& document, std::shared_ptr<BlockValues> block, int type)
    : QUndoCommand(QStringLiteral("Plugintyp wählen"))
    , document(document)
    , block(std::move(block))
    , before(this->block->type())
    , after(type)
{ }

void TypeChoiceCommand::undo()
{
    document.setType(block.get(), before);
}

void TypeChoiceCommand::redo()
{
    document.setType(block.get(), after);
}
