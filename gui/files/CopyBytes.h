#pragma once

#include <QByteArray>

#include "gui/files/platform/FileCalls.h"

namespace gui::files {

// All `size` bytes at the handle's position. False with the reason in errno (EIO when nothing went).
bool writeAll(FileCalls& calls, int to, const char* data, long long size);

// The first `count` bytes of `from` into `to`, both from their start. False with the reason in errno.
bool copyBytes(FileCalls& calls, int from, int to, long long count);

// The whole of the open `file` becomes the first `count` bytes of the file `name`, synced to the disk.
// False with the reason in errno.
bool copyInto(FileCalls& calls, const QByteArray& name, int file, long long count);

} // namespace gui::files
