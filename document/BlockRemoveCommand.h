#pragma once

#include <memory>

#include <QUndoCommand>

class BlockValues;
class PluginDocument;

// Removing a block. The command holds the block itself, with every type's values and its chosen type,
// and puts it back in its place.
class BlockRemoveCommand : public QUndoCommand
{
public:
    BlockRemoveCommand(PluginDocument& document, int index);

    void undo() override;
    void redo() override;

private:
    PluginDocument& document;
    const int index;
    std::shared_ptr<BlockValues> block;
};
