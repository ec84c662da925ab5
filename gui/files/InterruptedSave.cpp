/*
 * Finds saves in place that were cut short, and puts the old bytes back or drops the save.
 * findAll() lists the private copy folder, clears copies that have no note, then builds one object
 * per note whose lock it can take; the constructor reads the note and checks it against the disk,
 * which settles the state. restore() and forget() then act on the files sharing the stem. The lock
 * moves into the object and is held for its lifetime, so another instance does not work on the
 * same save.
 */
#include "gui/files/InterruptedSave.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include <QSet>
#include <QStandardPaths>

#include "gui/files/CopyBytes.h"
#include "gui/files/NativePath.h"
#include "gui/files/PrivateFolder.h"

namespace gui::files {

namespace {

// Far more than the longest name written as hexadecimal.
constexpr long long longestNote = 1 << 16;
constexpr long long compareBlock = 1 << 16;

bool isHex(const QByteArray& text)
{
    // QByteArray::fromHex skips characters that are no hex digits, so a damaged name would
    // otherwise decode to a different one.
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool readAll(FileCalls& calls, int handle, char* data, long long size)
{
    for (long long got = 0; got < size;) {
        const long long count = calls.read(handle, data + got, size - got);
        if (count <= 0)
            return false;
        got += count;
    }
    return true;
}

// Compares the first `size` bytes only; the caller has to know that both files are that long.
bool sameBytes(FileCalls& calls, const QByteArray& one, const QByteArray& other, long long size)
{
    const int a = calls.openRead(one.constData());
    const int b = calls.openRead(other.constData());
    bool same = a >= 0 && b >= 0;
    QByteArray first(std::min(compareBlock, std::max(size, 1LL)), Qt::Uninitialized);
    QByteArray second(first.size(), Qt::Uninitialized);
    // The step is a full block even for the last, shorter part: with 70000 bytes the second round
    // compares 4464, and `done` becomes 131072, which ends the loop.
    for (long long done = 0; same && done < size; done += first.size()) {
        const long long count = std::min<long long>(first.size(), size - done);
        same = readAll(calls, a, first.data(), count) && readAll(calls, b, second.data(), count)
            && std::equal(first.constData(), first.constData() + count, second.constData());
    }
    if (a >= 0)
        calls.close(a);
    if (b >= 0)
        calls.close(b);
    return same;
}

} // namespace

std::unique_ptr<QLockFile> InterruptedSave::lockOf(const QByteArray& stem)
{
    auto lock = std::make_unique<QLockFile>(NativePath::decode(stem + lockSuffix));
    // A lock of a run that died is taken over, one of a save still running never, however long it takes.
    lock->setStaleLockTime(0);
    // Does not wait: a held lock gives null at once, and findAll() and removeLeftovers() then
    // leave that save alone.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

QByteArray InterruptedSave::copyFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QByteArray folder = NativePath::encode(data);
    if (!data.isEmpty() && PrivateFolder::ensure(folder))
        return folder;
    return PrivateFolder::ofThisRun();
}

QByteArray InterruptedSave::noteText(const QByteArray& target, const FileStatus& old)
{
    // Hexadecimal keeps a line break inside a file name from splitting the note's lines. For "/a"
    // with size 10, device 5 and inode 7 the lines are 2f61, 10, 5 and 7, the order readNote()
    // expects.
    return target.toHex() + '\n' + QByteArray::number(old.size) + '\n' + QByteArray::number(old.device) + '\n'
        + QByteArray::number(old.inode) + '\n';
}

std::vector<std::unique_ptr<InterruptedSave>> InterruptedSave::findAll()
{
    FileCalls& calls = FileCalls::current();
    std::vector<std::unique_ptr<InterruptedSave>> found;
    const QByteArray folder = copyFolder();
    QList<QByteArray> names;
    if (folder.isEmpty() || calls.listFolder(folder.constData(), &names) != 0)
        return found;
    std::sort(names.begin(), names.end());
    removeLeftovers(folder, names);
    for (const QByteArray& name : names) {
        if (!name.startsWith(prefix) || !name.endsWith(noteSuffix))
            continue;
        const QByteArray note = folder + '/' + name;
        const QByteArray stem = note.chopped(qstrlen(noteSuffix));
        std::unique_ptr<QLockFile> lock = lockOf(stem);
        // The note is looked at only once the lock is held: a save that ended after the folder was
        // listed has removed its note and drops out here.
        if (!lock || !PrivateFolder::isOwnFile(note))
            continue;
        std::unique_ptr<InterruptedSave> save(new InterruptedSave(calls, stem, std::move(lock)));
        // The file holds every new byte: the save was killed while it tidied up.
        if (save->status == Restorable && save->completed()) {
            save->forget(true);
            continue;
        }
        found.push_back(std::move(save));
    }
    return found;
}

// Copies without a note belong to a save killed before it began to overwrite its file: the file holds its
// old bytes, and the copies are only space.
void InterruptedSave::removeLeftovers(const QByteArray& folder, const QList<QByteArray>& names)
{
    const QSet<QByteArray> present(names.begin(), names.end());
    for (const QByteArray& name : names) {
        if (!name.startsWith(prefix) || !(name.endsWith(newSuffix) || name.endsWith(oldSuffix)))
            continue;
        const QByteArray stem
            = name.chopped(name.endsWith(newSuffix) ? qstrlen(newSuffix) : qstrlen(oldSuffix));
        if (present.contains(stem + noteSuffix))
            continue;
        // A running save holds the lock before it creates its first copy, so a copy whose note is
        // not written yet is not taken from it.
        if (const std::unique_ptr<QLockFile> lock = lockOf(folder + '/' + stem))
            PrivateFolder::removeOwnFile(folder + '/' + name);
    }
}

InterruptedSave::InterruptedSave(FileCalls& calls, const QByteArray& stem, std::unique_ptr<QLockFile> lock)
    : calls(calls)
    , stem(stem)
    , oldCopy(stem + oldSuffix)
    , lock(std::move(lock))
{
    readNote();
    if (status == Restorable)
        check();
}

InterruptedSave::~InterruptedSave() = default;

void InterruptedSave::readNote()
{
    // Set first, so that each early return below leaves this state.
    status = UnreadableNote;
    const int handle = calls.openRead(named(noteSuffix).constData());
    if (handle < 0)
        return;
    QByteArray text(longestNote, Qt::Uninitialized);
    long long got = 0;
    for (long long count = 1; count > 0 && got < text.size(); got += count)
        count = calls.read(handle, text.data() + got, text.size() - got);
    calls.close(handle);
    text.truncate(got);
    const QList<QByteArray> lines = text.split('\n');
    // The closing line break gives a whole note a fifth, empty part, so fewer than four parts
    // means that lines are absent.
    if (lines.size() < 4 || !isHex(lines[0]))
        return;
    bool sized = false, onDevice = false, numbered = false;
    size = lines[1].toLongLong(&sized);
    device = lines[2].toULongLong(&onDevice);
    inode = lines[3].toULongLong(&numbered);
    if (!sized || !onDevice || !numbered || size < 0)
        return;
    target = QByteArray::fromHex(lines[0]);
    status = Restorable;
}

void InterruptedSave::check()
{
    FileStatus copyStatus;
    FileStatus targetStatus;
    if (!PrivateFolder::isOwnFile(oldCopy, &copyStatus) || copyStatus.size != size)
        status = MissingCopy;
    else if (calls.status(target.constData(), &targetStatus) != 0 || targetStatus.kind == FileStatus::Missing)
        status = MissingFile;
    else if (targetStatus.kind != FileStatus::Regular || targetStatus.device != device
        || targetStatus.inode != inode)
        status = OtherFile;
}

bool InterruptedSave::completed() const
{
    const QByteArray newCopy = named(newSuffix);
    FileStatus newStatus;
    FileStatus targetStatus;
    // The sizes must agree before the contents are compared, because sameBytes() looks at only
    // that many bytes: a longer file with the same beginning does not count as completed.
    return PrivateFolder::isOwnFile(newCopy, &newStatus)
        && calls.status(target.constData(), &targetStatus) == 0 && targetStatus.size == newStatus.size
        && sameBytes(calls, newCopy, target, newStatus.size);
}

QString InterruptedSave::file() const
{
    return target.isEmpty() ? QString() : NativePath::decode(target);
}

QString InterruptedSave::copy() const
{
    return NativePath::decode(oldCopy);
}

bool InterruptedSave::restore()
{
    failure = FileError {};
    const int file = calls.openWrite(target.constData());
    // Filled from the open handle, not from the name, so the file checked is the one written to
    // even if the name changes hands meanwhile. A failed query refuses the restore too.
    FileStatus opened;
    // The name may have been given to another file since the start: that one is not overwritten.
    if (file >= 0
        && (calls.handleStatus(file, &opened) != 0 || opened.device != device || opened.inode != inode)) {
        calls.close(file);
        failure = FileError::ReplacedFile;
        return false;
    }
    const bool restored = file >= 0 && copyInto(calls, oldCopy, file, size);
    // Closing may overwrite errno, so the reason of a failed open or copy is kept here. A failing
    // close is reported only when the copy itself went well.
    const int code = errno;
    if (file >= 0 && calls.close(file) != 0 && restored)
        failure = FileError::fromSystem(errno ? errno : EIO);
    if (!restored)
        failure = FileError::fromSystem(code ? code : EIO);
    if (failure.isError())
        return false;
    forget(true);
    return true;
}

// The note goes first: a copy without its note is only space, a note without its copy would claim a save
// that is over.
void InterruptedSave::forget(bool withCopy)
{
    PrivateFolder::removeOwnFile(named(noteSuffix));
    PrivateFolder::removeOwnFile(named(newSuffix));
    if (withCopy) {
        PrivateFolder::removeOwnFile(oldCopy);
        return;
    }
    // The new suffix is neither of those removeLeftovers() looks for, so a later start leaves the
    // copy alone; copy() gives the new name once the rename has worked.
    const QByteArray kept = named(keptSuffix);
    if (PrivateFolder::isOwnFile(oldCopy) && calls.replace(oldCopy.constData(), kept.constData()) == 0)
        oldCopy = kept;
}

} // namespace gui::files
