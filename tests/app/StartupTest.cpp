/*
 * Starts the application in different surroundings and checks the state it reaches: pages, toolbar
 * states, window, messages and icons. Files to open travel through a static queue, filled by
 * regFileToOpen or from arguments by way of commandLine and useAppArgs, so it must be filled
 * before start() runs. Answers and expected messages are handed to the scripted dialogs beforehand
 * too, because the dialogs come up during the start. Tests that start several times drop the old
 * applet before the next round. The last two tests cover closing.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "AppFixture.h"
#include "app/TApplet.h"
#include "app/THelpTab.h"
#include "editor/TPluginTab.h"
#include "gui/EventQueue.h"
#include "gui/Gadget.h"
#include "gui/IconStrip.h"
#include "gui/files/NativePath.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Compared with toolbarStates() where the help page is the current one, with and without the icon
// and definition files.
const QList<int> helpToolbar {1, 1, 0, 0, 0, 1};

} // namespace

using StartupTest = AppFixture;

TEST_F(StartupTest, WithoutFilesShowsOnlyTheHelpPage)
{
    start();
    // Fatal on failure, since Item(0) is read next.
    ASSERT_EQ(applet->tabber->CountItems(), 1);
    const gui::GadgetItem& item = applet->tabber->Item(0);
    EXPECT_EQ(item.text, "Hilfe");
    EXPECT_EQ(item.icon, 6);
    EXPECT_EQ(item.tip,
        "Das ist die Dokumentation zu diesem Programm welche wichtige Informationen zu dessen Nutzung und "
        "Verbreitung enthält");
    EXPECT_EQ(applet->currentItem, 0);
    EXPECT_EQ(toolbarStates(), helpToolbar);
    EXPECT_EQ(applet->Window->GetText(), "modBench for Veldmoor, v0.0.1");
    EXPECT_TRUE(applet->Window->widget()->isVisible());
    EXPECT_EQ(applet->Window->GetWidth(), 600);
    EXPECT_EQ(applet->Window->GetHeight(), 500);
}

TEST_F(StartupTest, QueuedFilesOpenInOrderAndTheLastIsCurrent)
{
    TApplet::regFileToOpen(writePlugin("a.ini", "A"));
    TApplet::regFileToOpen(writePlugin("b.ini", "B"));
    start();
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "a.ini", "b.ini"}));
    EXPECT_EQ(applet->currentItem, 2);
    // The queue is static and outlives the applet; an entry left in it would open again at the
    // next start.
    EXPECT_TRUE(TApplet::openThisQueue.isEmpty());
}

TEST_F(StartupTest, AnUnreadableQueuedFileIsReportedAndTheRestOpens)
{
    const QString missing = path("missing.ini");
    struct Case
    {
        QStringList queue;
        QStringList tabs;
        int current;
    };
    // The missing file stands first, last and alone. Page 0 is the help page, so b.ini gets index
    // 1 in both mixed cases. In the second one the last queued file fails, and b.ini stays current
    // rather than the help page.
    const Case cases[] = {
        {{missing, writePlugin("b.ini", "B")}, {"Hilfe", "b.ini"}, 1},
        {{writePlugin("b.ini", "B"), missing}, {"Hilfe", "b.ini"}, 1},
        {{missing}, {"Hilfe"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue.join(", ").toStdString());
        script->expectNotify();
        for (const QString& file : c.queue)
            TApplet::regFileToOpen(file);
        start();
        EXPECT_EQ(tabNames(), c.tabs);
        EXPECT_EQ(applet->currentItem, c.current);
        // Calling back() on an empty list is undefined, so a missing message has to end the test
        // here.
        ASSERT_FALSE(script->shown().empty());
        EXPECT_EQ(script->shown().back().text,
            "Die Datei " + missing + " konnte nicht geladen werden!\r\nDie Datei existiert nicht.");
        applet.reset();
    }
}

TEST_F(StartupTest, AnEmptyArgumentAsksForAFile)
{
    TApplet::useAppArgs({"modbench", ""});
    // The empty argument brings up the file requester within start(). The empty answer picks no
    // file, so no page is added and no error message follows the requester.
    script->answerFile("");
    start();
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_EQ(script->shown()[0].text, "Wählen Sie eine Pluginkonfigurationsdatei aus");
    EXPECT_EQ(tabNames(), QStringList({"Hilfe"}));
}

TEST_F(StartupTest, ArgumentsAfterTheProgramPathAreQueuedUnchanged)
{
    // The first element is the program's path and is dropped. The empty entry and the repeated
    // name both stay, giving three queued entries from four arguments.
    TApplet::useAppArgs({"modbench", "rel.ini", "", "rel.ini"});
    EXPECT_EQ(TApplet::openThisQueue, QStringList({"rel.ini", "", "rel.ini"}));
}

TEST_F(StartupTest, EveryArgumentIsAFileTakenFromTheStartFolder)
{
    struct Case
    {
        const char* arg;
        QString queued;
    };
    // A relative name gets the start folder and a slash put before it, with ".." left unresolved.
    // An absolute path and the empty argument pass through as they are; the latter has to stay
    // empty to ask for a file.
    const Case cases[] = {
        {"a.ini", "/home/modder/mods/a.ini"},
        {"sub/b.ini", "/home/modder/mods/sub/b.ini"},
        {"../c.ini", "/home/modder/mods/../c.ini"},
        {"/abs/d.ini", "/abs/d.ini"},
        {"", ""},
        // Options of Qt's are file names here too.
        {"-style", "/home/modder/mods/-style"},
        {"-reverse", "/home/modder/mods/-reverse"},
        {"--platform=x", "/home/modder/mods/--platform=x"},
        {"mühle.ini", "/home/modder/mods/mühle.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        // Arguments arrive as bytes in the local encoding. The array needs a name of its own
        // because argv keeps a bare pointer into it.
        const QByteArray arg = QString::fromUtf8(c.arg).toLocal8Bit();
        const char* argv[] = {"/opt/modbench/modbench", arg.constData()};
        EXPECT_EQ(TApplet::commandLine(2, argv, "/home/modder/mods"),
            QStringList({"/opt/modbench/modbench", c.queued}));
    }
    // A Latin-1 "ü" is no valid UTF-8; the name keeps its bytes.
    const char* argv[] = {"/opt/modbench/modbench", "m\xfchle.ini"};
    // The encoded bytes are compared, since the decoded text alone would not show whether 0xFC
    // survived the way through QString and back.
    EXPECT_EQ(gui::files::NativePath::encode(TApplet::commandLine(2, argv, "/home/modder/mods").at(1)),
        "/home/modder/mods/m\xfchle.ini");
}

TEST_F(StartupTest, RelativeArgumentsOpenFromTheStartFolderAndErrorsNameTheFullPath)
{
    // This local folder hides the fixture's start(), which is why the call below is written
    // this->start().
    QTemporaryDir start;
    writeBytes(start.filePath("a.ini"), "- title\r\nA\r\n>\r\n- plugintyp\r\nPark\r\n<\r\n");
    // "-style" names no file in the folder and comes first, so the test also shows that the failed
    // load does not keep a.ini from opening.
    const char* argv[] = {"modbench", "-style", "a.ini"};
    TApplet::useAppArgs(TApplet::commandLine(3, argv, start.path()));
    script->expectNotify();
    this->start();
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_EQ(script->shown()[0].text,
        "Die Datei " + start.filePath("-style")
            + " konnte nicht geladen werden!\r\nDie Datei existiert nicht.");
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "a.ini"}));
    EXPECT_EQ(pluginPage(1)->fileName(), start.filePath("a.ini"));
}

TEST_F(StartupTest, MissingIconsAndDefinitionsDoNotStopTheStart)
{
    // Both files have to be gone before start(), which otherwise loads them; their pointers then
    // stay null.
    QFile::remove(path("icons.png"));
    QFile::remove(path("plugin_parameter.def"));
    start();
    EXPECT_EQ(applet->iconStrip, nullptr);
    EXPECT_EQ(applet->plugin, nullptr);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe"}));
    EXPECT_EQ(toolbarStates(), helpToolbar);
}

// The window's icon is built into the program. The sharp icons for screens with a pixel ratio of 2 come
// from a file beside the program; without it the start goes on with the plain strip.
TEST_F(StartupTest, WindowIconIsBuiltInAndDoubledIconStripComesFromTheApplicationFolder)
{
    const struct
    {
        const char* name;
        bool withFile;
    } cases[] = {{"with the file", true}, {"without it", false}};
    for (const auto& tried : cases) {
        SCOPED_TRACE(tried.name);
        // QFile::copy does not overwrite an existing file, and the second case needs the file
        // gone.
        QFile::remove(path("icons@2x.png"));
        if (tried.withFile) {
            ASSERT_TRUE(QFile::copy(APP_SOURCE_DIR "/icons@2x.png", path("icons@2x.png")));
        }
        start();
        const QIcon windowIcon = applet->Window->widget()->windowIcon();
        EXPECT_EQ(windowIcon.availableSizes(), QList<QSize> {QSize(256, 256)});
        const QImage picture = windowIcon.pixmap(QSize(256, 256)).toImage();
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "a transparent corner";
        EXPECT_EQ(qAlpha(picture.pixel(128, 128)), 255) << "the sheet in the middle";
        ASSERT_TRUE(applet->iconStrip);
        // At a pixel ratio of 2, a 32 by 32 icon needs 64 by 64 real pixels. With the doubled
        // strip the pixmap has that size; without it the plain 32 by 32 picture comes back
        // unscaled.
        const QPixmap sharp = applet->iconStrip->icon(0).pixmap(QSize(32, 32), 2.0);
        EXPECT_EQ(sharp.size(), tried.withFile ? QSize(64, 64) : QSize(32, 32));
        applet.reset();
    }
}

TEST_F(StartupTest, QueuedFilesOpenOnlyOnceTheWindowIsOnTheScreen)
{
    bool exposedAtLoad = false;
    // The callback runs inside start(), when the missing file's message is shown, and records
    // whether the window was exposed by then. The missing file is queued just to cause that
    // message at load time.
    script->onShow([&](const ScriptedDialogs::Shown&) {
        exposedAtLoad = applet->Window->widget()->windowHandle()->isExposed();
    });
    script->expectNotify();
    TApplet::regFileToOpen(path("missing.ini"));

    start();

    EXPECT_TRUE(exposedAtLoad);
}

TEST_F(StartupTest, TheHelpPageLoadsFromAnyFolderName)
{
    // In an address "#" starts a fragment, "?" starts a query and "%41" decodes to "A", so a
    // folder name pasted in unescaped would lead elsewhere.
    const char* const names[]
        = {"mod bench folder", "a#b", "frage?", "%41", "Mühlen & Übersee", "x #1 ?a=%41 ö"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        QTemporaryDir parent;
        const QString appFolder = parent.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkpath(appFolder + "/help"));
        writeBytes(appFolder + "/help/index.htm", "<html><body><p>Hilfe von hier</p></body></html>");
        TApplet::helpFile = TApplet::helpAddress(appFolder);
        EXPECT_EQ(QUrl(TApplet::helpFile).toLocalFile(), appFolder + "/help/index.htm");

        start();
        auto* view
            = dynamic_cast<QTextBrowser*>(dynamic_cast<THelpTab*>(applet->tabs[0].get())->htmlView->widget());
        ASSERT_NE(view, nullptr);
        QElapsedTimer waited;
        waited.start();
        // The page may arrive only after some turns of the event loop. The wait ends after about
        // five seconds, and the comparison below then reports the missing text.
        while (!view->toPlainText().contains("Hilfe von hier") && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(view->toPlainText().trimmed(), QString("Hilfe von hier"));
        applet.reset();
    }
}

TEST_F(StartupTest, ClosingWithoutPluginPagesEndsAtOnceAndLaterEventsAreIgnored)
{
    start();
    applet->Window->widget()->close();
    EXPECT_EQ(applet->mustClose, 1);
    EXPECT_EQ(applet->Window, nullptr);
    // The window is already gone, so the event carries a null one. The file it names exists and
    // could be opened; the unchanged page count shows that the event was dropped.
    send(gui::WindowAccept, nullptr, 0, writePlugin("late.ini", "L"));
    EXPECT_TRUE(applet->tabs.size() == 1);
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(StartupTest, TheLoopEndsWithTheEventThatClosedTheWindow)
{
    start();
    // The timer fires once Main() runs its loop. With the widget as context, it is dropped if the
    // widget dies first. If closing did not end the loop, Main() would not return.
    QTimer::singleShot(0, applet->Window->widget(), [this] { applet->Window->widget()->close(); });
    EXPECT_EQ(applet->Main(), 0);
    EXPECT_EQ(applet->mustClose, 1);
}
