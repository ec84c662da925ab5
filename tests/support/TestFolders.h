#pragma once

#include <QByteArray>

// A test process's own folders: TMPDIR and the XDG folders point into a new folder below the build tree,
// so that no test reads or writes the shared temporary folder or the user's real data and settings.
// Removed again when the process ends normally.
class TestFolders
{
public:
    static void isolate();

private:
    static QByteArray root;
};
