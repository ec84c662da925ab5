#include "tests/support/WrittenBytes.h"

#include <QBuffer>

#include "gui/TextWriter.h"

std::optional<QByteArray> writtenBytes(const std::function<void(gui::TextWriter&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    gui::TextWriter writer(&buffer);
    write(writer);
    if (!writer.Close())
        return std::nullopt;
    return bytes;
}
