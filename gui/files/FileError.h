#pragma once

#include <QString>

namespace gui::files {

// Why reading or writing a file failed, in the words the user is shown. Kept beside the bool or null of a
// failed call and carried up to the message, so "konnte nicht abgespeichert werden!" can say why.
class FileError
{
public:
    enum Reason {
        None,
        NoSpace,
        DataFolderFull,
        NoPermission,
        ReadOnlyFileSystem,
        MissingFolder,
        MissingFile,
        NameTooLong,
        NotRegularFile,
        TooBigForMemory,
        TooManyOpenFiles,
        InUse,
        ChangedDuringSave,
        // A save in place found no folder of the user's own for the copy of the old bytes.
        NoPrivateFolder,
        // The name stands for another file now than the one meant.
        ReplacedFile,
        FileSystem,
    };

    FileError() = default;
    FileError(Reason reason)
        : why(reason)
    { }

    // The reason for an error number the system gave (errno; on Windows mapped to the same numbers).
    static FileError fromSystem(int code);
    // No room in `folder`, where the program keeps its own copies (the data folder), which need not be on
    // the disk of the file the user saves.
    static FileError dataFolderFull(const QString& folder);

    // The same reason, and where a copy of the file's old bytes was left because they could not be put
    // back into the file.
    FileError keptIn(const QString& copy) const;

    Reason reason() const { return why; }
    bool isError() const { return why != None; }
    // One German sentence, and one more naming the copy of the old bytes; "" for None.
    QString sentence() const;
    // `first` with the sentence on a line of its own below it, as the message boxes show a failure.
    QString explain(const QString& first) const;

    bool operator==(const FileError&) const = default;

private:
    Reason why = None;
    QString copy;
    QString folder;
};

} // namespace gui::files
