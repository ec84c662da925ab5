/*
 * Reads a file into lines that point into one buffer, and replaces a file by way of a temporary
 * one beside it. The two functions share no state.
 */
#include "References.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace references {

SplitFile readAndSplit(const QString& path)
{
    SplitFile split;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return split;
    split.bytes = QByteArray(file.size(), Qt::Uninitialized);
    file.read(split.bytes.data(), split.bytes.size());
    const char* begin = split.bytes.constData();
    const char* const end = begin + split.bytes.size();
    while (begin != end) {
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', size_t(end - begin)));
        const char* lineEnd = lf ? lf : end;
        // The line is a view into split.bytes, not a copy, so it is valid only while that buffer
        // lives unchanged.
        split.lines.emplace_back(begin, size_t(lineEnd - begin));
        // A last line without a newline ends at the buffer's end: "a\nb" and "a\nb\n" both give
        // two lines, an empty file none.
        begin = lf ? lf + 1 : end;
    }
    return split;
}

bool saveSafely(const QByteArray& bytes, const QString& path)
{
    constexpr qsizetype piece = qsizetype(1) << 16;
    const QByteArray name = QFile::encodeName(path);
    const QByteArray temporary = name + ".tmp";
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int file = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool done = file >= 0;
    for (qsizetype at = 0; done && at < bytes.size(); at += piece)
        done = ::write(file, bytes.constData() + at, size_t(std::min(piece, bytes.size() - at))) > 0;
    done = done && ::fsync(file) == 0;
    // close stands first so that the descriptor is released after a failed write too. The rename
    // comes last and only after full success, so a failure before it leaves the old file in place.
    done = ::close(file) == 0 && done && ::rename(temporary.constData(), name.constData()) == 0;
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here returns false although the new file already bears the name.
    done = done && dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0)
        ::close(dir);
    return done;
}

} // namespace references
