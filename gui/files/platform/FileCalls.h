#pragma once

#include <QByteArray>
#include <QList>

namespace gui::files {

// What the file layer needs to know of a file, on every system.
struct FileStatus
{
    enum Kind { Missing, Regular, Folder, Link, Other };

    Kind kind = Missing;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    unsigned long long links = 0;
    long long size = -1;
    long long modifiedSeconds = 0;
    long long modifiedNanoseconds = 0;
    // The last change of the file or its attributes, which no program can set back (0 where the system
    // keeps none).
    long long changedSeconds = 0;
    long long changedNanoseconds = 0;
    unsigned mode = 0; // the permission bits, with set-user-ID, set-group-ID and sticky
    unsigned owner = 0;
    unsigned group = 0;

    // Another program changed or replaced the file when one of these differs; the change time catches a
    // change whose size and modification time were set back.
    bool sameState(const FileStatus& other) const
    {
        return kind == other.kind && device == other.device && inode == other.inode && size == other.size
            && modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds
            && changedSeconds == other.changedSeconds && changedNanoseconds == other.changedNanoseconds;
    }
};

// The system calls of the file layer, one table for every system, so that the rest of the layer is written
// once and a test can make any single call fail. Names are the bytes of gui::files::NativePath::encode (UTF-8
// on Windows, widened there). Every call returns -1 (or false) on failure and leaves the reason in errno.
struct FileCalls
{
    // Read only; never waits (a FIFO opens without a writer).
    int (*openRead)(const char* name);
    // Read and write, never creating or truncating.
    int (*openWrite)(const char* name);
    // A new file that must not exist yet, with these permission bits less the umask.
    int (*createNew)(const char* name, unsigned mode);
    long long (*read)(int handle, char* data, long long size);
    long long (*write)(int handle, const char* data, long long size);
    int (*seek)(int handle, long long offset);
    int (*truncate)(int handle, long long size);
    // Makes sure `size` bytes fit on the disk before any is written; 0 where the system cannot tell.
    int (*reserve)(int handle, long long size);
    // Until the bytes are on the disk itself, not only in a cache of the drive.
    int (*sync)(int handle);
    int (*close)(int handle);
    // Follows symbolic links; a missing file is status Missing and 0.
    int (*status)(const char* name, FileStatus* status);
    // Does not follow a symbolic link.
    int (*linkStatus)(const char* name, FileStatus* status);
    int (*handleStatus)(int handle, FileStatus* status);
    // The target of a symbolic link as written in it.
    int (*readLink)(const char* name, QByteArray* target);
    // The absolute name with every link, "." and ".." resolved; the file must exist.
    int (*canonical)(const char* name, QByteArray* resolved);
    int (*mayWrite)(const char* name);
    int (*setOwner)(int handle, unsigned owner, unsigned group);
    int (*setMode)(int handle, unsigned mode);
    // Extended attributes, access-control lists among them; "" where the system has none.
    int (*listAttributes)(const char* name, QByteArray* names);
    int (*getAttribute)(const char* name, const char* attribute, QByteArray* value);
    int (*setAttribute)(int handle, const char* attribute, const QByteArray& value);
    // Replaces `to` by `from` in one step; `to` may exist.
    int (*replace)(const char* from, const char* to);
    int (*remove)(const char* name);
    // The names in a folder, without "." and "..".
    int (*listFolder)(const char* folder, QList<QByteArray>* names);
    // Makes a rename in the folder last through a power cut; 0 where the system does that by itself.
    int (*syncFolder)(const char* folder);
    // A new folder with exactly these permission bits, whatever the umask.
    int (*makeFolder)(const char* name, unsigned mode);
    // Sets the permission bits of a folder or file by name; never follows a symbolic link where the
    // system can tell.
    int (*setNameMode)(const char* name, unsigned mode);
    // A new folder only the user may enter, named after `pattern` ending in "XXXXXX".
    int (*makePrivateFolder)(const char* pattern, QByteArray* made);
    // The user the program runs as, as files name their owner (0 where files have no owner).
    unsigned (*userId)();

    // The table in use; tests change entries and put the old table back.
    static FileCalls& current();
    // The system's own calls.
    static const FileCalls& system();
};

} // namespace gui::files
