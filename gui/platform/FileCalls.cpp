/*
 * Keeps one changeable table of calls, copied from system() at first use.
 */
#include "gui/platform/FileCalls.h"

namespace gui {

FileCalls& FileCalls::current()
{
    static FileCalls calls = system();
    return calls;
}

} // namespace gui
