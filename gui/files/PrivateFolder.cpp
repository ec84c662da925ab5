/*
 * Makes and checks places that belong to the user alone. ensure() prepares a named folder,
 * ofThisRun() gives one temporary folder per run, and isOwnFile() decides by kind and owner what
 * removeOwnFile() may delete.
 */
#include "gui/files/PrivateFolder.h"

#include <QDir>
#include <QFileInfo>

#include "gui/files/NativePath.h"
#include "gui/files/platform/FileCalls.h"

namespace gui::files {

bool PrivateFolder::ensure(const QByteArray& name)
{
    FileCalls& calls = FileCalls::current();
    if (name.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(NativePath::decode(name)).absolutePath());
    FileStatus status;
    if (calls.linkStatus(name.constData(), &status) != 0)
        return false;
    if (status.kind == FileStatus::Missing) {
        // The status is read again because the checks below need that of the new folder.
        if (calls.makeFolder(name.constData(), 0700) != 0 || calls.linkStatus(name.constData(), &status) != 0)
            return false;
    }
    if (status.kind != FileStatus::Folder || status.owner != calls.userId())
        return false;
    // Mode 0755 leaves 055 after the mask, so group or others have rights and the mode is set to
    // 0700.
    return (status.mode & 077) == 0 || calls.setNameMode(name.constData(), 0700) == 0;
}

QByteArray PrivateFolder::ofThisRun()
{
    static QByteArray made;
    if (made.isEmpty()) {
        const QByteArray pattern = NativePath::encode(QDir::tempPath()) + "/modbench-XXXXXX";
        // A failure leaves `made` empty, so the next call tries again.
        if (FileCalls::current().makePrivateFolder(pattern.constData(), &made) != 0)
            made.clear();
    }
    return made;
}

bool PrivateFolder::isOwnFile(const QByteArray& name, FileStatus* status)
{
    FileCalls& calls = FileCalls::current();
    FileStatus found;
    if (calls.linkStatus(name.constData(), &found) != 0 || found.kind != FileStatus::Regular
        || found.owner != calls.userId())
        return false;
    // Written only on success; on false the caller's status is unchanged.
    if (status)
        *status = found;
    return true;
}

void PrivateFolder::removeOwnFile(const QByteArray& name)
{
    if (isOwnFile(name))
        FileCalls::current().remove(name.constData());
}

} // namespace gui::files
