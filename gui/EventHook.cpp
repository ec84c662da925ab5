#include "gui/EventHook.h"

#include <algorithm>

namespace gui {

namespace {

constexpr int emitEventHookId = 1;

} // namespace

EventHook::EventHook(int id)
    : id_(id)
{ }

void EventHook::AddHook(HookFunction function, Object* context, int priority)
{
    // After every entry of the same or a higher priority: equal priorities keep the order of adding.
    const auto before = std::find_if(entries_.begin(), entries_.end(),
        [priority](const Entry& entry) { return entry.priority < priority; });
    entries_.insert(before, Entry {function, context, priority});
}

void EventHook::RemoveHook(HookFunction function, Object* context)
{
    std::erase_if(
        entries_, [&](const Entry& entry) { return entry.function == function && entry.context == context; });
}

const Event* EventHook::Run(const Event* data) const
{
    // A hook may add or remove hooks while it runs: walk a copy, and skip entries removed meanwhile.
    const std::vector<Entry> entries = entries_;
    for (const Entry& entry : entries) {
        if (!data)
            break;
        const bool present = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& current) {
            return current.function == entry.function && current.context == entry.context;
        });
        if (present)
            data = entry.function(id_, data, entry.context);
    }
    return data;
}

EventHook& EmitEventHook()
{
    static EventHook hook(emitEventHookId);
    return hook;
}

} // namespace gui
