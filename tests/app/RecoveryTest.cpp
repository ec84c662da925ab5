#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QtTest/QTest>
#include <sys/stat.h>

#include "AppFixture.h"
#include "app/OutsideChanges.h"
#include "app/PluginDocuments.h"
#include "app/RecoveredWork.h"
#include "app/Recovery.h"
#include "document/PluginDocument.h"
#include "editor/TPluginTab.h"
#include "editor/TTextField.h"
#include "gui/Gadget.h"
#include "gui/files/TextWriter.h"
#include "plugin/LoadReport.h"
#include "plugin/PluginValues.h"
#include "tests/support/FailingCall.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserTyping.h"
#include "tests/support/WrittenBytes.h"

namespace {

enum Button { New, Open, Save, SaveAs, CloseTab, CloseAll };
// Long enough for the quiet time, the writing and a loaded machine.
constexpr int copyWaitMs = Recovery::quietMs + 1500;

QByteArray saveBytes(const TPluginTab* page)
{
    return writtenBytes([&](gui::files::TextWriter& stream) { page->values().write(stream); }).value_or("");
}

// Every file below `folder`, relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList found;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        found.append(QDir(folder).relativeFilePath(it.next()));
    found.sort();
    return found;
}

} // namespace

// Unsaved work is kept in recovery copies once the user pauses, and brought back at the next start.
class RecoveryTest : public AppFixture
{
protected:
    void SetUp() override { start(); }

    TPluginTab* current() const { return dynamic_cast<TPluginTab*>(applet->currentTab()); }
    TPluginTab* openFile(const QString& name)
    {
        drop(QFile::exists(path(name)) ? path(name) : writePlugin(name, "Alt"));
        return current();
    }
    static void type(TPluginTab* page, const QString& text)
    {
        typeInto(page->headerInformations.at(0)->txtField, text);
    }
    static QString titleOf(const TPluginTab* page) { return page->headerInformations.at(0)->getValue(); }
    QString copyOf(const TPluginTab* page) const
    {
        return applet->documents->recovery().copyOf(*page->document);
    }
    void waitForCopy(const TPluginTab* page) const
    {
        QTRY_VERIFY_WITH_TIMEOUT(
            !copyOf(page).isEmpty() && applet->documents->recovery().state() == Recovery::State::Idle,
            copyWaitMs);
    }
    QString recoveryFolder() const { return path("data/app_tests/recovery"); }

    // The run ends as at a logout: the copies written at once and kept.
    void endAtRequest()
    {
        applet->documents->recovery().keepAll();
        applet.reset();
    }
    // A new run in the same data folder; `answers` for the questions about the copies left.
    void restart(std::initializer_list<bool> answers)
    {
        for (const bool answer : answers)
            script->answerConfirm(answer);
        start();
    }
    QString question() const
    {
        for (const auto& shown : script->shown()) {
            if (shown.kind == ScriptedDialogs::Kind::Confirm)
                return shown.text;
        }
        return {};
    }
};

TEST_F(RecoveryTest, CopyIsWrittenOncePausedWithTheSavesBytesAndNeverBesideTheFile)
{
    EXPECT_EQ(Recovery::defaultFolder(), recoveryFolder());
    TPluginTab* page = openFile("first.ini");
    type(page, "Neu 1");
    // Not per keystroke: typing on within the quiet time restarts it.
    QTest::qWait(Recovery::quietMs * 3 / 4);
    type(page, "Neu 2");
    QTest::qWait(Recovery::quietMs * 3 / 4);
    EXPECT_TRUE(copyOf(page).isEmpty());
    QElapsedTimer sinceLastChange;
    sinceLastChange.start();
    type(page, "Neu 3");
    waitForCopy(page);
    EXPECT_GE(sinceLastChange.elapsed(), Recovery::quietMs - 50);

    EXPECT_TRUE(copyOf(page).startsWith(recoveryFolder() + "/"));
    EXPECT_EQ(readBytes(copyOf(page)), saveBytes(page));
    EXPECT_TRUE(saveBytes(page).contains("Neu 3"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
        QStringList({"first.ini", "icons.png", "plugin_parameter.def"}));
    // The bytes and the note, nothing else: no temporary file is left.
    EXPECT_EQ(filesBelow(applet->documents->recovery().runFolder()), QStringList({"1.ini", "1.json"}));
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(RecoveryTest, UnmodifiedPagesHaveNoCopy)
{
    TPluginTab* page = openFile("first.ini");
    clickToolbar(New);
    type(page, "Neu");
    type(page, "Alt");
    QTest::qWait(copyWaitMs);
    EXPECT_TRUE(filesBelow(recoveryFolder()).filter(".ini").isEmpty());
    // Nothing was copied: the run made neither its folder nor its lock.
    EXPECT_EQ(QDir(recoveryFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
}

enum class Ending { Saved, ClosedWithNein, UndoneToTheFile, NormalExit };

class CopyGoes : public RecoveryTest, public testing::WithParamInterface<Ending>
{
};

TEST_P(CopyGoes, WhenTheWorkIsSavedOrDropped)
{
    TPluginTab* page = openFile("first.ini");
    type(page, "Neu");
    waitForCopy(page);
    const QString copy = copyOf(page);
    switch (GetParam()) {
    case Ending::Saved:
        clickToolbar(Save);
        EXPECT_TRUE(readBytes(path("first.ini")).contains("Neu"));
        break;
    case Ending::ClosedWithNein:
        script->answerProceed(0);
        clickToolbar(CloseTab);
        break;
    case Ending::UndoneToTheFile:
        page->undo();
        EXPECT_FALSE(page->isModified());
        break;
    case Ending::NormalExit:
        script->answerProceed(0);
        applet->Window->widget()->close();
        EXPECT_EQ(applet->mustClose, 1);
        applet.reset();
        break;
    }
    // Removed on the disk's thread.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(copy), copyWaitMs);
    EXPECT_TRUE(filesBelow(recoveryFolder()).filter(".ini").isEmpty());
    if (GetParam() == Ending::NormalExit) {
        EXPECT_TRUE(QDir(recoveryFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Recovery, CopyGoes,
    testing::Values(Ending::Saved, Ending::ClosedWithNein, Ending::UndoneToTheFile, Ending::NormalExit));

TEST_F(RecoveryTest, AChangeWhileACopyIsWrittenStartsItAgain)
{
    // Big enough to be written in several slices however fast the writer: many blocks, long names.
    QByteArray blocks;
    const QByteArray longName(300, 'x');
    for (int i = 0; i < 40000; ++i)
        blocks
            += ">\r\n- plugintyp\r\nPark\r\n- name\r\nPark " + QByteArray::number(i) + longName + "\r\n<\r\n";
    writeBytes(path("big.ini"), "- title\r\nAlt\r\n" + blocks);
    TPluginTab* page = openFile("big.ini");
    type(page, "Erste");
    const auto halfWritten
        = [&] { return applet->documents->recovery().state() == Recovery::State::Writing; };
    QElapsedTimer waited;
    waited.start();
    while (!halfWritten() && waited.elapsed() < copyWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    ASSERT_TRUE(halfWritten()) << "the copy was written in one go";
    EXPECT_TRUE(copyOf(page).isEmpty());

    type(page, "Zweite");
    EXPECT_FALSE(halfWritten());
    waitForCopy(page);
    EXPECT_EQ(readBytes(copyOf(page)), saveBytes(page));
    EXPECT_TRUE(saveBytes(page).startsWith("- title\r\nZweite\r\n"));
}

TEST_F(RecoveryTest, JaBringsBackEveryPageModifiedAndBoundToItsFile)
{
    clickToolbar(New);
    TPluginTab* unnamed = current();
    type(unnamed, "Ohne Datei");
    waitForCopy(unnamed);
    TPluginTab* named = openFile("first.ini");
    type(named, "Neu");
    waitForCopy(named);
    const QByteArray namedBytes = saveBytes(named);
    const QByteArray unnamedBytes = saveBytes(unnamed);
    const QString oldRun = applet->documents->recovery().runFolder();
    endAtRequest();
    EXPECT_TRUE(readBytes(path("first.ini")).contains("Alt"));

    restart({true});
    // The copies in the order they were written, each with its time.
    const QString time = "\\(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\)";
    EXPECT_TRUE(QRegularExpression(
        QRegularExpression::anchoredPattern("modBench wurde nicht ordnungsgemäß beendet\\. Ungesicherte "
                                            "Änderungen an 2 Plugins können wiederhergestellt werden\\. "
                                            "Wiederherstellen\\?\r\n\r\nneues Plugin "
            + time + "\r\n" + QRegularExpression::escape(path("first.ini")) + " " + time))
                    .match(question())
                    .hasMatch())
        << question().toStdString();

    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "<unknown> *", "first.ini *"}));
    EXPECT_EQ(pluginPage(1)->fileName(), "");
    EXPECT_EQ(pluginPage(2)->fileName(), path("first.ini"));
    EXPECT_EQ(saveBytes(pluginPage(1)), unnamedBytes);
    EXPECT_EQ(saveBytes(pluginPage(2)), namedBytes);
    EXPECT_TRUE(pluginPage(2)->isModified());
    // Nothing to undo: no state of the history is the file's.
    pluginPage(2)->undo();
    EXPECT_TRUE(pluginPage(2)->isModified());
    // The copies belong to this run now; the old run is gone.
    EXPECT_FALSE(QFile::exists(oldRun));
    EXPECT_EQ(readBytes(copyOf(pluginPage(2))), namedBytes);

    applet->SelectItem(2, nullptr);
    clickToolbar(Save);
    EXPECT_EQ(readBytes(path("first.ini")), namedBytes);
    EXPECT_EQ(tabNames().at(2), "first.ini");
    EXPECT_TRUE(copyOf(pluginPage(2)).isEmpty());
}

TEST_F(RecoveryTest, NeinKeepsTheCopiesUnlessTheUserAgreesToDeleteThem)
{
    type(openFile("first.ini"), "Neu");
    endAtRequest();
    const QStringList left = filesBelow(recoveryFolder());
    ASSERT_EQ(left.filter(".ini").size(), 1);

    // Nein, and Nein to deleting: the copies stay and are offered again.
    restart({false, false});
    EXPECT_EQ(tabNames(), QStringList({"Hilfe"}));
    EXPECT_EQ(script->shown().size(), 2u);
    applet.reset();
    EXPECT_EQ(filesBelow(recoveryFolder()).filter(".ini"), left.filter(".ini"));

    // Nein, and Ja to deleting.
    restart({false, true});
    EXPECT_EQ(tabNames(), QStringList({"Hilfe"}));
    applet.reset();
    EXPECT_TRUE(filesBelow(recoveryFolder()).isEmpty());
    restart({});
    EXPECT_EQ(script->shown().size(), 4u);
}

TEST_F(RecoveryTest, ARunStillAliveIsNeverOffered)
{
    TPluginTab* page = openFile("first.ini");
    type(page, "Neu");
    waitForCopy(page);
    const QString copy = copyOf(page);

    TApplet second;
    second.start();
    EXPECT_TRUE(script->shown().empty());
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "first.ini *"}));
}

TEST_F(RecoveryTest, AFileChangedAfterTheCopyIsToldAsAnOutsideChange)
{
    type(openFile("first.ini"), "Neu");
    endAtRequest();
    QTest::qWait(20);
    writePlugin("first.ini", "Von anderswo");
    const QString changed = "Die Datei " + path("first.ini") + " wurde außerhalb von modBench geändert.";

    script->answerConfirm(true);
    script->expectNotify();
    start();
    ASSERT_EQ(script->shown().size(), 2u);
    EXPECT_EQ(script->shown().back().text, changed);
    EXPECT_EQ(titleOf(pluginPage(1)), "Neu");

    // Saving over the change asks first.
    script->answerConfirm(false);
    clickToolbar(Save);
    EXPECT_EQ(script->shown().back().text,
        changed + "\r\nTrotzdem speichern? Ja überschreibt die Änderung, Nein lässt die Datei, wie sie ist.");
    EXPECT_TRUE(readBytes(path("first.ini")).contains("Von anderswo"));
}

TEST_F(RecoveryTest, AnUnchangedFileIsNoOutsideChange)
{
    type(openFile("first.ini"), "Neu");
    endAtRequest();
    restart({true});
    clickToolbar(Save);
    EXPECT_EQ(script->shown().size(), 1u);
    EXPECT_TRUE(readBytes(path("first.ini")).contains("Neu"));
}

TEST_F(RecoveryTest, FilesOfTheCommandLineOpenAfterTheQuestionAndAFileWithACopyOnlyOnce)
{
    type(openFile("first.ini"), "Neu");
    endAtRequest();
    writePlugin("second.ini", "Zweite");

    TApplet::regFileToOpen(path("first.ini"));
    TApplet::regFileToOpen(path("second.ini"));
    restart({true});
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "first.ini *", "second.ini"}));
    EXPECT_EQ(titleOf(pluginPage(1)), "Neu");
    endAtRequest();

    // Not restored: the file opens from the disk.
    TApplet::regFileToOpen(path("first.ini"));
    restart({false, false});
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "first.ini"}));
    EXPECT_EQ(titleOf(pluginPage(1)), "Alt");
}

TEST_F(RecoveryTest, AFailedWriteIsToldOnceUntilOneSucceeds)
{
    TPluginTab* page = openFile("first.ini");
    const QString told = "Die Wiederherstellungskopie von " + path("first.ini")
        + " konnte nicht geschrieben werden.\r\nAuf dem Datenträger ist nicht genug Platz.\r\nBis Sie das "
          "Plugin "
          "speichern, sind Ihre Änderungen daran bei einem Absturz nicht geschützt. Sie können "
          "weiterarbeiten.";
    {
        const FileSizeLimit diskFull(16);
        script->expectNotify();
        type(page, "Neu 1");
        QTRY_COMPARE_WITH_TIMEOUT(script->shown().size(), 1u, copyWaitMs);
        EXPECT_EQ(script->shown().back().text, told);
        // Editing goes on, and the next failures are not told.
        type(page, "Neu 2");
        QTest::qWait(copyWaitMs);
        EXPECT_EQ(titleOf(page), "Neu 2");
        EXPECT_TRUE(copyOf(page).isEmpty());
        EXPECT_TRUE(filesBelow(applet->documents->recovery().runFolder()).isEmpty());
    }
    type(page, "Neu 3");
    waitForCopy(page);
    EXPECT_EQ(script->shown().size(), 1u);

    // After a copy was written, a failure is told again.
    const FileSizeLimit diskFull(16);
    script->expectNotify();
    type(page, "Neu 4");
    QTRY_COMPARE_WITH_TIMEOUT(script->shown().size(), 2u, copyWaitMs);
    // The copy written before stays.
    EXPECT_TRUE(readBytes(copyOf(page)).contains("Neu 3"));
}

TEST_F(RecoveryTest, CopiesThatCannotBeReadAreNotOfferedAndStay)
{
    applet.reset();
    const QString run = recoveryFolder() + "/20260101-000000-000-1";
    ASSERT_TRUE(QDir().mkpath(run));
    writeBytes(run + "/1.json", "kein JSON");
    writeBytes(run + "/1.ini", "- title\r\nAlt\r\n");
    // A note whose bytes are missing.
    writeBytes(run + "/2.json", R"({"file": "", "written": "2026-01-01T00:00:00.000Z"})");
    start();
    EXPECT_TRUE(script->shown().empty());
    EXPECT_EQ(filesBelow(run), QStringList({"1.ini", "1.json", "2.json"}));
}

// A page whose file was deleted holds the only copy of its content: it counts as modified, gets a copy
// once the user pauses (before any kill), and comes back bound to its file, gone and modified.
TEST_F(RecoveryTest, APageWhoseFileIsGoneGetsACopyAndComesBack)
{
    TPluginTab* page = openFile("first.ini");
    ASSERT_FALSE(page->isModified());
    // The window's first activation looks at the file: it comes before the file goes.
    QTest::qWait(100);
    ASSERT_TRUE(QFile::remove(path("first.ini")));
    QTRY_VERIFY(page->isModified());
    waitForCopy(page);
    EXPECT_TRUE(QFile::exists(copyOf(page)));
    EXPECT_TRUE(script->shown().empty());
    endAtRequest();

    script->answerConfirm(true);
    script->expectNotify();
    restart({});
    EXPECT_EQ(script->shown().back().text, OutsideChanges::goneMessage(path("first.ini")));
    TPluginTab* restored = pluginPage(1);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->fileName(), path("first.ini"));
    EXPECT_EQ(titleOf(restored), "Alt");
    EXPECT_TRUE(restored->isModified());
    EXPECT_TRUE(restored->isFileGone());
}

// The markers of the file were out of order, so no block of it was read: brought back after a crash, the
// page refuses to save into that file as the page before did, instead of replacing its blocks.
TEST_F(RecoveryTest, ARestoredPageRefusesAsTheOriginalDid)
{
    const QByteArray original = ">\r\n- plugintyp\r\nHaus\r\n<\r\n<\r\n";
    writeBytes(path("kaputt.ini"), original);
    script->expectNotify();
    TPluginTab* page = openFile("kaputt.ini");
    ASSERT_EQ(page->markerFault(), 4);
    type(page, "Neu");
    waitForCopy(page);
    endAtRequest();

    restart({true});
    TPluginTab* restored = pluginPage(1);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->markerFault(), 4);
    const size_t shown = script->shown().size();
    script->expectNotify();
    clickToolbar(Save);
    ASSERT_EQ(script->shown().size(), shown + 1);
    EXPECT_EQ(script->shown().back().text, LoadReport::markerFaultMessage(path("kaputt.ini"), 4));
    EXPECT_EQ(readBytes(path("kaputt.ini")), original);
}

// Unsaved work is the user's alone: folders 0700 and files 0600 whatever the umask.
TEST_F(RecoveryTest, CopiesAreClosedToOtherUsers)
{
    const mode_t umask = ::umask(0);
    TPluginTab* page = openFile("first.ini");
    type(page, "Neu");
    waitForCopy(page);
    ::umask(umask);
    const QString copy = copyOf(page);
    const QString run = QFileInfo(copy).absolutePath();
    const auto modeOf = [](const QString& name) {
        struct stat status
        {
        };
        return ::lstat(QFile::encodeName(name).constData(), &status) == 0 ? status.st_mode & 0777 : 0777;
    };
    EXPECT_EQ(modeOf(copy), 0600u);
    EXPECT_EQ(modeOf(copy.chopped(4) + Recovery::noteSuffix), 0600u);
    for (const QString& folder : {run, recoveryFolder(), path("data/app_tests")})
        EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
}

// Links in the recovery folder lead out of it: they are never read, written through or emptied.
TEST_F(RecoveryTest, LinksInTheRecoveryFolderAreNeverFollowed)
{
    applet.reset();
    const QString outside = path("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    writeBytes(outside + "/1.ini", "- title\r\nFremd\r\n");
    writeBytes(outside + "/1.json", R"({"file": "", "written": "2026-01-01T00:00:00.000Z"})");
    writeBytes(outside + "/keep.txt", "bleibt");
    ASSERT_TRUE(QDir().mkpath(recoveryFolder() + "/crashed"));
    ASSERT_TRUE(QFile::link(outside, recoveryFolder() + "/linked"));
    ASSERT_TRUE(QFile::link(outside + "/1.ini", recoveryFolder() + "/crashed/1.ini"));
    ASSERT_TRUE(QFile::link(outside + "/1.json", recoveryFolder() + "/crashed/1.json"));

    start();
    EXPECT_TRUE(script->shown().empty()) << "a copy behind a link was offered";
    EXPECT_EQ(filesBelow(outside), QStringList({"1.ini", "1.json", "keep.txt"}));
    EXPECT_EQ(readBytes(outside + "/1.ini"), "- title\r\nFremd\r\n");
}

namespace {

// A disk that takes its time: every sync of a file waits until the test releases it. The copies are put
// on the disk on a thread of their own, so the sync waits there.
class SlowSync
{
public:
    SlowSync()
        : saved(gui::files::FileCalls::current())
    {
        std::lock_guard guard(mutex);
        held = true;
        waiting = 0;
        gui::files::FileCalls::current().sync = &sync;
    }
    ~SlowSync()
    {
        release();
        gui::files::FileCalls::current() = saved;
    }
    SlowSync(const SlowSync&) = delete;
    SlowSync& operator=(const SlowSync&) = delete;

    // How many syncs wait now.
    static int waitingSyncs()
    {
        std::lock_guard guard(mutex);
        return waiting;
    }
    static void release()
    {
        std::lock_guard guard(mutex);
        held = false;
        released.notify_all();
    }

private:
    static int sync(int handle)
    {
        {
            std::unique_lock guard(mutex);
            ++waiting;
            released.wait(guard, [] { return !held; });
            --waiting;
        }
        return gui::files::FileCalls::system().sync(handle);
    }

    gui::files::FileCalls saved;
    static inline std::mutex mutex;
    static inline std::condition_variable released;
    static inline bool held = false;
    static inline int waiting = 0;
};

// Every file of a folder, hidden ones too: the temporary file of a copy on its way is hidden.
QStringList allFilesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// While a copy is put on the disk, the window goes on: edits are taken, the copy is not offered before it
// and its note are on the disk, and a newer copy waits for it instead of being written beside it.
TEST_F(RecoveryTest, TheWindowGoesOnWhileACopyIsPutOnTheDisk)
{
    TPluginTab* page = openFile("first.ini");
    const QString run = applet->documents->recovery().runFolder();
    SlowSync disk;
    type(page, "Neu 1");
    QTRY_COMPARE_WITH_TIMEOUT(SlowSync::waitingSyncs(), 1, copyWaitMs);
    type(page, "Neu 2");
    EXPECT_EQ(titleOf(page), "Neu 2");
    EXPECT_TRUE(copyOf(page).isEmpty());
    EXPECT_EQ(applet->documents->recovery().state(), Recovery::State::Writing);
    // Long after the pause: the newer copy has not begun.
    QTest::qWait(Recovery::quietMs + 500);
    const QStringList waitingFiles = allFilesOf(run);
    ASSERT_EQ(waitingFiles.size(), 1) << waitingFiles.join(", ").toStdString();
    EXPECT_TRUE(waitingFiles.front().endsWith(".tmp"));
    EXPECT_TRUE(copyOf(page).isEmpty());

    SlowSync::release();
    waitForCopy(page);
    EXPECT_EQ(readBytes(copyOf(page)), saveBytes(page));
    EXPECT_TRUE(saveBytes(page).contains("Neu 2"));
    EXPECT_EQ(allFilesOf(run), QStringList({"1.ini", "1.json"}));
    EXPECT_TRUE(script->shown().empty());
}

// Saved while its copy is still on its way to the disk: the copy goes after it, and is never offered.
TEST_F(RecoveryTest, ACopyOnItsWayToTheDiskGoesWhenTheWorkIsSaved)
{
    TPluginTab* page = openFile("first.ini");
    const QString run = applet->documents->recovery().runFolder();
    SlowSync disk;
    type(page, "Neu");
    QTRY_COMPARE_WITH_TIMEOUT(SlowSync::waitingSyncs(), 1, copyWaitMs);
    // The save syncs on the window's thread: the disk lets it through, the copy's sync waits on.
    std::thread releaser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        SlowSync::release();
    });
    clickToolbar(Save);
    releaser.join();
    EXPECT_TRUE(readBytes(path("first.ini")).contains("Neu"));
    QTRY_COMPARE_WITH_TIMEOUT(applet->documents->recovery().state(), Recovery::State::Idle, copyWaitMs);
    EXPECT_TRUE(copyOf(page).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(allFilesOf(run).isEmpty(), copyWaitMs);
    EXPECT_TRUE(script->shown().empty());
}

namespace {

// Watches the writes of the program and the removals of the recovery folder's files: on which thread each
// ran.
struct ThreadCounts
{
    int onWindowThread = 0;
    int elsewhere = 0;
};

class WatchedDiskWork
{
public:
    explicit WatchedDiskWork(const QString& folder)
        : saved(gui::files::FileCalls::current())
    {
        std::lock_guard guard(mutex);
        watched = folder.toLocal8Bit();
        writes = {};
        removals = {};
        gui::files::FileCalls::current().write = &write;
        gui::files::FileCalls::current().remove = &remove;
    }
    ~WatchedDiskWork() { gui::files::FileCalls::current() = saved; }
    WatchedDiskWork(const WatchedDiskWork&) = delete;
    WatchedDiskWork& operator=(const WatchedDiskWork&) = delete;

    static ThreadCounts writesSoFar()
    {
        std::lock_guard guard(mutex);
        return writes;
    }
    static ThreadCounts removalsSoFar()
    {
        std::lock_guard guard(mutex);
        return removals;
    }

private:
    static void count(ThreadCounts& counts)
    {
        std::lock_guard guard(mutex);
        ++(QThread::currentThread() == qApp->thread() ? counts.onWindowThread : counts.elsewhere);
    }
    static long long write(int handle, const char* data, long long size)
    {
        count(writes);
        return gui::files::FileCalls::system().write(handle, data, size);
    }
    static int remove(const char* name)
    {
        if (QByteArray(name).startsWith(watched))
            count(removals);
        return gui::files::FileCalls::system().remove(name);
    }

    gui::files::FileCalls saved;
    static inline std::mutex mutex;
    static inline QByteArray watched;
    static inline ThreadCounts writes;
    static inline ThreadCounts removals;
};

} // namespace

// A disk that holds writers up (the system throttles a gigabyte written at once) and removing the copy of
// a big page take long: copies are written into their files, and removed at a save or a close, on the
// disk's thread, never on the window's.
TEST_F(RecoveryTest, CopiesAreWrittenAndRemovedOffTheWindowsThread)
{
    TPluginTab* page = openFile("first.ini");
    const QString run = applet->documents->recovery().runFolder();
    const WatchedDiskWork disk(recoveryFolder());
    type(page, "Neu 1");
    waitForCopy(page);
    const ThreadCounts writes = WatchedDiskWork::writesSoFar();
    EXPECT_EQ(writes.onWindowThread, 0);
    // The copy's bytes and its note.
    EXPECT_GE(writes.elsewhere, 2);

    clickToolbar(Save);
    QTRY_VERIFY_WITH_TIMEOUT(allFilesOf(run).isEmpty(), copyWaitMs);
    type(page, "Neu 2");
    waitForCopy(page);
    script->answerProceed(0);
    clickToolbar(CloseTab);
    QTRY_VERIFY_WITH_TIMEOUT(allFilesOf(run).isEmpty(), copyWaitMs);
    const ThreadCounts removals = WatchedDiskWork::removalsSoFar();
    EXPECT_EQ(removals.onWindowThread, 0);
    // Each copy's bytes and note.
    EXPECT_EQ(removals.elsewhere, 4);
}

// A sync that fails is told once, as a write that fails; no copy and no temporary file stay.
TEST_F(RecoveryTest, ACopyWhoseSyncFailsIsToldAndLeavesNothing)
{
    TPluginTab* page = openFile("first.ini");
    const QString run = applet->documents->recovery().runFolder();
    {
        const FailingCall failing(FailingCall::Sync, EIO);
        script->expectNotify();
        type(page, "Neu 1");
        QTRY_COMPARE_WITH_TIMEOUT(script->shown().size(), 1u, copyWaitMs);
        EXPECT_TRUE(script->shown().back().text.startsWith(
            "Die Wiederherstellungskopie von " + path("first.ini") + " konnte nicht geschrieben werden."))
            << script->shown().back().text.toStdString();
        QTRY_COMPARE_WITH_TIMEOUT(applet->documents->recovery().state(), Recovery::State::Idle, copyWaitMs);
        EXPECT_TRUE(copyOf(page).isEmpty());
        EXPECT_TRUE(allFilesOf(run).isEmpty()) << allFilesOf(run).join(", ").toStdString();
    }
    type(page, "Neu 2");
    waitForCopy(page);
    EXPECT_EQ(readBytes(copyOf(page)), saveBytes(page));
}

// The program ends while a copy is on its way to the disk: a normal end waits for it and then removes
// every copy; an end at a request (a logout) waits too and then writes the newest work, which comes back.
TEST_F(RecoveryTest, AnEndWaitsForTheCopyOnItsWayToTheDisk)
{
    for (const bool atRequest : {false, true}) {
        SCOPED_TRACE(atRequest ? "at a request" : "normal");
        if (!applet)
            start();
        TPluginTab* page = openFile("first.ini");
        const QString run = applet->documents->recovery().runFolder();
        {
            SlowSync disk;
            type(page, "Neu 1");
            QTRY_COMPARE_WITH_TIMEOUT(SlowSync::waitingSyncs(), 1, copyWaitMs);
            type(page, "Neu 2");
            const QByteArray newest = saveBytes(page);
            std::thread releaser([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                SlowSync::release();
            });
            if (atRequest) {
                endAtRequest();
            } else {
                script->answerProceed(0);
                applet->Window->widget()->close();
                applet.reset();
            }
            releaser.join();
            if (!atRequest) {
                EXPECT_FALSE(QFile::exists(run));
                continue;
            }
            EXPECT_EQ(allFilesOf(run), QStringList({"1.ini", "1.json"}));
            EXPECT_EQ(readBytes(run + "/1.ini"), newest);
        }
        restart({true});
        EXPECT_EQ(titleOf(pluginPage(1)), "Neu 2");
    }
}
