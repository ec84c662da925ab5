#include "gui/TextReader.h"

#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QIODevice>

#include "gui/NativePath.h"

namespace gui {

namespace {

// Devices of unknown size are read in blocks of at least this many bytes.
constexpr qsizetype minimumBlock = qsizetype(1) << 16;

bool isTerminator(char c)
{
    return c == '\n' || c == '\0';
}

} // namespace

// Opened without waiting, since opening a FIFO waits for a writer, and read only when it is a regular file:
// a FIFO or a device such as /dev/zero may never end.
std::unique_ptr<TextReader> TextReader::ReadFile(const QString& path)
{
    const int descriptor = ::open(NativePath::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return nullptr;
    }
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return nullptr;
    return Read(&file);
}

// A file too large for memory is refused like one that cannot be read, not the end of the program.
std::unique_ptr<TextReader> TextReader::Read(QIODevice* device)
{
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly)) || !device->isReadable())
        return nullptr;
    try {
        QByteArray bytes;
        if (!readAll(device, bytes))
            return nullptr;
        auto reader = std::make_unique<TextReader>();
        if (!reader->split(std::move(bytes)))
            return nullptr;
        return reader;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int TextReader::lineCount() const
{
    return int(lineStarts.size()) - 1;
}

QString TextReader::line(int index) const
{
    return QString::fromLatin1(lineBytes(index));
}

QByteArrayView TextReader::lineBytes(int index) const
{
    if (index < 0 || index >= lineCount())
        return {};
    const qsizetype start = lineStarts[index];
    return QByteArrayView(text.constData() + start, lineStarts[index + 1] - 1 - start);
}

// One read for a file of known size; blocks that double for a device of unknown size. A file is read up
// to the size it had when reading began, so one that keeps growing still ends. The buffer keeps one byte
// to spare, since the last line may need a separator the file did not have.
bool TextReader::readAll(QIODevice* device, QByteArray& bytes)
{
    const bool sized = !device->isSequential();
    const qint64 expected = sized ? std::max<qint64>(device->size() - device->pos(), 0) : 0;
    if (expected >= std::numeric_limits<qsizetype>::max() / 2)
        return false;
    bytes = QByteArray(sized ? expected + 1 : minimumBlock, Qt::Uninitialized);
    qsizetype length = 0;
    while (!sized || length < expected) {
        if (length == bytes.size())
            bytes.resize(bytes.size() * 2);
        const qint64 wanted = sized ? expected - length : bytes.size() - length;
        const qint64 got = device->read(bytes.data() + length, wanted);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        length += got;
    }
    bytes.resize(length);
    return true;
}

// Rewrites the buffer in place: the output never runs ahead of the input, except for the one separator
// that a last line without terminator gets, for which the buffer has room. False when there are more lines
// than an int counts.
bool TextReader::split(QByteArray bytes)
{
    const qsizetype size = bytes.size();
    const bool lastLineOpen = size > 0 && !isTerminator(bytes.back());
    bytes.resize(size + 1);
    char* const begin = bytes.data();
    const char* in = begin;
    const char* const end = begin + size;
    char* out = begin;
    const qsizetype terminators = std::count_if(in, end, isTerminator);
    if (terminators >= std::numeric_limits<int>::max() - 1)
        return false;
    // Sized once: growing it line by line would copy it again and again.
    lineStarts.reserve(terminators + 2);
    lineStarts.assign(1, 0);
    while (in != end) {
        const char c = *in++;
        if (static_cast<unsigned char>(c) > '\r') {
            *out++ = c;
        } else if (isTerminator(c)) {
            *out++ = separator;
            lineStarts.push_back(out - begin);
        } else if (c != '\r') {
            *out++ = c;
        }
    }
    if (lastLineOpen) {
        *out++ = separator;
        lineStarts.push_back(out - begin);
    }
    bytes.resize(out - begin);
    text = std::move(bytes);
    return true;
}

} // namespace gui
