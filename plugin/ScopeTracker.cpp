/*
 * Accepts open and close markers only in turn, each alone on its line; a refused marker changes
 * neither the state nor the counter.
 */
#include "plugin/ScopeTracker.h"

bool ScopeTracker::step(QByteArrayView line)
{
    if (line.size() != 1)
        return true;
    if (line.front() == openMarker) {
        if (inside)
            return false;
        inside = true;
        ++openedBlocks;
    } else if (line.front() == closeMarker) {
        if (!inside)
            return false;
        inside = false;
    }
    return true;
}
