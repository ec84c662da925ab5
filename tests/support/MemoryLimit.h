#pragma once

#include <sys/resource.h>

// Lets the process take only `headroom` more bytes of address space while it exists, as a machine short
// of memory does: a larger allocation fails.
class MemoryLimit
{
public:
    explicit MemoryLimit(rlim_t headroom);
    ~MemoryLimit();
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;

    // False under AddressSanitizer, whose allocator ends the process when the system refuses memory.
    static bool available();

private:
    rlimit saved {};
};
