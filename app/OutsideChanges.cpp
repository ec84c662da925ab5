#include "app/OutsideChanges.h"

#include <algorithm>

#include "app/PluginDocuments.h"
#include "app/TApplet.h"
#include "document/PluginDocument.h"
#include "gui/Dialogs.h"
#include "gui/Gadget.h"
#include "gui/files/NativePath.h"
#include "gui/files/platform/FileCalls.h"

OutsideChanges::OutsideChanges(TApplet& app)
    : app(app)
{
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, &OutsideChanges::onFileChanged);
}

OutsideChanges::~OutsideChanges() = default;

QString OutsideChanges::goneMessage(const QString& path)
{
    return QStringLiteral("Die Datei ") + path
        + QStringLiteral(" wurde außerhalb von modBench gelöscht oder verschoben. Ihr Inhalt ist nur noch in "
                         "diesem Tab.");
}

void OutsideChanges::watch(PluginDocument& document)
{
    forget(&document);
    if (document.fileName().isEmpty())
        return;
    documents[&document] = Watched {document.fileName(), std::nullopt, false};
    // Looked at when next shown: a document brought back may know an older state of its file.
    if (lastShown == &document)
        lastShown = nullptr;
    // A file replaced by a rename (as saving does) is a new file: its watch is set again.
    watcher.removePath(document.fileName());
    watcher.addPath(document.fileName());
}

void OutsideChanges::watchRecovered(PluginDocument& document)
{
    watch(document);
    checkGone(document);
}

void OutsideChanges::forget(const PluginDocument* document)
{
    const auto found = documents.find(document);
    if (found == documents.end())
        return;
    const QString path = found->second.path;
    documents.erase(found);
    if (lastShown == document)
        lastShown = nullptr;
    const bool stillWatched = std::any_of(
        documents.begin(), documents.end(), [&](const auto& entry) { return entry.second.path == path; });
    if (!stillWatched)
        watcher.removePath(path);
}

void OutsideChanges::checkGone(PluginDocument& document)
{
    const auto found = documents.find(&document);
    if (found != documents.end() && gone(stampOf(found->second.path)))
        document.setFileGone(true);
}

bool OutsideChanges::changedOutside(const PluginDocument& document) const
{
    const auto found = documents.find(&document);
    return found != documents.end() && !stampOf(found->second.path).sameState(document.fileStatus());
}

bool OutsideChanges::noticed(const PluginDocument& document) const
{
    const auto found = documents.find(&document);
    return found != documents.end() && found->second.suspect;
}

void OutsideChanges::shown(PluginDocument* document)
{
    // Only a page that comes into view: the one in view is shown again by every close and resize.
    if (document == lastShown)
        return;
    lastShown = document;
    if (document)
        check(*document);
}

void OutsideChanges::activated(PluginDocument* document)
{
    lastShown = document;
    if (document)
        check(*document);
}

// One look at the file's stamp; a change that turns out to be the document's own save is none.
void OutsideChanges::check(PluginDocument& document)
{
    const auto found = documents.find(&document);
    if (found == documents.end())
        return;
    Watched& watched = found->second;
    watched.suspect = false;
    const gui::files::FileStatus now = stampOf(watched.path);
    if (now.sameState(document.fileStatus()) || (watched.told && now.sameState(*watched.told)))
        return;
    watched.told = now;
    const QString path = watched.path;
    if (gone(now)) {
        document.setFileGone(true);
        gui::Notify(goneMessage(path), false);
        return;
    }
    if (document.isModified()) {
        gui::Notify(message(path), false);
        return;
    }
    if (gui::Proceed(message(path) + QStringLiteral("\r\nWollen Sie die Datei neu laden?"), false) != 1) {
        // The document stays as it is and no longer as the file is: it counts as modified.
        document.keepDespiteFile();
        return;
    }
    // Replaced once the event that showed it is handled: its handler may still use the page.
    if (const std::shared_ptr<TTab> page = app.documents->pageOf(document))
        QMetaObject::invokeMethod(
            this, [this, weak = std::weak_ptr<TTab>(page)] { app.documents->reload(weak.lock()); },
            Qt::QueuedConnection);
}

bool OutsideChanges::mayOverwrite(const PluginDocument& document, const QString& path)
{
    const auto found = documents.find(&document);
    // A file that is gone holds nothing a save could destroy: saving simply makes it again.
    if (found == documents.end() || found->second.path != path || !changedOutside(document)
        || gone(stampOf(path)))
        return true;
    // Enter never overwrites another program's change: Nein is the default, and there is nothing else.
    return gui::Confirm(message(path)
        + QStringLiteral(
            "\r\nTrotzdem speichern? Ja überschreibt die Änderung, Nein lässt die Datei, wie sie "
            "ist."));
}

gui::files::FileStatus OutsideChanges::stampOf(const QString& path)
{
    gui::files::FileStatus status;
    if (gui::files::FileCalls::current().status(gui::files::NativePath::encode(path).constData(), &status)
        != 0)
        return gui::files::FileStatus {};
    return status;
}

QString OutsideChanges::message(const QString& path) const
{
    return QStringLiteral("Die Datei ") + path + QStringLiteral(" wurde außerhalb von modBench geändert.");
}

// The change is looked at when the document's page is next shown or saved; a file that was replaced is
// watched again.
void OutsideChanges::onFileChanged(const QString& path)
{
    const bool isGone = gone(stampOf(path));
    for (auto& [document, watched] : documents) {
        if (watched.path != path)
            continue;
        watched.suspect = true;
        // Marked at once, not only when shown: every way of closing the page must ask.
        if (isGone)
            document->setFileGone(true);
    }
    if (isGone)
        return;
    watcher.removePath(path);
    watcher.addPath(path);
}
