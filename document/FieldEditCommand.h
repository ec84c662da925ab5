#pragma once

#include <memory>

#include <QString>
#include <QUndoCommand>

class BlockValues;
class PluginDocument;

// Typing into one field: the text it held before and the text typed. Edits of the same field in one round
// of typing merge into one step; a round that ends where it began leaves no step.
class FieldEditCommand : public QUndoCommand
{
public:
    // A null block stands for the header.
    FieldEditCommand(PluginDocument& document, std::shared_ptr<BlockValues> block, int type, int parameter,
        const QString& text);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    PluginDocument& document;
    const std::shared_ptr<BlockValues> block;
    const int type;
    const int parameter;
    const int round;
    const QString before;
    QString after;
};
