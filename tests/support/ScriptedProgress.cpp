#include "tests/support/ScriptedProgress.h"

ScriptedProgress::ScriptedProgress(Record& record, int cancelAtStep)
    : record(record)
    , cancelAtStep(cancelAtStep)
{ }

bool ScriptedProgress::step(const QString& text)
{
    record.steps << text;
    record.cancelled = record.cancelled || record.steps.size() == cancelAtStep;
    return !record.cancelled;
}
