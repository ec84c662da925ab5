/*
 * Keeps the one changeable table of calls, copied from system() at first use.
 */
#include "gui/files/platform/FileCalls.h"

namespace gui::files {

FileCalls& FileCalls::current()
{
    static FileCalls calls = system();
    return calls;
}

} // namespace gui::files
