/*
 * Turns system error numbers into a small set of reasons, and those into the German sentences the
 * user reads. A FileError is a value: the static functions and keptIn() hand out new ones, and the
 * optional folder and copy names travel along until sentence() puts them into the text. explain()
 * sets that text below the caller's own first line.
 */
#include "gui/files/FileError.h"

#include <cerrno>

namespace gui::files {

FileError FileError::fromSystem(int code)
{
    switch (code) {
    case 0:
        return None;
    // A used-up quota and a file beyond the size limit are reported like a full disk.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return NoSpace;
    case EACCES:
    case EPERM:
        return NoPermission;
    case EROFS:
        return ReadOnlyFileSystem;
    case ENOTDIR:
        return MissingFolder;
    case ENOENT:
        return MissingFile;
    case ENAMETOOLONG:
        return NameTooLong;
    case EISDIR:
    case ENXIO:
    case ENODEV:
        return NotRegularFile;
    case ENOMEM:
    case EOVERFLOW:
        return TooBigForMemory;
    case EMFILE:
    case ENFILE:
        return TooManyOpenFiles;
    case EBUSY:
    case ETXTBSY:
        return InUse;
    // Numbers without a case of their own, EIO among them, get the general sentence.
    default:
        return FileSystem;
    }
}

FileError FileError::dataFolderFull(const QString& folder)
{
    FileError error(DataFolderFull);
    error.folder = folder;
    return error;
}

FileError FileError::keptIn(const QString& copy) const
{
    // Works on a copy, so reason and folder carry over and this object stays as it is.
    FileError error = *this;
    error.copy = copy;
    return error;
}

QString FileError::sentence() const
{
    // A kept copy is dealt with before the reason: the inner call runs with `copy` cleared, so it
    // goes one level deep and yields the plain sentence, to which the place of the old bytes is
    // added.
    if (!copy.isEmpty()) {
        FileError first = *this;
        first.copy.clear();
        return first.sentence() + QStringLiteral("\r\nDie alte Fassung der Datei liegt in ") + copy
            + QStringLiteral(".");
    }
    switch (why) {
    case None:
        return QString();
    case NoSpace:
        return QStringLiteral("Auf dem Datenträger ist nicht genug Platz.");
    case DataFolderFull:
        return QStringLiteral("Im Datenordner von modBench (") + folder
            + QStringLiteral(") ist nicht genug Platz für die Sicherungskopien, die das Speichern braucht.");
    case NoPermission:
        return QStringLiteral("Dafür fehlt die Berechtigung.");
    case ReadOnlyFileSystem:
        return QStringLiteral("Das Dateisystem ist schreibgeschützt.");
    case MissingFolder:
        return QStringLiteral("Der Ordner existiert nicht.");
    case MissingFile:
        return QStringLiteral("Die Datei existiert nicht.");
    case NameTooLong:
        return QStringLiteral("Der Dateiname ist zu lang.");
    case NotRegularFile:
        return QStringLiteral("Das ist keine gewöhnliche Datei.");
    case TooBigForMemory:
        return QStringLiteral("Die Datei ist zu groß für den Arbeitsspeicher.");
    case TooManyOpenFiles:
        return QStringLiteral("Es sind zu viele Dateien geöffnet.");
    case InUse:
        return QStringLiteral("Die Datei wird von einem anderen Programm benutzt.");
    case ChangedDuringSave:
        return QStringLiteral("Ein anderes Programm hat die Datei während des Speicherns geändert; sie wurde "
                              "nicht überschrieben.");
    case NoPrivateFolder:
        return QStringLiteral("Für die Kopie der alten Fassung ließ sich kein privater Ordner anlegen.");
    case ReplacedFile:
        return QStringLiteral("Unter diesem Namen liegt inzwischen eine andere Datei.");
    case FileSystem:
        return QStringLiteral("Im Dateisystem ist ein Fehler aufgetreten.");
    }
    // Reached only by a value that is no Reason; the switch has no default, so a compiler can warn
    // when a new Reason lacks its sentence.
    return QString();
}

QString FileError::explain(const QString& first) const
{
    // Without an error `first` comes back unchanged, with no empty line below it.
    return isError() ? first + QStringLiteral("\r\n") + sentence() : first;
}

} // namespace gui::files
