#pragma once

#include <QString>
#include <QStringList>

#include "gui/Progress.h"

// Progress of long work under a test: records the text of every step, and cancels at the step the test
// chose (0: never).
class ScriptedProgress : public gui::Progress
{
public:
    struct Record
    {
        QString heading;
        QStringList steps {};
        bool cancelled = false;
    };

    // `record` outlives the progress: the script keeps it.
    ScriptedProgress(Record& record, int cancelAtStep);

    bool step(const QString& text) override;

private:
    Record& record;
    const int cancelAtStep;
};
