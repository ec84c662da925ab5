#include "gui/EventQueue.h"

#include <deque>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "gui/EventHook.h"
#include "gui/Gadget.h"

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

struct Held
{
    int depth = 0;
    bool replayQueued = false;
    std::vector<Event> events;
};

Held& held()
{
    static Held waiting;
    return waiting;
}

// While a message shown after the work waits for its answer, what the events would make the program do
// (close the window the message belongs to) waits for the answer too.
constexpr int modalRetryMs = 50;

// A hold that began since the replay was queued keeps the events for its own release.
void replayHeld()
{
    if (held().depth == 0 && QApplication::activeModalWidget()) {
        QTimer::singleShot(modalRetryMs, QCoreApplication::instance(), replayHeld);
        return;
    }
    held().replayQueued = false;
    if (held().depth > 0)
        return;
    const std::vector<Event> events = std::exchange(held().events, {});
    for (const Event& event : events)
        EmitEventHook().Run(&event);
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
    if (held().depth > 0)
        held().events.push_back(event);
    else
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

// Painting follows the expose event within its delivery; the timer only ends the wait at the timeout.
void WaitForFirstFrame(Gadget* window, int timeoutMs)
{
    const QWindow* handle = window->widget()->windowHandle();
    if (!handle)
        return;
    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.start(timeoutMs);
    while (!handle->isExposed() && timeout.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void HoldEvents()
{
    ++held().depth;
}

void ReleaseEvents()
{
    Held& waiting = held();
    if (--waiting.depth > 0 || waiting.events.empty() || waiting.replayQueued)
        return;
    waiting.replayQueued = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), replayHeld, Qt::QueuedConnection);
}

} // namespace gui
