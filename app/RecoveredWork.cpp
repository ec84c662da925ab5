#include "app/RecoveredWork.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "app/PluginDocuments.h"
#include "app/Recovery.h"
#include "app/TApplet.h"
#include "document/PluginDocument.h"
#include "editor/TPluginTab.h"
#include "gui/Dialogs.h"
#include "gui/files/NativePath.h"
#include "gui/files/PrivateFolder.h"

RecoveredWork::RecoveredWork(TApplet& app, Recovery& recovery)
    : app(app)
    , recovery(recovery)
{
    collect();
}

// The runs are left to the next start: what was not restored or deleted is offered again.
RecoveredWork::~RecoveredWork()
{
    for (Run& run : runs) {
        QDir().rmdir(run.folder);
        run.lock->unlock();
    }
}

void RecoveredWork::collect()
{
    const QDir folder(recovery.folder());
    // A run folder that is a link leads out of the user's private folder: it is neither read nor emptied.
    const QFileInfoList entries
        = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.absoluteFilePath() != QFileInfo(recovery.runFolder()).absoluteFilePath())
            collectRun(entry.absoluteFilePath());
    }
    std::sort(left.begin(), left.end(),
        [](const Left& a, const Left& b) { return a.note.written < b.note.written; });
}

void RecoveredWork::collectRun(const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(Recovery::lockOf(folder));
    // Held by a run that is alive, whatever its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return;
    const QDir run(folder);
    const QString noteFilter = QStringLiteral("*") + QLatin1String(Recovery::noteSuffix);
    for (const QString& name : run.entryList({noteFilter}, QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        const QString noteFile = run.filePath(name);
        const QString bytes = noteFile.chopped(qstrlen(Recovery::noteSuffix)) + Recovery::bytesSuffix;
        QFile file(noteFile);
        if (!gui::files::PrivateFolder::isOwnFile(gui::files::NativePath::encode(noteFile))
            || !gui::files::PrivateFolder::isOwnFile(gui::files::NativePath::encode(bytes))
            || !file.open(QIODevice::ReadOnly))
            continue;
        if (const std::optional<RecoveryNote> note = RecoveryNote::fromJson(file.readAll()))
            left.push_back(Left {bytes, noteFile, *note});
    }
    runs.push_back(Run {folder, std::move(lock)});
}

QString RecoveredWork::question() const
{
    const QString plugins
        = left.size() == 1 ? QStringLiteral("einem Plugin") : QStringLiteral("%1 Plugins").arg(left.size());
    QString text = QStringLiteral("modBench wurde nicht ordnungsgemäß beendet. Ungesicherte Änderungen an ")
        + plugins + QStringLiteral(" können wiederhergestellt werden. Wiederherstellen?\r\n");
    for (const Left& copy : left) {
        const QString name = copy.note.file.isEmpty() ? QStringLiteral("neues Plugin") : copy.note.file;
        text += QStringLiteral("\r\n") + name + QStringLiteral(" (")
            + copy.note.written.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
            + QStringLiteral(")");
    }
    return text;
}

void RecoveredWork::offer()
{
    if (left.empty())
        return;
    if (gui::Confirm(question())) {
        for (const Left& copy : left)
            restore(copy);
        return;
    }
    if (gui::Confirm(QStringLiteral("Sollen die Wiederherstellungskopien gelöscht werden? Die ungesicherten "
                                    "Änderungen darin gehen damit verloren.\r\nBehalten Sie sie, werden sie "
                                    "beim nächsten Start wieder angeboten.")))
        removeAll();
}

// The page belongs to the file the work was on and holds the work as changes not saved yet; a file changed
// meanwhile is told as a change made outside.
void RecoveredWork::restore(const Left& left)
{
    const std::shared_ptr<TPluginTab> page = app.crateFile();
    if (!page)
        return;
    if (!app.documents->restore(*page, left.bytes, left.noteFile, left.note)) {
        app.removeTab(page.get());
        app.documents->tellFailure(*page, left.bytes);
        return;
    }
    app.rebuildTabber();
    app.updateTabber();
}

void RecoveredWork::removeAll()
{
    for (const Run& run : runs)
        Recovery::removeRun(run.folder);
}
