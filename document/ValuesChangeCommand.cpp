#include "document/ValuesChangeCommand.h"

#include "document/PluginDocument.h"

ValuesChangeCommand::ValuesChangeCommand(
    PluginDocument& document, std::vector<Change> changes, const QString& what)
    : QUndoCommand(what)
    , document(document)
    , changes(std::move(changes))
{ }

// Last to first: the first change is the one shown after an undo or a redo.
void ValuesChangeCommand::undo()
{
    for (auto change = changes.rbegin(); change != changes.rend(); ++change)
        document.setTextAt(change->place, change->before);
}

void ValuesChangeCommand::redo()
{
    for (auto change = changes.rbegin(); change != changes.rend(); ++change)
        document.setTextAt(change->place, change->after);
}
