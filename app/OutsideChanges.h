#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>

#include "gui/files/platform/FileCalls.h"

class PluginDocument;
class TApplet;

// Notices when another program changes or removes the file of an open document, and says so when its page
// is next shown or saved: an unmodified document is offered to be loaded again, saving over the change
// asks first. A file as the document loaded or saved it (its stamp) is its own: a save by modBench itself
// is no outside change.
class OutsideChanges : public QObject
{
    Q_OBJECT

public:
    explicit OutsideChanges(TApplet& app);
    ~OutsideChanges() override;

    // What the user is told when the file of a page is gone.
    static QString goneMessage(const QString& path);

    // After the document was loaded from or saved into its file: the file as the document knows it now
    // is its own.
    void watch(PluginDocument& document);
    // As watch, for a document brought back from a recovery copy of work on its file: the stamp it knew
    // before the crash is its own, so a change made to the file before or after the crash is told when its
    // page is next shown, and saving over it asks first.
    void watchRecovered(PluginDocument& document);
    // When the document's file is gone now (deleted, moved away, replaced by something that is not a
    // file), the document holds the only copy of its content and is marked so.
    void checkGone(PluginDocument& document);
    void forget(const PluginDocument* document);

    // The document's file was changed or removed since it was loaded or saved.
    bool changedOutside(const PluginDocument& document) const;
    // The watcher saw the document's file change since its page was last shown (the change may still turn
    // out to be the document's own save).
    bool noticed(const PluginDocument& document) const;
    // The page of `document` is shown (null: a page that is no plugin page): when it just came into view,
    // tells of a change made to its file and offers to load an unmodified one again.
    void shown(PluginDocument* document);
    // The window became active with the page of `document` in view: as shown, whether or not it came into
    // view.
    void activated(PluginDocument* document);
    // Before the document is saved into `path`: true when the save may go on, after asking when the save
    // would overwrite a change made outside (not when the file is gone).
    bool mayOverwrite(const PluginDocument& document, const QString& path);

private:
    // The document's name and stamp are its own; what is kept here is what the watch has told.
    struct Watched
    {
        // The file watched for the document: its name when the watch began.
        QString path;
        // The file as last told to the user: each change is told once.
        std::optional<gui::files::FileStatus> told;
        // The watcher saw the file change since the page was last shown.
        bool suspect = false;
    };

    // Tells of a change made to the document's file since it was last told.
    void check(PluginDocument& document);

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
    // Looked up by a const document too.
    std::map<PluginDocument*, Watched, std::less<>> documents;
    const PluginDocument* lastShown = nullptr;
};
