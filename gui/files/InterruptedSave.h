#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include "gui/files/FileError.h"
#include "gui/files/platform/FileCalls.h"

namespace gui::files {

// A save in place that did not end. One save's files share a name in the user's private copy folder:
// "<stem>.new" holds the new bytes, "<stem>.tmp" the file's old bytes, "<stem>.note" names the file with
// its old size and identity, and "<stem>.lock" is held while the save runs, so that no other instance of
// the program takes a save still going for one that was interrupted. gui::files::SaveFile writes the note
// once the old bytes are on the disk and before the file changes, and removes it first when the save ends.
//
// Only notes in the user's own private folder are read, and only a regular file of the user's that is not
// a link; a note is restored only into the very file its copy was taken from (same device and inode). A
// restore or a forget removes nothing but the files of its own stem.
class InterruptedSave
{
public:
    enum State {
        Restorable,
        // The note names no file, or cannot be read.
        UnreadableNote,
        // The copy is gone or not as long as the note says.
        MissingCopy,
        MissingFile,
        // The name now stands for another file than the one whose bytes were copied.
        OtherFile,
    };

    static constexpr const char* prefix = ".modbench-";
    static constexpr const char* newSuffix = ".new";
    static constexpr const char* oldSuffix = ".tmp";
    static constexpr const char* noteSuffix = ".note";
    static constexpr const char* lockSuffix = ".lock";
    // A copy the user was told of and that no save owns any more.
    static constexpr const char* keptSuffix = ".alt";

    // The user's private folder for the copies of files written in place: the program's data folder,
    // made 0700; where that cannot be had, a folder of this run made by mkdtemp. Never a shared folder;
    // "" when no private folder can be made.
    static QByteArray copyFolder();
    // The lock of the save whose files are named `stem`; null while another save holds it.
    static std::unique_ptr<QLockFile> lockOf(const QByteArray& stem);
    // The note of a save in place of `target`, which was `old` when the save began.
    static QByteArray noteText(const QByteArray& target, const FileStatus& old);

    // The saves interrupted in the copy folder, each locked while it exists; saves still running are left
    // out. Saves that ended after the file was written in full are cleared without a word, and copies
    // that a save killed before its note left are removed.
    static std::vector<std::unique_ptr<InterruptedSave>> findAll();

    ~InterruptedSave();
    InterruptedSave(const InterruptedSave&) = delete;
    InterruptedSave& operator=(const InterruptedSave&) = delete;

    State state() const { return status; }
    // "" for an unreadable note.
    QString file() const;
    QString copy() const;
    // Writes the old bytes back into the file in place, then removes the save's files. False with the
    // reason in error(); everything then stays.
    bool restore();
    FileError error() const { return failure; }
    // Drops the save: note and new bytes go; the old bytes stay in copy() (renamed so that no later start
    // takes them for leftovers) where the user was told of them, unless `withCopy`.
    void forget(bool withCopy = false);

private:
    InterruptedSave(FileCalls& calls, const QByteArray& stem, std::unique_ptr<QLockFile> lock);
    static void removeLeftovers(const QByteArray& folder, const QList<QByteArray>& names);
    void readNote();
    void check();
    bool completed() const;
    QByteArray named(const char* suffix) const { return stem + suffix; }

    FileCalls& calls;
    QByteArray stem;
    QByteArray oldCopy;
    QByteArray target;
    long long size = -1;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    State status = Restorable;
    FileError failure;
    std::unique_ptr<QLockFile> lock;
};

} // namespace gui::files
