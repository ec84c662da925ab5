#include "gui/EventQueue.h"

#include <deque>

#include <QCoreApplication>

#include "gui/EventHook.h"

namespace gui {

namespace {

// The queue's hook runs after the program's own hooks.
constexpr int queueHookPriority = -10000;

std::deque<Event>& queue()
{
    static std::deque<Event> events;
    return events;
}

const Event* enqueue(int, const Event* data, Object*)
{
    queue().push_back(*data);
    return data;
}

void installQueueHook()
{
    static const bool installed = [] {
        EmitEventHook().AddHook(enqueue, nullptr, queueHookPriority);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void EmitEvent(const Event& event)
{
    installQueueHook();
    EmitEventHook().Run(&event);
}

Event WaitEvent()
{
    while (queue().empty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Event event;
    PollEvent(&event);
    return event;
}

bool PollEvent(Event* event)
{
    if (queue().empty())
        return false;
    if (event)
        *event = std::move(queue().front());
    queue().pop_front();
    return true;
}

void FlushEvents()
{
    queue().clear();
}

} // namespace gui
