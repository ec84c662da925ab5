#pragma once

#include <memory>
#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace gui {

// A file being saved. The bytes go into a new file beside the old one, which takes the old file's place
// in commit() only, so a save that fails half-way leaves the old file as it was. The new file gets the old
// one's permissions and, where the process may, its owner and group. Where no new file can be made in the
// folder (no write permission there) but the file itself may be written, it is written directly.
// Works on the name's bytes (gui::NativePath), so names that are not UTF-8 can be saved too.
class SaveFile
{
public:
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Null when the file cannot be written: an existing file without write permission or one that is not
    // a regular file, a missing folder, a folder the file cannot be created in.
    static std::unique_ptr<SaveFile> open(const QString& path);

    QIODevice* device() { return &file; }
    // True when the old file was truncated at open and is being overwritten in place.
    bool writesDirectly() const { return temporary.isEmpty(); }
    // Puts the bytes on the disk and the new file in place of the old one. False when that failed; the
    // old file is then as it was (unless it was being written directly).
    bool commit();

private:
    SaveFile() = default;
    bool start(const QByteArray& target);
    bool createBeside(const struct stat* old);
    bool openDirectly();
    bool keepOwnerAndMode(const struct stat& old) const;

    QByteArray target; // the file's name as the system knows it; a symbolic link is followed
    QByteArray temporary; // empty when writing directly
    int descriptor = -1;
    QFile file;
};

} // namespace gui
