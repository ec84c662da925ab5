/*
 * Writes one field's text into the page, the typed one on redo and the earlier one on undo, and
 * takes later typing into itself.
 */
#include "document/FieldEditCommand.h"

#include "document/PluginDocument.h"
#include "plugin/BlockValues.h"
#include "plugin/PluginValues.h"

namespace {

constexpr int fieldEditId = 1;

QString textOf(PluginDocument& document, BlockValues* block, int type, int parameter)
{
    return block ? block->values(type).text(parameter) : document.values().header.text(parameter);
}

} // namespace

// The text before is read through this->block: the argument of the same name was moved from by
// then.
FieldEditCommand::FieldEditCommand(PluginDocument& document, std::shared_ptr<BlockValues> block, int type,
    int parameter, const QString& text)
    : QUndoCommand(QStringLiteral("Wert ändern"))
    , document(document)
    , block(std::move(block))
    , type(type)
    , parameter(parameter)
    , round(document.typingRound())
    , before(textOf(document, this->block.get(), type, parameter))
    , after(text)
{ }

void FieldEditCommand::undo()
{
    document.setText(block.get(), type, parameter, before);
}

void FieldEditCommand::redo()
{
    document.setText(block.get(), type, parameter, after);
}

int FieldEditCommand::id() const
{
    return fieldEditId;
}

bool FieldEditCommand::mergeWith(const QUndoCommand* other)
{
    // QUndoStack offers only a command with the same id(), which the cast relies on.
    const auto* next = static_cast<const FieldEditCommand*>(other);
    if (next->block != block || next->type != type || next->parameter != parameter || next->round != round)
        return false;
    after = next->after;
    // From "a", typing "ab" and then "a" again ends where it began, and the stack drops an
    // obsolete step.
    setObsolete(after == before);
    return true;
}
