/*
 * Gathers lines as single-byte text ending in CR LF in one buffer, which goes to a SaveFile or a
 * device once it holds bufferSize bytes, and at Close(). After a failed write, `failed` stays set
 * and later lines are dropped, so callers learn of it from Close(). Close() has to be called: the
 * destructor flushes nothing, and a SaveFile puts the new bytes in place only in commit().
 */
#include "gui/files/TextWriter.h"

#include <algorithm>

#include <QFileDevice>
#include <QIODevice>

#include "gui/files/SaveFile.h"

namespace gui::files {

TextWriter::TextWriter(QIODevice* device)
    : device(device)
{ }

TextWriter::TextWriter(std::unique_ptr<SaveFile> saveFile)
    : file(std::move(saveFile))
{ }

TextWriter::~TextWriter() = default;

std::unique_ptr<TextWriter> TextWriter::WriteFile(const QString& path, FileError* error, SaveFile::Kind kind)
{
    std::unique_ptr<SaveFile> file = SaveFile::open(path, error, kind);
    if (!file)
        return nullptr;
    return std::unique_ptr<TextWriter>(new TextWriter(std::move(file)));
}

void TextWriter::WriteLine(QStringView line)
{
    WriteLine(line, {});
}

void TextWriter::WriteLine(QLatin1String line)
{
    const qsizetype at = buffer.size();
    buffer.resize(at + line.size() + 2);
    char* out = std::copy(line.begin(), line.end(), buffer.data() + at);
    *out++ = '\r';
    *out = '\n';
    if (buffer.size() >= bufferSize)
        flush();
}

void TextWriter::WriteLine(QStringView start, QStringView rest)
{
    const qsizetype at = buffer.size();
    buffer.resize(at + start.size() + rest.size() + 2);
    char* out = buffer.data() + at;
    for (const QStringView piece : {start, rest}) {
        // Only the low byte is kept, so U+00E9 becomes 0xE9, but U+20AC becomes 0xAC.
        for (const QChar c : piece)
            *out++ = static_cast<char>(c.unicode() & 0xFF);
    }
    *out++ = '\r';
    *out = '\n';
    if (buffer.size() >= bufferSize)
        flush();
}

bool TextWriter::Close()
{
    flush();
    // A write that failed made the save fail: committing it then only cleans up.
    if (file) {
        if (file->commit())
            return true;
        failed = true;
        failure = file->error();
        return false;
    }
    // A file device may hold bytes in its own buffer, so a write error can first show here.
    if (auto* fileDevice = qobject_cast<QFileDevice*>(device); fileDevice && !fileDevice->flush())
        failed = true;
    if (failed)
        failure = FileError::FileSystem;
    return !failed;
}

void TextWriter::flush()
{
    if (!failed && !buffer.isEmpty()) {
        failed
            = file ? !file->write(buffer.constData(), buffer.size()) : device->write(buffer) != buffer.size();
    }
    // Emptied after a failure too, or the buffer would grow with every further line.
    buffer.resize(0);
}

} // namespace gui::files
