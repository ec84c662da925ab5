#include "app/Recovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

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
}

Recovery::~Recovery()
{
    endWriting();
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

void Recovery::follow(TPluginTab* page)
{
    if (copies.count(page))
        return;
    copies[page] = Copy {page, ++lastNumber};
    const PluginDocument* document = page->document.get();
    const auto onChange = [this, page] { changed(page); };
    connect(document, &PluginDocument::fieldChanged, this, onChange);
    connect(document, &PluginDocument::typeChanged, this, onChange);
    connect(document, &PluginDocument::blocksInserted, this, onChange);
    connect(document, &PluginDocument::blocksRemoved, this, onChange);
    connect(document, &PluginDocument::blockMoved, this, onChange);
    connect(document, &PluginDocument::modifiedChanged, this, [this, page](bool modified) {
        if (modified)
            changed(page);
        else
            saved(page);
    });
    // A page freed without being closed (the program ends, or it gave way to a new one): its copy stays.
    connect(document, &QObject::destroyed, this, [this, page] { forget(page); });
    if (page->isModified())
        changed(page);
}

void Recovery::drop(const TTab* page)
{
    Copy* copy = find(page);
    if (!copy)
        return;
    removeFiles(*copy);
    copy->page->document->disconnect(this);
    forget(copy->page);
}

void Recovery::adopt(const TPluginTab* page, const QString& bytes, const QString& note)
{
    Copy* copy = find(page);
    if (!copy)
        return;
    abort(*copy);
    removeFiles(*copy);
    gui::files::FileError error;
    if (!makeRunFolder(&error) || !QFile::rename(bytes, fileOf(*copy, bytesSuffix))
        || !QFile::rename(note, fileOf(*copy, noteSuffix))) {
        // Half taken over, the copy would be offered no more: the page's own is written instead.
        changed(page);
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
    for (auto& [page, copy] : copies) {
        if (!copy.page->isModified() || (copy.written && !copy.due))
            continue;
        // Failures are not told: the program is ending and asks nothing more.
        copy.failureTold = true;
        if (begin(copy) && writeParts(-1))
            finish();
    }
    lock.unlock();
}

QString Recovery::copyOf(const TTab* page) const
{
    const auto found = copies.find(page);
    if (found == copies.end() || !found->second.written)
        return {};
    return fileOf(found->second, bytesSuffix);
}

Recovery::State Recovery::state() const
{
    if (writing.copy)
        return State::Writing;
    for (const auto& [page, copy] : copies) {
        if (copy.due)
            return State::Waiting;
    }
    return State::Idle;
}

QString Recovery::fileOf(const Copy& copy, const char* suffix) const
{
    return runFolder_ + QLatin1Char('/') + QString::number(copy.number) + QLatin1String(suffix);
}

Recovery::Copy* Recovery::find(const TTab* page)
{
    const auto found = copies.find(page);
    return found == copies.end() ? nullptr : &found->second;
}

void Recovery::changed(const TPluginTab* page)
{
    Copy* copy = find(page);
    if (!copy)
        return;
    copy->due = true;
    // A copy half written holds an older state: it begins again once the user pauses.
    abort(*copy);
    quiet.start();
}

// Saved, or undone back to the file: the file holds the work now.
void Recovery::saved(const TPluginTab* page)
{
    Copy* copy = find(page);
    if (!copy)
        return;
    abort(*copy);
    copy->due = false;
    removeFiles(*copy);
}

void Recovery::forget(const TPluginTab* page)
{
    if (Copy* copy = find(page)) {
        abort(*copy);
        copies.erase(page);
    }
}

void Recovery::removeFiles(Copy& copy)
{
    gui::files::PrivateFolder::removeOwnFile(gui::files::NativePath::encode(fileOf(copy, bytesSuffix)));
    gui::files::PrivateFolder::removeOwnFile(gui::files::NativePath::encode(fileOf(copy, noteSuffix)));
    copy.written = false;
}

void Recovery::work()
{
    if (!writing.copy && !beginNext())
        return;
    if (writeParts(sliceMs))
        finish();
    // A change meanwhile restarted the wait: the copies due wait for it.
    if (writing.copy || (!quiet.isActive() && state() != State::Idle))
        slice.start();
}

bool Recovery::beginNext()
{
    for (auto& [page, copy] : copies) {
        if (copy.due && begin(copy))
            return true;
    }
    return false;
}

bool Recovery::begin(Copy& copy)
{
    copy.due = false;
    gui::files::FileError error;
    std::unique_ptr<gui::files::TextWriter> writer = makeRunFolder(&error)
        ? gui::files::TextWriter::WriteFile(fileOf(copy, bytesSuffix), &error, gui::files::SaveFile::Private)
        : nullptr;
    if (!writer) {
        failed(copy, error);
        return false;
    }
    writing.copy = &copy;
    writing.writer = std::move(writer);
    return true;
}

bool Recovery::writeParts(int ms)
{
    const PluginValues& values = writing.copy->page->values();
    QElapsedTimer clock;
    clock.start();
    while (writing.part < values.partCount()) {
        values.writePart(*writing.writer, writing.part++);
        if (ms >= 0 && clock.elapsed() >= ms)
            break;
    }
    return writing.part >= values.partCount();
}

void Recovery::finish()
{
    Copy& copy = *writing.copy;
    const bool written = writing.writer->Close();
    gui::files::FileError error = writing.writer->error();
    endWriting();
    if (!written || !writeNote(copy, &error)) {
        failed(copy, error);
        return;
    }
    copy.written = true;
    copy.failureTold = false;
}

bool Recovery::writeNote(const Copy& copy, gui::files::FileError* error)
{
    const PluginDocument& document = *copy.page->document;
    const QByteArray note = RecoveryNote::of(document.fileName(), document.file()).toJson();
    const std::unique_ptr<gui::files::SaveFile> file
        = gui::files::SaveFile::open(fileOf(copy, noteSuffix), error, gui::files::SaveFile::Private);
    if (!file)
        return false;
    if (file->write(note.constData(), note.size()) && file->commit())
        return true;
    *error = file->error();
    return false;
}

void Recovery::abort(const Copy& copy)
{
    // The temporary file goes with the writer, uncommitted.
    if (writing.copy == &copy)
        endWriting();
}

void Recovery::endWriting()
{
    writing.writer.reset();
    writing.copy = nullptr;
    writing.part = 0;
}

void Recovery::failed(Copy& copy, const gui::files::FileError& reason)
{
    if (copy.failureTold)
        return;
    copy.failureTold = true;
    const QString name = copy.page->fileName().isEmpty() ? QString::fromLatin1(TPluginTab::emptyFilename)
                                                         : copy.page->fileName();
    gui::Notify(reason.explain(QStringLiteral("Die Wiederherstellungskopie von ") + name
                    + QStringLiteral(" konnte nicht geschrieben werden."))
            + QStringLiteral("\r\nBis Sie das Plugin speichern, sind Ihre Änderungen daran bei einem Absturz "
                             "nicht geschützt. Sie können weiterarbeiten."),
        true);
}
