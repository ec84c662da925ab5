#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>

#include "gui/files/platform/FileCalls.h"

class TApplet;
class TPluginTab;
class TTab;

// Notices when another program changes or removes the file of an open plugin page, and says so when the
// page is next shown or saved: an unmodified page is offered to be loaded again, saving over the change
// asks first. A file as a page loaded or saved it is the page's own: a save by modBench itself is no
// outside change.
class OutsideChanges : public QObject
{
    Q_OBJECT

public:
    explicit OutsideChanges(TApplet& app);
    ~OutsideChanges() override;

    // What the user is told when the file of a page is gone.
    static QString goneMessage(const QString& path);

    // After the page was loaded from or saved into its file: the file as it is now is the page's.
    void watch(TPluginTab* page);
    // As watch, for a page brought back from a recovery copy of work on its file: the stamp the page knew
    // is its document's, so a change made to the file before or after the crash is told when the page is
    // next shown, and saving over it asks first.
    void watchRecovered(TPluginTab* page);
    // When the page's file is gone now (deleted, moved away, replaced by something that is not a file),
    // the page holds the only copy of its content and is marked so.
    void checkGone(TPluginTab* page);
    void forget(const TTab* page);

    // The page's file was changed or removed since the page loaded or saved it.
    bool changedOutside(const TTab* page) const;
    // The watcher saw the page's file change since the page was last shown (the change may still turn out
    // to be the page's own save).
    bool noticed(const TTab* page) const;
    // The page is shown (null: a page that is no plugin page): when it just came into view, tells of a
    // change made to its file and offers to load an unmodified page again.
    void shown(TPluginTab* page);
    // The window became active with `page` in view: as shown, whether or not it came into view.
    void activated(TPluginTab* page);
    // Before the page is saved into `path`: true when the save may go on, after asking when the save
    // would overwrite a change made outside (not when the file is gone).
    bool mayOverwrite(TPluginTab* page, const QString& path);

private:
    struct Watched
    {
        QString path;
        gui::files::FileStatus stamp;
        // The file as last told to the user: each change is told once.
        std::optional<gui::files::FileStatus> told;
        // The watcher saw the file change since the page was last shown.
        bool suspect = false;
    };

    // Tells of a change made to the page's file since it was last told.
    void check(TPluginTab* page);

    static gui::files::FileStatus stampOf(const QString& path);
    // Deleted, moved away, or replaced by something that is not a regular file.
    static bool gone(const gui::files::FileStatus& status)
    {
        return status.kind != gui::files::FileStatus::Regular;
    }
    QString message(const QString& path) const;
    void onFileChanged(const QString& path);

    TApplet& app;
    QFileSystemWatcher watcher;
    std::map<const TTab*, Watched> pages;
    const TTab* lastShown = nullptr;
};
