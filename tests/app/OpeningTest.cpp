#include <QFile>
#include <QtTest/QTest>

#include "AppFixture.h"
#include "app/OutsideChanges.h"
#include "app/PluginDocuments.h"
#include "app/Recovery.h"
#include "editor/TPluginTab.h"
#include "editor/TTextField.h"
#include "gui/Gadget.h"
#include "plugin/LoadReport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserTyping.h"

namespace {

enum class Way { Toolbar, CommandLine, Drop, Reload, Restore };

const char* nameOf(Way way)
{
    switch (way) {
    case Way::Toolbar:
        return "Toolbar";
    case Way::CommandLine:
        return "CommandLine";
    case Way::Drop:
        return "Drop";
    case Way::Reload:
        return "Reload";
    case Way::Restore:
        return "Restore";
    }
    return "";
}

// A file whose markers are out of order from line 5 on (a stray "<"): none of its blocks is read, the
// report says so, and a save into it is refused.
const QByteArray faulty = ">\r\n- plugintyp\r\nHaus\r\n<\r\n<\r\n";
constexpr int faultLine = 4;

enum Button { Open = 1, Save = 2 };

} // namespace

// However a page comes to show a file (the open button, the command line, a drop, a reload after another
// program changed the file, a recovery copy brought back after a crash), it is read by the same way: the
// same report, the same refusal to save into a file it could not read, the same watch for outside changes.
class OpeningTest : public AppFixture, public testing::WithParamInterface<Way>
{
protected:
    QString file() const { return path("kaputt.ini"); }

    // The page shows the file as pluginPage(1).
    void openBy(Way way)
    {
        writeBytes(file(), faulty);
        switch (way) {
        case Way::Toolbar:
            start();
            script->answerFile(file());
            expectReport();
            clickToolbar(Open);
            break;
        case Way::CommandLine:
            TApplet::regFileToOpen(file());
            expectReport();
            start();
            break;
        case Way::Drop:
            start();
            expectReport();
            drop(file());
            break;
        case Way::Reload:
            openBy(Way::Drop);
            // Still out of order, with a line more before the fault.
            replaceOutside("; neu\r\n" + faulty);
            QTRY_VERIFY(applet->documents->outsideChanges().noticed(*pluginPage(1)->document));
            script->answerProceed(1);
            expectReport();
            showPage(0);
            showPage(1);
            QTRY_COMPARE(reported(), 2);
            return;
        case Way::Restore: {
            openBy(Way::Drop);
            const TPluginTab* page = pluginPage(1);
            typeInto(page->headerInformations.at(0)->txtField, "Neu");
            QTRY_VERIFY_WITH_TIMEOUT(!applet->documents->recovery().copyOf(*page->document).isEmpty()
                    && applet->documents->recovery().state() == Recovery::State::Idle,
                Recovery::quietMs + 1500);
            applet->documents->recovery().keepAll();
            applet.reset();
            script->answerConfirm(true);
            start();
            return;
        }
        }
        EXPECT_EQ(reported(), 1);
    }

    void expectReport() { script->expectNotify(); }
    // How often the load report was shown.
    int reported() const
    {
        int count = 0;
        for (const auto& shown : script->shown())
            count += shown.kind == ScriptedDialogs::Kind::Notify && shown.text.startsWith(reportStart);
        return count;
    }
    void showPage(int index) { send(gui::GadgetAction, applet->tabber, index); }
    // What another program does: a new file in the old one's place.
    void replaceOutside(const QByteArray& bytes)
    {
        writeBytes(path("neu.ini"), bytes);
        ASSERT_TRUE(QFile::remove(file()));
        ASSERT_TRUE(QFile::rename(path("neu.ini"), file()));
    }

    const QString reportStart = "Die Datei " + file() + " enthält Inhalte, die modBench nicht kennt.";
};

TEST_P(OpeningTest, GivesTheSameReportRefusalAndWatch)
{
    const Way way = GetParam();
    openBy(way);
    TPluginTab* page = pluginPage(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->fileName(), file());
    const int fault = way == Way::Reload ? faultLine + 1 : faultLine;
    EXPECT_EQ(page->markerFault(), fault);
    // Brought back, it holds work not saved into the file.
    EXPECT_EQ(page->isModified(), way == Way::Restore);
    // The report last shown tells of the file as the page read it.
    QString report;
    for (const auto& shown : script->shown()) {
        if (shown.kind == ScriptedDialogs::Kind::Notify && shown.text.startsWith(reportStart))
            report = shown.text;
    }
    EXPECT_EQ(report, LoadReport::message(file(), page->unknownContent(), page->carriedContent(), fault));
    if (way != Way::Reload) {
        EXPECT_EQ(page->unknownContent().size(), 4) << page->unknownContent().join(u'\n').toStdString();
    }
    const QByteArray before = readBytes(file());

    script->expectNotify();
    clickToolbar(Save);
    EXPECT_EQ(script->shown().back().text, LoadReport::markerFaultMessage(file(), fault));
    EXPECT_EQ(readBytes(file()), before);

    // Told once, when the page is next shown, if not at once: a page with unsaved work (a restored one) is
    // only told, another is offered to be read again, and Nein keeps it.
    if (page->isModified())
        script->expectNotify();
    else
        script->answerProceed(0);
    replaceOutside(faulty + "; danach\r\n");
    QTRY_VERIFY(applet->documents->outsideChanges().noticed(*page->document));
    showPage(0);
    showPage(1);
    EXPECT_EQ(script->pending(), 0);
    EXPECT_TRUE(script->shown().back().text.startsWith(
        "Die Datei " + file() + " wurde außerhalb von modBench geändert."));
}

INSTANTIATE_TEST_SUITE_P(Opening, OpeningTest,
    testing::Values(Way::Toolbar, Way::CommandLine, Way::Drop, Way::Reload, Way::Restore),
    [](const testing::TestParamInfo<Way>& info) { return std::string(nameOf(info.param)); });
