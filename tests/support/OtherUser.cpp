/*
 * Forks, gives up root in the child and passes the work's result back as the exit code, 0 for
 * true.
 */
#include "tests/support/OtherUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

bool OtherUser::available()
{
    return geteuid() == 0;
}

bool OtherUser::run(const std::function<bool()>& work)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The groups go first: once the user id has changed, the process may no longer change
        // them.
        const bool dropped
            = setgroups(0, nullptr) == 0 && setresgid(gid, gid, gid) == 0 && setresuid(uid, uid, uid) == 0;
        _exit(dropped && work() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
