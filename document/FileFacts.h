#pragma once

#include <QStringList>

#include "gui/files/platform/FileCalls.h"

// What a document knows of the file it belongs to besides its name: what of it a save would not write back
// or writes back unchanged (the lines of the load report), whether its markers are out of order, whether it
// looks like text, and its stamp as last read or written. A recovery copy keeps them, so that a page
// brought back refuses and asks as the page before the crash did.
struct FileFacts
{
    QStringList unknownContent;
    QStringList carriedContent;
    // The line (from 0) at which the markers of the file are out of order; -1 when they are in order.
    int markerFault = -1;
    bool looksBinary = false;
    // Missing before the file was read or written.
    gui::files::FileStatus stamp;
};
