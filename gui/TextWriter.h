#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

class QIODevice;
class QSaveFile;

namespace gui {

// Writes text lines one byte per character, the low 8 bits of each, every line followed by CR LF.
// Lines are gathered in a buffer and reach the device in large blocks; a writer dropped without Close()
// loses the lines still in its buffer. A file is written into a temporary beside it, which replaces the old
// file in Close() only when every byte was written; a writer dropped without Close() leaves the old file as
// it was.
class TextWriter
{
public:
    explicit TextWriter(QIODevice* device);
    ~TextWriter();

    // Null when the file cannot be opened for writing.
    static std::unique_ptr<TextWriter> WriteFile(const QString& path);

    void WriteLine(const QString& line);
    // Flushes; for a file, commits it. False when any write or the commit failed.
    bool Close();

private:
    explicit TextWriter(std::unique_ptr<QSaveFile> saveFile);
    void flush();

    static constexpr qsizetype bufferSize = qsizetype(1) << 16;

    std::unique_ptr<QSaveFile> file;
    QIODevice* device;
    QByteArray buffer;
    bool failed = false;
};

} // namespace gui
