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

class PluginDocument;
namespace gui::files {
class SaveFile;
} // namespace gui::files

// Recovery copies of unsaved work, so that a page's changes outlive a crash, a kill or a logout. For every
// document with unsaved changes a copy is kept: the bytes a save would write, and a RecoveryNote. The copies
// of one run lie in a folder of their own below the user's data folder for the program (never beside a
// plugin file: the game loads every file of its plugin folder), marked by a lock while the run is alive.
// A copy is written once the user has paused (`quietMs` after the last change), in slices between events
// so that typing is never held up, and goes when the document is saved, undone back to its file or closed,
// and
// when the program ends normally. Putting the bytes on the disk can take seconds for a big page: that, the
// note after it and the removal of copies run on a thread of their own, one after the other in the order
// asked for, while the window goes on. The bytes are those of the document when its copy began; a copy is
// offered only once it and its note are on the disk.
class Recovery : public QObject
{
    Q_OBJECT

public:
    static constexpr int quietMs = 2000;
    // The longest stretch of writing between two events.
    static constexpr int sliceMs = 4;
    // The bytes of a copy handed to the disk's thread at a time, and the most that wait for it.
    static constexpr qsizetype chunkBytes = qsizetype(1) << 20;
    static constexpr qint64 queuedLimit = qint64(16) << 20;
    static constexpr int diskWaitMs = 2;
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

    // Keeps a copy of the document whenever it counts as modified, for whatever reason (changes, a file
    // gone, a file changed outside and kept); a document followed already stays as it is.
    void follow(const PluginDocument& document);
    // The document goes, and with it its copy.
    void drop(const PluginDocument& document);
    // Copies brought back from an earlier run become the document's copy, as they are.
    void adopt(const PluginDocument& document, const QString& bytes, const QString& note);
    // For an end that is not normal: the copy of every modified document written at once, without telling
    // of failures; the copies stay for the next start.
    void keepAll();

    // The file of the document's copy; "" while it has none written.
    QString copyOf(const PluginDocument& document) const;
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
        const PluginDocument* document = nullptr;
        int number = 0;
        // Changed since the copy was last written.
        bool due = false;
        bool written = false;
        bool failureTold = false;
        // Counts the removals of the copy's files: a copy put on the disk before the last one is not the
        // document's copy.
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
    // The file of a copy being written: its bytes are made slice by slice on the window's thread and
    // written into it on the disk's thread, so that a disk that holds writers up (the system's throttling
    // of a gigabyte written at once) never holds up the window.
    struct Target
    {
        std::unique_ptr<gui::files::SaveFile> file;
        // Bytes handed to the disk's thread and not yet written.
        std::atomic<qint64> queued = 0;
        // The copy was dropped: what is still queued for it is not written.
        std::atomic<bool> dropped = false;
    };
    // The copy being written, slice by slice.
    struct Writing
    {
        Copy* copy = nullptr;
        std::shared_ptr<Target> target;
        int part = 0;
    };

    QString fileOf(const Copy& copy, const char* suffix) const;
    // The folders and the lock are made when the first copy is: a run that copies nothing leaves nothing
    // behind, and its start does not wait for the lock to reach the disk. False, with the reason in
    // `error`, when no copy can be written there.
    bool makeRunFolder(gui::files::FileError* error);
    void changed(const PluginDocument* document);
    void saved(const PluginDocument* document);
    void forget(const PluginDocument* document);
    void removeFiles(Copy& copy);
    Copy* find(const PluginDocument* document);

    // One slice of work: goes on with the copy being written, or begins the next one due.
    void work();
    bool beginNext();
    bool begin(Copy& copy);
    // True once every part is made; a negative `ms` makes them all and writes them at once.
    bool writeParts(int ms);
    // Hands the bytes made to the disk's thread, or, `now`, writes them at once.
    void hand(QByteArray bytes, bool now);
    // So many bytes wait for the disk that the next slice waits for it.
    bool diskBehind() const;
    // Every part is written: the copy goes to the disk, on the disk's thread or, `now`, at once.
    void finish(bool now);
    // Puts the bytes of `file` on the disk in place of the copy before, then `note` beside them.
    static Committed commit(gui::files::SaveFile& file, const QString& notePath, const QByteArray& note);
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
    std::map<const PluginDocument*, Copy> copies;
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
