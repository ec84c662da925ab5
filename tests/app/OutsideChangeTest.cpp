#include <QDir>
#include <QFile>
#include <QtTest/QTest>
#include <fcntl.h>
#include <sys/stat.h>

#include "AppFixture.h"
#include "app/OutsideChanges.h"
#include "app/PluginDocuments.h"
#include "editor/TPluginTab.h"
#include "editor/TTextField.h"
#include "gui/Gadget.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserTyping.h"

using namespace Qt::Literals::StringLiterals;

// Another program changes the file of an open page: the page says so when it next comes into view, an
// unmodified page is offered to be loaded again, and saving over the change asks first. The page's own
// saves are no outside change.
class OutsideChangeTest : public AppFixture
{
protected:
    void SetUp() override
    {
        start();
        first = open("first.ini");
        second = open("second.ini");
    }

    TPluginTab* open(const QString& name)
    {
        drop(writePlugin(name, "Alt"));
        return dynamic_cast<TPluginTab*>(applet->currentTab());
    }
    static QString titleOf(const TPluginTab* page) { return page->headerInformations.at(0)->getValue(); }
    // What another program does: a new file in the old one's place, as editors save.
    void changeOutside(const TPluginTab* page, const QString& title)
    {
        const QString file = page->fileName();
        writePlugin("replacement.ini", title);
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::rename(path("replacement.ini"), file));
    }
    // The watcher reports through the event loop.
    void waitUntilNoticed(const TPluginTab* page)
    {
        QTRY_VERIFY(applet->documents->outsideChanges().noticed(*page->document));
    }
    void select(int index) { send(gui::GadgetAction, applet->tabber, index); }
    static QString changed(const TPluginTab* page)
    {
        return "Die Datei " + page->fileName() + " wurde außerhalb von modBench geändert.";
    }

    enum Button { New, Open, Save, SaveAs, CloseTab };

    TPluginTab* first = nullptr;
    TPluginTab* second = nullptr;
};

// Answered yes, no or cancel.
class ReloadQuestion : public OutsideChangeTest, public testing::WithParamInterface<int>
{
};

TEST_P(ReloadQuestion, IsAskedWhenAnUnmodifiedPageComesIntoView)
{
    const int answer = GetParam();
    changeOutside(first, "Neu");
    waitUntilNoticed(first);
    script->answerProceed(answer);
    select(1);
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_EQ(script->shown().back().text, changed(first) + "\r\nWollen Sie die Datei neu laden?");
    // The page is loaded again once the event that showed it is handled.
    if (answer == 1)
        QTRY_VERIFY(applet->currentTab() != first);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", answer == 1 ? "first.ini" : "first.ini *", "second.ini"}));
    EXPECT_EQ(applet->currentItem, 1);
    const auto* shown = dynamic_cast<TPluginTab*>(applet->currentTab());
    ASSERT_TRUE(shown);
    EXPECT_EQ(titleOf(shown), answer == 1 ? "Neu" : "Alt");
    // Kept as it is, the page differs from its file.
    EXPECT_EQ(shown->isModified(), answer != 1);

    // Shown again, it does not ask again; saving over the change asks unless the page was loaded again.
    select(2);
    select(1);
    EXPECT_EQ(script->shown().size(), 1u);
    if (answer != 1)
        script->answerConfirm(false);
    clickToolbar(Save);
    EXPECT_EQ(script->shown().size(), answer == 1 ? 1u : 2u);
    EXPECT_TRUE(readBytes(shown->fileName()).startsWith("- title\r\nNeu\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    OutsideChange, ReloadQuestion, testing::Values(1, 0, -1), [](const testing::TestParamInfo<int>& info) {
        return info.param == 1 ? "yes" : info.param == 0 ? "no" : "cancel";
    });

TEST_F(OutsideChangeTest, AModifiedPageSaysSoAndAsksBeforeSavingOverTheChange)
{
    select(1);
    typeInto(first->headerInformations.at(0)->txtField, "Mein");
    select(2);
    changeOutside(first, "Neu");
    waitUntilNoticed(first);
    script->expectNotify();
    select(1);
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_EQ(script->shown().back().text, changed(first));
    EXPECT_EQ(titleOf(first), "Mein");

    script->answerConfirm(false);
    clickToolbar(Save);
    EXPECT_EQ(script->shown().back().text,
        changed(first)
            + "\r\nTrotzdem speichern? Ja überschreibt die Änderung, Nein lässt die Datei, wie sie ist.");
    EXPECT_TRUE(readBytes(first->fileName()).startsWith("- title\r\nNeu\r\n"));
    EXPECT_TRUE(first->isModified());

    script->answerConfirm(true);
    clickToolbar(Save);
    EXPECT_TRUE(readBytes(first->fileName()).startsWith("- title\r\nMein\r\n"));
    EXPECT_FALSE(first->isModified());
    // From now on the saved file is the page's own.
    clickToolbar(Save);
    EXPECT_EQ(script->shown().size(), 3u);
}

// Loading the file again is long work the user may cancel: the page stays as it was, with nothing told
// of a failed load and nothing left of the page that was being built.
TEST_F(OutsideChangeTest, ACancelledReloadKeepsThePageAsItWas)
{
    const auto panels = [this] {
        return applet->tabber->clientWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size();
    };
    const qsizetype panelsBefore = panels();
    changeOutside(first, "Neu");
    waitUntilNoticed(first);
    script->answerProceed(1);
    script->cancelProgressAt(1);
    select(1);
    QTRY_COMPARE(script->progress().size(), 3u);
    QCoreApplication::processEvents();

    EXPECT_EQ(applet->currentTab(), first);
    EXPECT_EQ(titleOf(first), "Alt");
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "first.ini", "second.ini"}));
    EXPECT_EQ(script->shown().size(), 1u) << "only the question";
    EXPECT_EQ(panels(), panelsBefore);
}

TEST_F(OutsideChangeTest, ARemovedFileIsToldOfAndSavedAgainWithoutAQuestion)
{
    ASSERT_TRUE(QFile::remove(first->fileName()));
    waitUntilNoticed(first);
    script->expectNotify();
    select(1);
    EXPECT_EQ(script->shown().back().text,
        u"Die Datei "_s + first->fileName()
            + u" wurde au\u00dferhalb von modBench gel\u00f6scht oder verschoben. Ihr Inhalt ist nur noch in "
              u"diesem Tab."_s);
    EXPECT_TRUE(first->isModified()) << "the page holds the only copy";
    clickToolbar(Save);
    EXPECT_EQ(script->shown().size(), 1u);
    EXPECT_TRUE(readBytes(first->fileName()).startsWith("- title\r\nAlt\r\n"));
    EXPECT_FALSE(first->isModified());
}

TEST_F(OutsideChangeTest, ThePagesOwnSavesAreNoOutsideChange)
{
    select(1);
    typeInto(first->headerInformations.at(0)->txtField, "Mein");
    clickToolbar(Save);
    script->answerFile(path("renamed.ini"));
    clickToolbar(SaveAs);
    typeInto(first->headerInformations.at(0)->txtField, "Dritte");
    clickToolbar(Save);
    // The watcher reports in order: once it has seen the other file change, it has seen these saves.
    changeOutside(second, "Neu");
    waitUntilNoticed(second);
    select(0);
    select(1);
    clickToolbar(Save);
    for (const auto& shown : script->shown()) {
        EXPECT_EQ(shown.kind, ScriptedDialogs::Kind::RequestFile) << shown.text.toStdString();
    }
    EXPECT_TRUE(readBytes(path("renamed.ini")).startsWith("- title\r\nDritte\r\n"));
    EXPECT_TRUE(readBytes(path("first.ini")).startsWith("- title\r\nMein\r\n"));
}

// With one plugin page only, a change is still noticed: when the page comes back into view from the help
// page, when the window is activated, and when the other program set size and modification time back.
enum class Noticing { BackFromHelp, WindowActivated, DisguisedChange };

class OnePage : public OutsideChangeTest, public testing::WithParamInterface<Noticing>
{
};

TEST_P(OnePage, NoticesAChangeOfItsFile)
{
    clickToolbar(CloseTab);
    ASSERT_EQ(tabNames(), QStringList({"Hilfe", "first.ini"}));
    select(1);
    const QByteArray file = QFile::encodeName(first->fileName());
    struct stat before
    {
    };
    ASSERT_EQ(::stat(file.constData(), &before), 0);
    if (GetParam() == Noticing::DisguisedChange) {
        // Same length, same modification time to the nanosecond: only the change time tells.
        QTest::qWait(20);
        QFile changed(first->fileName());
        ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
        ASSERT_TRUE(changed.seek(9));
        ASSERT_EQ(changed.write("Neu"), 3);
        changed.close();
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), times, 0), 0);
        struct stat after
        {
        };
        ASSERT_EQ(::stat(file.constData(), &after), 0);
        ASSERT_EQ(after.st_size, before.st_size);
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    } else {
        changeOutside(first, "Neu");
    }
    script->answerProceed(0);
    if (GetParam() == Noticing::WindowActivated) {
        send(gui::WindowActivate, applet->Window);
    } else {
        select(0);
        select(1);
    }
    QTRY_COMPARE(script->shown().size(), 1u);
    EXPECT_EQ(script->shown().back().text, changed(first) + "\r\nWollen Sie die Datei neu laden?");
    // Kept after Nein, the page differs from the file.
    EXPECT_TRUE(first->isModified());
}

INSTANTIATE_TEST_SUITE_P(OutsideChange, OnePage,
    testing::Values(Noticing::BackFromHelp, Noticing::WindowActivated, Noticing::DisguisedChange),
    [](const testing::TestParamInfo<Noticing>& info) {
        return info.param == Noticing::BackFromHelp   ? "backFromHelp"
            : info.param == Noticing::WindowActivated ? "windowActivated"
                                                      : "disguisedChange";
    });
