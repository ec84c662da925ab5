#pragma once

#include <memory>

#include <QString>
#include <QUndoCommand>

class BlockValues;
class PluginDocument;

// One block giving way to another ("Als „…“ bearbeiten"). The command holds whichever of the two is not in
// the page; undoing and redoing both show the block in that place.
class BlockReplaceCommand : public QUndoCommand
{
public:
    BlockReplaceCommand(
        PluginDocument& document, int index, std::shared_ptr<BlockValues> block, const QString& what);

    void undo() override;
    void redo() override;

private:
    PluginDocument& document;
    const int index;
    std::shared_ptr<BlockValues> held;
};
