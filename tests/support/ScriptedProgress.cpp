/*
 * Logs each step in the caller's record, runs the scripted action when its step comes, then
 * reports whether to continue.
 */
#include "tests/support/ScriptedProgress.h"

#include "gui/EventQueue.h"

ScriptedProgress::ScriptedProgress(Record& record, int cancelAtStep, Action action)
    : record(record)
    , cancelAtStep(cancelAtStep)
    , action(std::move(action))
{ }

bool ScriptedProgress::step(const QString& text)
{
    record.steps << text;
    if (action.run && record.steps.size() == action.step) {
        gui::HoldEvents();
        action.run();
        gui::ReleaseEvents();
    }
    // Cancelling sticks, and the size is at least 1 here, so 0 never matches.
    record.cancelled = record.cancelled || record.steps.size() == cancelAtStep;
    return !record.cancelled;
}
