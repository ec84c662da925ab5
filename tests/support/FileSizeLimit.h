#pragma once

#include <sys/resource.h>

// Lets files grow to `limit` bytes only while it exists, as a full disk does: writes past it fail.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved {};
    void (*previousHandler)(int) = nullptr;
};
