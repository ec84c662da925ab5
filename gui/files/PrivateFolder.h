#pragma once

#include <QByteArray>

#include "gui/files/platform/FileCalls.h"

namespace gui::files {

// A folder that only the user may enter, for what must not be read or planted by other users: unsaved
// work and the copies of files being saved.
class PrivateFolder
{
public:
    // Makes `name` (and the folders above it, as the system makes them) unless it exists, and makes it
    // 0700. False when it is not a folder of the user's own (a link, another user's folder) or cannot be
    // made private: then nothing in it may be trusted.
    static bool ensure(const QByteArray& name);
    // A new private folder below the system's folder for temporary files, made once per run; "" when none
    // could be made.
    static QByteArray ofThisRun();
    // A regular file of the user's own, not a symbolic link: the only kind read from or removed in a
    // private folder.
    static bool isOwnFile(const QByteArray& name, FileStatus* status = nullptr);
    // Removes `name` if it is such a file.
    static void removeOwnFile(const QByteArray& name);
};

} // namespace gui::files
