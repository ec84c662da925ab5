/*
 * Lowers the soft limit on address space for a while and restores the saved limits afterwards.
 */
#include "tests/support/MemoryLimit.h"

#include <fstream>
#include <unistd.h>

namespace {

// The address space the process has mapped now, from /proc/self/statm (in pages).
rlim_t mappedBytes()
{
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * rlim_t(sysconf(_SC_PAGESIZE));
}

} // namespace

MemoryLimit::MemoryLimit(rlim_t headroom)
{
    getrlimit(RLIMIT_AS, &saved);
    rlimit lowered = saved;
    // The limit covers the whole address space, so what is mapped already has to be added: with
    // 100 MB mapped, a headroom of 10 MB gives 110 MB.
    lowered.rlim_cur = mappedBytes() + headroom;
    setrlimit(RLIMIT_AS, &lowered);
}

MemoryLimit::~MemoryLimit()
{
    setrlimit(RLIMIT_AS, &saved);
}

bool MemoryLimit::available()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}
