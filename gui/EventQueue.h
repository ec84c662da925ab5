#pragma once

#include "gui/Event.h"

namespace gui {

// Emits an event: runs EmitEventHook with it, whose last hook puts it into the event queue.
void EmitEvent(const Event& event);

// Pumps the platform's events (and with them the hooks) until an event is queued, then takes it out.
Event WaitEvent();

// Takes the oldest queued event out without waiting; false when the queue is empty.
bool PollEvent(Event* event);

// Drops every queued event.
void FlushEvents();

class Gadget;

// Pumps events until the window's first frame is on the screen (it has been exposed and painted), or
// `timeoutMs` has passed (a window that is never exposed, such as a minimised one).
void WaitForFirstFrame(Gadget* window, int timeoutMs);

// Between these two calls (they nest), emitted events wait instead of running the hook. They are emitted,
// in order, when the event loop next runs after the last release with no modal dialog open.
void HoldEvents();
void ReleaseEvents();

} // namespace gui
