/*
 * Moves bytes between open handles in loops, since one read or write may handle fewer bytes than
 * asked. copyInto() runs copyBytes(), which passes each block it has read to writeAll(); a failure
 * anywhere ends the chain with false.
 */
#include "gui/files/CopyBytes.h"

#include <algorithm>
#include <cerrno>

namespace gui::files {

namespace {

// Blocks of this size.
constexpr long long copyBlock = 1 << 16;

} // namespace

bool writeAll(FileCalls& calls, int to, const char* data, long long size)
{
    for (long long done = 0; done < size;) {
        const long long count = calls.write(to, data + done, size - done);
        if (count <= 0) {
            errno = count < 0 ? errno : EIO;
            return false;
        }
        done += count;
    }
    return true;
}

bool copyBytes(FileCalls& calls, int from, int to, long long count)
{
    if (calls.seek(from, 0) != 0 || calls.seek(to, 0) != 0)
        return false;
    // A count of 100000 gets a block of 65536 bytes, so it takes at least two reads.
    QByteArray block(std::min(copyBlock, std::max(count, 1LL)), Qt::Uninitialized);
    for (long long done = 0; done < count;) {
        const long long got = calls.read(from, block.data(), std::min<long long>(block.size(), count - done));
        if (got <= 0) {
            errno = got < 0 ? errno : EIO;
            return false;
        }
        if (!writeAll(calls, to, block.constData(), got))
            return false;
        done += got;
    }
    return true;
}

bool copyInto(FileCalls& calls, const QByteArray& name, int file, long long count)
{
    const int source = calls.openRead(name.constData());
    // Truncating after the copy cuts off the tail of a file that was longer than `count`.
    const bool copied = source >= 0 && copyBytes(calls, source, file, count)
        && calls.truncate(file, count) == 0 && calls.sync(file) == 0;
    // Closing the source may change errno, so the reason is put aside first.
    const int code = errno;
    if (source >= 0)
        calls.close(source);
    errno = code;
    return copied;
}

} // namespace gui::files
