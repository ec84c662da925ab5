/*
 * Runs the callback on a writer over an in-memory buffer and returns what was collected.
 */
#include "tests/support/WrittenBytes.h"

#include <QBuffer>

#include "gui/files/TextWriter.h"

std::optional<QByteArray> writtenBytes(const std::function<void(gui::files::TextWriter&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    gui::files::TextWriter writer(&buffer);
    write(writer);
    // A failed close gives no result rather than partial bytes.
    if (!writer.Close())
        return std::nullopt;
    return bytes;
}
