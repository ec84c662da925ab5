// Fuzzes loading the parameter definitions, then a page built from them reading, checking and writing a
// small plugin file.
#include <QBuffer>

#include "gui/files/TextReader.h"
#include "plugin/PluginValues.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"
#include "tests/fuzz/FailIf.h"
#include "tests/support/WrittenBytes.h"

namespace {

const QByteArray pluginText = "- title\r\nMein Plugin\r\n>\r\n- plugintyp\r\nPark\r\n- name\r\nWiese\r\n<\r\n"
                              ">\r\n- plugintyp\r\nHaus\r\n- etagen\r\n2\r\n<\r\n";

// A group line and a record's four lines are taken once each; only a record cut short by the end of the
// file counts lines it did not have (three at most).
int linesTaken(const TPlugin& plugin)
{
    int lines = 4 * int(plugin.parameters.size());
    for (const auto& group : plugin.groups)
        lines += 1 + 4 * int(group->parameters.size());
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::unique_ptr<TPlugin> plugin = TPlugin::Load(&buffer);
    failIf(!plugin, "loading from memory");
    buffer.seek(0);
    const std::unique_ptr<gui::files::TextReader> lines = gui::files::TextReader::Read(&buffer);
    failIf(!lines, "reading the lines");
    failIf(linesTaken(*plugin) > lines->lineCount() + 3, "a line taken twice");
    if (plugin->groups.empty())
        return 0;

    QBuffer file;
    file.setData(pluginText);
    const std::unique_ptr<TPluginReader> reader = TPluginReader::read(&file);
    failIf(!reader, "reading the plugin file");
    PluginValues values(*plugin);
    values.read(*reader);
    values.insertBlock(0);
    values.notReadBack();
    failIf(
        !writtenBytes([&](gui::files::TextWriter& writer) { values.write(writer); }), "writing into memory");
    return 0;
}
