#pragma once

#include "gui/files/platform/FileCalls.h"

// Makes one call of gui::files::FileCalls fail with an error number while it exists, as a full disk, a
// read-only or a network file system would: its nth use from now, or every use from the nth on. One at a
// time.
class FailingCall
{
public:
    enum Call {
        CreateNew,
        OpenWrite,
        Write,
        Reserve,
        Truncate,
        Sync,
        Close,
        SetOwner,
        SetMode,
        ListAttributes,
        SetAttribute,
        Replace,
        SyncFolder,
    };

    FailingCall(Call call, int code, int nth = 1, bool onward = false);
    ~FailingCall();
    FailingCall(const FailingCall&) = delete;
    FailingCall& operator=(const FailingCall&) = delete;

    // How often the call failed.
    static int failures();

private:
    gui::files::FileCalls saved;
};
