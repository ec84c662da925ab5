#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/RecoveryNote.h"

class Recovery;
class TApplet;

// At start-up: the recovery copies that runs which did not end normally left behind. The runs are locked
// while the user is asked, so that no other instance offers them too; a run that is still alive holds its
// lock and is never offered. Ja brings every copy back as a modified page, Nein asks whether to delete
// them; kept, they are offered again at the next start.
class RecoveredWork
{
public:
    RecoveredWork(TApplet& app, Recovery& recovery);
    ~RecoveredWork();
    RecoveredWork(const RecoveredWork&) = delete;
    RecoveredWork& operator=(const RecoveredWork&) = delete;

    // Asks about the copies left, if there are any, and does what the user answers.
    void offer();

private:
    struct Left
    {
        QString bytes;
        QString noteFile;
        RecoveryNote note;
    };
    struct Run
    {
        QString folder;
        std::unique_ptr<QLockFile> lock;
    };

    // The question, with one line per copy: its file (or "neues Plugin") and when it was written.
    QString question() const;
    void collect();
    void collectRun(const QString& folder);
    void restore(const Left& left);
    void removeAll();

    TApplet& app;
    Recovery& recovery;
    std::vector<Run> runs;
    std::vector<Left> left;
};
