#include "app/OutsideChanges.h"

#include <algorithm>

#include "app/PluginDocuments.h"
#include "app/TApplet.h"
#include "document/PluginDocument.h"
#include "editor/TPluginTab.h"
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

void OutsideChanges::watch(TPluginTab* page)
{
    forget(page);
    if (page->fileName().isEmpty())
        return;
    // As the page read or wrote it: a change made right after is still one from outside.
    pages[page] = Watched {page->fileName(), page->fileStatus(), std::nullopt, false};
    // Looked at when next shown: a page brought back may know an older state of its file.
    if (lastShown == page)
        lastShown = nullptr;
    // A file replaced by a rename (as saving does) is a new file: its watch is set again.
    watcher.removePath(page->fileName());
    watcher.addPath(page->fileName());
}

void OutsideChanges::watchRecovered(TPluginTab* page)
{
    watch(page);
    const auto found = pages.find(page);
    if (found != pages.end() && gone(stampOf(found->second.path)))
        page->document->setFileGone(true);
}

void OutsideChanges::forget(const TTab* page)
{
    const auto found = pages.find(page);
    if (found == pages.end())
        return;
    const QString path = found->second.path;
    pages.erase(found);
    if (lastShown == page)
        lastShown = nullptr;
    const bool stillWatched = std::any_of(
        pages.begin(), pages.end(), [&](const auto& entry) { return entry.second.path == path; });
    if (!stillWatched)
        watcher.removePath(path);
}

void OutsideChanges::checkGone(TPluginTab* page)
{
    const auto found = pages.find(page);
    if (found != pages.end() && gone(stampOf(found->second.path)))
        page->document->setFileGone(true);
}

bool OutsideChanges::changedOutside(const TTab* page) const
{
    const auto found = pages.find(page);
    return found != pages.end() && !stampOf(found->second.path).sameState(found->second.stamp);
}

bool OutsideChanges::noticed(const TTab* page) const
{
    const auto found = pages.find(page);
    return found != pages.end() && found->second.suspect;
}

void OutsideChanges::shown(TPluginTab* page)
{
    // Only a page that comes into view: the one in view is shown again by every close and resize.
    if (page == lastShown)
        return;
    lastShown = page;
    if (page)
        check(page);
}

void OutsideChanges::activated(TPluginTab* page)
{
    lastShown = page;
    if (page)
        check(page);
}

// One look at the file's stamp; a change that turns out to be the page's own save is none.
void OutsideChanges::check(TPluginTab* page)
{
    const auto found = pages.find(page);
    if (found == pages.end())
        return;
    Watched& watched = found->second;
    watched.suspect = false;
    const gui::files::FileStatus now = stampOf(watched.path);
    if (now.sameState(watched.stamp) || (watched.told && now.sameState(*watched.told)))
        return;
    watched.told = now;
    const QString path = watched.path;
    if (gone(now)) {
        page->document->setFileGone(true);
        gui::Notify(goneMessage(path), false);
        return;
    }
    if (page->isModified()) {
        gui::Notify(message(path), false);
        return;
    }
    if (gui::Proceed(message(path) + QStringLiteral("\r\nWollen Sie die Datei neu laden?"), false) != 1) {
        // The page stays as it is and no longer as the file is: it counts as modified.
        page->document->keepDespiteFile();
        return;
    }
    // Replaced once the event that showed it is handled: its handler may still use the page.
    const auto at = std::find_if(
        app.tabs.begin(), app.tabs.end(), [page](const auto& tab) { return tab.get() == page; });
    if (at != app.tabs.end())
        QMetaObject::invokeMethod(
            this, [this, weak = std::weak_ptr<TTab>(*at)] { app.documents->reload(weak.lock()); },
            Qt::QueuedConnection);
}

bool OutsideChanges::mayOverwrite(TPluginTab* page, const QString& path)
{
    const auto found = pages.find(page);
    // A file that is gone holds nothing a save could destroy: saving simply makes it again.
    if (found == pages.end() || found->second.path != path || !changedOutside(page) || gone(stampOf(path)))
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

// The change is looked at when the page is next shown or saved; a file that was replaced is watched again.
void OutsideChanges::onFileChanged(const QString& path)
{
    for (auto& [page, watched] : pages) {
        if (watched.path == path)
            watched.suspect = true;
    }
    if (gone(stampOf(path))) {
        // Marked at once, not only when shown: every way of closing the page must ask.
        for (const std::shared_ptr<TTab>& tab : app.tabs) {
            if (auto* page = dynamic_cast<TPluginTab*>(tab.get()); page && pages.count(page))
                checkGone(page);
        }
        return;
    }
    watcher.removePath(path);
    watcher.addPath(path);
}
