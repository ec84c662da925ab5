/*
 * Runs the toolbar, tab, drop and window commands in a started application and compares tabs,
 * button states, messages and file contents after them. CommandTest starts the application in
 * SetUp; NoDefinitionsTest leaves that to its test, because the definitions must be replaced
 * first. Answers to dialogs are queued before the command that shows them and in the order they
 * are needed. SmallDisk and FailingCall bring about failures that an ordinary temporary folder
 * does not give.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <QtTest/QTest>

#include "AppFixture.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Gadget.h"
#include "gui/files/NativePath.h"
#include "gui/files/TextReader.h"
#include "tests/support/FailingCall.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserTyping.h"

namespace {

// Toolbar indices from zero. The lists from toolbarStates() have the same order, so the third
// number is the state of Save.
enum Button { New, Open, Save, SaveAs, CloseTab, CloseAll };

const QString openTitle = "Wählen Sie eine Pluginkonfigurationsdatei aus";
const QString saveTitle = "Wählen Sie bitte einen Speicherort aus";
const QString question = "Dieses Plugin (<unknown>) wurde noch nicht abgespeichert, wollen Sie es jetzt "
                         "abspeichern?\r\nWenn Sie es nicht speichern könnte es zu ungewolltem Datenverlust "
                         "kommen!";

// The message of a failed save or load: the sentence of the command and the reason below it.
QString saveError(const QString& path, const QString& reason)
{
    return "Die Datei " + path + " konnte nicht abgespeichert werden!\r\n" + reason;
}

QString loadError(const QString& path, const QString& reason)
{
    return "Die Datei " + path + " konnte nicht geladen werden!\r\n" + reason;
}

// A small tmpfs, for a full or read-only disk. Needs the right to mount; tests skip without it.
class SmallDisk
{
public:
    explicit SmallDisk(const QString& where)
        : path_(where)
    {
        // The mount point has to exist before mount is called.
        QDir().mkpath(path_);
        // A refused mount is not an error here; mounted() reports it and the test is skipped. The
        // size of 64k holds sixteen blocks of 4096 bytes, so fill() is done after a few writes.
        mounted_ = run({"mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", path_});
    }
    // Runs at the end of the test body, before the fixture removes its temporary folder, which
    // could not be deleted with a disk still mounted in it.
    ~SmallDisk()
    {
        if (mounted_)
            run({"umount", path_});
    }
    bool mounted() const { return mounted_; }
    // Remounting keeps the files on the disk, so the old content can still be read and compared
    // afterwards.
    bool makeReadOnly() { return run({"mount", "-o", "remount,ro", path_}); }
    // Fills the disk so that not even a small file fits any more.
    void fill() const
    {
        QFile filler(path_ + "/filler");
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        // The flush is needed because QFile buffers: without it a block would count as written
        // before the disk had refused it. The loop ends at the first block that finds no room.
        while (filler.write(block) == block.size() && filler.flush()) { }
    }

private:
    static bool run(const QStringList& command)
    {
        QProcess process;
        process.start(command.first(), command.mid(1));
        // False as well when the program cannot be started or is not done within the default 30
        // seconds, so a system without mount just skips the test.
        return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }
    QString path_;
    bool mounted_ = false;
};

} // namespace

class CommandTest : public AppFixture
{
protected:
    // A test that wants a second run resets the applet itself before it calls start() again.
    void SetUp() override { start(); }

    // Null while a tab other than a plugin page is current.
    TPluginTab* current() const { return dynamic_cast<TPluginTab*>(applet->currentTab()); }
    // The first header row ("Titel") of a page.
    static TTextField* titleRow(TPluginTab* page) { return page->headerInformations.at(0).get(); }
};

TEST_F(CommandTest, NewPagesAreUnnamedAndCannotBeSavedInPlace)
{
    clickToolbar(New);
    clickToolbar(New);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "<unknown>", "<unknown>"}));
    EXPECT_EQ(applet->currentItem, 2);
    // Save alone is off, since these pages have no file to write to. "Speichern unter..." stays
    // available.
    EXPECT_EQ(toolbarStates(), QList<int>({1, 1, 0, 1, 1, 1}));
    // An action of the tabber with an index as its data selects that tab, as a click on it would.
    send(gui::GadgetAction, applet->tabber, 1);
    EXPECT_EQ(toolbarStates(), QList<int>({1, 1, 0, 1, 1, 1}));
}

TEST_F(CommandTest, OpeningAsksForAnIniFileAndCancellingChangesNothing)
{
    // An empty file name stands for a cancelled requester.
    script->answerFile("");
    clickToolbar(Open);
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_EQ(script->shown()[0].text, openTitle);
    EXPECT_EQ(script->shown()[0].extensions, "ini");
    EXPECT_FALSE(script->shown()[0].save);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe"}));

    const QString file = writePlugin("park.ini", "Mein Plugin");
    script->answerFile(file);
    clickToolbar(Open);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "park.ini"}));
    EXPECT_EQ(applet->tabber->Item(1).tip, "Speicherpfad: " + file);
    EXPECT_EQ(toolbarStates(), QList<int>({1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(titleRow(current())->getValue(), "Mein Plugin");
}

TEST_F(CommandTest, AFileAlreadyOpenIsShownInsteadOfOpenedAgain)
{
    const QString file = writePlugin("twice.ini", "T");
    QDir(folder.path()).mkdir("sub");
    // Makes a symbolic link in another folder, so neither the path nor the name matches the open
    // file.
    QFile::link(file, path("sub/link.ini"));
    drop(file);
    drop(writePlugin("other.ini", "O"));
    struct Case
    {
        const char* name;
        QString spelling;
    };
    const Case cases[] = {
        {"same path", file},
        {"with a detour", path("sub/../twice.ini")},
        {"through a link", path("sub/link.ini")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the help tab first, so that index 1 afterwards can only come from showing the
        // page again.
        send(gui::GadgetAction, applet->tabber, 0);
        drop(c.spelling);
        EXPECT_EQ(tabNames(), QStringList({"Hilfe", "twice.ini", "other.ini"}));
        EXPECT_EQ(applet->currentItem, 1);
    }
    send(gui::GadgetAction, applet->tabber, 0);
    script->answerFile(file);
    clickToolbar(Open);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "twice.ini", "other.ini"}));
    EXPECT_EQ(applet->currentItem, 1);
}

TEST_F(CommandTest, AnUnreadableFileLeavesTheLastPageCurrent)
{
    drop(writePlugin("a.ini", "A"));
    drop(writePlugin("b.ini", "B"));
    // Page 1 is made current so that index 2 at the end shows a move to the last page and not
    // merely an unchanged selection.
    send(gui::GadgetAction, applet->tabber, 1);
    script->expectNotify();
    drop(path("nowhere/c.ini"));
    EXPECT_EQ(script->shown().back().text, loadError(path("nowhere/c.ini"), "Die Datei existiert nicht."));
    EXPECT_TRUE(script->shown().back().serious);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "a.ini", "b.ini"}));
    EXPECT_EQ(applet->currentItem, 2);
}

TEST_F(CommandTest, WhatIsNoRegularFileGivesTheLoadErrorAtOnce)
{
    // Opening a pipe for reading waits for a writer, and the two devices have no end. The test
    // finishes only if the kind of file is found out before anything is read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.ini")).constData(), 0600), 0);
    QDir().mkdir(path("folder.ini"));
    const QStringList files = {path("pipe.ini"), "/dev/zero", "/dev/urandom", path("folder.ini")};
    for (const QString& file : files) {
        script->expectNotify();
        drop(file);
        EXPECT_EQ(script->shown().back().text, loadError(file, "Das ist keine gewöhnliche Datei."));
    }
    EXPECT_EQ(tabNames(), QStringList({"Hilfe"}));
}

// A Latin-1 "ü" in a name is no valid UTF-8.
TEST_F(CommandTest, AFileWhoseNameIsNotUtf8OpensAndSavesUnderItsName)
{
    const QByteArray name = QFile::encodeName(folder.path()) + "/m\xfchle.ini";
    const QByteArray before = "- title\r\nAlt\r\n>\r\n- plugintyp\r\nPark\r\n<\r\n";
    // The raw system calls take the bytes of the name as they are. The size check makes sure that
    // the whole file was written.
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::write(descriptor, before.constData(), before.size()), before.size());
    ::close(descriptor);

    // From here on the QString stands for the raw bytes: drop, save and TextReader all have to
    // reach the same file through it.
    const QString file = gui::files::NativePath::decode(name);
    drop(file);
    ASSERT_EQ(tabNames().size(), 2);
    drop(file);
    EXPECT_EQ(tabNames().size(), 2) << "a file open already is shown, not opened again";
    typeInto(titleRow(current())->txtField, "Neu");
    clickToolbar(Save);
    const auto reader = gui::files::TextReader::ReadFile(file);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->line(1), "Neu");
    // Qt's own file functions cannot name it, so the test folder could not be removed with it.
    EXPECT_EQ(::unlink(name.constData()), 0);
}

TEST_F(CommandTest, DroppedAndHandedOverFilesOpenInOrder)
{
    drop(writePlugin("1.ini", "1"));
    // An empty name, dropped or handed over, opens nothing and leaves the order as it is.
    send(gui::WindowAccept, applet->Window, 0, "");
    drop(writePlugin("2.ini", "2"));
    send(gui::AppOpenFile, nullptr, 0, writePlugin("3.ini", "3"));
    send(gui::AppOpenFile, nullptr, 0, "");
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "1.ini", "2.ini", "3.ini"}));
    EXPECT_EQ(applet->currentItem, 3);
}

TEST_F(CommandTest, SavingWritesTheOwnFileAndClearsTheModifiedMark)
{
    const QString file = writePlugin("own.ini", "Alt");
    drop(file);
    typeInto(titleRow(current())->txtField, "Neu");
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "own.ini *"}));
    clickToolbar(Save);
    EXPECT_TRUE(readBytes(file).startsWith("- title\r\nNeu\r\n>\r\n"));
    EXPECT_FALSE(current()->isModified());
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "own.ini"}));
}

TEST_F(CommandTest, SaveAsMakesThePageBelongToTheNewFile)
{
    const QString original = writePlugin("jahreslauf.ini", "Alt");
    const QByteArray originalBytes = readBytes(original);
    drop(original);
    TPluginTab* page = current();
    // Changes header row 0 in the page itself, without typing into its field. The page counts as
    // modified all the same.
    page->editHeader(0, "Ge\u00e4ndert");
    const QString copy = path("jahreslauf_v2.ini");
    script->answerFile(copy);
    clickToolbar(SaveAs);
    EXPECT_EQ(script->shown().back().text, saveTitle);
    EXPECT_TRUE(script->shown().back().save);
    // The same page object goes on under the new name; no second page is opened for the copy.
    EXPECT_EQ(page->fileName(), copy);
    EXPECT_FALSE(page->isModified());
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "jahreslauf_v2.ini"}));
    EXPECT_EQ(applet->tabber->Item(1).tip, "Speicherpfad: " + copy);

    // The next save goes into the new file; the one the user meant to keep stays as it was.
    typeInto(titleRow(page)->txtField, "Neu");
    clickToolbar(Save);
    EXPECT_TRUE(readBytes(copy).startsWith("- title\r\nNeu\r\n"));
    EXPECT_EQ(readBytes(original), originalBytes);

    // An unnamed page saved under a path is a named page from then on: saving in place works and
    // closing it asks nothing.
    clickToolbar(New);
    EXPECT_EQ(toolbarStates(), QList<int>({1, 1, 0, 1, 1, 1}));
    const QString fresh = path("fresh.ini");
    script->answerFile(fresh);
    clickToolbar(SaveAs);
    // The empty header writes no line at all, so the file starts with the block marker. The block
    // gets its name and width without anyone having typed them.
    EXPECT_EQ(readBytes(fresh), ">\r\n- plugintyp\r\nPark\r\n- name\r\nNeuer Park\r\n- width\r\n3\r\n<\r\n");
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "jahreslauf_v2.ini", "fresh.ini"}));
    EXPECT_EQ(toolbarStates(), QList<int>({1, 1, 1, 1, 1, 1}));
    clickToolbar(CloseTab);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "jahreslauf_v2.ini"}));
}

TEST_F(CommandTest, AFailedOrCancelledSaveAsLeavesThePageAsItWas)
{
    const QString original = writePlugin("stays.ini", "S");
    drop(original);
    TPluginTab* page = current();
    page->editHeader(0, "Ge\u00e4ndert");
    // Two attempts one after the other: a cancelled requester, which shows no message, and a path
    // below a plain file, which does. After both the page has to keep its name and its star.
    script->answerFile("");
    clickToolbar(SaveAs);
    writeBytes(path("plain"), "x");
    script->answerFile(path("plain/sub.ini"));
    script->expectNotify();
    clickToolbar(SaveAs);
    EXPECT_EQ(page->fileName(), original);
    EXPECT_TRUE(page->isModified());
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "stays.ini *"}));
}

// Two pages of one file would overwrite each other's saves: saving a page as the file of another one is
// refused, however the path names that file.
TEST_F(CommandTest, SaveAsOntoAFileOpenInAnotherPageIsRefused)
{
    const QString taken = writePlugin("offen.ini", "Offen");
    const QByteArray takenBytes = readBytes(taken);
    drop(taken);
    const QString own = writePlugin("eigen.ini", "Eigen");
    drop(own);
    TPluginTab* page = current();
    page->editHeader(0, "Ge\u00e4ndert");
    // The second spelling names the same file through "./", so comparing the text of the paths
    // would not be enough. The message repeats the path as it was chosen.
    for (const QString& chosen : {taken, path("./offen.ini")}) {
        script->answerFile(chosen);
        script->expectNotify();
        clickToolbar(SaveAs);
        EXPECT_EQ(script->shown().back().text,
            "Die Datei " + chosen
                + " ist in einem anderen Tab ge\u00f6ffnet. Schlie\u00dfen Sie diesen Tab, bevor Sie in "
                  "die "
                  "Datei speichern.");
        EXPECT_EQ(readBytes(taken), takenBytes);
        EXPECT_EQ(page->fileName(), own);
        EXPECT_TRUE(page->isModified());
    }
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "offen.ini", "eigen.ini *"}));

    // Its own file is no other page's.
    script->answerFile(own);
    // Only the file name is queued: although the file exists, saving a page into its own file does
    // not ask about replacing it.
    clickToolbar(SaveAs);
    EXPECT_FALSE(page->isModified());
    EXPECT_EQ(script->pending(), 0);
}

TEST_F(CommandTest, ClosingAnUnmodifiedNamedPageNeverAsks)
{
    drop(writePlugin("named.ini", "N"));
    clickToolbar(CloseTab);
    EXPECT_TRUE(script->shown().empty());
    EXPECT_EQ(tabNames(), QStringList({"Hilfe"}));
    // With the help tab alone, Save, SaveAs and CloseTab are off; CloseAll stays on.
    EXPECT_EQ(toolbarStates(), QList<int>({1, 1, 0, 0, 0, 1}));
}

TEST_F(CommandTest, TheCloseQuestionByAnswer)
{
    struct Case
    {
        const char* name;
        int answer;
        QString savePath; // answer to the save requester after yes
        int result;
        QStringList tabs;
    };
    // The result is 0 when the page was closed and 1 when it was kept. Yes alone does not close
    // it: if the requester that follows is cancelled, the page stays, as after the answer -1.
    const Case cases[] = {
        {"no", 0, {}, 0, {"Hilfe", "x.ini"}},
        {"cancel", -1, {}, 1, {"Hilfe", "x.ini", "<unknown>"}},
        {"yes, saved", 1, "saved.ini", 0, {"Hilfe", "x.ini"}},
        {"yes, requester cancelled", 1, "", 1, {"Hilfe", "x.ini", "<unknown>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has started an application already; each case throws the last one away and starts
        // with its own.
        applet.reset();
        start();
        drop(writePlugin("x.ini", "X"));
        // The shared pointer keeps the page alive after CloseFile has removed it from the tabs, so
        // it can still be compared below.
        std::shared_ptr<TPluginTab> page = applet->crateFile();
        // x.ini is made current, so a kept page found current afterwards must have been brought to
        // the front by the question.
        send(gui::GadgetAction, applet->tabber, 1);
        script->answerProceed(c.answer);
        if (c.answer == 1)
            script->answerFile(c.savePath.isEmpty() ? QString() : path(c.savePath));
        EXPECT_EQ(applet->CloseFile(page.get()), c.result);
        EXPECT_EQ(tabNames(), c.tabs);
        // The page asked about is shown while asking, and stays current when kept.
        if (c.result == 1) {
            EXPECT_EQ(applet->currentTab(), page.get());
        }
        if (!c.savePath.isEmpty()) {
            EXPECT_TRUE(QFile::exists(path(c.savePath)));
        }
    }
}

TEST_F(CommandTest, CloseAllStopsAtTheFirstCancel)
{
    drop(writePlugin("first.ini", "F"));
    clickToolbar(New);
    clickToolbar(New);
    // Index 3 is the second unnamed page: the help tab is 0, first.ini is 1 and the first unnamed
    // page is 2.
    const TTab* third = applet->tabs[3].get();
    // Two answers for three pages, since first.ini is unmodified and closes without a question.
    // The first unnamed page is let go, the second stops the run.
    script->answerProceed(0);
    script->answerProceed(-1);
    EXPECT_EQ(applet->closeAllFiles(), 1);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "<unknown>"}));
    EXPECT_EQ(applet->currentTab(), third);

    // The window's close path takes the same way and keeps the window.
    script->answerProceed(-1);
    applet->Window->widget()->close();
    EXPECT_EQ(applet->mustClose, 0);
    EXPECT_TRUE(applet->Window->widget()->isVisible());

    script->answerProceed(0);
    // The request to end has no source gadget. The one page left is let go, so this time the
    // window may close.
    send(gui::AppTerminate, nullptr);
    EXPECT_EQ(applet->mustClose, 1);
}

TEST_F(CommandTest, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    SmallDisk disk(path("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a small disk";
    const QString file = path("disk/plugin.ini");
    const QByteArray before = "- title\r\nAlt\r\n>\r\n- plugintyp\r\nPark\r\n<\r\n";
    writeBytes(file, before);
    drop(file);
    TPluginTab* page = current();
    // The new content needs about five blocks of 4096 bytes, far more than the few lines in the
    // file.
    typeInto(titleRow(page)->txtField, QString(20000, 'v'));

    // Filled only after the page was loaded and edited, so that the save is the first step to
    // fail.
    disk.fill();
    script->expectNotify();
    clickToolbar(Save);
    EXPECT_EQ(script->shown().back().text, saveError(file, "Auf dem Datenträger ist nicht genug Platz."));
    // The old bytes must survive the failure whole; a save that emptied the file first would lose
    // them here.
    EXPECT_EQ(readBytes(file), before);

    ASSERT_TRUE(disk.makeReadOnly());
    script->expectNotify();
    clickToolbar(Save);
    EXPECT_EQ(script->shown().back().text, saveError(file, "Das Dateisystem ist schreibgeschützt."));
    EXPECT_EQ(readBytes(file), before);

    // Answering yes to the close question and failing to save keeps the page. The edited page that could
    // not be saved is asked about first and let go.
    clickToolbar(New);
    // Answers for two pages in tab order: plugin.ini is let go, then the new page is to be saved,
    // gets a path on the read-only disk and fails.
    script->answerProceed(0);
    script->answerProceed(1);
    script->answerFile(path("disk/new.ini"));
    script->expectNotify();
    clickToolbar(CloseAll);
    EXPECT_EQ(script->shown().back().text,
        saveError(path("disk/new.ini"), "Das Dateisystem ist schreibgeschützt."));
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "<unknown>"}));
    // Index 1 is the new page, which moved up when plugin.ini was closed.
    EXPECT_EQ(applet->currentItem, 1);
}

// Permissions or attributes that the file system refuses to give the new file do not fail the save; the
// user is told after it. A file system without attributes loses nothing.
TEST_F(CommandTest, ASaveThatCouldNotKeepTheAccessRightsSaysSo)
{
    // The rows depend on their order, because one file and one page serve them all and each save
    // leaves the mode the next one starts from. A moved row can change what is told.
    const struct
    {
        const char* name;
        std::optional<FailingCall::Call> call;
        int code;
        bool told;
    } cases[] = {
        {"all kept", std::nullopt, 0, false},
        // The file's mode 0664 is not the 0644 a new file gets: the refusal is told.
        {"mode refused", FailingCall::SetMode, EPERM, true},
        // FAT gives every file the same mode and ENOSYS for setting one: now the file has 0644, as a new
        // file has, so nothing differs and nothing is told.
        {"no permissions on the file system", FailingCall::SetMode, ENOSYS, false},
        {"attributes unreadable", FailingCall::ListAttributes, EIO, true},
        {"no attributes on the file system", FailingCall::ListAttributes, ENOTSUP, false},
    };
    // Fixes the mode of new files at 0644, which is 0666 without the bits of 022, whatever the
    // user's own setting. The local name hides the function, hence the :: in the call that puts
    // the old mask back.
    const mode_t umask = ::umask(022);
    const QString file = writePlugin("rechte.ini", "Alt");
    // The write bit for the group is what makes this file differ from a newly created one.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0664), 0);
    drop(file);
    TPluginTab* page = current();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row types its own name as the title, so there is something to save each time and
        // the file shows which round wrote it.
        typeInto(titleRow(page)->txtField, QString::fromLatin1(c.name));
        std::optional<FailingCall> failing;
        if (c.call)
            failing.emplace(*c.call, c.code, 1, true);
        if (c.told)
            script->expectNotify();
        const size_t before = script->shown().size();
        clickToolbar(Save);
        // Ends the forced failure before the checks, so that it cannot disturb the reading of the
        // file.
        failing.reset();
        EXPECT_EQ(script->pending(), 0);
        EXPECT_TRUE(readBytes(file).startsWith("- title\r\n" + QByteArray(c.name) + "\r\n"));
        EXPECT_FALSE(page->isModified());
        ASSERT_EQ(script->shown().size(), before + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_EQ(script->shown().back().text,
                "Die Datei " + file
                    + " wurde gespeichert, aber ihre Zugriffsrechte, ihr Besitzer oder ihre erweiterten "
                      "Attribute konnten nicht übernommen werden.");
            // The content was saved, so this is a notice and not an error.
            EXPECT_FALSE(script->shown().back().serious);
        }
    }
    ::umask(umask);
}

TEST_F(CommandTest, SavingToAFolderThatCannotBeWrittenIsReported)
{
    // A path below a plain file fails for every user.
    writeBytes(path("plain"), "x");
    const QString file = path("plain/sub.ini");
    clickToolbar(New);
    script->answerFile(file);
    script->expectNotify();
    clickToolbar(SaveAs);
    // The reason is worded as for a missing folder, although "plain" exists as a file.
    EXPECT_EQ(script->shown().back().text, saveError(file, "Der Ordner existiert nicht."));
}

// Asked by the program once it knows the save may go on; Nein, the default, keeps the file.
TEST_F(CommandTest, SaveAsOntoAnExistingFileAsksBeforeReplacingIt)
{
    const QString other = writePlugin("andere.ini", "Andere");
    const QByteArray before = readBytes(other);
    clickToolbar(New);
    // The requester answers first and the question about replacing comes after it, so the answers
    // are queued in that order.
    script->answerFile(other);
    script->answerConfirm(false);
    clickToolbar(SaveAs);
    EXPECT_EQ(script->shown().back().text,
        "Die Datei " + other + " ist bereits vorhanden. M\u00f6chten Sie sie ersetzen?");
    EXPECT_EQ(readBytes(other), before);
    // After Nein the page has not taken over the name and is still without a file.
    EXPECT_EQ(current()->fileName(), "");

    script->answerFile(other);
    script->answerConfirm(true);
    clickToolbar(SaveAs);
    EXPECT_NE(readBytes(other), before);
    EXPECT_EQ(current()->fileName(), other);
    EXPECT_EQ(script->pending(), 0);
}

TEST_F(CommandTest, ValuesTheFormatCannotCarryAreAskedAbout)
{
    clickToolbar(New);
    TPluginTab* page = current();
    // A line with only ">" opens a block, so this title would be taken for a marker when the file
    // is read again.
    typeInto(titleRow(page)->txtField, ">");
    const QString file = path("odd.ini");

    script->answerFile(file);
    script->answerConfirm(false);
    clickToolbar(SaveAs);
    EXPECT_EQ(script->shown().back().text,
        "Einige Werte würden beim erneuten Laden nicht unverändert gelesen:\r\nPlugininformationen, Titel: "
        ">\r\nTrotzdem "
        "speichern?");
    EXPECT_FALSE(QFile::exists(file));

    script->answerFile(file);
    script->answerConfirm(true);
    clickToolbar(SaveAs);
    // After the confirmation the title is written unchanged: the second line is the title and the
    // third the marker of the block.
    EXPECT_TRUE(readBytes(file).startsWith("- title\r\n>\r\n>\r\n"));
}

TEST_F(CommandTest, RequestersStartInTheCurrentFilesFolderElseTheLastOneUsedElseHome)
{
    QDir(folder.path()).mkpath("a");
    QDir(folder.path()).mkpath("b");
    QDir(folder.path()).mkpath("c");
    const QString a = path("a"), b = path("b"), c = path("c");
    const QString inB = writePlugin("b/y.ini", "Y");
    const QString inC = writePlugin("c/z.ini", "Z");
    // Clicks the button and returns the folder in which the requester opened. An empty answer
    // cancels it, so that only the start folder is looked at.
    auto requesterStart = [this](int button, const QString& answer) {
        script->answerFile(answer);
        clickToolbar(button);
        return script->shown().back().initialPath;
    };

    EXPECT_EQ(requesterStart(Open, ""), QDir::homePath());
    clickToolbar(New);
    // Neither the unnamed page nor an earlier requester offers a folder, so it is home again. The
    // save into a then makes a the folder of the page and the one last used.
    EXPECT_EQ(requesterStart(SaveAs, path("a/x.ini")), QDir::homePath());
    EXPECT_EQ(requesterStart(Open, inB), a) << "the current page's folder";
    // y.ini was opened by the call above and is current now, so its folder b comes before anything
    // else.
    EXPECT_EQ(requesterStart(Open, ""), b);
    // Tab 1 is a/x.ini and tab 2 is b/y.ini.
    send(gui::GadgetAction, applet->tabber, 1);
    EXPECT_EQ(requesterStart(SaveAs, ""), a);
    send(gui::GadgetAction, applet->tabber, 0);
    // The requester above opened in a but was cancelled, so b is still the folder last used. The
    // help tab has no file of its own to offer one.
    EXPECT_EQ(requesterStart(Open, ""), b) << "the folder last used";
    clickToolbar(New);
    EXPECT_EQ(requesterStart(SaveAs, ""), b);
    drop(inC);
    send(gui::GadgetAction, applet->tabber, 0);
    EXPECT_EQ(requesterStart(Open, ""), c) << "a dropped file's folder counts as used";

    // The next run starts in the folder used last; a first run in the home folder.
    applet.reset();
    start();
    EXPECT_EQ(requesterStart(Open, ""), c);
    applet.reset();
    // Removed only after the old applet is gone, so that the run that just ended cannot write the
    // session again.
    forgetSession();
    start();
    EXPECT_EQ(requesterStart(Open, ""), QDir::homePath());
}

// Definitions that are missing or name no plugin type.
class NoDefinitionsTest : public AppFixture, public ::testing::WithParamInterface<QByteArray>
{
};

TEST_P(NoDefinitionsTest, PluginPagesAreRefusedOncePerCommand)
{
    const QString message
        = "Die Parameterdefinitionen \"plugin_parameter.def\" konnten nicht geladen werden oder "
          "enthalten keinen Plugintyp.";
    // The fixture's constructor has already copied good definitions. They are taken away before
    // start(); an empty parameter leaves the file missing, any other is written in its place.
    QFile::remove(path("plugin_parameter.def"));
    if (!GetParam().isEmpty())
        writeBytes(path("plugin_parameter.def"), GetParam());
    const QString file = writePlugin("p.ini", "P");
    // Queued before start(), so that the start-up itself tries to open a plugin file and has to
    // refuse it.
    TApplet::regFileToOpen(file);
    script->expectNotify();
    start();
    for (int button : {New, Open}) {
        // One message for each command. No file name is queued for Open, because the refusal comes
        // before the requester.
        script->expectNotify();
        clickToolbar(button);
    }
    script->expectNotify();
    drop(file);
    EXPECT_EQ(script->pending(), 0);
    // The four are the start with its queued file, New, Open and the drop.
    EXPECT_EQ(script->shown().size(), 4u);
    for (const auto& shown : script->shown())
        EXPECT_EQ(shown.text, message);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe"}));
    // New and Open stay enabled without definitions; the refusal comes as a message when they are
    // clicked.
    EXPECT_EQ(toolbarStates(), QList<int>({1, 1, 0, 0, 0, 1}));
}

// The empty array stands for a missing file, the other for a file that can be read but defines no
// plugin type.
INSTANTIATE_TEST_SUITE_P(
    Definitions, NoDefinitionsTest, ::testing::Values(QByteArray(), QByteArray("Titel\ntitle\ntitle\n\n")));
