#include "AppFixture.h"
#include "app/TApplet.h"
#include "editor/TPluginTab.h"
#include "gui/Gadget.h"
#include "plugin/PluginValues.h"
#include "plugin/TPluginReader.h"
#include "tests/support/MemoryLimit.h"
#include "tests/support/ScriptedDialogs.h"

using namespace Qt::Literals::StringLiterals;

namespace {

enum Button { Save = 2, SaveAs = 3 };

// A "Park" block with an entry that no definition reads, and a second entry of a key already read, in a
// file written as another tool might.
const QByteArray withLicence = "- title\r\nT\r\n>\r\n- plugintyp\r\nPark\r\n- name\r\nWindm\xfchle\r\n"
                               "- lizenz\r\nfrei\r\n- breite\r\n4\r\n- name\r\nAlt\r\n<\r\n"_ba;
// The unknown entry goes after the entries the page writes; the second "name" is dropped.
const QByteArray savedWithLicence = "- title\r\nT\r\n>\r\n- plugintyp\r\nPark\r\n- name\r\nWindm\xfchle\r\n"
                                    "- width\r\n4\r\n- lizenz\r\nfrei\r\n<\r\n"_ba;

const QString intro = u" enth\u00e4lt Inhalte, die modBench nicht kennt."_s;
const QString licence
    = u"Zeile 8: - lizenz (Block \u201eWindm\u00fchle\u201c: kein Parameter mit diesem Schl\u00fcssel)"_s;
const QString repeated = u"Zeile 12: - name (Block \u201eWindm\u00fchle\u201c: Schl\u00fcssel doppelt, "
                         u"gelesen wird nur der erste "
                         u"Eintrag)"_s;

QString report(const QString& file)
{
    return u"Die Datei "_s + file + intro
        + u" Sie werden beim Speichern unver\u00e4ndert \u00fcbernommen:\r\n"_s + licence
        + u"\r\nDiese Inhalte w\u00fcrden beim Speichern nicht mitgeschrieben:\r\n"_s + repeated;
}

QString question(const QString& file)
{
    return u"Die Datei "_s + file + intro + u" Sie w\u00fcrden beim Speichern nicht mitgeschrieben:\r\n"_s
        + repeated + u"\r\nTrotzdem speichern?"_s;
}

QByteArray blocks(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += ">\r\n- plugintyp\r\nPark\r\n- name\r\nBlock " + QByteArray::number(i) + "\r\n<\r\n";
    return bytes;
}

class LongWorkAndUnknownContentTest : public AppFixture
{
protected:
    TPluginTab* current() const { return dynamic_cast<TPluginTab*>(applet->currentTab()); }
};

TEST_F(LongWorkAndUnknownContentTest, UnknownContentIsReportedOnceOpenAndTheFirstSaveAsksByAnswer)
{
    start();
    const QString file = path("lizenz.ini");
    writeBytes(file, withLicence);
    script->expectNotify();
    drop(file);
    ASSERT_EQ(tabNames(), QStringList({"Hilfe", "lizenz.ini"}));
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_EQ(script->shown()[0].text, report(file));

    // A question whose default answer, Nein, keeps the file.
    script->answerConfirm(false);
    clickToolbar(Save);
    EXPECT_EQ(script->shown().back().kind, ScriptedDialogs::Kind::Confirm);
    EXPECT_EQ(script->shown().back().text, question(file));
    EXPECT_EQ(readBytes(file), withLicence) << "nothing is written";
    script->answerConfirm(true);
    clickToolbar(Save);
    EXPECT_EQ(readBytes(file), savedWithLicence);
    const size_t dialogs = script->shown().size();
    clickToolbar(Save);
    EXPECT_EQ(script->shown().size(), dialogs) << "the file holds nothing unknown any more";
}

TEST_F(LongWorkAndUnknownContentTest, OnlyASaveIntoTheLoadedFileAsks)
{
    start();
    const QString file = path("lizenz.ini");
    writeBytes(file, withLicence);
    script->expectNotify();
    drop(file);

    // The same file under another name: asked.
    script->answerFile(path("./lizenz.ini"));
    script->answerConfirm(false);
    clickToolbar(SaveAs);
    EXPECT_EQ(readBytes(file), withLicence);

    // Another file: nothing to ask; the page belongs to it from then on, and its saves ask nothing either.
    const QString copy = path("kopie.ini");
    script->answerFile(copy);
    clickToolbar(SaveAs);
    EXPECT_EQ(readBytes(copy), savedWithLicence);
    clickToolbar(Save);
    EXPECT_EQ(readBytes(file), withLicence);
    EXPECT_EQ(script->pending(), 0);
}

TEST_F(LongWorkAndUnknownContentTest, CancellingALongLoadLeavesNoPage)
{
    start();
    const QString file = path("gross.ini");
    writeBytes(file, blocks(5));
    script->cancelProgressAt(3);

    drop(file);

    EXPECT_EQ(tabNames(), QStringList({"Hilfe"}));
    EXPECT_EQ(applet->tabs.size(), 1u);
    EXPECT_EQ(applet->currentItem, 0);
    EXPECT_TRUE(script->shown().empty()) << "a cancel is no failed load";
    ASSERT_EQ(script->progress().size(), 1u);
    const ScriptedProgress::Record& progress = script->progress()[0];
    EXPECT_EQ(progress.heading, u"Datei wird geladen \u2026"_s);
    EXPECT_EQ(progress.steps,
        QStringList({u"gross.ini\nBl\u00f6cke gelesen: 1"_s, u"gross.ini\nBl\u00f6cke gelesen: 2"_s,
            u"gross.ini\nBl\u00f6cke gelesen: 3"_s}));

    // Cancelled while its blocks are given their tabs (steps 6 to 10): no page either.
    script->cancelProgressAt(7);
    drop(file);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe"}));
    EXPECT_EQ(script->progress()[1].steps.last(), u"gross.ini\nBl\u00f6cke angelegt: 2 von 5"_s);

    // The same file opens in full when it is not cancelled.
    drop(file);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "gross.ini"}));
    EXPECT_EQ(current()->values().blockCount(), 5);
}

// A file large enough that every part of a load asks between its pieces: reading and indexing (a value of
// 5 MB, more lines than a piece of the index), reading the blocks, giving them tabs and checking what the
// program does not know (more blocks than a piece of that check). Cancelled in any part, no page is left.
TEST_F(LongWorkAndUnknownContentTest, CancellingAnyPartOfALongLoadLeavesNoPage)
{
    start();
    const QByteArray bytes
        = "- title\r\n" + QByteArray(5 << 20, 'v') + "\r\n" + blocks(5000) + QByteArray(70000 * 2, '\n');
    writeBytes(path("probe.ini"), bytes);
    drop(path("probe.ini"));
    ASSERT_EQ(tabNames(), QStringList({"Hilfe", "probe.ini"}));
    ASSERT_EQ(script->progress().size(), 1u);
    const QStringList steps = script->progress()[0].steps;

    const QString file = path("gross.ini");
    writeBytes(file, bytes);
    for (const QString& part : {u"Datei gelesen: "_s, u"Bl\u00f6cke gelesen: "_s, u"Bl\u00f6cke angelegt: "_s,
             u"Inhalt gepr\u00fcft: "_s}) {
        SCOPED_TRACE(part.toStdString());
        const auto first = std::find_if(steps.begin(), steps.end(),
            [&](const QString& step) { return step.startsWith(u"probe.ini\n"_s + part); });
        ASSERT_NE(first, steps.end()) << "the part asks at least once";
        script->cancelProgressAt(int(first - steps.begin()) + 1);
        drop(file);
        EXPECT_EQ(tabNames(), QStringList({"Hilfe", "probe.ini"}));
        EXPECT_TRUE(script->progress().back().steps.last().startsWith(u"gross.ini\n"_s + part));
        EXPECT_TRUE(script->shown().empty()) << "a cancel is no failed load";
    }

    drop(file);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "probe.ini", "gross.ini"}));
    EXPECT_EQ(current()->values().blockCount(), 5000);
}

// The file itself fits, its blocks' values and tabs do not: the load error, no page, and the program goes
// on opening files.
TEST_F(LongWorkAndUnknownContentTest, BlocksThatDoNotFitIntoMemoryGiveTheLoadError)
{
    if (!MemoryLimit::available())
        GTEST_SKIP() << "AddressSanitizer ends the process where the system refuses memory";
    start();
    const QString file = path("gross.ini");
    writeBytes(file, blocks(300000));
    script->expectNotify();
    {
        const MemoryLimit limit(rlim_t(96) << 20);
        ASSERT_TRUE(TPluginReader::read(file)) << "the file itself fits";
        drop(file);
    }
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_EQ(script->shown()[0].text,
        u"Die Datei "_s + file
            + u" konnte nicht geladen werden!\r\nDie Datei ist zu groß für den Arbeitsspeicher."_s);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe"}));

    writeBytes(path("klein.ini"), blocks(2));
    drop(path("klein.ini"));
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "klein.ini"}));
}

TEST_F(LongWorkAndUnknownContentTest, CancellingALongSaveKeepsTheOldFileAndTheEdits)
{
    start();
    const QString file = path("gross.ini");
    writeBytes(file, blocks(4));
    drop(file);
    TPluginTab* page = current();
    page->editHeader(0, "Ge\u00e4ndert");
    script->cancelProgressAt(2);

    clickToolbar(Save);

    EXPECT_EQ(readBytes(file), blocks(4));
    EXPECT_TRUE(page->isModified());
    EXPECT_TRUE(script->shown().empty()) << "a cancel is no failed save";
    ASSERT_EQ(script->progress().size(), 2u);
    EXPECT_EQ(script->progress()[1].heading, u"Datei wird gespeichert \u2026"_s);
    EXPECT_EQ(script->progress()[1].steps.first(), u"gross.ini\nBl\u00f6cke geschrieben: 1"_s);

    clickToolbar(Save);
    EXPECT_EQ(readBytes(file).count("- width\r\n3\r\n"), 4) << "saved in full this time";
    EXPECT_FALSE(page->isModified());
}

} // namespace
