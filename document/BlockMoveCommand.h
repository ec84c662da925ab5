#pragma once

#include <QUndoCommand>

class PluginDocument;

// Moving a block to another place among the blocks.
class BlockMoveCommand : public QUndoCommand
{
public:
    BlockMoveCommand(PluginDocument& document, int from, int to);

    void undo() override;
    void redo() override;

private:
    PluginDocument& document;
    const int from;
    const int to;
};
