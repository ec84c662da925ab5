/*
 * Merges two key lists in order, dropping empty sequences and repeats, including repeats within
 * either list alone.
 */
#include "gui/KeyList.h"

namespace gui {

QList<QKeySequence> KeysFor(const QList<QKeySequence>& documented, QKeySequence::StandardKey platform)
{
    QList<QKeySequence> keys;
    for (const QKeySequence& key : documented + QKeySequence::keyBindings(platform)) {
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    }
    return keys;
}

} // namespace gui
