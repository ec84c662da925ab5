#pragma once

#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "gui/files/FileError.h"
#include "gui/files/SaveFile.h"

class QIODevice;

namespace gui::files {

// Writes text lines one byte per character, the low 8 bits of each, every line followed by CR LF.
// Lines are gathered in a buffer and reach the device in large blocks; a writer dropped without Close()
// loses the lines still in its buffer. A file is saved through gui::files::SaveFile: the new bytes replace
// the old ones in Close() only when every byte was written, and a writer dropped without Close() leaves the
// old file as it was.
class TextWriter
{
public:
    explicit TextWriter(QIODevice* device);
    ~TextWriter();

    // Null, with the reason in `error`, when the file cannot be opened for writing (see
    // gui::files::SaveFile).
    static std::unique_ptr<TextWriter> WriteFile(
        const QString& path, FileError* error = nullptr, SaveFile::Kind kind = SaveFile::Shared);

    void WriteLine(QStringView line);
    void WriteLine(QLatin1String line);
    // One line made of two pieces, without joining them first.
    void WriteLine(QStringView start, QStringView rest);
    // Flushes; for a file, commits it. False when any write or the commit failed; error() tells why.
    bool Close();
    FileError error() const { return failure; }
    // The file being saved; null for a device.
    const SaveFile* saveFile() const { return file.get(); }

private:
    explicit TextWriter(std::unique_ptr<SaveFile> saveFile);
    void flush();

    static constexpr qsizetype bufferSize = qsizetype(1) << 16;

    std::unique_ptr<SaveFile> file;
    QIODevice* device = nullptr;
    QByteArray buffer;
    bool failed = false;
    FileError failure;
};

} // namespace gui::files
