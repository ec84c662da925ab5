#include "gui/files/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <QList>
#include <QRandomGenerator>

#include "gui/files/CopyBytes.h"
#include "gui/files/InterruptedSave.h"
#include "gui/files/NativePath.h"

namespace gui::files {

namespace {

constexpr int nameAttempts = 64;
constexpr int linkHops = 40;
// New files get what the umask leaves of this.
constexpr unsigned newFileMode = 0666;

constexpr const char* temporaryPrefix = ".modbench-";
constexpr const char* temporarySuffix = ".tmp";

// A short name of its own beside any file, so that it fits the system's limit for one name whatever the
// file is called. Hidden, and not ending in ".ini": the game loads every such file of its folder.
QByteArray temporaryName(const QByteArray& folder)
{
    return folder + '/' + temporaryPrefix + QByteArray::number(QRandomGenerator::global()->generate(), 36)
        + temporarySuffix;
}

QByteArray folderOf(const QByteArray& name)
{
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : name.left(slash);
}

bool isAbsolute(const QByteArray& name)
{
    return name.startsWith('/') || (name.size() > 2 && name[1] == ':');
}

} // namespace

SaveFile::SaveFile(FileCalls& calls, Kind kind)
    : calls(calls)
    , kind(kind)
{ }

SaveFile::~SaveFile()
{
    discard();
}

std::unique_ptr<SaveFile> SaveFile::open(const QString& path, FileError* error, Kind kind)
{
    std::unique_ptr<SaveFile> saving(new SaveFile(FileCalls::current(), kind));
    const QByteArray name = NativePath::encode(path);
    if (name.isEmpty())
        saving->fail(FileError::MissingFile);
    else if (saving->start(name))
        return saving;
    if (error)
        *error = saving->error();
    return nullptr;
}

bool SaveFile::start(const QByteArray& name)
{
    if (!resolveLinks(name) || calls.status(target.constData(), &old) != 0)
        return failWithSystemError();
    const bool exists = old.kind != FileStatus::Missing;
    if (exists && old.kind != FileStatus::Regular)
        return fail(FileError::NotRegularFile);
    if (exists && calls.mayWrite(target.constData()) != 0)
        return failWithSystemError();
    if (exists && old.links > 1)
        return startInPlace();
    const unsigned mode = kind == Private ? 0600 : exists ? old.mode & 0777 : newFileMode;
    if (createTemporary(folderOf(target), mode, temporary)) {
        if (exists)
            keepAccess();
        removeTemporaries(calls, folderOf(target), temporary);
        return true;
    }
    // Only a folder that may not be written falls back, and to a way that changes nothing before commit().
    if (exists && (errno == EACCES || errno == EPERM))
        return startInPlace();
    if (errno == ENOENT)
        return fail(FileError::MissingFolder);
    return failWithSystemError();
}

// Only the last part of the name is followed: the folders on the way are the same whatever they are.
bool SaveFile::resolveLinks(const QByteArray& name)
{
    target = name;
    for (int hop = 0; hop < linkHops; ++hop) {
        FileStatus status;
        if (calls.linkStatus(target.constData(), &status) != 0)
            return false;
        if (status.kind != FileStatus::Link)
            return true;
        if (kind == Private) {
            errno = ELOOP;
            return false;
        }
        QByteArray link;
        if (calls.readLink(target.constData(), &link) != 0)
            return false;
        target = isAbsolute(link) ? link : folderOf(target) + '/' + link;
    }
    errno = ELOOP;
    return false;
}

// Opens `handle` on a new file named into `name`; leaves errno set when no new file could be made.
bool SaveFile::createTemporary(const QByteArray& folder, unsigned mode, QByteArray& name)
{
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QByteArray candidate = temporaryName(folder);
        handle = calls.createNew(candidate.constData(), mode);
        if (handle >= 0) {
            name = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Owner before mode, since a change of owner clears the set-user-ID and set-group-ID bits; mode before the
// access list, since setting the list sets the group bits from its mask. A process that may not give the
// file away may still keep its group. Nothing of this refuses the save: the bytes matter more.
void SaveFile::keepAccess()
{
    FileStatus made;
    if (calls.handleStatus(handle, &made) == 0 && (made.owner != old.owner || made.group != old.group)
        && calls.setOwner(handle, old.owner, old.group) != 0
        && (calls.setOwner(handle, unsigned(-1), old.group) != 0 || made.owner != old.owner))
        accessKept = false;
    // A file system without permissions (FAT: ENOSYS, or EPERM) gives every file the same mode: only a mode
    // that differs is one not kept.
    if (calls.setMode(handle, old.mode) != 0
        && (calls.handleStatus(handle, &made) != 0 || made.mode != old.mode))
        accessKept = false;
    copyAttributes();
}

// Access-control lists are attributes too (system.posix_acl_access on Linux).
void SaveFile::copyAttributes()
{
    QByteArray names;
    if (calls.listAttributes(target.constData(), &names) != 0) {
        accessKept = accessKept && (errno == ENOTSUP || errno == EOPNOTSUPP);
        return;
    }
    for (const QByteArray& attribute : names.split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value;
        if (calls.getAttribute(target.constData(), attribute.constData(), &value) != 0
            || calls.setAttribute(handle, attribute.constData(), value) != 0)
            accessKept = false;
    }
}

void SaveFile::removeLeftovers(const QString& path)
{
    FileCalls& calls = FileCalls::current();
    const QByteArray name = NativePath::encode(path);
    if (!name.isEmpty())
        removeTemporaries(calls, folderOf(name), {});
}

// Whatever their age: a save that was killed leaves them, and a save running in another program of the
// user's only loses its rename, which it reports, never the file.
void SaveFile::removeTemporaries(FileCalls& calls, const QByteArray& folder, const QByteArray& own)
{
    QList<QByteArray> names;
    if (calls.listFolder(folder.constData(), &names) != 0)
        return;
    const unsigned user = calls.userId();
    for (const QByteArray& name : names) {
        if (!name.startsWith(temporaryPrefix) || !name.endsWith(temporarySuffix))
            continue;
        const QByteArray path = folder + '/' + name;
        FileStatus status;
        if (path != own && calls.linkStatus(path.constData(), &status) == 0
            && status.kind == FileStatus::Regular && status.owner == user)
            calls.remove(path.constData());
    }
}

// The files of the save share one name in the user's private folder (gui::files::InterruptedSave); the lock
// comes first, so that no start of the program takes them for leftovers of a save that died.
bool SaveFile::startInPlace()
{
    inPlace = true;
    const QByteArray folder = InterruptedSave::copyFolder();
    if (folder.isEmpty())
        return fail(FileError::NoPrivateFolder);
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QByteArray candidate = folder + '/' + InterruptedSave::prefix
            + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        std::unique_ptr<QLockFile> lock = InterruptedSave::lockOf(candidate);
        if (!lock)
            continue;
        handle = calls.createNew((candidate + InterruptedSave::newSuffix).constData(), 0600);
        if (handle >= 0) {
            stem = candidate;
            temporary = candidate + InterruptedSave::newSuffix;
            saveLock = std::move(lock);
            return true;
        }
        if (errno != EEXIST)
            return failInCopyFolder(errno, folder);
    }
    return failWithSystemError();
}

bool SaveFile::write(const char* data, qsizetype size)
{
    if (failure.isError())
        return false;
    if (!writeAll(calls, handle, data, size))
        return inPlace ? failInCopyFolder(errno) : failWithSystemError();
    written += size;
    return true;
}

// Whatever fails, no temporary file stays behind but a copy of old bytes that could not be put back, with
// its note.
bool SaveFile::commit()
{
    const bool done = !failure.isError() && handle >= 0 && syncAndClose()
        && (inPlace ? commitInPlace() : commitReplacing());
    discard();
    if (!done)
        savedStatus = FileStatus {};
    return done;
}

// The stamp of the new file is taken from it, not from the name, which another program may have taken over.
bool SaveFile::syncAndClose()
{
    const bool synced = calls.sync(handle) == 0;
    const int code = errno;
    if (!synced || calls.handleStatus(handle, &savedStatus) != 0)
        savedStatus = FileStatus {};
    const bool closed = calls.close(handle) == 0;
    handle = -1;
    if (!synced)
        return inPlace ? failInCopyFolder(code) : fail(FileError::fromSystem(code));
    return closed || failWithSystemError();
}

// The note goes first: killed after it, the copies are only leftovers that the next start removes, and a
// file written in full is never offered as interrupted.
void SaveFile::discard()
{
    closeHandle();
    for (QByteArray* name : {&note, &temporary, &oldCopy}) {
        if (!name->isEmpty())
            calls.remove(name->constData());
        name->clear();
    }
    saveLock.reset();
}

// The folder is synced too: a rename that is only in the cache is lost with a power cut.
bool SaveFile::commitReplacing()
{
    if (!unchangedSinceOpen())
        return false;
    if (calls.replace(temporary.constData(), target.constData()) != 0)
        return failWithSystemError();
    temporary.clear();
    calls.syncFolder(folderOf(target).constData());
    // A rename sets the file's change time: the stamp is taken again, from the file the save made.
    FileStatus renamed;
    if (calls.status(target.constData(), &renamed) == 0 && renamed.device == savedStatus.device
        && renamed.inode == savedStatus.inode)
        savedStatus = renamed;
    return true;
}

// The new bytes are safe in `temporary`; the old ones are copied beside them before the file changes.
bool SaveFile::commitInPlace()
{
    if (!unchangedSinceOpen())
        return false;
    const int file = calls.openWrite(target.constData());
    if (file < 0)
        return failWithSystemError();
    const bool done = overwrite(file);
    if (done && calls.handleStatus(file, &savedStatus) != 0)
        savedStatus = FileStatus {};
    if (calls.close(file) != 0 && done)
        return failWithSystemError();
    return done;
}

// The old bytes are copied beside the new ones and the space is reserved before the file changes; a failure
// while it is overwritten puts the old bytes back, and where even that fails their copy stays.
bool SaveFile::overwrite(int file)
{
    if (!keepOldBytes(file) || !writeNote())
        return failInCopyFolder(errno);
    if (calls.reserve(file, written) != 0)
        return failWithSystemError();
    if (copyInto(calls, temporary, file, written))
        return true;
    failWithSystemError();
    if (!copyInto(calls, oldCopy, file, old.size)) {
        kept = std::exchange(oldCopy, {});
        note.clear();
        failure = failure.keptIn(backup());
    }
    return false;
}

bool SaveFile::keepOldBytes(int file)
{
    handle = calls.createNew((stem + InterruptedSave::oldSuffix).constData(), 0600);
    if (handle >= 0)
        oldCopy = stem + InterruptedSave::oldSuffix;
    const bool copied = handle >= 0 && copyBytes(calls, file, handle, old.size) && calls.sync(handle) == 0;
    closeHandle();
    return copied;
}

// Synced with its folder, so that it lasts as long as the copy does.
bool SaveFile::writeNote()
{
    const QByteArray name = stem + InterruptedSave::noteSuffix;
    handle = calls.createNew(name.constData(), 0600);
    if (handle < 0)
        return false;
    note = name;
    const QByteArray text = InterruptedSave::noteText(target, old);
    const bool written = writeAll(calls, handle, text.constData(), text.size()) && calls.sync(handle) == 0;
    closeHandle();
    calls.syncFolder(folderOf(note).constData());
    return written;
}

// Another program may have changed the file since the save began: its change is not overwritten.
bool SaveFile::unchangedSinceOpen()
{
    FileStatus now;
    if (calls.status(target.constData(), &now) != 0)
        return failWithSystemError();
    return now.sameState(old) || fail(FileError::ChangedDuringSave);
}

QString SaveFile::backup() const
{
    return kept.isEmpty() ? QString() : NativePath::decode(kept);
}

bool SaveFile::fail(FileError error)
{
    if (!failure.isError())
        failure = error;
    return false;
}

bool SaveFile::failWithSystemError()
{
    return fail(FileError::fromSystem(errno ? errno : EIO));
}

// The copies of a save in place lie in the data folder, not on the disk of the file saved: when that
// folder is full, the message must not send the user to free space beside the plugin file.
bool SaveFile::failInCopyFolder(int code, const QByteArray& folder)
{
    const FileError error = FileError::fromSystem(code ? code : EIO);
    if (error.reason() != FileError::NoSpace)
        return fail(error);
    return fail(
        FileError::dataFolderFull(NativePath::decode(folder.isEmpty() ? folderOf(temporary) : folder)));
}

// Keeps errno: the reason of the failure that made the handle go.
void SaveFile::closeHandle()
{
    const int code = errno;
    if (handle >= 0)
        calls.close(handle);
    handle = -1;
    errno = code;
}

} // namespace gui::files
