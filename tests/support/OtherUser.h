#pragma once

#include <functional>
#include <sys/types.h>

// Runs part of a test in a child process as the unprivileged user "nobody", for what an ordinary user may
// not do. Only a process running as root can become another user.
class OtherUser
{
public:
    static constexpr uid_t uid = 65534;
    static constexpr gid_t gid = 65534;

    static bool available();
    // True when `work` returned true in the child.
    static bool run(const std::function<bool()>& work);
};
