#pragma once

#include <memory>

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include "gui/files/FileError.h"
#include "gui/files/platform/FileCalls.h"

namespace gui::files {

// A file being saved, so that whatever fails the file holds either its old bytes or all of the new ones.
// The bytes go into a new file beside the old one, with the old one's owner, group, permissions, access
// lists and extended attributes where the system allows, and take the old file's place in commit() only.
// Where that would change what the file is, it is written in place instead, also in commit() only: a file
// with more than one hard link (a new file would leave the other names with the old bytes), and a writable
// file in a folder that may not be written. Then the new bytes are first written and synced to a copy in
// the program's data folder, the old bytes are copied there too with a note naming the file
// (gui::files::InterruptedSave, offered at the next start if the program dies meanwhile), the space is
// reserved, and a failure while the file is overwritten puts the old bytes back. The new file's hidden name
// is short and ends in
// ".tmp", never ".ini"; such files left beside a file by a save that was killed are removed. A symbolic link,
// dangling or not, stays a link: the file it names is saved. Works on the name's bytes
// (gui::files::NativePath), so names that are not UTF-8 can be saved too. Every system call goes through
// gui::files::FileCalls.
class SaveFile
{
public:
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    enum Kind {
        // A file of the user's, saved as described above.
        Shared,
        // A file of the program's own in a private folder: a new one is made 0600, and a symbolic link in
        // its place is refused rather than followed.
        Private,
    };

    // Null, with the reason in `error`, when the file cannot be written: an existing file without write
    // permission or one that is not a regular file, a missing folder, a folder the file cannot be created in.
    static std::unique_ptr<SaveFile> open(
        const QString& path, FileError* error = nullptr, Kind kind = Shared);
    // Removes the hidden files that saves which were killed left beside `path` (the user's own only).
    static void removeLeftovers(const QString& path);

    // False once a write failed; the rest is then ignored and commit() fails.
    bool write(const char* data, qsizetype size);
    // Puts the bytes on the disk and in place of the old ones. False when that failed, with the reason in
    // error(); the file then holds its old bytes, unless backup() names where they were kept.
    bool commit();
    FileError error() const { return failure; }
    // After a failed write in place whose old bytes could not be put back: the copy that holds them.
    QString backup() const;
    // False when the owner, the permissions or an attribute of the old file could not be given to the new
    // one (some network and FUSE file systems refuse them); the save goes on without them.
    bool keptAccess() const { return accessKept; }
    // The file as it was saved, taken from the file written; Missing before a successful commit().
    FileStatus saved() const { return savedStatus; }
    bool writesInPlace() const { return inPlace; }

private:
    SaveFile(FileCalls& calls, Kind kind);
    bool start(const QByteArray& name);
    bool resolveLinks(const QByteArray& name);
    bool createTemporary(const QByteArray& folder, unsigned mode, QByteArray& name);
    void keepAccess();
    void copyAttributes();
    static void removeTemporaries(FileCalls& calls, const QByteArray& folder, const QByteArray& own);
    bool startInPlace();
    bool syncAndClose();
    void discard();
    bool commitReplacing();
    bool commitInPlace();
    bool overwrite(int file);
    bool keepOldBytes(int file);
    bool writeNote();
    bool unchangedSinceOpen();
    bool fail(FileError error);
    bool failWithSystemError();
    bool failInCopyFolder(int code, const QByteArray& folder = {});
    void closeHandle();

    FileCalls& calls;
    const Kind kind;
    QByteArray target; // the file's name as the system knows it; symbolic links followed
    QByteArray temporary; // the new bytes: beside the file, or in the data folder when written in place
    QByteArray oldCopy; // the old bytes while the file is written in place
    QByteArray stem; // the name that the files of a save in place share
    QByteArray note; // names the file `oldCopy` belongs to, for a start after the program died meanwhile
    std::unique_ptr<QLockFile> saveLock; // held while a save in place runs: its files are no leftovers then
    QByteArray kept; // the copy of the old bytes when they could not be put back
    FileStatus old; // the file at open(); Missing for a new file
    FileStatus savedStatus;
    int handle = -1;
    long long written = 0;
    bool inPlace = false;
    bool accessKept = true;
    FileError failure;
};

} // namespace gui::files
