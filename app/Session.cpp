/*
 * Keeps the state between two runs in one INI file, which each method opens for itself, so no
 * value is held in memory between calls. The open files and their current blocks are written as
 * two parallel lists and paired again by index, so both must leave out the same tabs. Reopening
 * goes through the applet's own LoadFile, which puts the page in front, and then selects the block
 * on that page. The recent files and the requester's folder are stored as soon as they are noted,
 * independently of the list of open pages.
 */
#include "app/Session.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include "app/TApplet.h"
#include "editor/TPluginTab.h"
#include "gui/Dialogs.h"
#include "gui/Gadget.h"
#include "plugin/PluginValues.h"

namespace {

const QString pagesKey = QStringLiteral("session/pages");
const QString blocksKey = QStringLiteral("session/blocks");
const QString currentKey = QStringLiteral("session/current");
const QString recentKey = QStringLiteral("recent/files");
const QString geometryKey = QStringLiteral("window/geometry");
const QString folderKey = QStringLiteral("requester/folder");

// Qt moves a window onto a screen only when none of it lies on one: a window left mostly beyond the edge
// (of a larger screen, or of one that is gone) is moved, and shrunk when it is larger, onto the screen
// that holds its middle.
void keepOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    // When the window's middle lies on no screen, the screen Qt assigns to the window is used
    // instead.
    const QRect available = (screen ? screen : window.screen())->availableGeometry();
    const QSize frame = window.frameGeometry().size() - window.size();
    // The limit applies to the inside of the window, so the frame is taken off first: with 1920
    // pixels available and a frame of 10, a width of 2500 becomes 1910.
    const QSize size = window.size().boundedTo(available.size() - frame);
    window.resize(size);
    const QSize whole = size + frame;
    // x, y and move count from the frame's corner, so the bounds use the size with the frame. That
    // size is never above the available one, which keeps the lower bound of std::clamp from
    // passing the upper.
    window.move(
        std::clamp(window.x(), available.left(), available.left() + available.width() - whole.width()),
        std::clamp(window.y(), available.top(), available.top() + available.height() - whole.height()));
}

} // namespace

QString Session::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/modbench/modbench.conf");
}

Session::Session(TApplet& app, QString file)
    : app(app)
    , file(std::move(file))
{ }

void Session::record() const
{
    QStringList pages;
    QList<QVariant> blocks;
    int current = -1;
    for (const auto& tab : app.tabs) {
        const auto* page = dynamic_cast<const TPluginTab*>(tab.get());
        // A page without a file has nothing to be opened from.
        if (!page || page->fileName().isEmpty())
            continue;
        // The index is the one this page is about to get in `pages`, not that of its tab: with the
        // help page, a.ini, an unnamed page and the current b.ini, 1 is stored.
        if (page == app.currentTab())
            current = static_cast<int>(pages.size());
        pages << page->fileName();
        blocks << page->currentItem;
    }
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(pagesKey, pages);
    settings.setValue(blocksKey, blocks);
    settings.setValue(currentKey, current);
    if (app.Window)
        settings.setValue(geometryKey, app.Window->widget()->saveGeometry());
}

void Session::reopen()
{
    const QSettings settings(file, QSettings::IniFormat);
    const QStringList pages = settings.value(pagesKey).toStringList();
    const QList<QVariant> blocks = settings.value(blocksKey).toList();
    const int current = settings.value(currentKey, -1).toInt();
    QStringList gone;
    TPluginTab* shown = nullptr;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        const QString& path = pages[index];
        if (!QFileInfo(path).isFile()) {
            gone << QDir::toNativeSeparators(path);
            continue;
        }
        // A file the recovered work brought back already is shown, not opened twice.
        app.LoadFile(path);
        // A file that could not be loaded leaves another page in front, or none; the stored block
        // must not be applied to that one.
        auto* page = dynamic_cast<TPluginTab*>(app.currentTab());
        if (!page || page->fileName() != path)
            continue;
        // The file may have fewer blocks than when it was recorded, and a missing entry reads as
        // 0. The inner max keeps the upper bound at 0 for a page without blocks, where it would
        // otherwise be -1.
        const int block
            = std::clamp(blocks.value(index).toInt(), 0, std::max(page->values().blockCount() - 1, 0));
        page->SelectItem(block);
        page->updateTabber();
        if (index == current)
            shown = page;
    }
    // Each file loaded came to the front in turn, so the recorded page is selected after the loop.
    // If it could not be opened, the selection stays as the loop left it.
    if (shown) {
        app.SelectItem(-1, shown);
        app.updateTabber();
        shown->takeFocus();
    }
    if (!gone.isEmpty()) {
        gui::Notify(
            (gone.size() == 1 ? QStringLiteral("Diese Datei der letzten Sitzung gibt es nicht mehr:\n")
                              : QStringLiteral("Diese Dateien der letzten Sitzung gibt es nicht mehr:\n"))
            + gone.join(u'\n'));
    }
}

void Session::placeWindow() const
{
    const QByteArray geometry = QSettings(file, QSettings::IniFormat).value(geometryKey).toByteArray();
    if (geometry.isEmpty() || !app.Window)
        return;
    QWidget& window = *app.Window->widget();
    window.restoreGeometry(geometry);
    // A maximized or full-screen window is left as restored, since resizing and moving are meant
    // for a normal one.
    if (!window.isMaximized() && !window.isFullScreen())
        keepOnScreen(window);
}

QString Session::lastFolder() const
{
    const QString folder = QSettings(file, QSettings::IniFormat).value(folderKey).toString();
    // The folder may have been removed since it was stored; an empty result then counts as none
    // known.
    return QFileInfo(folder).isDir() ? folder : QString();
}

void Session::noteRecent(const QString& path) const
{
    QSettings settings(file, QSettings::IniFormat);
    QStringList recent = settings.value(recentKey).toStringList();
    // Removing before prepending keeps a path from appearing twice: noting b in a, b, c gives b,
    // a, c.
    recent.removeAll(path);
    recent.prepend(path);
    settings.setValue(recentKey, QStringList(recent.mid(0, recentLimit)));
    settings.setValue(folderKey, QFileInfo(path).absolutePath());
}

QStringList Session::recentFiles() const
{
    return QSettings(file, QSettings::IniFormat).value(recentKey).toStringList();
}
