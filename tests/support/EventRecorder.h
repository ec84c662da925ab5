#pragma once

#include <functional>
#include <vector>

#include "gui/Event.h"
#include "gui/Object.h"

// Records every emitted event from a hook at priority 0 while it exists. Starts with an empty queue.
class EventRecorder : public gui::Object
{
public:
    EventRecorder();
    ~EventRecorder() override;
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const std::vector<gui::Event>& events() const { return events_; }
    void clear() { events_.clear(); }
    // Runs inside the hook for every event, after it was recorded.
    void onEvent(std::function<void(const gui::Event&)> action) { action_ = std::move(action); }

private:
    static const gui::Event* record(int hookId, const gui::Event* event, gui::Object* context);

    std::vector<gui::Event> events_;
    std::function<void(const gui::Event&)> action_;
};
