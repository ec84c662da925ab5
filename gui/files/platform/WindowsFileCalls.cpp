/*
 * Fills the table of file calls for Windows, taking names in UTF-8 and widening them. Files are
 * held as the C runtime's integer handles, and native() finds the system handle beneath where a
 * Win32 function is needed. The runtime sets errno itself, while Win32 errors are translated by
 * failWith(), so callers see one set of error numbers. A status is built from file attributes by
 * fill(), and links are resolved through Qt. Owners, permission changes and extended attributes
 * have no counterpart here: their calls succeed without effect or answer ENOTSUP.
 */
#ifdef _WIN32

#include "gui/files/platform/FileCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <sys/stat.h>
#include <windows.h>

#include <QFileInfo>
#include <QString>

namespace gui::files {

namespace {

std::wstring wide(const char* name)
{
    return QString::fromUtf8(name).toStdWString();
}

// The error numbers of the rest of the layer for what Windows reports.
int failWith(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        errno = ENOENT;
        break;
    // A folder on the way is missing, which is kept apart from a missing file (ENOENT).
    case ERROR_PATH_NOT_FOUND:
        errno = ENOTDIR;
        break;
    case ERROR_ACCESS_DENIED:
    // A file held open or locked by another program is reported like one without permission.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        errno = EACCES;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_WRITE_PROTECT:
        errno = EROFS;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        errno = ENAMETOOLONG;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        errno = EEXIST;
        break;
    default:
        errno = EIO;
        break;
    }
    // The fixed -1 lets callers return failWith(...) directly. GetLastError() has to be read right
    // after the failed call, before another one replaces it.
    return -1;
}

// The runtime handle still owns the result: it is closed through closeHandle, not with
// CloseHandle.
HANDLE native(int handle)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(handle));
}

int openRead(const char* name)
{
    // _O_BINARY stops the runtime from turning CR LF into LF and from ending the file at Ctrl+Z;
    // _O_NOINHERIT keeps the handle out of child processes.
    return ::_wopen(wide(name).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int openWrite(const char* name)
{
    return ::_wopen(wide(name).c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT);
}

int createNew(const char* name, unsigned mode)
{
    // Only the owner's write bit counts, as the runtime knows just a read-only flag: 0644 gives a
    // writable file, 0444 a read-only one.
    const int permission = (mode & 0200) ? _S_IREAD | _S_IWRITE : _S_IREAD;
    return ::_wopen(
        wide(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, permission);
}

long long readSome(int handle, char* data, long long size)
{
    // The runtime returns the count as an int, so one call is held to INT_MAX bytes: a request for
    // 3221225472 reads at most 2147483647, and the caller asks again for the rest.
    return ::_read(handle, data, unsigned(std::min<long long>(size, INT_MAX)));
}

long long writeSome(int handle, const char* data, long long size)
{
    // Limited like readSome, so a large block may take several calls.
    return ::_write(handle, data, unsigned(std::min<long long>(size, INT_MAX)));
}

int seek(int handle, long long offset)
{
    return ::_lseeki64(handle, offset, SEEK_SET) < 0 ? -1 : 0;
}

int truncate(int handle, long long size)
{
    // _chsize_s returns an error number, not -1, and sets errno to it as well.
    return ::_chsize_s(handle, size) == 0 ? 0 : -1;
}

int reserve(int handle, long long size)
{
    // Sets the space set aside, not the length of the file. A size below the current length would
    // cut the file, so space is to be reserved before the bytes are written.
    FILE_ALLOCATION_INFO info {};
    info.AllocationSize.QuadPart = size;
    if (::SetFileInformationByHandle(native(handle), FileAllocationInfo, &info, sizeof info))
        return 0;
    return failWith(::GetLastError());
}

int sync(int handle)
{
    // FlushFileBuffers needs a handle opened for writing; one from openRead is refused.
    return ::FlushFileBuffers(native(handle)) ? 0 : failWith(::GetLastError());
}

int closeHandle(int handle)
{
    return ::_close(handle);
}

long long fromFileTime(const FILETIME& time, long long* nanoseconds)
{
    // A FILETIME counts steps of 100 nanoseconds: 25000003 ticks give 2 seconds and 5000003 * 100
    // = 500000300 nanoseconds. The count starts in 1601, not in 1970 as on POSIX.
    const long long ticks = (static_cast<long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    *nanoseconds = ticks % 10000000 * 100;
    return ticks / 10000000;
}

// Sets what both ways of asking can tell and leaves the rest at its defaults: the change time,
// owner and group stay 0, and so do device and inode unless handleStatus adds them.
void fill(FileStatus* status, DWORD attributes, const FILETIME& written, DWORD sizeHigh, DWORD sizeLow)
{
    *status = FileStatus {};
    // The link flag is tested first because a link to a folder carries the folder flag too.
    status->kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? FileStatus::Link
        : (attributes & FILE_ATTRIBUTE_DIRECTORY)              ? FileStatus::Folder
                                                               : FileStatus::Regular;
    status->size = (static_cast<long long>(sizeHigh) << 32) | sizeLow;
    status->modifiedSeconds = fromFileTime(written, &status->modifiedNanoseconds);
    status->mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    // Assumed, since attributes asked by name hold no link count; handleStatus puts the real one
    // in its place.
    status->links = 1;
}

// Describes the name itself without following a link, and so also serves as linkStatus in the
// table.
int statusByName(const char* name, FileStatus* status)
{
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!::GetFileAttributesExW(wide(name).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = ::GetLastError();
        // A missing folder on the way makes the file missing as well; on POSIX, ENOENT covers both
        // cases.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            *status = FileStatus {};
            return 0;
        }
        return failWith(error);
    }
    fill(status, data.dwFileAttributes, data.ftLastWriteTime, data.nFileSizeHigh, data.nFileSizeLow);
    return 0;
}

int status(const char* name, FileStatus* status)
{
    const int result = statusByName(name, status);
    // The file a link names: Qt resolves it.
    if (result == 0 && status->kind == FileStatus::Link) {
        // Empty when the target does not exist, so a broken link is Missing, as it is with stat on
        // POSIX.
        const QString target = QFileInfo(QString::fromUtf8(name)).canonicalFilePath();
        if (target.isEmpty()) {
            *status = FileStatus {};
            return 0;
        }
        return statusByName(target.toUtf8().constData(), status);
    }
    return result;
}

int handleStatus(int handle, FileStatus* status)
{
    BY_HANDLE_FILE_INFORMATION info {};
    if (!::GetFileInformationByHandle(native(handle), &info))
        return failWith(::GetLastError());
    fill(status, info.dwFileAttributes, info.ftLastWriteTime, info.nFileSizeHigh, info.nFileSizeLow);
    status->device = info.dwVolumeSerialNumber;
    // The two halves form one 64-bit number, which identifies the file together with the volume's
    // serial number.
    status->inode = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    status->links = info.nNumberOfLinks;
    return 0;
}

int readLink(const char* name, QByteArray* target)
{
    // Empty for a file that is no link, which is answered with EINVAL as readlink does.
    const QString link = QFileInfo(QString::fromUtf8(name)).symLinkTarget();
    if (link.isEmpty()) {
        errno = EINVAL;
        return -1;
    }
    *target = link.toUtf8();
    return 0;
}

int canonical(const char* name, QByteArray* resolved)
{
    // Qt gives an empty path for a file that does not exist, hence ENOENT below.
    const QString path = QFileInfo(QString::fromUtf8(name)).canonicalFilePath();
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    *resolved = path.toUtf8();
    return 0;
}

int mayWrite(const char* name)
{
    // 2 asks for write permission. The runtime looks at the read-only attribute and not at the
    // access list, so an open for writing can still be refused.
    return ::_waccess(wide(name).c_str(), 2);
}

// Windows keeps owner and access rights in the security descriptor, which a replaced file keeps through
// ReplaceFileW.
int setOwner(int, unsigned, unsigned)
{
    return 0;
}

int setMode(int, unsigned)
{
    return 0;
}

// With no names listed, a caller that copies attributes one by one has nothing to ask getAttribute
// or setAttribute for.
int listAttributes(const char*, QByteArray* names)
{
    names->clear();
    return 0;
}

int getAttribute(const char*, const char*, QByteArray*)
{
    errno = ENOTSUP;
    return -1;
}

int setAttribute(int, const char*, const QByteArray&)
{
    errno = ENOTSUP;
    return -1;
}

// ReplaceFileW keeps the old file's attributes, security and streams; a file that is not there yet is
// moved into place.
int replace(const char* from, const char* to)
{
    const std::wstring source = wide(from);
    const std::wstring target = wide(to);
    // Fails when the target is not there yet. No backup name is given, so the old content is not
    // kept, and attributes or access lists that cannot be merged do not stop the replacement.
    if (::ReplaceFileW(
            target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return 0;
    // Tried after every failure of ReplaceFileW, so the error reported below is that of the move.
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return failWith(::GetLastError());
}

int remove(const char* name)
{
    return ::DeleteFileW(wide(name).c_str()) ? 0 : failWith(::GetLastError());
}

int listFolder(const char* folder, QList<QByteArray>* names)
{
    WIN32_FIND_DATAW found {};
    // The search already holds its first entry here, which is why the loop below tests for the
    // next one at its end.
    const HANDLE search = ::FindFirstFileW((wide(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return failWith(::GetLastError());
    names->clear();
    do {
        const QByteArray name = QString::fromWCharArray(found.cFileName).toUtf8();
        if (name != "." && name != "..")
            names->append(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return 0;
}

// MOVEFILE_WRITE_THROUGH made the rename last.
int syncFolder(const char*)
{
    return 0;
}

// A folder below the user's profile is the user's alone by its inherited access list; the bits mean little.
int makeFolder(const char* name, unsigned)
{
    // _wmkdir sets errno itself, EEXIST for a name already taken, so failWith() is not needed.
    return ::_wmkdir(wide(name).c_str());
}

int setNameMode(const char*, unsigned)
{
    return 0;
}

int makePrivateFolder(const char* pattern, QByteArray* made)
{
    std::wstring name = wide(pattern);
    // _wmktemp_s writes a free name over the X's and only picks it; its size counts the closing
    // zero, hence the + 1. _wmkdir then makes the folder, and fails if the name was taken in
    // between.
    if (::_wmktemp_s(name.data(), name.size() + 1) != 0 || ::_wmkdir(name.c_str()) != 0)
        return -1;
    *made = QString::fromStdWString(name).toUtf8();
    return 0;
}

// Equals the owner that fill() leaves in a status, so comparing the two finds files to be the
// user's own.
unsigned userId()
{
    return 0;
}

} // namespace

const FileCalls& FileCalls::system()
{
    // Entries go by position, in the order of the members of FileCalls. The entry for linkStatus
    // is statusByName, and the qualified names keep the members of the same name from being found
    // instead.
    static const FileCalls calls {gui::files::openRead, gui::files::openWrite, gui::files::createNew,
        gui::files::readSome, gui::files::writeSome, gui::files::seek, gui::files::truncate,
        gui::files::reserve, gui::files::sync, gui::files::closeHandle, gui::files::status,
        gui::files::statusByName, gui::files::handleStatus, gui::files::readLink, gui::files::canonical,
        gui::files::mayWrite, gui::files::setOwner, gui::files::setMode, gui::files::listAttributes,
        gui::files::getAttribute, gui::files::setAttribute, gui::files::replace, gui::files::remove,
        gui::files::listFolder, gui::files::syncFolder, gui::files::makeFolder, gui::files::setNameMode,
        gui::files::makePrivateFolder, gui::files::userId};
    return calls;
}

} // namespace gui::files

#endif
