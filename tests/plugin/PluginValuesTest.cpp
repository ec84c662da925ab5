#include <optional>

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "gui/TextWriter.h"
#include "plugin/BlockText.h"
#include "plugin/BlockValues.h"
#include "plugin/PluginValues.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"
#include "plugin/ValueSearch.h"
#include "tests/support/WrittenBytes.h"

namespace {

// "Titel" (title); "Park": Name (name, "Neuer Park"), Breite (read "breite", written "width", "3");
// "Haus": Name (name), Etagen (etagen).
std::unique_ptr<TPlugin> definitions()
{
    QByteArray bytes
        = "Titel\ntitle\ntitle\n\n>Park\nName\nname\nname\nNeuer Park\nBreite\nbreite\nwidth\n3\n<\n"
          ">Haus\nName\nname\nname\n\nEtagen\netagen\netagen\n\n<\n";
    QBuffer buffer(&bytes);
    return TPlugin::Load(&buffer);
}

std::unique_ptr<TPluginReader> reader(const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    return TPluginReader::read(&buffer);
}

QByteArray written(const PluginValues& values)
{
    return writtenBytes([&](gui::TextWriter& writer) { values.write(writer); }).value_or(QByteArray());
}

TEST(PluginValues, ReadsEveryBlockAndWritesTheChosenTypesInFileOrder)
{
    const auto plugin = definitions();
    PluginValues values(*plugin);
    const auto file = reader("- TITLE\nKopf\n>\n- plugintyp\nHaus\n- etagen\n4\n<\n>\n- plugintyp\nPark\n"
                             "- breite\n7\n<\n>\n- plugintyp\nPalast\n- name\nX\n<\n");
    values.header.read(*file, 0);
    ASSERT_EQ(values.readBlocks(*file), 3);
    EXPECT_EQ(values.block(0)->name(), "<unnamed>");
    EXPECT_EQ(values.block(1)->name(), "Neuer Park");
    EXPECT_EQ(values.block(2)->type(), 0) << "an unknown type stays the first type, unread";
    EXPECT_EQ(values.block(2)->name(), "Neuer Park");
    EXPECT_EQ(written(values),
        "- title\r\nKopf\r\n>\r\n- plugintyp\r\nHaus\r\n- etagen\r\n4\r\n<\r\n>\r\n- plugintyp\r\nPark\r\n"
        "- name\r\nNeuer Park\r\n- width\r\n7\r\n<\r\n>\r\n- plugintyp\r\nPark\r\n- name\r\nNeuer Park\r\n"
        "- width\r\n3\r\n<\r\n");
}

TEST(PluginValues, FilesWithoutReadableBlocksGiveNone)
{
    const auto plugin = definitions();
    for (const QByteArray& bytes : {QByteArray(), QByteArray("- title\nx\n"), QByteArray("<\n>\n")}) {
        PluginValues values(*plugin);
        EXPECT_EQ(values.readBlocks(*reader(bytes)), 0) << bytes.toStdString();
        EXPECT_EQ(values.blockCount(), 0);
    }
}

TEST(BlockValues, EachTypeKeepsItsValuesAndOnlyTheChosenOneIsWritten)
{
    const auto plugin = definitions();
    PluginValues values(*plugin);
    BlockValues& block = *values.insertBlock(0);
    EXPECT_TRUE(block.atDefaults());
    block.chosenValues().setText(1, "9");
    EXPECT_FALSE(block.atDefaults());
    block.choose(1);
    EXPECT_EQ(block.chosenValues().text(1), "");
    block.chosenValues().setText(0, "Villa");
    EXPECT_EQ(block.name(), "Villa");
    EXPECT_EQ(written(values), ">\r\n- plugintyp\r\nHaus\r\n- name\r\nVilla\r\n<\r\n");
    block.choose(0);
    EXPECT_EQ(block.chosenValues().text(1), "9");
    EXPECT_EQ(written(values), ">\r\n- plugintyp\r\nPark\r\n- name\r\nNeuer Park\r\n- width\r\n9\r\n<\r\n");

    // Clearing a value gives its default back: the block is at its defaults again, as far as Park goes.
    block.chosenValues().setText(1, "");
    block.values(1).setText(0, "");
    EXPECT_TRUE(block.atDefaults());
}

TEST(FieldValues, NamesTheValuesAReloadWouldChange)
{
    const auto plugin = definitions();
    const struct
    {
        QString value;
        bool listed;
        std::optional<char32_t> character;
    } cases[] = {
        {"Wald", false, {}},
        {">", true, {}},
        {"<", true, {}},
        {"<<", false, {}},
        {"-breite", true, {}},
        {"- BREITE 5", true, {}},
        {"- etagen", false, {}},
        {"a\nb", true, U'\n'},
        {"a\rb", true, U'\r'},
        {QString("a") + QChar(0), true, U'\0'},
        {"Haus–Hof", true, U'–'},
        {"ä ß ÿ", false, {}},
        {"5 € – 6 €", true, U'€'},
        {"Gesicht 😀", true, U'😀'},
    };
    for (const auto& c : cases) {
        FieldValues park(plugin->groups[0]->parameters);
        park.setText(0, c.value);
        const std::vector<UnreadableValue> found = park.notReadBack(4);
        ASSERT_EQ(found.size(), c.listed ? 1u : 0u) << c.value.toStdString();
        if (c.listed) {
            EXPECT_EQ(found[0].block, 4);
            EXPECT_EQ(found[0].parameter, 0);
            EXPECT_EQ(found[0].character, c.character) << c.value.toStdString();
        }
    }
}

// Blocks taken out, put back, moved and copied keep their values and their place in the bytes written.
TEST(PluginValues, BlocksMoveAndCopyWithTheirValues)
{
    const auto plugin = definitions();
    PluginValues values(*plugin);
    values.readBlocks(*reader(">\n- plugintyp\nPark\n- name\nA\n<\n>\n- plugintyp\nHaus\n- name\nB\n<\n"
                              ">\n- plugintyp\nPark\n- name\nC\n<\n"));
    const auto names = [&values] {
        QStringList names;
        for (int i = 0; i < values.blockCount(); ++i)
            names.append(values.block(i)->name());
        return names;
    };
    values.moveBlock(0, 2);
    EXPECT_EQ(names(), QStringList({"B", "C", "A"}));
    values.moveBlock(2, 1);
    EXPECT_EQ(names(), QStringList({"B", "A", "C"}));
    EXPECT_EQ(values.indexOf(values.block(2).get()), 2);

    const auto taken = values.takeBlocks(0, 2);
    EXPECT_EQ(names(), QStringList({"C"}));
    EXPECT_EQ(values.indexOf(taken[0].get()), -1);
    values.insertBlocks(1, taken);
    EXPECT_EQ(names(), QStringList({"C", "B", "A"}));

    // A copy has every type's values of its own.
    values.block(1)->values(0).setText(0, "Park B");
    const std::shared_ptr<BlockValues> copy = values.block(1)->clone();
    values.block(1)->values(1).setText(0, "changed");
    EXPECT_EQ(copy->type(), 1);
    EXPECT_EQ(copy->name(), "B");
    EXPECT_EQ(copy->values(0).text(0), "Park B");
}

// A search looks at the header and every block's chosen type: values, labels and written keys, in any
// letter case.
TEST(ValueSearch, FindsValuesLabelsAndKeysInEveryBlock)
{
    const auto plugin = definitions();
    PluginValues values(*plugin);
    const auto file = reader("- title\nM\xfchlental\n>\n- plugintyp\nPark\n- name\nObstwiese\n<\n>\n"
                             "- plugintyp\nHaus\n- name\nM\xdcHLE\n- etagen\n2\n<\n");
    values.header.read(*file, 0);
    values.readBlocks(*file);
    const struct
    {
        const char* text;
        std::vector<SearchHit> hits;
    } cases[] = {
        {"mühle", {{-1, -1, 0}, {1, 1, 0}}},
        {"OBST", {{0, 0, 0}}},
        {"titel", {{-1, -1, 0}}},
        {"width", {{0, 0, 1}}},
        {"etag", {{1, 1, 1}}},
        {"Neuer Park", {}},
        {"", {}},
        {"nichts", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueSearch::find(values, QString::fromUtf8(c.text)), c.hits) << c.text;
}

// A block on the clipboard is the text a save writes; text from anywhere gives the blocks in it.
TEST(BlockText, WritesABlockAsSavedAndReadsTheBlocksOfAText)
{
    const auto plugin = definitions();
    PluginValues values(*plugin);
    values.readBlocks(*reader(">\n- plugintyp\nHaus\n- name\nB\n- etagen\n2\n<\n"));
    EXPECT_EQ(
        BlockText::of(*values.block(0)), ">\r\n- plugintyp\r\nHaus\r\n- name\r\nB\r\n- etagen\r\n2\r\n<\r\n");

    const auto read = BlockText::read(
        "Notiz\n>\n- plugintyp\nPark\n- breite\n9\n<\n>\n- plugintyp\nHaus\n- name\nß\n<\n", *plugin);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->values(0).text(1), "9");
    EXPECT_EQ(read[1]->name(), "ß");
    EXPECT_TRUE(BlockText::read("- title\nKein Block\n", *plugin).empty());
    EXPECT_TRUE(BlockText::read("<\n>\n", *plugin).empty()) << "markers out of order";
}

} // namespace
