#pragma once

namespace gui {

// Common root of everything that item lists carry as their extra object and that hooks get as context,
// so the receiver can ask with dynamic_cast what it was given.
class Object
{
public:
    virtual ~Object() = default;
};

} // namespace gui
