#pragma once

#include <vector>

namespace gui {

class Object;
struct Event;

// A hook function sees every event at the moment it is emitted. It returns the event for the next hook,
// or nullptr to consume it.
using HookFunction = const Event* (*)(int hookId, const Event* data, Object* context);

// A list of hook functions run in order of falling priority; functions of equal priority run in the order
// they were added.
class EventHook
{
public:
    explicit EventHook(int id);

    int id() const { return id_; }
    void AddHook(HookFunction function, Object* context, int priority);
    void RemoveHook(HookFunction function, Object* context);
    const Event* Run(const Event* data) const;

private:
    struct Entry
    {
        HookFunction function;
        Object* context;
        int priority;
    };
    int id_;
    std::vector<Entry> entries_;
};

// The hook on which every emitted GUI event runs. The event queue sits on it at priority -10000.
EventHook& EmitEventHook();

} // namespace gui
