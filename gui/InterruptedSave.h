#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QLockFile>
#include <QString>

#include "gui/FileError.h"
#include "gui/platform/FileCalls.h"

namespace gui {

// A save in place that did not end: the copy of the file's old bytes in the program's data folder, and
// the note beside it that names the file and its old size. gui::SaveFile writes the note once the copy is
// on the disk and before the file changes, and removes both when the save ends; where the old bytes could
// not be put back, both stay. A save holds the note's lock while it runs, so that no other instance of the
// program takes a save still going for one that was interrupted.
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
    };

    // Where the copies of files written in place are kept: the program's data folder, or where that cannot
    // be made the system's folder for temporary files.
    static QList<QByteArray> copyFolders();
    static QByteArray noteOf(const QByteArray& copy);
    static QByteArray lockOf(const QByteArray& note);
    // The file's name as hexadecimal bytes, so that any name survives, its old size, and the name of the copy
    // of the new bytes, which goes with the note; one line each.
    static QByteArray noteText(const QByteArray& target, long long size, const QByteArray& newBytes);

    // The saves interrupted, each locked while it exists; saves still running are left out.
    static std::vector<std::unique_ptr<InterruptedSave>> findAll();

    ~InterruptedSave();
    InterruptedSave(const InterruptedSave&) = delete;
    InterruptedSave& operator=(const InterruptedSave&) = delete;

    State state() const { return status; }
    // "" for an unreadable note.
    QString file() const;
    QString copy() const;
    // Writes the old bytes back into the file in place, then removes note and copy. False with the reason
    // in error(); the note and the copy then stay.
    bool restore();
    FileError error() const { return failure; }
    // Removes the note and the copy of the new bytes, for one that cannot be restored: a copy of the old
    // bytes stays where the user was told.
    void forget();

private:
    InterruptedSave(FileCalls& calls, const QByteArray& note, std::unique_ptr<QLockFile> lock);
    void readNote();
    void check();

    FileCalls& calls;
    QByteArray note;
    QByteArray oldCopy;
    QByteArray target;
    QByteArray newBytes;
    long long size = -1;
    State status = Restorable;
    FileError failure;
    std::unique_ptr<QLockFile> lock;
};

} // namespace gui
