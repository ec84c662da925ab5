/*
 * Gathers lines as bytes in a buffer that flush() hands to a device, either the caller's own or
 * that of a SaveFile held here. The first failed write sets a lasting flag, which Close() reports
 * and which keeps a held file from being committed.
 */
#include "gui/TextWriter.h"

#include <QFileDevice>
#include <QIODevice>

#include "gui/SaveFile.h"

namespace gui {

TextWriter::TextWriter(QIODevice* device)
    : device(device)
{ }

TextWriter::TextWriter(std::unique_ptr<SaveFile> saveFile)
    : file(std::move(saveFile))
    , device(file->device())
{ }

TextWriter::~TextWriter() = default;

std::unique_ptr<TextWriter> TextWriter::WriteFile(const QString& path)
{
    std::unique_ptr<SaveFile> file = SaveFile::open(path);
    if (!file)
        return nullptr;
    return std::unique_ptr<TextWriter>(new TextWriter(std::move(file)));
}

void TextWriter::WriteLine(const QString& line)
{
    const qsizetype start = buffer.size();
    buffer.resize(start + line.size() + 2);
    // One resize makes room for the line and its CR LF: "ab" on an empty buffer takes 4 bytes.
    char* out = buffer.data() + start;
    for (const QChar c : line)
        *out++ = static_cast<char>(c.unicode() & 0xFF);
    *out++ = '\r';
    *out = '\n';
    if (buffer.size() >= bufferSize)
        flush();
}

bool TextWriter::Close()
{
    flush();
    if (file) {
        if (!failed)
            return file->commit();
        // Dropping the save leaves the old file in place.
        file.reset();
        // The device belonged to the dropped save.
        device = nullptr;
        return false;
    }
    // Bytes may still sit in the file device's own buffer, so a late write error shows only here.
    if (auto* fileDevice = qobject_cast<QFileDevice*>(device); fileDevice && !fileDevice->flush())
        failed = true;
    return !failed;
}

bool TextWriter::keepsOldFileUntilClose() const
{
    return !file || !file->writesDirectly();
}

void TextWriter::flush()
{
    if (!failed && !buffer.isEmpty() && device->write(buffer) != buffer.size())
        failed = true;
    // Emptied after a failure too, so the buffer cannot grow without end.
    buffer.resize(0);
}

} // namespace gui
