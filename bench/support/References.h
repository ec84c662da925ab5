#pragma once

#include <string_view>
#include <vector>

#include <QByteArray>
#include <QString>

// What the program's own work is measured against: the least a program can do to open or to save a file.
namespace references {

// A file read into one buffer and split into lines with memchr. Returned whole, so that a benchmark can
// free it outside its timing, as it does with what the program reads.
struct SplitFile
{
    QByteArray bytes;
    std::vector<std::string_view> lines;
};

SplitFile readAndSplit(const QString& path);

// `bytes` saved so that the old file stays until the new one is complete and on the disk: a new file
// beside it, written in pieces of 64 KiB, synced, renamed over it, the folder synced. False on any failure.
bool saveSafely(const QByteArray& bytes, const QString& path);

} // namespace references
