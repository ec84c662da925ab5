#pragma once

#include <vector>

#include <QString>
#include <QUndoCommand>

#include "plugin/ValueSearch.h"

class PluginDocument;

// Many values of one page set at once, as by renaming a block or replacing a text everywhere: one step
// with each value's place and its text before and after. The places are indices: the history puts the
// page back into the state the step was made in before the step is undone or redone, and a page of
// 100,000 blocks would take long to look up each block it holds.
class ValuesChangeCommand : public QUndoCommand
{
public:
    struct Change
    {
        SearchHit place;
        QString before;
        QString after;
    };

    ValuesChangeCommand(PluginDocument& document, std::vector<Change> changes, const QString& what);

    void undo() override;
    void redo() override;

private:
    PluginDocument& document;
    const std::vector<Change> changes;
};
