#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TApplet;

// What comes back at the next start: the plugin files open at a normal exit with the current page and
// each page's current block, the files opened last, the window's place and size, and the folder of the
// last file requester. Kept in a settings file of the platform's usual place, never beside plugin
// files; a settings file that cannot be read or written is ignored.
class Session
{
public:
    static constexpr int recentLimit = 10;

    // modbench/modbench.conf in the user's settings folder ($XDG_CONFIG_HOME, ~/.config on Linux).
    static QString defaultFile();

    Session(TApplet& app, QString file);

    // At a normal exit, before the pages close.
    void record() const;
    // Started without files: opens the files of the last session again, after the recovered work, and
    // tells once which of them are gone.
    void reopen();
    // The window's place and size of the last session, kept on a screen; the first start keeps its own.
    void placeWindow() const;
    // The folder of the last file requester; empty when none is known.
    QString lastFolder() const;

    // A file opened or saved: first in the list of recent files.
    void noteRecent(const QString& path) const;
    QStringList recentFiles() const;

private:
    TApplet& app;
    const QString file;
};
