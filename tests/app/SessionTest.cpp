#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include "AppFixture.h"
#include "app/PluginDocuments.h"
#include "app/Recovery.h"
#include "app/Session.h"
#include "editor/TPluginTab.h"
#include "gui/Gadget.h"
#include "gui/ToolbarGadget.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

constexpr int openButton = 1;

} // namespace

class SessionTest : public AppFixture
{
protected:
    // A file of `blocks` parks named "P0", "P1", ...
    QString writeBlocks(const QString& name, int blocks)
    {
        QByteArray bytes = "- title\r\nT\r\n";
        for (int i = 0; i < blocks; ++i)
            bytes += ">\r\n- plugintyp\r\nPark\r\n- name\r\nP" + QByteArray::number(i) + "\r\n<\r\n";
        writeBytes(path(name), bytes);
        return path(name);
    }

    // Quits as the window's close button does.
    void quit()
    {
        send(gui::WindowClose, applet->Window);
        ASSERT_EQ(applet->mustClose, 1);
        applet.reset();
    }
    // Quits and starts again with `files` on the command line.
    void restart(const QStringList& files = {})
    {
        quit();
        for (const QString& file : files)
            TApplet::regFileToOpen(file);
        start();
    }

    QString settingsFile() const { return path("config/modbench/modbench.conf"); }

    // "name:block" of every plugin page, and the current page's name.
    QStringList pages() const
    {
        QStringList shown;
        for (size_t i = 1; i < applet->tabs.size(); ++i)
            shown << pluginPage(static_cast<int>(i))->GetName() + ":"
                    + QString::number(pluginPage(static_cast<int>(i))->currentItem);
        auto* current = dynamic_cast<TPluginTab*>(applet->currentTab());
        return shown << "current " + (current ? current->GetName() : QString("Hilfe"));
    }

    QStringList recentMenu() const
    {
        QMenu* menu = static_cast<gui::ToolbarGadget*>(applet->toolbar)->itemMenu(openButton);
        emit menu->aboutToShow();
        QStringList lines;
        for (const QAction* action : menu->actions())
            lines << action->text()
                    + (action->toolTip() == action->text() ? "" : " (" + action->toolTip() + ")");
        return lines;
    }
};

TEST_F(SessionTest, TheOpenFilesComeBackWithTheirBlocksAndTheCurrentPage)
{
    for (const char* name : {"a.ini", "b.ini", "c.ini"})
        TApplet::regFileToOpen(writeBlocks(name, 3));
    start();
    // A page without a file has nothing to be opened from.
    clickToolbar(0);
    pluginPage(1)->SelectItem(2);
    pluginPage(2)->SelectItem(1);
    applet->SelectItem(-1, pluginPage(2));
    script->answerProceed(0);
    restart();
    EXPECT_EQ(pages(), QStringList({"a.ini:2", "b.ini:1", "c.ini:0", "current b.ini"}));
    EXPECT_TRUE(script->shown().size() == 1u) << "only the question about the new page";

    // Gone files are told once, all in one message; a block beyond the end is the last.
    quit();
    QFile::remove(path("a.ini"));
    QFile::remove(path("c.ini"));
    writeBlocks("b.ini", 1);
    script->expectNotify();
    start();
    EXPECT_EQ(pages(), QStringList({"b.ini:0", "current b.ini"}));
    EXPECT_EQ(script->shown().back().text,
        "Diese Dateien der letzten Sitzung gibt es nicht mehr:\n" + QDir::toNativeSeparators(path("a.ini"))
            + "\n" + QDir::toNativeSeparators(path("c.ini")));

    // Files on the command line open without the session.
    writeBlocks("d.ini", 1);
    restart({path("d.ini")});
    EXPECT_EQ(pages(), QStringList({"d.ini:0", "current d.ini"}));
    // Closing the last page leaves an empty session.
    restart();
    EXPECT_EQ(pages(), QStringList({"d.ini:0", "current d.ini"}));
    pluginPage(1)->takeFocus();
    send(gui::GadgetAction, applet->toolbar, 4);
    restart();
    EXPECT_EQ(pages(), QStringList({"current Hilfe"}));
}

// Recovered work comes first; its file is not opened a second time from the session.
TEST_F(SessionTest, RecoveredWorkComesFirstAndItsFileOpensOnce)
{
    TApplet::regFileToOpen(writeBlocks("a.ini", 2));
    TApplet::regFileToOpen(writeBlocks("b.ini", 2));
    start();
    pluginPage(1)->editHeader(0, "geändert");
    // The session is recorded at the close, which the user cancels at the question; then the program
    // ends at a logout, keeping its copies.
    script->answerProceed(-1);
    send(gui::WindowClose, applet->Window);
    ASSERT_EQ(applet->mustClose, 0);
    applet->documents->recovery().keepAll();
    applet.reset();
    script->answerConfirm(true);
    start();
    EXPECT_TRUE(script->shown().back().text.startsWith("modBench wurde nicht ordnungsgemäß beendet"))
        << script->shown().back().text.toStdString();
    EXPECT_EQ(pages(), QStringList({"a.ini:0", "b.ini:0", "current b.ini"}));
    EXPECT_TRUE(pluginPage(1)->isModified());
}

// The files opened last, newest first, at most ten, in the open button's menu; a line opens its file.
TEST_F(SessionTest, TheOpenButtonsMenuListsTheFilesOpenedLast)
{
    start();
    EXPECT_EQ(recentMenu(), QStringList({"(keine)"}));
    for (int i = 0; i < 12; ++i)
        drop(writeBlocks(QString("f%1.ini").arg(i), 1));
    send(gui::GadgetAction, applet->toolbar, 5);
    drop(path("f3.ini"));
    QStringList expected {"f3.ini (" + QDir::toNativeSeparators(path("f3.ini")) + ")"};
    for (int i = 11; i >= 0; --i) {
        if (i != 3)
            expected << QString("f%1.ini (").arg(i)
                    + QDir::toNativeSeparators(path(QString("f%1.ini").arg(i))) + ")";
    }
    EXPECT_EQ(recentMenu(), expected.mid(0, 10));
    send(gui::GadgetAction, applet->toolbar, 5);
    ASSERT_EQ(applet->tabs.size(), 1u);
    QMenu* menu = static_cast<gui::ToolbarGadget*>(applet->toolbar)->itemMenu(openButton);
    recentMenu();
    menu->actions().at(1)->trigger();
    EXPECT_EQ(pages(), QStringList({"f11.ini:0", "current f11.ini"}));
}

// The window's place and size, and the folder of the last requester, come back; the first start keeps
// its own size.
TEST_F(SessionTest, TheWindowAndTheLastFolderComeBack)
{
    start();
    QWidget* window = applet->Window->widget();
    const QSize first = window->size();
    QDir(folder.path()).mkdir("mods");
    const QString file = path("mods/m.ini");
    writeBlocks("mods/m.ini", 1);
    script->answerFile(file);
    clickToolbar(1);
    window->resize(first + QSize(100, 50));
    restart();
    EXPECT_EQ(applet->Window->widget()->size(), first + QSize(100, 50));
    send(gui::GadgetAction, applet->toolbar, 5);
    script->answerFile("");
    clickToolbar(1);
    EXPECT_EQ(script->shown().back().initialPath, path("mods"));
}

// A window left mostly beyond the screen's edge, or larger than the screen, comes back on the screen whole.
TEST_F(SessionTest, TheWindowComesBackOnTheScreen)
{
    start();
    const QRect available = applet->Window->widget()->screen()->availableGeometry();
    const struct
    {
        const char* name;
        QPoint at;
        QSize size;
    } cases[] = {
        {"beyond the bottom right", available.bottomRight() - QPoint(40, 30), QSize(400, 300)},
        {"beyond the top left", available.topLeft() - QPoint(300, 200), QSize(400, 300)},
        {"larger than the screen", available.topLeft(), available.size() + QSize(200, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        applet->Window->widget()->resize(c.size);
        applet->Window->widget()->move(c.at);
        restart();
        const QWidget& window = *applet->Window->widget();
        EXPECT_TRUE(available.contains(QRect(window.pos(), window.frameGeometry().size())))
            << window.pos().x() << "," << window.pos().y() << " " << window.frameGeometry().width() << "x"
            << window.frameGeometry().height();
    }
}

// A settings file that cannot be read or written is ignored: the program starts and ends as without one.
TEST_F(SessionTest, SettingsThatCannotBeReadOrWrittenAreIgnored)
{
    struct Case
    {
        const char* name;
        std::function<void(const QString&)> spoil;
    };
    const Case cases[] = {
        {"a folder in its place", [](const QString& file) { QDir().mkpath(file); }},
        {"its folder is a file",
            [](const QString& file) {
                const QString folder = QFileInfo(file).absolutePath();
                QDir().mkpath(QFileInfo(folder).absolutePath());
                writeBytes(folder, "x");
            }},
        {"garbage",
            [](const QString& file) {
                QDir().mkpath(QFileInfo(file).absolutePath());
                writeBytes(file, QByteArray("\0\xff[[[=\n\x01", 9));
            }},
        {"values of the wrong kind",
            [](const QString& file) {
                QDir().mkpath(QFileInfo(file).absolutePath());
                writeBytes(file,
                    "[session]\npages=@ByteArray()\nblocks=zwei\ncurrent=viele\n[window]\ngeometry=kaputt\n"
                    "[recent]\nfiles=@Variant(kaputt)\n");
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil(settingsFile());
        start();
        EXPECT_EQ(pages(), QStringList({"current Hilfe"}));
        drop(writeBlocks("a.ini", 1));
        send(gui::WindowClose, applet->Window);
        EXPECT_EQ(applet->mustClose, 1);
        applet.reset();
        QFile::remove(path("config/modbench"));
        QDir(path("config")).removeRecursively();
    }
}
