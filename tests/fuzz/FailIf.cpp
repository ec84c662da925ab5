/*
 * Turns a failed check into a message and an abort.
 */
#include "tests/fuzz/FailIf.h"

#include <cstdio>
#include <cstdlib>

void failIf(bool failed, const char* what)
{
    if (!failed)
        return;
    std::fprintf(stderr, "failed: %s\n", what);
    std::abort();
}
