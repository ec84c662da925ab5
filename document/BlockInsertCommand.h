#pragma once

#include <memory>
#include <vector>

#include <QUndoCommand>

class BlockValues;
class PluginDocument;

// Blocks put in at one place: a new block, a duplicate, or blocks pasted. The command holds them while
// they are undone.
class BlockInsertCommand : public QUndoCommand
{
public:
    BlockInsertCommand(PluginDocument& document, int index, std::vector<std::shared_ptr<BlockValues>> blocks,
        const QString& what);

    void undo() override;
    void redo() override;

private:
    PluginDocument& document;
    const int index;
    const std::vector<std::shared_ptr<BlockValues>> blocks;
};
