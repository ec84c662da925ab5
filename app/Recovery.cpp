#include "app/Recovery.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

#include "app/RecoveryNote.h"
#include "document/PluginDocument.h"
#include "editor/TPluginTab.h"
#include "gui/Dialogs.h"
#include "gui/files/FileError.h"
#include "gui/files/NativePath.h"
#include "gui/files/PrivateFolder.h"
#include "gui/files/SaveFile.h"
#include "gui/files/TextWriter.h"
#include "plugin/PluginValues.h"

namespace {

// A name no other run has: the time it started and its process.
QString runName()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + QLatin1Char('-')
        + QString::number(QCoreApplication::applicationPid());
}

} // namespace

Recovery::Recovery(const QString& folder)
    : folder_(folder)
    , runFolder_(folder + QLatin1Char('/') + runName())
    , lock(lockOf(runFolder_))
    , diskWork(new QObject)
{
    // A run holds its lock as long as it lives, however long that is: only a run that is gone leaves it.
    lock.setStaleLockTime(0);
    // Within the time promised, not up to a twentieth later.
    quiet.setTimerType(Qt::PreciseTimer);
    quiet.setSingleShot(true);
    quiet.setInterval(quietMs);
    slice.setSingleShot(true);
    slice.setInterval(0);
    connect(&quiet, &QTimer::timeout, this, &Recovery::work);
    connect(&slice, &QTimer::timeout, this, &Recovery::work);
    // Freed on its own thread as that ends, with the work still queued for it.
    connect(&disk, &QThread::finished, diskWork, &QObject::deleteLater);
    disk.setObjectName(QStringLiteral("recovery disk"));
}

Recovery::~Recovery()
{
    endWriting();
    // A copy being put on the disk is finished, one not begun is dropped: either way no half copy stays.
    ending = true;
    if (diskStarted()) {
        disk.quit();
        disk.wait();
    } else {
        delete diskWork;
    }
    // A normal end: every page was saved or its changes dropped.
    if (!keep && runFolderMade)
        removeRun(runFolder_);
}

bool Recovery::makeRunFolder(gui::files::FileError* error)
{
    if (!foldersChecked) {
        foldersChecked = true;
        // Unsaved work is the user's alone: the folders are 0700, and one that is a link or another user's
        // is not used (every copy then fails, and the user is told).
        usable = gui::files::PrivateFolder::ensure(
                     gui::files::NativePath::encode(QFileInfo(folder_).absolutePath()))
            && gui::files::PrivateFolder::ensure(gui::files::NativePath::encode(folder_));
    }
    if (!usable) {
        *error = gui::files::FileError::NoPrivateFolder;
        return false;
    }
    // Before the run's folder: copies without the lock would look like those of a run that is gone, and the
    // next start would offer them.
    if (!lock.isLocked() && !lock.tryLock(0)) {
        // Qt tells only a lock that may not be made from one it could not write, on a full disk.
        *error = lock.error() == QLockFile::PermissionError ? gui::files::FileError::NoPermission
                                                            : gui::files::FileError::NoSpace;
        return false;
    }
    if (!runFolderMade) {
        usable = gui::files::PrivateFolder::ensure(gui::files::NativePath::encode(runFolder_));
        runFolderMade = usable;
    }
    if (!usable)
        *error = gui::files::FileError::NoPrivateFolder;
    return usable;
}

void Recovery::removeRun(const QString& runFolder)
{
    const QByteArray folder = gui::files::NativePath::encode(runFolder);
    gui::files::FileStatus status;
    gui::files::FileCalls& calls = gui::files::FileCalls::current();
    if (calls.linkStatus(folder.constData(), &status) != 0 || status.kind != gui::files::FileStatus::Folder)
        return;
    QList<QByteArray> names;
    if (calls.listFolder(folder.constData(), &names) == 0) {
        for (const QByteArray& name : names) {
            if (name.endsWith(bytesSuffix) || name.endsWith(noteSuffix))
                gui::files::PrivateFolder::removeOwnFile(folder + '/' + name);
        }
    }
    // Only when nothing else is left in it.
    QDir().rmdir(runFolder);
}

QString Recovery::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/recovery");
}

QString Recovery::lockOf(const QString& runFolder)
{
    return runFolder + QStringLiteral(".lock");
}

void Recovery::follow(const PluginDocument& document)
{
    const PluginDocument* const followed = &document;
    if (copies.count(followed))
        return;
    copies[followed] = Copy {followed, ++lastNumber};
    const auto onChange = [this, followed] { changed(followed); };
    connect(followed, &PluginDocument::fieldChanged, this, onChange);
    connect(followed, &PluginDocument::typeChanged, this, onChange);
    connect(followed, &PluginDocument::blocksInserted, this, onChange);
    connect(followed, &PluginDocument::blocksRemoved, this, onChange);
    connect(followed, &PluginDocument::blockMoved, this, onChange);
    connect(followed, &PluginDocument::modifiedChanged, this, [this, followed](bool modified) {
        if (modified)
            changed(followed);
        else
            saved(followed);
    });
    // A document freed without being closed (the program ends, or its page gave way to a new one): its copy
    // stays.
    connect(followed, &QObject::destroyed, this, [this, followed] { forget(followed); });
    if (document.isModified())
        changed(followed);
}

void Recovery::drop(const PluginDocument& document)
{
    Copy* copy = find(&document);
    if (!copy)
        return;
    removeFiles(*copy);
    document.disconnect(this);
    forget(&document);
}

void Recovery::adopt(const PluginDocument& document, const QString& bytes, const QString& note)
{
    Copy* copy = find(&document);
    if (!copy)
        return;
    abort(*copy);
    removeFiles(*copy);
    // The files go before the copies brought back take their names.
    waitForDisk();
    gui::files::FileError error;
    if (!makeRunFolder(&error) || !QFile::rename(bytes, fileOf(*copy, bytesSuffix))
        || !QFile::rename(note, fileOf(*copy, noteSuffix))) {
        // Half taken over, the copy would be offered no more: the document's own is written instead.
        changed(&document);
        return;
    }
    copy->written = true;
    copy->due = false;
}

void Recovery::keepAll()
{
    keep = true;
    quiet.stop();
    slice.stop();
    endWriting();
    waitForDisk();
    for (auto& [document, copy] : copies) {
        if (!document->isModified() || (copy.written && !copy.due))
            continue;
        // Failures are not told: the program is ending and asks nothing more.
        copy.failureTold = true;
        if (begin(copy) && writeParts(-1))
            finish(true);
    }
    lock.unlock();
}

QString Recovery::copyOf(const PluginDocument& document) const
{
    const auto found = copies.find(&document);
    if (found == copies.end() || !found->second.written)
        return {};
    return fileOf(found->second, bytesSuffix);
}

Recovery::State Recovery::state() const
{
    if (writing.copy || committing)
        return State::Writing;
    for (const auto& [document, copy] : copies) {
        if (copy.due)
            return State::Waiting;
    }
    return State::Idle;
}

QString Recovery::fileOf(const Copy& copy, const char* suffix) const
{
    return runFolder_ + QLatin1Char('/') + QString::number(copy.number) + QLatin1String(suffix);
}

Recovery::Copy* Recovery::find(const PluginDocument* document)
{
    const auto found = copies.find(document);
    return found == copies.end() ? nullptr : &found->second;
}

void Recovery::changed(const PluginDocument* document)
{
    Copy* copy = find(document);
    if (!copy)
        return;
    copy->due = true;
    // A copy half written holds an older state: it begins again once the user pauses.
    abort(*copy);
    quiet.start();
}

// Saved, or undone back to the file: the file holds the work now.
void Recovery::saved(const PluginDocument* document)
{
    Copy* copy = find(document);
    if (!copy)
        return;
    abort(*copy);
    copy->due = false;
    removeFiles(*copy);
}

void Recovery::forget(const PluginDocument* document)
{
    if (Copy* copy = find(document)) {
        abort(*copy);
        copies.erase(document);
    }
}

void Recovery::removeFiles(Copy& copy)
{
    const QByteArray bytes = gui::files::NativePath::encode(fileOf(copy, bytesSuffix));
    const QByteArray note = gui::files::NativePath::encode(fileOf(copy, noteSuffix));
    const auto remove = [bytes, note] {
        gui::files::PrivateFolder::removeOwnFile(bytes);
        gui::files::PrivateFolder::removeOwnFile(note);
    };
    // On the disk's thread: removing the copy of a big page takes a quarter of a second a gigabyte, and a
    // copy on its way to the disk would take its place again, so its files go after it.
    onDisk(remove);
    copy.written = false;
    ++copy.removals;
}

void Recovery::work()
{
    // The next copy waits for the one on its way to the disk.
    if (committing)
        return;
    if (!writing.copy && !beginNext())
        return;
    if (writeParts(sliceMs))
        finish(false);
    // A change meanwhile restarted the wait: the copies due wait for it. Bytes waiting for the disk are
    // waited for a little, not asked after again and again.
    if (writing.copy || (!quiet.isActive() && state() != State::Idle))
        slice.start(diskBehind() ? diskWaitMs : 0);
}

bool Recovery::beginNext()
{
    for (auto& [document, copy] : copies) {
        if (copy.due && begin(copy))
            return true;
    }
    return false;
}

bool Recovery::begin(Copy& copy)
{
    copy.due = false;
    gui::files::FileError error;
    std::unique_ptr<gui::files::SaveFile> file = makeRunFolder(&error)
        ? gui::files::SaveFile::open(fileOf(copy, bytesSuffix), &error, gui::files::SaveFile::Private)
        : nullptr;
    if (!file) {
        failed(copy, error);
        return false;
    }
    writing.copy = &copy;
    writing.target = std::make_shared<Target>();
    writing.target->file = std::move(file);
    return true;
}

bool Recovery::writeParts(int ms)
{
    const PluginValues& values = writing.copy->document->values();
    const bool now = ms < 0;
    QElapsedTimer clock;
    clock.start();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    auto out = std::make_unique<gui::files::TextWriter>(&buffer);
    while (writing.part < values.partCount()) {
        values.writePart(*out, writing.part++);
        if (buffer.pos() >= chunkBytes) {
            out->Close();
            hand(std::exchange(bytes, QByteArray()), now);
            buffer.seek(0);
            out = std::make_unique<gui::files::TextWriter>(&buffer);
        }
        if (!now && (clock.elapsed() >= ms || diskBehind()))
            break;
    }
    out->Close();
    if (!bytes.isEmpty())
        hand(std::move(bytes), now);
    return writing.part >= values.partCount();
}

void Recovery::hand(QByteArray bytes, bool now)
{
    const std::shared_ptr<Target>& target = writing.target;
    if (now) {
        target->file->write(bytes.constData(), bytes.size());
        return;
    }
    target->queued += bytes.size();
    onDisk([target, bytes] {
        if (!target->dropped)
            target->file->write(bytes.constData(), bytes.size());
        target->queued -= bytes.size();
    });
}

bool Recovery::diskBehind() const
{
    return writing.target && writing.target->queued >= queuedLimit;
}

void Recovery::finish(bool now)
{
    Copy& copy = *writing.copy;
    // The note tells of the document as it is now, with the bytes written: it may change meanwhile.
    const PluginDocument& document = *copy.document;
    const QByteArray note = RecoveryNote::of(document.fileName(), document.file()).toJson();
    const QString notePath = fileOf(copy, noteSuffix);
    const std::shared_ptr<Target> target = std::move(writing.target);
    Committed result {copy.number, copy.removals, false, {}};
    endWriting();
    if (now) {
        const Committed done = commit(*target->file, notePath, note);
        committed(Committed {result.number, result.removals, done.written, done.error});
        return;
    }
    committing = copy.number;
    onDisk([this, target, notePath, note, result]() mutable {
        // Dropped, the file takes its temporary file with it.
        if (!ending) {
            const Committed done = commit(*target->file, notePath, note);
            result.written = done.written;
            result.error = done.error;
        }
        QMetaObject::invokeMethod(
            this, [this, result] { committed(result); }, Qt::QueuedConnection);
    });
}

Recovery::Committed Recovery::commit(
    gui::files::SaveFile& file, const QString& notePath, const QByteArray& note)
{
    Committed done;
    if (!file.commit()) {
        done.error = file.error();
        return done;
    }
    const std::unique_ptr<gui::files::SaveFile> noteFile
        = gui::files::SaveFile::open(notePath, &done.error, gui::files::SaveFile::Private);
    if (!noteFile)
        return done;
    done.written = noteFile->write(note.constData(), note.size()) && noteFile->commit();
    if (!done.written)
        done.error = noteFile->error();
    return done;
}

// On the window's thread, once the disk's thread is done with a copy.
void Recovery::committed(const Committed& result)
{
    if (committing == result.number)
        committing.reset();
    for (auto& [document, copy] : copies) {
        // A copy whose files were removed meanwhile, or that was dropped, is not the document's copy.
        if (copy.number != result.number || copy.removals != result.removals)
            continue;
        if (result.written) {
            copy.written = true;
            copy.failureTold = false;
        } else {
            failed(copy, result.error);
        }
    }
    if (!keep && !quiet.isActive() && state() != State::Idle)
        slice.start(0);
}

void Recovery::onDisk(std::function<void()> work)
{
    // The thread starts with the first work: a run that puts no copy on the disk has none.
    if (!diskStarted()) {
        diskWork->moveToThread(&disk);
        disk.start();
    }
    QMetaObject::invokeMethod(diskWork, std::move(work), Qt::QueuedConnection);
}

void Recovery::waitForDisk()
{
    if (diskStarted()) {
        QMetaObject::invokeMethod(
            diskWork, [] {}, Qt::BlockingQueuedConnection);
    }
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool Recovery::diskStarted() const
{
    return diskWork->thread() == &disk;
}

void Recovery::abort(const Copy& copy)
{
    // The temporary file goes with the copy's file, uncommitted.
    if (writing.copy == &copy)
        endWriting();
}

void Recovery::endWriting()
{
    // Dropping the copy's file removes its temporary file, as long to wait for as removing a copy; what is
    // still queued for it is not written.
    if (writing.target) {
        writing.target->dropped = true;
        onDisk([target = std::move(writing.target)] {});
    }
    writing.copy = nullptr;
    writing.part = 0;
}

void Recovery::failed(Copy& copy, const gui::files::FileError& reason)
{
    if (copy.failureTold)
        return;
    copy.failureTold = true;
    const QString& file = copy.document->fileName();
    const QString name = file.isEmpty() ? QString::fromLatin1(TPluginTab::emptyFilename) : file;
    gui::Notify(reason.explain(QStringLiteral("Die Wiederherstellungskopie von ") + name
                    + QStringLiteral(" konnte nicht geschrieben werden."))
            + QStringLiteral("\r\nBis Sie das Plugin speichern, sind Ihre Änderungen daran bei einem Absturz "
                             "nicht geschützt. Sie können weiterarbeiten."),
        true);
}
