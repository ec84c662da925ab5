#pragma once

#include <QKeySequence>
#include <QList>

namespace gui {

// The keys of a command: the documented keys first, then the platform's own keys for it where they differ
// (the platform may offer none: QKeySequence::SaveAs has no key on most X11 desktops). A key listed twice
// would make Qt take it as ambiguous and trigger nothing.
QList<QKeySequence> KeysFor(const QList<QKeySequence>& documented, QKeySequence::StandardKey platform);

} // namespace gui
