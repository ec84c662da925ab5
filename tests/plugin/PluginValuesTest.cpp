#include <algorithm>
#include <optional>

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "gui/files/TextWriter.h"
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
    return writtenBytes([&](gui::files::TextWriter& writer) { values.write(writer); }).value_or(QByteArray());
}

TEST(PluginValues, ReadsEveryBlockAndWritesTheChosenTypesInFileOrder)
{
    const auto plugin = definitions();
    PluginValues values(*plugin);
    const auto file = reader("- TITLE\nKopf\n>\n- plugintyp\nHaus\n- etagen\n4\n<\n>\n- plugintyp\nPark\n"
                             "- breite\n7\n<\n>\n- plugintyp\nPalast\n- name\nX\n<\n");
    ASSERT_TRUE(values.read(*file));
    ASSERT_EQ(values.blockCount(), 3);
    EXPECT_EQ(values.block(0)->name(), "<unnamed>");
    EXPECT_EQ(values.block(1)->name(), "Neuer Park");
    EXPECT_TRUE(values.block(2)->keptWhole()) << "a block of an unknown type is kept as it is";
    EXPECT_EQ(values.block(2)->name(), "Palast (unbekannter Typ)");
    EXPECT_EQ(written(values),
        "- title\r\nKopf\r\n>\r\n- plugintyp\r\nHaus\r\n- etagen\r\n4\r\n<\r\n>\r\n- plugintyp\r\nPark\r\n"
        "- name\r\nNeuer Park\r\n- width\r\n7\r\n<\r\n>\r\n- plugintyp\r\nPalast\r\n- name\r\nX\r\n<\r\n");
}

TEST(PluginValues, FilesWithoutReadableBlocksGiveNone)
{
    const auto plugin = definitions();
    for (const QByteArray& bytes : {QByteArray(), QByteArray("- title\nx\n"), QByteArray("<\n>\n")}) {
        PluginValues values(*plugin);
        EXPECT_TRUE(values.read(*reader(bytes))) << bytes.toStdString();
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
        std::vector<char32_t> characters;
    } cases[] = {
        {"Wald", false, {}},
        {">", true, {}},
        {"<", true, {}},
        {"<<", false, {}},
        {"-breite", true, {}},
        {"- BREITE 5", true, {}},
        {"- etagen", false, {}},
        {"a\nb", true, {U'\n'}},
        {"a\rb\nc\r", true, {U'\r', U'\n'}},
        {QString("a") + QChar(0), true, {U'\0'}},
        {"Haus–Hof", true, {U'–'}},
        {"ä ß ÿ", false, {}},
        {"5 € – 6 €", true, {U'€', U'–'}},
        {"Gesicht 😀 Łukasz", true, {U'😀', U'Ł'}},
    };
    for (const auto& c : cases) {
        FieldValues park(plugin->groups[0]->parameters);
        park.setText(0, c.value);
        const std::vector<UnreadableValue> found = park.notReadBack(4);
        ASSERT_EQ(found.size(), c.listed ? 1u : 0u) << c.value.toStdString();
        if (c.listed) {
            EXPECT_EQ(found[0].block, 4);
            EXPECT_EQ(found[0].parameter, 0);
            EXPECT_EQ(found[0].characters, c.characters) << c.value.toStdString();
            const std::optional<char32_t> first
                = c.characters.empty() ? std::nullopt : std::optional<char32_t>(c.characters.front());
            EXPECT_EQ(found[0].character, first);
        }
    }
}

TEST(FieldValues, KeepsEveryTextWhenAnotherOneChanges)
{
    // One-byte texts share one store, wider ones are kept apart: a change of one leaves the others.
    const auto plugin = definitions();
    const QString texts[] = {"", "Wald", "ä ß", "Łukasz", "Gesicht 😀", "lang " + QString(300, u'x')};
    for (const QString& first : texts) {
        for (const QString& second : texts) {
            FieldValues park(plugin->groups[0]->parameters);
            EXPECT_EQ(park.text(0), "Neuer Park");
            park.setText(0, first);
            park.setText(1, second);
            park.setText(0, first + "!");
            const std::string shown = (first + " / " + second).toStdString();
            EXPECT_EQ(park.text(0), first + "!") << shown;
            EXPECT_EQ(park.text(1), second) << shown;
            EXPECT_EQ(park.value(1), second.isEmpty() ? "3" : second) << shown;
            QString scratch;
            EXPECT_EQ(park.valueView(1, scratch), park.value(1)) << shown;
            park.setText(1, "");
            EXPECT_EQ(park.text(0), first + "!") << shown;
            EXPECT_EQ(park.notReadBack(0).size(), first.contains(u'Ł') || first.contains(u"😀") ? 1u : 0u)
                << shown;
        }
    }
}

// A page's values as a load fills them: header, blocks, and what the definitions do not read.
std::unique_ptr<PluginValues> loaded(const TPlugin& plugin, const QByteArray& bytes)
{
    const auto file = reader(bytes);
    auto values = std::make_unique<PluginValues>(plugin);
    values->read(*file);
    return values;
}

TEST(PluginValues, CarriesUnknownLinesInTheirScopeAfterItsEntries)
{
    const auto plugin = definitions();
    const auto values = loaded(*plugin,
        "; Notiz\n- autor\nIch\n- title\nKopf\n>\n- plugintyp\nPark\n- lizenz\nfrei\n- breite\n7\n<\n"
        "- nach\nEnde\n");
    EXPECT_EQ(written(*values),
        "- title\r\nKopf\r\n; Notiz\r\n- autor\r\nIch\r\n>\r\n- plugintyp\r\nPark\r\n- name\r\nNeuer Park\r\n"
        "- width\r\n7\r\n- lizenz\r\nfrei\r\n- nach\r\nEnde\r\n<\r\n");
    EXPECT_FALSE(values->block(0)->atDefaults()) << "carried lines are content the user would miss";
}

// Moving and duplicating a block copies it: the copy takes its carried lines along and shares nothing.
TEST(BlockValues, ACloneHasTheValuesAndTheCarriedLinesAndSharesNothing)
{
    const auto plugin = definitions();
    const auto values = loaded(
        *plugin, ">\n- plugintyp\nHaus\n- name\nVilla\n- anbau\nja\n<\n>\n- plugintyp\nDrache\n- x\n1\n<\n");
    for (int index : {0, 1}) {
        const std::shared_ptr<BlockValues> original = values->block(index);
        const std::shared_ptr<BlockValues> copy = original->clone();
        const QByteArray before
            = writtenBytes([&](gui::files::TextWriter& w) { original->write(w); }).value();
        EXPECT_EQ(writtenBytes([&](gui::files::TextWriter& w) { copy->write(w); }).value(), before);
        EXPECT_EQ(copy->name(), original->name());
        copy->chosenValues().setText(0, "Anders");
        copy->carry("- noch\n");
        EXPECT_EQ(writtenBytes([&](gui::files::TextWriter& w) { original->write(w); }).value(), before);
    }
}

TEST(BlockValues, ABlockOfNoKnownTypeIsKeptWholeAndCanBeReadAsTheTypeItMeant)
{
    const auto plugin = definitions();
    const QByteArray drache = ">\n- plugintyp\nDrache\n- name\nSmaug\n<\n; danach\n";
    const QByteArray haus
        = ">\n- plugintyp\nhaus\n- name\nVilla\n- etagen\n3\n- garten\nja\n- name\nAlt\n<\n";
    const QByteArray open = ">\n- name\nOffen";
    const auto values = loaded(*plugin, drache + haus + open);
    ASSERT_EQ(values->blockCount(), 3);
    const struct
    {
        const char* name;
        int matching;
        QByteArray bytes;
    } kept[] = {
        {"Drache (unbekannter Typ)", -1, drache},
        {"haus (unbekannter Typ)", 1, haus},
        // Closed when written: another block may follow it now.
        {"(unbekannter Typ)", -1, open + "\n<\n"},
    };
    QByteArray all;
    for (int index = 0; index < 3; ++index) {
        const BlockValues& block = *values->block(index);
        EXPECT_TRUE(block.keptWhole());
        EXPECT_EQ(block.name(), kept[index].name);
        EXPECT_EQ(block.typeMatchingCase(), kept[index].matching);
        EXPECT_FALSE(block.atDefaults());
        all += kept[index].bytes;
    }
    EXPECT_EQ(written(*values), QByteArray(all).replace("\n", "\r\n"));
    EXPECT_TRUE(values->notReadBack().empty());

    // Read as "Haus": the type entry names it exactly, the unknown entry is carried, the second "name" is
    // what that block would not write back.
    const auto [read, report] = values->block(1)->readAs(1);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->keptWhole());
    EXPECT_EQ(read->name(), "Villa");
    EXPECT_EQ(writtenBytes([&](gui::files::TextWriter& w) { read->write(w); }).value(),
        ">\r\n- plugintyp\r\nHaus\r\n- name\r\nVilla\r\n- etagen\r\n3\r\n- garten\r\nja\r\n<\r\n");
    EXPECT_EQ(report.describe("Kopf", [](int) { return QString("B"); }),
        QStringList({"Zeile 10: - name (Block „B“: Schlüssel doppelt, gelesen wird nur der erste Eintrag)"}));
    EXPECT_TRUE(values->block(1)->keptWhole()) << "reading as a type makes a new block";
}

// Blocks taken out, put back, moved and copied keep their values and their place in the bytes written.
TEST(PluginValues, BlocksMoveAndCopyWithTheirValues)
{
    const auto plugin = definitions();
    PluginValues values(*plugin);
    values.read(*reader(">\n- plugintyp\nPark\n- name\nA\n<\n>\n- plugintyp\nHaus\n- name\nB\n<\n"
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

// A search looks at the header and every block's plugin type and chosen type: values, labels and written
// keys, in any letter case. A block kept whole has its type only. Counting gives as many hits as finding,
// and the first of them, however many are listed before the rest is only counted.
TEST(ValueSearch, FindsValuesLabelsKeysAndTypesInEveryBlock)
{
    const auto plugin = definitions();
    PluginValues values(*plugin);
    const auto file = reader("- title\nM\xfchlental\n>\n- plugintyp\nPark\n- name\nObstwiese\n<\n>\n"
                             "- plugintyp\nHaus\n- name\nM\xdcHLE\n- etagen\n2\n<\n>\n- plugintyp\nDrache\n"
                             "- name\nObst\n<\n>\n- plugintyp\nHaus\n- name\nAb\n- etagen\n2cd\n<\n");
    values.read(*file);
    ASSERT_TRUE(values.block(2)->keptWhole());
    // A text beyond one byte, kept wide.
    values.block(1)->values(1).setText(1, QString::fromUtf8("2 Łaźnie"));
    constexpr int type = SearchHit::typeParameter;
    const struct
    {
        const char* text;
        std::vector<SearchHit> hits;
    } cases[] = {
        {"mühle", {{-1, -1, 0}, {1, 1, 0}}},
        {"OBST", {{0, 0, 0}}},
        {"titel", {{-1, -1, 0}}},
        {"width", {{0, 0, 1}}},
        {"etag", {{1, 1, 1}, {3, 1, 1}}},
        {"łaź", {{1, 1, 1}}},
        {"Neuer Park", {}},
        // An empty value is its default.
        {"3", {{0, 0, 1}}},
        {"park", {{0, 0, type}}},
        {"HAUS", {{1, 1, type}, {3, 1, type}}},
        {"drache", {{2, 0, type}}},
        {"Plugintyp", {{0, 0, type}, {1, 1, type}, {2, 0, type}, {3, 1, type}}},
        {"e", {{-1, -1, 0}, {0, 0, 0}, {0, 0, 1}, {1, 1, 0}, {1, 1, 1}, {2, 0, type}, {3, 1, 0}, {3, 1, 1}}},
        {"cd", {{3, 1, 1}}},
        // Two values one after the other are kept in one run of bytes, but a text is found in one only;
        // also when it is looked for at a character after its first.
        {"bc", {}},
        {"b2", {}},
        {"2C", {{3, 1, 1}}},
        {"", {}},
        {"nichts", {}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        std::vector<SearchHit> byBlock;
        for (int block = -1; block < values.blockCount(); ++block) {
            const std::vector<SearchHit> found = ValueSearch::findIn(values, text, block);
            byBlock.insert(byBlock.end(), found.begin(), found.end());
        }
        EXPECT_EQ(byBlock, c.hits) << c.text;
        for (const size_t listed : {size_t(0), size_t(2), c.hits.size()}) {
            const ValueSearch::Counted counted = ValueSearch::count(values, text, listed);
            EXPECT_EQ(counted.count, qint64(c.hits.size())) << c.text << " listing " << listed;
            EXPECT_EQ(counted.first,
                std::vector<SearchHit>(c.hits.begin(), c.hits.begin() + std::min(listed, c.hits.size())))
                << c.text << " listing " << listed;
            for (int block = 0; block < values.blockCount(); ++block) {
                const bool held = std::any_of(
                    c.hits.begin(), c.hits.end(), [&](const SearchHit& hit) { return hit.block == block; });
                EXPECT_EQ(counted.blocks[static_cast<size_t>(block)], held) << c.text << " block " << block;
            }
            // Typed letter by letter: each text looked for only in the blocks that held the one before.
            const ValueSearch::Counted before = ValueSearch::count(values, text.left(1), listed);
            const ValueSearch::Counted refined = ValueSearch::count(values, text, listed, &before.blocks);
            EXPECT_EQ(refined.count, counted.count) << c.text;
            EXPECT_EQ(refined.first, counted.first) << c.text;
            EXPECT_EQ(refined.blocks, counted.blocks) << c.text;
        }
    }
}

// A block on the clipboard is the text a save writes; text from anywhere gives the blocks in it.
TEST(BlockText, WritesABlockAsSavedAndReadsTheBlocksOfAText)
{
    const auto plugin = definitions();
    PluginValues values(*plugin);
    values.read(*reader(">\n- plugintyp\nHaus\n- name\nB\n- etagen\n2\n<\n"));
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

// A pasted block keeps what the definitions do not read, and one of no known type stays whole.
TEST(BlockText, PastedBlocksCarryWhatTheDefinitionsDoNotRead)
{
    const auto plugin = definitions();
    const QString text = ">\n- plugintyp\nHaus\n- anbau\nja\n<\n>\n- plugintyp\nDrache\n- feuer\nja\n<\n";
    const auto read = BlockText::read(text, *plugin);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(BlockText::of(*read[0]), ">\r\n- plugintyp\r\nHaus\r\n- anbau\r\nja\r\n<\r\n");
    EXPECT_TRUE(read[1]->keptWhole());
    EXPECT_EQ(BlockText::of(*read[1]), ">\r\n- plugintyp\r\nDrache\r\n- feuer\r\nja\r\n<\r\n");
}

} // namespace
