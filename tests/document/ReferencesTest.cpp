#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "document/References.h"
#include "document/Renaming.h"
#include "plugin/FolderReferences.h"
#include "plugin/PluginValues.h"
#include "tests/plugin/QtPrinters.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString gebaeude = u"Geb\u00e4ude"_s;
const QString mueller = u"M\u00fcller"_s;

// Two pages of a mod: the mill with its profession and recipe, and a bakery that names the same
// profession, once with other letter case and once with a blank after it.
class ReferencesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mill = &fixture.open(QStringList {u"- title"_s, mueller}
            + block(gebaeude, {u"name"_s, u"Windm\u00fchle"_s, u"beruf"_s, mueller})
            + block(u"Beruf"_s, {u"name"_s, mueller, u"lohn"_s, u"12"_s})
            + block(u"Rezept"_s, {u"name"_s, u"Mehl mahlen"_s, u"ware"_s, u"Mehl"_s}));
        bakery = &fixture.open(block(gebaeude, {u"name"_s, u"B\u00e4ckerei"_s, u"beruf"_s, mueller})
            + block(gebaeude, {u"name"_s, u"Backhaus"_s, u"beruf"_s, u"m\u00fcller"_s})
            + block(gebaeude, {u"name"_s, u"Hof"_s, u"beruf"_s, mueller + u" "_s})
            + block(u"Drache"_s, {u"name"_s, mueller}));
    }

    // "page:block:label" for each place; page 0 is the mill.
    QStringList described(const std::vector<DocumentPlace>& places) const
    {
        QStringList shown;
        for (const DocumentPlace& at : places) {
            const QString label = at.place.block < 0
                ? u"Titel"_s
                : fixture.definitions->groups[static_cast<size_t>(at.place.type)]
                      ->parameters[static_cast<size_t>(at.place.parameter)]
                      ->edtName;
            shown << u"%1:%2:%3"_s.arg(at.document == mill ? 0 : 1).arg(at.place.block).arg(label);
        }
        return shown;
    }

    DocumentFixture fixture;
    PluginDocument* mill = nullptr;
    PluginDocument* bakery = nullptr;
};

struct ReferenceCase
{
    const char* name;
    QString target;
    QStringList blocks;
    QStringList usages;
};

// Exact equality is the rule: other letter case, a blank after the name or a block of an unknown type
// (kept whole, no values) are no references; the header is searched, the blocks' own names define.
TEST_F(ReferencesTest, FindsExactlyTheValuesNamingABlockAcrossPages)
{
    const ReferenceCase cases[] = {
        {"across pages, header included", mueller, {u"0:1:Name"_s},
            {u"0:-1:Titel"_s, u"0:0:Beruf"_s, u"1:0:Beruf"_s}},
        {"a block named by no value", u"Windm\u00fchle"_s, {u"0:0:Name"_s}, {}},
        {"a name of no block", u"Mehl"_s, {}, {u"0:2:Ware"_s}},
        {"a default value names a block too", u"Mehl mahlen"_s, {u"0:2:Name"_s},
            {u"0:0:Produktion"_s, u"1:0:Produktion"_s, u"1:1:Produktion"_s, u"1:2:Produktion"_s}},
        {"nothing", u"Niemand"_s, {}, {}},
        {"an empty name names nothing", u""_s, {}, {}},
    };
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(described(References::blocksNamed(fixture.pages(), c.target)), c.blocks);
        EXPECT_EQ(described(References::usages(fixture.pages(), c.target)), c.usages);
    }
}

TEST_F(ReferencesTest, SeveralBlocksOfOneNameAreAllFound)
{
    PluginDocument& third
        = fixture.open(block(u"Rezept"_s, {u"name"_s, mueller}) + block(u"Beruf"_s, {u"name"_s, mueller}));
    const std::vector<DocumentPlace> named = References::blocksNamed(fixture.pages(), mueller);
    ASSERT_EQ(named.size(), 3u);
    EXPECT_EQ(named[0].document, mill);
    EXPECT_EQ(named[1].document, &third);
    EXPECT_EQ(named[1].place.type, 2);
    EXPECT_EQ(named[2].place.block, 1);
    EXPECT_EQ(References::usages(fixture.pages(), mueller).size(), 3u) << "names define, they do not refer";
}

struct RenameCase
{
    const char* name;
    QString typed;
    // One per reference of "Müller": the header, the mill's building, the bakery.
    std::vector<bool> checked;
    QString millValues;
    QString bakeryValues;
    QString refused;
    int changed;
};

// Ja renames the block and the checked references, one step "Umbenennen" per page that changes; the
// name typed goes through the characters rule.
TEST_F(ReferencesTest, RenamesTheBlockAndTheCheckedReferencesOneStepPerPage)
{
    const QString millBefore = DocumentFixture::values(*mill);
    const QString bakeryBefore = DocumentFixture::values(*bakery);
    const QString renamedMill = u"Titel=Meister | Name=Windm\u00fchle,Beruf=Meister,Produktion=Mehl mahlen | "
                                u"Name=Meister,Lohn=12 | Name=Mehl mahlen,Ware=Mehl,Menge="_s;
    const QString renamedBakery
        = u"Titel= | Name=B\u00e4ckerei,Beruf=Meister,Produktion=Mehl mahlen | "
          u"Name=Backhaus,Beruf=m\u00fcller,Produktion=Mehl mahlen | "
          u"Name=Hof,Beruf=M\u00fcller ,Produktion=Mehl mahlen | Drache (unbekannter Typ)"_s;
    const RenameCase cases[] = {
        {"all checked", u"Meister"_s, {true, true, true}, renamedMill, renamedBakery, u""_s, 3},
        {"the other page unchecked", u"Meister"_s, {true, true, false}, renamedMill, bakeryBefore, u""_s, 2},
        {"none checked: the block alone", u"Meister"_s, {false, false, false},
            QString(millBefore).replace(u"Name=M\u00fcller"_s, u"Name=Meister"_s), bakeryBefore, u""_s, 0},
        {"characters fitted, one left out", u"\u201eMeister\u201c\u0141"_s, {true, false, false},
            QString(millBefore)
                .replace(u"Titel=M\u00fcller"_s, u"Titel=\"Meister\""_s)
                .replace(u"Name=M\u00fcller"_s, u"Name=\"Meister\""_s),
            bakeryBefore, u"\u0141"_s, 1},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.name);
        Renaming renaming(fixture.pages(), *mill, 1);
        EXPECT_EQ(renaming.newName(), mueller) << "the old name until one is given";
        renaming.setNewName(c.typed);
        EXPECT_EQ(renaming.fault(), QString());
        EXPECT_EQ(renaming.oldName(), mueller);
        EXPECT_EQ(renaming.refused(), c.refused);
        ASSERT_EQ(renaming.references().size(), 3u);
        EXPECT_EQ(renaming.apply(c.checked), c.changed);
        EXPECT_EQ(DocumentFixture::values(*mill), c.millValues);
        EXPECT_EQ(DocumentFixture::values(*bakery), c.bakeryValues);
        EXPECT_EQ(mill->history().count(), 1);
        EXPECT_EQ(mill->history().undoText(), u"Umbenennen"_s);
        EXPECT_EQ(bakery->history().count(), c.checked[2] ? 1 : 0);
        // Each page undoes its own part.
        bakery->undo();
        EXPECT_EQ(DocumentFixture::values(*bakery), bakeryBefore);
        EXPECT_EQ(DocumentFixture::values(*mill), c.millValues);
        mill->undo();
        EXPECT_EQ(DocumentFixture::values(*mill), millBefore);
        EXPECT_FALSE(mill->isModified());
        mill->redo();
        EXPECT_EQ(DocumentFixture::values(*mill), c.millValues);
        mill->undo();
        mill->history().clear();
        bakery->history().clear();
    }
}

TEST_F(ReferencesTest, ABlockWithoutANameOrAnEmptyNewNameIsNotRenamed)
{
    const QString before = DocumentFixture::values(*bakery);
    Renaming kept(fixture.pages(), *bakery, 3);
    kept.setNewName(u"Lindwurm"_s);
    EXPECT_EQ(kept.fault(), u"Dieser Block hat keinen Namen, der umbenannt werden k\u00f6nnte."_s);
    EXPECT_EQ(kept.apply({}), 0);
    Renaming empty(fixture.pages(), *mill, 1);
    empty.setNewName(u"\u0141"_s);
    EXPECT_EQ(empty.fault(), u"Der neue Name ist leer."_s);
    EXPECT_EQ(empty.apply({true, true, true}), 0);
    EXPECT_EQ(DocumentFixture::values(*bakery), before);
    EXPECT_EQ(mill->history().count(), 0);
    const Renaming same(fixture.pages(), *mill, 1);
    EXPECT_EQ(same.fault(), QString());
    EXPECT_EQ(same.apply({true, true, true}), 0);
    EXPECT_EQ(mill->history().count(), 0) << "a name that stays leaves no step";
}

// A page opened for the renaming (a file of the folder): its references, found in the file, come after the
// others and change as checked, one step in that page too; a place whose value is no longer the old name
// (the file changed after it was searched) is passed over.
TEST_F(ReferencesTest, ReferencesOfAPageOpenedLaterAreRenamedAsChecked)
{
    Renaming renaming(fixture.pages(), *mill, 1);
    PluginDocument& opened = fixture.open(block(gebaeude, {u"name"_s, u"Scheune"_s, u"beruf"_s, mueller})
        + block(gebaeude, {u"name"_s, u"Stall"_s, u"beruf"_s, u"Knecht"_s})
        + block(gebaeude, {u"name"_s, u"Speicher"_s, u"beruf"_s, mueller}));
    renaming.addReferences(opened, {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {7, 0, 1}, {2, 1, 1}});
    EXPECT_EQ(described(renaming.references()),
        QStringList({u"0:-1:Titel"_s, u"0:0:Beruf"_s, u"1:0:Beruf"_s, u"1:0:Beruf"_s, u"1:2:Beruf"_s}))
        << "the knave, a block that is not there and another type are passed over";
    EXPECT_EQ(renaming.references()[3].document, &opened);
    renaming.setNewName(u"Meister"_s);
    EXPECT_EQ(renaming.apply({true, true, true, false, true}), 4);
    EXPECT_EQ(DocumentFixture::values(opened),
        u"Titel= | Name=Scheune,Beruf=M\u00fcller,Produktion=Mehl mahlen | "
        u"Name=Stall,Beruf=Knecht,Produktion=Mehl mahlen | Name=Speicher,Beruf=Meister,Produktion=Mehl mahlen"_s);
    EXPECT_EQ(opened.history().undoText(), u"Umbenennen"_s);
    EXPECT_TRUE(opened.isModified());
}

// The other plugin files of a page's folder: those that name the block, each with the places of the values
// naming it as a page of it has them; not those open already, not those in subfolders, not those that
// name it in other letter case, and no value of a block of an unknown type (kept whole).
TEST(FolderReferences, FindsTheFilesOfTheFolderThatNameItWithThePlaces)
{
    DocumentFixture fixture;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&](const QString& name, const QStringList& lines) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join(u"\r\n"_s).toLatin1());
        return file.fileName();
    };
    const QStringList naming = block(gebaeude, {u"name"_s, u"Hof"_s, u"beruf"_s, mueller});
    const QString open = write(u"a_offen.ini"_s, naming);
    write(u"b_nennt.ini"_s, block(u"Drache"_s, {u"name"_s, u"x"_s, u"beruf"_s, mueller}) + naming);
    write(u"c_klein.ini"_s, block(gebaeude, {u"beruf"_s, u"m\u00fcller"_s}));
    write(u"d_nennt.INI.txt"_s, naming);
    write(u"e_Nennt.ini"_s, QStringList {u"- title"_s, mueller});
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"unter"_s));
    write(u"unter/f.ini"_s, naming);
    QStringList found;
    const auto note
        = [&](const QString& path, const PluginValues& values, const std::vector<SearchHit>& places) {
              for (const SearchHit& place : places) {
                  found << u"%1:%2:%3:%4"_s.arg(QFileInfo(path).fileName())
                               .arg(place.block)
                               .arg(place.parameter)
                               .arg(DocumentFixture::value(values, place));
              }
          };
    FolderReferences::find(folder.path(), mueller, *fixture.definitions, {open}, note);
    EXPECT_EQ(found, QStringList({u"b_nennt.ini:1:1:M\u00fcller"_s, u"e_Nennt.ini:-1:0:M\u00fcller"_s}));
    found.clear();
    FolderReferences::find(folder.filePath(u"fehlt"_s), mueller, *fixture.definitions, {}, note);
    EXPECT_EQ(found, QStringList());
}

} // namespace
