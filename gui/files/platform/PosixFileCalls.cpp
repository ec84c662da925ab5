/*
 * Fills the table of file calls with POSIX functions, reporting failure as -1 with the reason in
 * errno. Opening, reading, writing and truncating go through a shared loop that repeats a call
 * interrupted by a signal. The status calls share one conversion from struct stat, and the
 * attribute reads share a loop that asks for the size before the bytes. system() joins the
 * functions by position, so their order there has to follow the members of FileCalls.
 */
#ifndef _WIN32

#include "gui/files/platform/FileCalls.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace gui::files {

namespace {

// Repeats the call while it fails with EINTR, so that a signal arriving meanwhile does not look
// like a failed file operation. Other results are returned at once with errno untouched.
template <typename Call> auto retried(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

int openRead(const char* name)
{
    // O_NONBLOCK is what keeps the open of a FIFO from waiting for a writer; O_CLOEXEC keeps the
    // descriptor out of programs started with exec.
    return retried([&] { return ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
}

int openWrite(const char* name)
{
    return retried([&] { return ::open(name, O_RDWR | O_CLOEXEC); });
}

int createNew(const char* name, unsigned mode)
{
    // O_EXCL makes the call fail with EEXIST when the name is taken, even by a dangling link, so
    // an existing file is neither opened nor cut.
    return retried([&] { return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode)); });
}

long long readSome(int handle, char* data, long long size)
{
    // May give fewer bytes than asked for, and gives 0 at the end of the file; a caller that needs
    // them all has to ask again.
    return retried([&] { return ::read(handle, data, size_t(size)); });
}

long long writeSome(int handle, const char* data, long long size)
{
    // A short count is no failure: the caller goes on with the bytes that are left.
    return retried([&] { return ::write(handle, data, size_t(size)); });
}

int seek(int handle, long long offset)
{
    // Only the sign of the new offset is used: an offset of 3221225472 does not fit the int
    // returned here.
    return ::lseek(handle, off_t(offset), SEEK_SET) < 0 ? -1 : 0;
}

int truncate(int handle, long long size)
{
    return retried([&] { return ::ftruncate(handle, off_t(size)); });
}

int reserve(int handle, long long size)
{
#ifdef __APPLE__
    // F_ALLOCATEALL takes all of the space or none, counted from the physical end of the file. The
    // file's length stays as it is.
    fstore_t store {F_ALLOCATEALL, F_PEOFPOSMODE, 0, off_t(size), 0};
    if (::fcntl(handle, F_PREALLOCATE, &store) == 0 || errno == ENOTSUP)
        return 0;
    return -1;
#else
    // Nothing to reserve, and posix_fallocate rejects a length of 0.
    if (size <= 0)
        return 0;
    // Returns the error number instead of setting errno, so it is copied there below. It also
    // lengthens a shorter file to `size`, after which the length no longer tells how much was
    // written.
    const int code = ::posix_fallocate(handle, 0, off_t(size));
    // A file system that cannot reserve space says so; it then learns of a full disk while writing.
    if (code == 0 || code == EOPNOTSUPP || code == EINVAL)
        return 0;
    errno = code;
    return -1;
#endif
}

int sync(int handle)
{
#ifdef __APPLE__
    // fsync leaves the bytes in the drive's cache on macOS.
    if (::fcntl(handle, F_FULLFSYNC) == 0)
        return 0;
#endif
    // On macOS this is the fallback for a file that refuses F_FULLFSYNC.
    return retried([&] { return ::fsync(handle); });
}

int closeHandle(int handle)
{
    // Retrying close after EINTR could close a descriptor opened meanwhile by another thread.
    return ::close(handle);
}

FileStatus statusOf(const struct stat& s)
{
    FileStatus status;
    // FIFOs, sockets and devices all come out as Other.
    status.kind = S_ISREG(s.st_mode) ? FileStatus::Regular
        : S_ISDIR(s.st_mode)         ? FileStatus::Folder
        : S_ISLNK(s.st_mode)         ? FileStatus::Link
                                     : FileStatus::Other;
    status.device = s.st_dev;
    status.inode = s.st_ino;
    status.links = s.st_nlink;
    status.size = s.st_size;
#ifdef __APPLE__
    status.modifiedSeconds = s.st_mtimespec.tv_sec;
    status.modifiedNanoseconds = s.st_mtimespec.tv_nsec;
    status.changedSeconds = s.st_ctimespec.tv_sec;
    status.changedNanoseconds = s.st_ctimespec.tv_nsec;
#else
    status.modifiedSeconds = s.st_mtim.tv_sec;
    status.modifiedNanoseconds = s.st_mtim.tv_nsec;
    status.changedSeconds = s.st_ctim.tv_sec;
    status.changedNanoseconds = s.st_ctim.tv_nsec;
#endif
    // Drops the file type, which shares st_mode with the permissions: 0100644 becomes 0644.
    status.mode = s.st_mode & 07777;
    status.owner = s.st_uid;
    status.group = s.st_gid;
    return status;
}

// A missing file is a status, not a failure.
int statusBy(int result, const struct stat& s, FileStatus* status)
{
    if (result == 0) {
        *status = statusOf(s);
        return 0;
    }
    // Only ENOENT counts as missing. A path that runs through a regular file gives ENOTDIR and
    // stays a failure.
    if (errno == ENOENT) {
        *status = FileStatus {};
        return 0;
    }
    return -1;
}

// A link whose target is gone is Missing here, while linkStatus still reports a Link.
int status(const char* name, FileStatus* status)
{
    struct stat s
    {
    };
    // statusBy takes `s` by reference and so sees what stat filled in, whatever order the
    // arguments are evaluated in.
    return statusBy(::stat(name, &s), s, status);
}

int linkStatus(const char* name, FileStatus* status)
{
    struct stat s
    {
    };
    return statusBy(::lstat(name, &s), s, status);
}

// Describes the open file itself, even after its name was renamed or removed; there is no Missing
// here, so each failure is reported.
int handleStatus(int handle, FileStatus* status)
{
    struct stat s
    {
    };
    if (::fstat(handle, &s) != 0)
        return -1;
    *status = statusOf(s);
    return 0;
}

int readLink(const char* name, QByteArray* target)
{
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(name, buffer.data(), size_t(buffer.size()));
    if (length < 0)
        return -1;
    // readlink cuts a long target without saying so, and a full buffer may be such a cut. With a
    // PATH_MAX of 4096, 4095 bytes are accepted and 4096 are refused.
    if (length >= buffer.size()) {
        errno = ENAMETOOLONG;
        return -1;
    }
    buffer.resize(length);
    *target = buffer;
    return 0;
}

int canonical(const char* name, QByteArray* resolved)
{
    // Given no buffer, realpath allocates the result with malloc, so it is copied and then freed
    // here.
    char* const path = ::realpath(name, nullptr);
    if (!path)
        return -1;
    *resolved = path;
    std::free(path);
    return 0;
}

int mayWrite(const char* name)
{
    // access judges by the real user and only for this moment; a later open can still fail.
    return ::access(name, W_OK);
}

int setOwner(int handle, unsigned owner, unsigned group)
{
    // A change of owner can clear the set-user-ID and set-group-ID bits, so setMode has to come
    // after this call for them to last.
    return ::fchown(handle, uid_t(owner), gid_t(group));
}

int setMode(int handle, unsigned mode)
{
    return ::fchmod(handle, mode_t(mode));
}

// Asked for the size first; an attribute that grows in between is asked for again.
template <typename Call> int sizedRead(QByteArray* into, Call call)
{
    // After four rounds of growth the call fails, with ERANGE still in errno.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // With a size of 0 the system only tells how many bytes it would need.
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return -1;
        into->resize(size);
        const ssize_t got = call(into->data(), size_t(size));
        if (got >= 0) {
            // The value may have shrunk since it was measured: 20 bytes announced and 12 read
            // leave 12.
            into->resize(got);
            return 0;
        }
        if (errno != ERANGE)
            return -1;
    }
    return -1;
}

// The names come back to back, each ended by a zero byte.
int listAttributes(const char* name, QByteArray* names)
{
    return sizedRead(names, [&](char* data, size_t size) {
#ifdef __APPLE__
        return ::listxattr(name, data, size, 0);
#else
        return ::listxattr(name, data, size);
#endif
    });
}

int getAttribute(const char* name, const char* attribute, QByteArray* value)
{
    return sizedRead(value, [&](char* data, size_t size) {
#ifdef __APPLE__
        return ::getxattr(name, attribute, data, size, 0, 0);
#else
        return ::getxattr(name, attribute, data, size);
#endif
    });
}

// Flags of 0 create the attribute or replace one of the same name.
int setAttribute(int handle, const char* attribute, const QByteArray& value)
{
#ifdef __APPLE__
    return ::fsetxattr(handle, attribute, value.constData(), size_t(value.size()), 0, 0);
#else
    return ::fsetxattr(handle, attribute, value.constData(), size_t(value.size()), 0);
#endif
}

int replace(const char* from, const char* to)
{
    // Both names must lie on the same file system, else this fails with EXDEV. A link at `to` is
    // itself replaced, not its target.
    return ::rename(from, to);
}

int remove(const char* name)
{
    return ::unlink(name);
}

int listFolder(const char* folder, QList<QByteArray>* names)
{
    DIR* const listing = ::opendir(folder);
    if (!listing)
        return -1;
    // Cleared only once the folder is open, so a failed open leaves the caller's list alone.
    names->clear();
    while (const dirent* entry = ::readdir(listing)) {
        // Copied, because the next readdir may overwrite the entry.
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names->append(name);
    }
    ::closedir(listing);
    return 0;
}

int syncFolder(const char* folder)
{
    const int handle = retried([&] { return ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (handle < 0)
        return -1;
    const int result = ::fsync(handle);
    // Saved before close, which may set errno itself.
    const int code = errno;
    ::close(handle);
    // Some file systems cannot sync a folder and say so; they keep the rename as they keep everything else.
    if (result != 0 && code != EINVAL && code != ENOTSUP) {
        errno = code;
        return -1;
    }
    return 0;
}

int makeFolder(const char* name, unsigned mode)
{
    if (::mkdir(name, mode_t(mode)) != 0)
        return -1;
    // mkdir takes the umask off the mode: 0770 under a umask of 022 gives 0750, and chmod puts
    // 0770 back.
    return ::chmod(name, mode_t(mode));
}

int setNameMode(const char* name, unsigned mode)
{
    struct stat s
    {
    };
    if (::lstat(name, &s) != 0)
        return -1;
    // chmod would follow a link and change its target, so a link is refused with ELOOP.
    if (S_ISLNK(s.st_mode)) {
        errno = ELOOP;
        return -1;
    }
    return ::chmod(name, mode_t(mode));
}

int makePrivateFolder(const char* pattern, QByteArray* made)
{
    // mkdtemp writes the chosen letters over the X's, so it works on a copy of the pattern; the
    // folder it makes has mode 0700.
    QByteArray name(pattern);
    if (!::mkdtemp(name.data()))
        return -1;
    *made = name;
    return 0;
}

unsigned userId()
{
    return unsigned(::getuid());
}

} // namespace

const FileCalls& FileCalls::system()
{
    // Entries go by position: swapping two of one signature, such as openRead and openWrite, still
    // compiles. The names are qualified because inside this member function a plain openRead would
    // mean the table's own member.
    static const FileCalls calls {gui::files::openRead, gui::files::openWrite, gui::files::createNew,
        gui::files::readSome, gui::files::writeSome, gui::files::seek, gui::files::truncate,
        gui::files::reserve, gui::files::sync, gui::files::closeHandle, gui::files::status,
        gui::files::linkStatus, gui::files::handleStatus, gui::files::readLink, gui::files::canonical,
        gui::files::mayWrite, gui::files::setOwner, gui::files::setMode, gui::files::listAttributes,
        gui::files::getAttribute, gui::files::setAttribute, gui::files::replace, gui::files::remove,
        gui::files::listFolder, gui::files::syncFolder, gui::files::makeFolder, gui::files::setNameMode,
        gui::files::makePrivateFolder, gui::files::userId};
    return calls;
}

} // namespace gui::files

#endif
