/*
 * Keeps a copy of each event that passes its hook; the queue is flushed before the hook is added
 * and again after it is removed, so neither flush reaches the recorder.
 */
#include "tests/support/EventRecorder.h"

#include "gui/EventHook.h"
#include "gui/EventQueue.h"

EventRecorder::EventRecorder()
{
    gui::FlushEvents();
    gui::EmitEventHook().AddHook(record, this, 0);
}

EventRecorder::~EventRecorder()
{
    gui::EmitEventHook().RemoveHook(record, this);
    gui::FlushEvents();
}

const gui::Event* EventRecorder::record(int, const gui::Event* event, gui::Object* context)
{
    auto* recorder = static_cast<EventRecorder*>(context);
    recorder->events_.push_back(*event);
    if (recorder->action_)
        recorder->action_(*event);
    return event;
}
