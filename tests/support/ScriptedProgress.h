#pragma once

#include <functional>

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

    // What happens at one step (from 1; 0: none), with the program's events held.
    struct Action
    {
        int step = 0;
        std::function<void()> run {};
    };

    // `record` outlives the progress: the script keeps it.
    ScriptedProgress(Record& record, int cancelAtStep, Action action);

    bool step(const QString& text) override;

private:
    Record& record;
    const int cancelAtStep;
    const Action action;
};
