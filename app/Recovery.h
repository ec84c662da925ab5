#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "gui/files/FileError.h"

class TPluginTab;
class TTab;
namespace gui::files {
class TextWriter;
} // namespace gui::files

// Recovery copies of unsaved work, so that a page's changes outlive a crash, a kill or a logout. For every
// page with unsaved changes a copy is kept: the bytes a save would write, and a RecoveryNote. The copies
// of one run lie in a folder of their own below the user's data folder for the program (never beside a
// plugin file: the game loads every file of its plugin folder), marked by a lock while the run is alive.
// A copy is written once the user has paused (`quietMs` after the last change), in slices between events
// so that typing is never held up, and goes when the page is saved, undone back to its file or closed, and
// when the program ends normally. Putting the bytes on the disk can take seconds for a big page: that, the
// note after it and the removal of copies run on a thread of their own, one after the other in the order
// asked for, while the window goes on. The bytes are those of the page when its copy began; a copy is
// offered only once it and its note are on the disk.
class Recovery : public QObject
{
    Q_OBJECT

public:
    static constexpr int quietMs = 2000;
    // The longest stretch of writing between two events.
    static constexpr int sliceMs = 4;
    static constexpr const char* bytesSuffix = ".ini";
    static constexpr const char* noteSuffix = ".json";

    // `folder` holds the folders of the runs.
    explicit Recovery(const QString& folder);
    ~Recovery() override;

    // The user's data folder for the program + "/recovery".
    static QString defaultFolder();
    // The lock that marks the run whose copies are in `runFolder` as alive.
    static QString lockOf(const QString& runFolder);
    // Removes the copies and notes of a run and its folder: only the program's own regular files, never
    // through a link.
    static void removeRun(const QString& runFolder);

    const QString& folder() const { return folder_; }
    const QString& runFolder() const { return runFolder_; }

    // Keeps a copy of the page whenever it holds unsaved changes; a page followed already stays as it is.
    void follow(TPluginTab* page);
    // The page goes, and with it its copy.
    void drop(const TTab* page);
    // Copies brought back from an earlier run become the page's copy, as they are.
    void adopt(const TPluginTab* page, const QString& bytes, const QString& note);
    // For an end that is not normal: the copy of every modified page written at once, without telling of
    // failures; the copies stay for the next start.
    void keepAll();

    // The file of the page's copy; "" while it has none written.
    QString copyOf(const TTab* page) const;
    enum class State {
        Idle,
        // A copy is due, once the user pauses.
        Waiting,
        // A copy is being written, slice by slice, or put on the disk.
        Writing,
    };
    State state() const;

private:
    struct Copy
    {
        TPluginTab* page = nullptr;
        int number = 0;
        // Changed since the copy was last written.
        bool due = false;
        bool written = false;
        bool failureTold = false;
        // Counts the removals of the copy's files: a copy put on the disk before the last one is not the
        // page's copy.
        int removals = 0;
    };
    // What putting a copy on the disk gave.
    struct Committed
    {
        int number = 0;
        int removals = 0;
        bool written = false;
        gui::files::FileError error;
    };
    // The copy being written, slice by slice.
    struct Writing
    {
        Copy* copy = nullptr;
        std::unique_ptr<gui::files::TextWriter> writer;
        int part = 0;
    };

    QString fileOf(const Copy& copy, const char* suffix) const;
    // The folders and the lock are made when the first copy is: a run that copies nothing leaves nothing
    // behind, and its start does not wait for the lock to reach the disk. False, with the reason in
    // `error`, when no copy can be written there.
    bool makeRunFolder(gui::files::FileError* error);
    void changed(const TPluginTab* page);
    void saved(const TPluginTab* page);
    void forget(const TPluginTab* page);
    void removeFiles(Copy& copy);
    Copy* find(const TTab* page);

    // One slice of work: goes on with the copy being written, or begins the next one due.
    void work();
    bool beginNext();
    bool begin(Copy& copy);
    // True once every part is written; a negative `ms` writes them all.
    bool writeParts(int ms);
    // Every part is written: the copy goes to the disk, on the disk's thread or, `now`, at once.
    void finish(bool now);
    // Puts the bytes of `writer` on the disk in place of the copy before, then `note` beside them.
    static Committed commit(gui::files::TextWriter& writer, const QString& notePath, const QByteArray& note);
    void committed(const Committed& result);
    // Runs `work` on the disk's thread after the work asked for before.
    void onDisk(std::function<void()> work);
    // Until the disk's thread has done everything asked for, and its results are taken.
    void waitForDisk();
    bool diskStarted() const;
    void abort(const Copy& copy);
    // Drops the copy being written; the file it replaces stays as it was.
    void endWriting();
    void failed(Copy& copy, const gui::files::FileError& reason);

    const QString folder_;
    const QString runFolder_;
    QLockFile lock;
    std::map<const TTab*, Copy> copies;
    int lastNumber = 0;
    Writing writing;
    // Restarted by every change: the copies are written when it runs out.
    QTimer quiet;
    // The next slice, once the events that came in meanwhile are handled.
    QTimer slice;
    bool keep = false;
    bool foldersChecked = false;
    // The folders are private: the user's own and closed to others.
    bool usable = false;
    bool runFolderMade = false;
    // Started by the first work sent to it.
    QThread disk;
    // Lives on `disk` once that starts, and goes when it ends: the work sent there arrives in order.
    QObject* const diskWork;
    // The copy on its way to the disk: none begins meanwhile, so that copies never interleave.
    std::optional<int> committing;
    // The program ends normally: work not begun on the disk is dropped, with its temporary file.
    std::atomic<bool> ending = false;
};
