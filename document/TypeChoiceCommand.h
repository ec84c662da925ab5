#pragma once

#include <memory>

#include <QUndoCommand>

class BlockValues;
class PluginDocument;

// Choosing another plugin type for a block. The values of every type stay in the block, so undoing gives
// back the type chosen before with the values it showed.
class TypeChoiceCommand : public QUndoCommand
{
public:
    TypeChoiceCommand(PluginDocument& document, std::shared_ptr<BlockValues> block, int type);

    void undo() override;
    void redo() override;

private:
    PluginDocument& document;
    const std::shared_ptr<BlockValues> block;
    const int before;
    const int after;
};
