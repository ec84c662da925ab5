#include <functional>

#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"
#include "plugin/ValueReferences.h"
#include "tests/plugin/QtPrinters.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString gebaeude = u"Geb\u00e4ude"_s;
const QString mueller = u"M\u00fcller"_s;

struct NamesStep
{
    const char* name;
    std::function<void(PluginDocument&)> step;
    // The names that name a block after the step, of those asked about, in the order asked.
    QStringList named;
    // The views are told once when names may have changed, not at all when none can have.
    int told;
};

// A document tells whether a value names one of its blocks from the names it keeps while it changes,
// step by step, undo and redo included: always what looking at every block tells (ValueReferences). Two
// blocks of one name keep it named while one of them goes; the header, a block of an unknown type and an
// empty name name nothing.
TEST(BlockNames, FollowEveryStepOfADocument)
{
    DocumentFixture fixture;
    PluginDocument& page = fixture.open(QStringList {u"- title"_s, u"M\u00fchlental"_s}
        + block(gebaeude, {u"name"_s, u"Windm\u00fchle"_s, u"beruf"_s, mueller})
        + block(u"Beruf"_s, {u"name"_s, mueller, u"lohn"_s, u"12"_s})
        + block(u"Rezept"_s, {u"name"_s, u"Mehl mahlen"_s}) + block(u"Drache"_s, {u"name"_s, u"Lindwurm"_s})
        + block(u"Rezept"_s, {u"name"_s, u""_s}));
    const QStringList asked {u"Windm\u00fchle"_s, mueller, u"Meister"_s, u"Mehl mahlen"_s, u"Lindwurm"_s,
        u"M\u00fchlental"_s, u"Neuer Beruf"_s, u"Korn"_s, u""_s};
    const auto newBlock = [&](int type, const QString& name) {
        auto made = std::make_shared<BlockValues>(*fixture.definitions, type);
        made->values(type).setText(made->values(type).nameIndex(), name);
        return made;
    };
    const NamesStep steps[] = {
        {"as loaded", [](PluginDocument&) {}, {u"Windm\u00fchle"_s, mueller, u"Mehl mahlen"_s}, 0},
        {"a value that is no name",
            [](PluginDocument& d) { d.editField(d.values().block(1), 1, 1, u"13"_s); },
            {u"Windm\u00fchle"_s, mueller, u"Mehl mahlen"_s}, 0},
        {"a name typed", [](PluginDocument& d) { d.editField(d.values().block(1), 1, 0, u"Meister"_s); },
            {u"Windm\u00fchle"_s, u"Meister"_s, u"Mehl mahlen"_s}, 1},
        {"undone", [](PluginDocument& d) { d.undo(); }, {u"Windm\u00fchle"_s, mueller, u"Mehl mahlen"_s}, 1},
        {"redone", [](PluginDocument& d) { d.redo(); }, {u"Windm\u00fchle"_s, u"Meister"_s, u"Mehl mahlen"_s},
            1},
        {"the name of a type not chosen",
            [](PluginDocument& d) { d.editField(d.values().block(1), 2, 0, u"Korn"_s); },
            {u"Windm\u00fchle"_s, u"Meister"_s, u"Mehl mahlen"_s}, 0},
        {"another type chosen: its name", [](PluginDocument& d) { d.chooseType(1, 2); },
            {u"Windm\u00fchle"_s, u"Mehl mahlen"_s, u"Korn"_s}, 1},
        {"a type whose name is its default", [](PluginDocument& d) { d.chooseType(0, 1); },
            {u"Mehl mahlen"_s, u"Neuer Beruf"_s, u"Korn"_s}, 1},
        {"a block of the same name added",
            [&](PluginDocument& d) { d.insertBlocks(5, {newBlock(2, u"Korn"_s)}, u"Block einf\u00fcgen"_s); },
            {u"Mehl mahlen"_s, u"Neuer Beruf"_s, u"Korn"_s}, 1},
        {"one of the two removed: the name stays", [](PluginDocument& d) { d.removeBlock(1); },
            {u"Mehl mahlen"_s, u"Neuer Beruf"_s, u"Korn"_s}, 1},
        {"the other one renamed with others",
            [](PluginDocument& d) {
                d.changeValues({{{4, 2, 0}, u"Mehl"_s}, {{-1, -1, 0}, u"Meister"_s}, {{1, 2, 0}, u"Brot"_s}},
                    u"Umbenennen"_s);
            },
            {u"Neuer Beruf"_s}, 1},
        {"a block put in another's place",
            [&](PluginDocument& d) { d.replaceBlock(0, newBlock(0, mueller), u"Ersetzen"_s); }, {mueller}, 1},
        {"moved", [](PluginDocument& d) { d.moveBlock(0, 3); }, {mueller}, 0},
        {"all undone",
            [](PluginDocument& d) {
                while (d.history().canUndo())
                    d.undo();
            },
            {u"Windm\u00fchle"_s, mueller, u"Mehl mahlen"_s}, 7},
    };
    EXPECT_FALSE(page.namesBlock(mueller + u" "_s)) << "asked once before the steps: the names are made";
    int told = 0;
    QObject::connect(&page, &PluginDocument::blockNamesChanged, [&] { ++told; });
    for (const NamesStep& s : steps) {
        SCOPED_TRACE(s.name);
        told = 0;
        s.step(page);
        EXPECT_EQ(told, s.told);
        QStringList named;
        for (const QString& name : asked) {
            const bool looked = !name.isEmpty() && !ValueReferences::blocksNamed(page.values(), name).empty();
            EXPECT_EQ(page.namesBlock(name), looked) << name.toStdString();
            if (page.namesBlock(name))
                named << name;
        }
        EXPECT_EQ(named, s.named);
    }
}

} // namespace
