#include "gui/files/TextReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include <QFile>
#include <QIODevice>

#include "gui/files/NativePath.h"
#include "gui/files/platform/FileCalls.h"

namespace gui::files {

namespace {

// Devices of unknown size are read in blocks of at least this many bytes.
constexpr qsizetype minimumBlock = qsizetype(1) << 16;
// Long work asks whether to go on after this many bytes; a few milliseconds of work each.
constexpr qsizetype pieceBytes = qsizetype(1) << 22;
// Reading takes this share of the work, in thousandths; counting the lines takes this share of splitting.
constexpr int readShare = 400;
constexpr int countShare = 200;

bool isTerminator(char c)
{
    return c == '\n' || c == '\0';
}

// The start of a file that tells text from other bytes, and the share of control characters in it, in
// percent, above which it is taken for something else: a text may hold a stray escape or two.
constexpr qsizetype sampleBytes = 8192;
constexpr qsizetype controlPercent = 10;

bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || byte == 0x7f;
}

} // namespace

// Opened without waiting, since opening a FIFO waits for a writer, and read only when it is a regular file:
// a FIFO or a device such as /dev/zero may never end.
std::unique_ptr<TextReader> TextReader::ReadFile(const QString& path, const ShareStep& step, FileError* error)
{
    FileCalls& calls = FileCalls::current();
    const int descriptor = calls.openRead(NativePath::encode(path).constData());
    if (descriptor < 0)
        return failed(error, FileError::fromSystem(errno));
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        calls.close(descriptor);
        return failed(error, FileError::FileSystem);
    }
    FileStatus status;
    if (calls.handleStatus(descriptor, &status) != 0)
        return failed(error, FileError::fromSystem(errno));
    if (status.kind != FileStatus::Regular)
        return failed(error, FileError::NotRegularFile);
    return Read(&file, step, error);
}

// A file too large for memory is refused like one that cannot be read, not the end of the program.
std::unique_ptr<TextReader> TextReader::Read(QIODevice* device, const ShareStep& step, FileError* error)
{
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly)) || !device->isReadable())
        return failed(error, FileError::FileSystem);
    // A stop by the user is no failure.
    bool stopped = false;
    ShareStep watched;
    if (step) {
        watched = [&](int permille) {
            stopped = !step(permille);
            return !stopped;
        };
    }
    try {
        QByteArray bytes;
        if (!readAll(device, bytes, partOf(watched, 0, readShare)))
            return failed(error, stopped ? FileError::None : FileError::FileSystem);
        auto reader = std::make_unique<TextReader>();
        // Before splitting, which turns NUL bytes into line ends.
        reader->binaryBytes = looksBinary(bytes);
        // Apart from a stop, splitting fails only for more lines than an int counts.
        if (!reader->split(std::move(bytes), partOf(watched, readShare, 1000)))
            return failed(error, stopped ? FileError::None : FileError::TooBigForMemory);
        return reader;
    } catch (const std::bad_alloc&) {
        return failed(error, FileError::TooBigForMemory);
    }
}

std::unique_ptr<TextReader> TextReader::failed(FileError* error, FileError why)
{
    if (error)
        *error = why;
    return nullptr;
}

bool TextReader::looksBinary(QByteArrayView bytes)
{
    if (!bytes.isEmpty() && std::memchr(bytes.data(), '\0', size_t(bytes.size())))
        return true;
    const QByteArrayView sample = bytes.first(std::min(bytes.size(), sampleBytes));
    return std::count_if(sample.begin(), sample.end(), isControl) * 100 > sample.size() * controlPercent;
}

int TextReader::lineCount() const
{
    return int(wideStarts.empty() ? lineStarts.size() : wideStarts.size()) - 1;
}

QString TextReader::line(int index) const
{
    return QString::fromLatin1(lineBytes(index));
}

QByteArrayView TextReader::lineBytes(int index) const
{
    if (index < 0 || index >= lineCount())
        return {};
    const qsizetype start = lineStart(index);
    return QByteArrayView(text.constData() + start, lineStart(index + 1) - 1 - start);
}

// A file is read up to the size it had when reading began, so one that keeps growing still ends. The
// buffer keeps one byte to spare, since the last line may need a separator the file did not have.
bool TextReader::readAll(QIODevice* device, QByteArray& bytes, const ShareStep& step)
{
    if (device->isSequential())
        return readToEnd(device, bytes, step);
    const qint64 expected = std::max<qint64>(device->size() - device->pos(), 0);
    if (expected >= std::numeric_limits<qsizetype>::max() / 2)
        throw std::bad_alloc();
    return readSized(device, expected, bytes, step);
}

// In pieces of known size, into a buffer allocated once; a file that shrinks meanwhile ends early.
bool TextReader::readSized(QIODevice* device, qint64 expected, QByteArray& bytes, const ShareStep& step)
{
    bytes = QByteArray(expected + 1, Qt::Uninitialized);
    qsizetype length = 0;
    bool ended = false;
    const bool read = inPieces(expected, pieceBytes, step, [&](qint64, qint64 end) {
        while (!ended && length < end) {
            const qint64 got = device->read(bytes.data() + length, end - length);
            if (got < 0)
                return false;
            ended = got == 0;
            length += got;
        }
        return true;
    });
    bytes.resize(length);
    return read;
}

// In blocks that double, since the size is not known; the share done is not known either.
bool TextReader::readToEnd(QIODevice* device, QByteArray& bytes, const ShareStep& step)
{
    bytes = QByteArray(minimumBlock, Qt::Uninitialized);
    qsizetype length = 0;
    for (;;) {
        if (length == bytes.size()) {
            if (!goOnWith(step, 0, 0))
                return false;
            bytes.resize(bytes.size() * 2);
        }
        const qint64 got = device->read(bytes.data() + length, bytes.size() - length);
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
bool TextReader::split(QByteArray bytes, const ShareStep& step)
{
    const qsizetype size = bytes.size();
    bytes.resize(size + 1);
    char* const begin = bytes.data();
    qsizetype terminators = 0;
    const bool counted = inPieces(size, pieceBytes, partOf(step, 0, countShare), [&](qint64 from, qint64 to) {
        terminators += std::count_if(begin + from, begin + to, isTerminator);
        return true;
    });
    if (!counted || terminators >= std::numeric_limits<int>::max() - 1)
        return false;
    const ShareStep rest = partOf(step, countShare, 1000);
    // With the separator a last line may get, the text is one byte longer than the file at most.
    const bool rewritten = size < qsizetype(std::numeric_limits<quint32>::max())
        ? rewrite(begin, size, lineStarts, terminators, rest)
        : rewrite(begin, size, wideStarts, terminators, rest);
    if (!rewritten)
        return false;
    if (!wideStarts.empty())
        lineStarts.clear();
    bytes.resize(lineStart(lineCount()));
    text = std::move(bytes);
    return true;
}

template <typename Offset>
bool TextReader::rewrite(char* const begin, qsizetype size, std::vector<Offset>& starts,
    qsizetype terminators, const ShareStep& step)
{
    const bool lastLineOpen = size > 0 && !isTerminator(begin[size - 1]);
    const char* in = begin;
    char* out = begin;
    // Sized once: growing it line by line would copy it again and again.
    starts.reserve(size_t(terminators) + 2);
    starts.assign(1, 0);
    const bool rewritten = inPieces(size, pieceBytes, step, [&](qint64, qint64 to) {
        for (const char* const end = begin + to; in != end;) {
            const char c = *in++;
            if (static_cast<unsigned char>(c) > '\r') {
                *out++ = c;
            } else if (isTerminator(c)) {
                *out++ = separator;
                starts.push_back(Offset(out - begin));
            } else if (c != '\r') {
                *out++ = c;
            }
        }
        return true;
    });
    if (!rewritten)
        return false;
    if (lastLineOpen) {
        *out++ = separator;
        starts.push_back(Offset(out - begin));
    }
    return true;
}

} // namespace gui::files
