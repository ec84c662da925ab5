#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "gui/files/FileError.h"
#include "gui/files/ShareStep.h"

class QIODevice;

namespace gui::files {

// A text file as lines, one character per byte (ISO 8859-1). A LF or NUL byte ends a line, a CR byte is
// dropped wherever it stands, the end of the file ends the last line, and a terminator at the very end
// gives no extra empty line. The file is read in large blocks and kept as one buffer: the lines lie back
// to back, each followed by one `separator` byte, so a line becomes a QString only when asked for.
class TextReader
{
public:
    static constexpr char separator = '\n';

    // Null when the file cannot be opened for reading (missing, no permission), is not a regular file (a
    // directory, a FIFO, a device), when a read fails, when it does not fit into memory, when it has more
    // lines than an int counts, or when `step` stops the work; `error` then tells why (None when `step`
    // stopped it). Never waits for a writer. A large file is read and split in pieces, with `step` asked
    // between them.
    static std::unique_ptr<TextReader> ReadFile(
        const QString& path, const ShareStep& step = {}, FileError* error = nullptr);
    // Reads the device from its current position to its end, or for a device of known size as far as that
    // size went when reading began; opens it for reading when it is closed. Null as for ReadFile.
    static std::unique_ptr<TextReader> Read(
        QIODevice* device, const ShareStep& step = {}, FileError* error = nullptr);

    // Whether the bytes look like something other than text: a NUL byte anywhere (no text editor writes
    // one), or many control characters in the first bytes. Tab, CR, LF and form feed are text; so is every
    // byte from 0x80 on, the letters of ISO 8859-1 or UTF-8. Costs one memchr and a bounded sample.
    static bool looksBinary(QByteArrayView bytes);

    // The file read looked like something other than text (looksBinary).
    bool binary() const { return binaryBytes; }
    int lineCount() const;
    QString line(int index) const;
    // The line's bytes; the byte right after them is `separator`. Empty for an index out of range.
    QByteArrayView lineBytes(int index) const;

private:
    static std::unique_ptr<TextReader> failed(FileError* error, FileError why);
    static bool readAll(QIODevice* device, QByteArray& bytes, const ShareStep& step);
    static bool readSized(QIODevice* device, qint64 expected, QByteArray& bytes, const ShareStep& step);
    static bool readToEnd(QIODevice* device, QByteArray& bytes, const ShareStep& step);
    bool split(QByteArray bytes, const ShareStep& step);
    template <typename Offset>
    bool rewrite(char* begin, qsizetype size, std::vector<Offset>& starts, qsizetype terminators,
        const ShareStep& step);
    qsizetype lineStart(int index) const
    {
        return wideStarts.empty() ? qsizetype(lineStarts[size_t(index)]) : wideStarts[size_t(index)];
    }

    QByteArray text;
    bool binaryBytes = false;
    // Where each line starts, lineCount() + 1 entries, the last one past the last separator. Lines are the
    // most numerous thing a file holds, so they take four bytes each; a text of 4 GiB or more takes eight,
    // in `wideStarts`, and leaves `lineStarts` empty.
    std::vector<quint32> lineStarts {0};
    std::vector<qsizetype> wideStarts;
};

} // namespace gui::files
