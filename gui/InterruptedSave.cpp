/*
 * Finds saves that were cut short and puts the old bytes back. findAll lists the notes in each
 * copy folder, takes each note's lock and builds an object that reads the note and then checks the
 * copy and the target. The resulting state tells the caller whether to call restore, or forget for
 * a save that cannot be restored. The lock belongs to the object and is held until it is
 * destroyed.
 */
#include "gui/InterruptedSave.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include <QDir>
#include <QStandardPaths>

#include "gui/CopyBytes.h"
#include "gui/NativePath.h"

namespace gui {

namespace {

constexpr const char* notePrefix = ".modbench-";
constexpr const char* noteSuffix = ".note";
constexpr const char* copySuffix = ".tmp";
constexpr const char* lockSuffix = ".lock";
// Far more than the longest name written as hexadecimal.
constexpr long long longestNote = 1 << 16;

// Swaps the ending when it is there and appends otherwise: from ".tmp" to ".note", both "a.tmp"
// and "a" become "a.note".
QByteArray withSuffix(const QByteArray& name, const char* from, const char* to)
{
    return (name.endsWith(from) ? name.chopped(qstrlen(from)) : name) + to;
}

// QByteArray::fromHex skips characters that are not hexadecimal, so a damaged line has to be
// turned away here. Two digits make a byte, hence the even length.
bool isHex(const QByteArray& text)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

} // namespace

QList<QByteArray> InterruptedSave::copyFolders()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QList<QByteArray> folders;
    if (!data.isEmpty() && QDir().mkpath(data))
        folders.append(NativePath::encode(data));
    folders.append(NativePath::encode(QDir::tempPath()));
    return folders;
}

QByteArray InterruptedSave::noteOf(const QByteArray& copy)
{
    return withSuffix(copy, copySuffix, noteSuffix);
}

QByteArray InterruptedSave::lockOf(const QByteArray& note)
{
    return withSuffix(note, noteSuffix, lockSuffix);
}

QByteArray InterruptedSave::noteText(const QByteArray& target, long long size, const QByteArray& newBytes)
{
    return target.toHex() + '\n' + QByteArray::number(size) + '\n' + newBytes.toHex() + '\n';
}

std::vector<std::unique_ptr<InterruptedSave>> InterruptedSave::findAll()
{
    FileCalls& calls = FileCalls::current();
    std::vector<std::unique_ptr<InterruptedSave>> found;
    for (const QByteArray& folder : copyFolders()) {
        QList<QByteArray> names;
        if (calls.listFolder(folder.constData(), &names) != 0)
            continue;
        // Sorting makes the result independent of the order in which the folder is listed.
        std::sort(names.begin(), names.end());
        for (const QByteArray& name : names) {
            if (!name.startsWith(notePrefix) || !name.endsWith(noteSuffix))
                continue;
            const QByteArray note = folder + '/' + name;
            auto lock = std::make_unique<QLockFile>(NativePath::decode(lockOf(note)));
            // Held by a save that is still running, however long it takes.
            lock->setStaleLockTime(0);
            // Does not wait: a lock held elsewhere means the note is passed over.
            if (!lock->tryLock(0))
                continue;
            // The test below relies on the errno left by readNote, so nothing that may change it
            // can come between them.
            std::unique_ptr<InterruptedSave> save(new InterruptedSave(calls, note, std::move(lock)));
            // The save ended between the listing and the lock, or it is another user's in the shared folder
            // for temporary files.
            if (save->status == UnreadableNote && (errno == ENOENT || errno == EACCES || errno == EPERM))
                continue;
            found.push_back(std::move(save));
        }
    }
    return found;
}

InterruptedSave::InterruptedSave(FileCalls& calls, const QByteArray& note, std::unique_ptr<QLockFile> lock)
    : calls(calls)
    , note(note)
    , oldCopy(withSuffix(note, noteSuffix, copySuffix))
    , lock(std::move(lock))
{
    readNote();
    if (status == Restorable)
        check();
}

InterruptedSave::~InterruptedSave() = default;

// Leaves errno set when the note could not be read.
void InterruptedSave::readNote()
{
    // Stays in force on every early return below, until the whole note has been parsed.
    status = UnreadableNote;
    const int handle = calls.openRead(note.constData());
    if (handle < 0)
        return;
    QByteArray text(longestNote, Qt::Uninitialized);
    long long got = 0;
    for (long long count = 1; count > 0 && got < text.size(); got += count)
        count = calls.read(handle, text.data() + got, text.size() - got);
    // Closing may change errno, and findAll needs the value from before it.
    const int code = errno;
    calls.close(handle);
    errno = code;
    text.truncate(got);
    const QList<QByteArray> lines = text.split('\n');
    bool isNumber = false;
    // A complete note splits into four parts, the last one empty after the final line break.
    if (lines.size() < 3 || !isHex(lines[0]) || !isHex(lines[2]))
        return;
    size = lines[1].toLongLong(&isNumber);
    if (!isNumber || size < 0)
        return;
    target = QByteArray::fromHex(lines[0]);
    newBytes = QByteArray::fromHex(lines[2]);
    status = Restorable;
}

void InterruptedSave::check()
{
    // The copy is tested first, so a save that has lost both files counts as MissingCopy.
    FileStatus copyStatus;
    FileStatus targetStatus;
    if (calls.status(oldCopy.constData(), &copyStatus) != 0 || copyStatus.kind != FileStatus::Regular
        || copyStatus.size != size)
        status = MissingCopy;
    else if (calls.status(target.constData(), &targetStatus) != 0 || targetStatus.kind == FileStatus::Missing)
        status = MissingFile;
}

QString InterruptedSave::file() const
{
    return target.isEmpty() ? QString() : NativePath::decode(target);
}

QString InterruptedSave::copy() const
{
    return NativePath::decode(oldCopy);
}

// The note goes before the copy: a copy without its note is only space, a note without its copy would
// claim a save that is over.
bool InterruptedSave::restore()
{
    // Clears the error of an earlier attempt, so that a repeated call reports only its own.
    failure = FileError {};
    const int file = calls.openWrite(target.constData());
    const bool restored = file >= 0 && copyInto(calls, oldCopy, file, size);
    // Kept before the close, which may overwrite it: the reason the copying failed matters more
    // than a later close error.
    const int code = errno;
    // Write errors can surface as late as the close, so a failed close also counts as a failed
    // restore and leaves note and copy in place.
    if (file >= 0 && calls.close(file) != 0 && restored)
        failure = FileError::fromSystem(errno ? errno : EIO);
    if (!restored)
        failure = FileError::fromSystem(code ? code : EIO);
    if (failure.isError())
        return false;
    forget();
    // The result is ignored, because the file already has its old bytes back.
    calls.remove(oldCopy.constData());
    return true;
}

void InterruptedSave::forget()
{
    calls.remove(note.constData());
    // The name is empty when the note could not be parsed; then only the note itself is removed.
    if (!newBytes.isEmpty())
        calls.remove(newBytes.constData());
}

} // namespace gui
