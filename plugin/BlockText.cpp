/*
 * Turns a block into plugin file text and back by running the ordinary file writer and reader over
 * a buffer in memory. Both directions use Latin-1, one byte for each character.
 */
#include "plugin/BlockText.h"

#include <QBuffer>

#include "gui/files/TextWriter.h"
#include "plugin/BlockValues.h"
#include "plugin/PluginValues.h"
#include "plugin/TPluginReader.h"

QString BlockText::of(const BlockValues& block)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    gui::files::TextWriter writer(&buffer);
    block.write(writer);
    // Flushes the lines the writer still holds; without this `bytes` would lack them.
    writer.Close();
    return QString::fromLatin1(bytes);
}

std::vector<std::shared_ptr<BlockValues>> BlockText::read(const QString& text, const TPlugin& definitions)
{
    QByteArray bytes = text.toLatin1();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::unique_ptr<TPluginReader> reader = TPluginReader::read(&buffer);
    // Text the reader does not accept gives no blocks.
    if (!reader)
        return {};
    PluginValues values(definitions);
    // Pasted blocks keep what the definitions do not read, as opened ones do.
    values.read(*reader);
    return values.takeBlocks(0, values.blockCount());
}
