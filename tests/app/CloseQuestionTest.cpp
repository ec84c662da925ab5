/*
 * Checks what is asked before a page is closed whose content is not in its file. Each round opens
 * a page, edits it or takes its file away, queues the answer and closes by one of the close paths;
 * the question, the remaining tabs, mustClose and the bytes of the file tell the result. Most
 * rounds restart the application and forget the session first, so that none begins with what the
 * one before left. The last test asks for the close in the middle of a load or save and expects it
 * to follow the work.
 */
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <QtTest/QTest>

#include "AppFixture.h"
#include "app/OutsideChanges.h"
#include "editor/TPluginTab.h"
#include "editor/TTextField.h"
#include "gui/Gadget.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserTyping.h"

namespace {

enum Button { CloseTab = 4, CloseAll = 5 };

// Takes the bare file name as the tab shows it: own/stadtwache.ini is asked about as
// stadtwache.ini.
QString modifiedQuestion(const QString& name)
{
    return "Die Änderungen an diesem Plugin (" + name
        + ") wurden noch nicht gespeichert. Wollen Sie sie jetzt speichern?\r\nWenn Sie sie nicht "
          "speichern, gehen sie verloren.";
}

// Every way a page can be closed: the two buttons, and the window's close path by its close button,
// Ctrl+Q and the desktop's quit request.
enum class ClosePath { TabButton, AllButton, WindowButton, CtrlQ, DesktopQuit };

// Decides how a round is judged. The window paths set mustClose when they succeed; the two buttons
// leave the window open, so there the tabs are compared.
bool closesTheWindow(ClosePath path)
{
    return path != ClosePath::TabButton && path != ClosePath::AllButton;
}

const char* pathName(ClosePath path)
{
    switch (path) {
    case ClosePath::TabButton:
        return "Tab schließen";
    case ClosePath::AllButton:
        return "Alle Tabs schließen";
    case ClosePath::WindowButton:
        return "close button";
    case ClosePath::CtrlQ:
        return "Ctrl+Q";
    case ClosePath::DesktopQuit:
        return "quit request";
    }
    return "";
}

// The numbers answerProceed takes: 0 lets the page go unsaved, 1 saves it first, -1 keeps it open.
enum Answer { Cancel = -1, No = 0, Yes = 1 };

} // namespace

class CloseQuestionTest : public AppFixture
{
protected:
    // A file in a folder of its own, so that a save into it can be made to fail by removing the folder.
    QString openModified(const QString& name)
    {
        // mkpath also succeeds when the folder exists, so a test can open several pages in it.
        QDir(folder.path()).mkpath("own");
        const QString file = writePlugin("own/" + name, "12");
        drop(file);
        TPluginTab* page = dynamic_cast<TPluginTab*>(applet->currentTab());
        // The file keeps the title 12 while the page now has 99, so a later look at the title line
        // tells whether a save took place.
        typeInto(page->headerInformations.at(0)->txtField, "99");
        return file;
    }

    void close(ClosePath path)
    {
        QWidget* window = applet->Window->widget();
        switch (path) {
        case ClosePath::TabButton:
            clickToolbar(CloseTab);
            break;
        case ClosePath::AllButton:
            clickToolbar(CloseAll);
            break;
        case ClosePath::WindowButton:
            window->close();
            break;
        case ClosePath::CtrlQ:
            // A shortcut works only in an active window, so the key has to wait for the
            // activation. A failed ASSERT here leaves close() but not the test that called it.
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
            break;
        case ClosePath::DesktopQuit: {
            // sendEvent handles the event before it returns and does not take ownership, so the
            // event may live on the stack; postEvent would need one from the heap.
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
            break;
        }
        }
    }
};

TEST_F(CloseQuestionTest, AModifiedNamedPageIsAskedAboutOnEveryClosePath)
{
    struct Case
    {
        Answer answer;
        bool saveFails;
        const char* name;
    };
    const Case answers[] = {
        {Yes, false, "yes"},
        {Yes, true, "yes, save fails"},
        {No, false, "no"},
        {Cancel, false, "cancel"},
    };
    const ClosePath paths[] = {ClosePath::TabButton, ClosePath::AllButton, ClosePath::WindowButton,
        ClosePath::CtrlQ, ClosePath::DesktopQuit};
    for (const ClosePath path : paths) {
        for (const Case& c : answers) {
            SCOPED_TRACE(std::string(pathName(path)) + ", " + c.name);
            forgetSession();
            start();
            const QString file = openModified("stadtwache.ini");
            // Read before the folder may be removed below, and compared after No and Cancel, which
            // must leave every byte as it was.
            const QByteArray before = readBytes(file);
            const TTab* page = applet->currentTab();
            if (c.saveFails)
                QDir(QFileInfo(file).path()).removeRecursively();
            // Both answers are queued in the order of their dialogs: first the question, then the
            // message about the failed save.
            script->answerProceed(c.answer);
            if (c.saveFails)
                script->expectNotify();

            const size_t question = script->shown().size();

            close(path);

            // A failed save adds its message behind the question, so the question is read at the
            // remembered index and not from the end of the list.
            ASSERT_GT(script->shown().size(), question);
            // A save fails here because the file's folder is gone, and the question says so.
            EXPECT_EQ(script->shown()[question].text,
                c.saveFails ? OutsideChanges::goneMessage(file)
                        + QStringLiteral("\r\nWollen Sie ihn jetzt wieder in die Datei speichern?")
                            : modifiedQuestion("stadtwache.ini"));
            EXPECT_TRUE(script->shown()[question].serious);
            // A failed save counts like Cancel: the page stays open and current, and the window
            // stays too.
            const bool kept = c.answer == Cancel || c.saveFails;
            if (closesTheWindow(path)) {
                EXPECT_EQ(applet->mustClose, kept ? 0 : 1);
            }
            if (kept) {
                EXPECT_EQ(tabNames(), QStringList({"Hilfe", "stadtwache.ini *"}));
                EXPECT_EQ(applet->currentTab(), page);
            } else if (!closesTheWindow(path)) {
                EXPECT_EQ(tabNames(), QStringList({"Hilfe"}));
            }
            if (!c.saveFails) {
                // Compares two truths: the new title must be in the file after Yes and must be
                // missing after No and Cancel.
                EXPECT_EQ(readBytes(file).startsWith("- title\r\n99\r\n"), c.answer == Yes);
                if (c.answer != Yes) {
                    EXPECT_EQ(readBytes(file), before);
                }
            }
            applet.reset();
        }
    }
}

TEST_F(CloseQuestionTest, ACancelStopsClosingAllAtTheModifiedPage)
{
    start();
    drop(writePlugin("unmodified.ini", "P"));
    openModified("first.ini");
    openModified("second.ini");
    script->answerProceed(Cancel);
    // The result 1 means that closing was stopped. The unmodified page went without a question
    // before that, which moves first.ini from index 2 to index 1, next to the help tab.
    EXPECT_EQ(applet->closeAllFiles(), 1);
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_EQ(script->shown()[0].text, modifiedQuestion("first.ini"));
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "first.ini *", "second.ini *"}));
    EXPECT_EQ(applet->currentItem, 1);

    // The window's close path stops there as well and keeps the window.
    script->answerProceed(Cancel);
    applet->Window->widget()->close();
    EXPECT_EQ(applet->mustClose, 0);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "first.ini *", "second.ini *"}));
}

// A page whose file was deleted, moved away or replaced by a folder holds the only copy of its content:
// every close path asks, even before the page was shown again, and Ja writes the file again.
TEST_F(CloseQuestionTest, APageWhoseFileIsGoneIsAskedAboutOnEveryClosePath)
{
    enum class Gone { Deleted, Moved, ReplacedByAFolder };
    const struct
    {
        Gone how;
        const char* name;
    } ways[] = {{Gone::Deleted, "deleted"}, {Gone::Moved, "moved"}, {Gone::ReplacedByAFolder, "folder"}};
    const ClosePath paths[] = {ClosePath::TabButton, ClosePath::AllButton, ClosePath::WindowButton,
        ClosePath::CtrlQ, ClosePath::DesktopQuit};
    for (const ClosePath path : paths) {
        for (const auto& way : ways) {
            // No is left out here; the two answers cover a page that is kept and a page that is
            // written again.
            for (const Answer answer : {Cancel, Yes}) {
                SCOPED_TRACE(
                    std::string(pathName(path)) + ", " + way.name + (answer == Yes ? ", yes" : ", cancel"));
                forgetSession();
                start();
                const QString file = writePlugin("weg.ini", "12");
                drop(file);
                EXPECT_EQ(tabNames(), QStringList({"Hilfe", "weg.ini"}));
                switch (way.how) {
                case Gone::Deleted:
                    ASSERT_TRUE(QFile::remove(file));
                    break;
                case Gone::Moved:
                    // The loop variable `path` hides the method of that name, hence this->path.
                    ASSERT_TRUE(QFile::rename(file, this->path("woanders.ini")));
                    break;
                case Gone::ReplacedByAFolder:
                    ASSERT_TRUE(QFile::remove(file));
                    // Creates a folder under the very name of the file, so the name exists but
                    // cannot be written to.
                    ASSERT_TRUE(QDir().mkpath(file));
                    break;
                }
                script->answerProceed(answer);
                if (way.how == Gone::ReplacedByAFolder && answer == Yes)
                    script->expectNotify(); // a folder cannot be written as a file
                const size_t question = script->shown().size();
                close(path);
                ASSERT_GT(script->shown().size(), question);
                EXPECT_EQ(script->shown()[question].text,
                    OutsideChanges::goneMessage(file)
                        + QStringLiteral("\r\nWollen Sie ihn jetzt wieder in die Datei speichern?"));
                // With a folder in the way even Yes fails, and the page is kept as after Cancel.
                const bool written = answer == Yes && way.how != Gone::ReplacedByAFolder;
                if (written) {
                    EXPECT_TRUE(readBytes(file).startsWith("- title\r\n12\r\n"));
                } else {
                    // The page carries the star although nobody typed in it, because its content
                    // is no longer in the file.
                    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "weg.ini *"}));
                }
                EXPECT_EQ(script->pending(), 0);
                applet.reset();
                // Clears what any of the three ways may have left, so the next round can write
                // weg.ini again. The calls do nothing for what is not there.
                QFile::remove(this->path("woanders.ini"));
                QDir(file).removeRecursively();
                QFile::remove(file);
            }
        }
    }
}

// A request to close that comes while a load or a save shows its progress waits for the work and is then
// carried out with the usual questions: none for the pages just loaded or saved.
TEST_F(CloseQuestionTest, ARequestToCloseDuringProgressIsCarriedOutAfterTheWork)
{
    enum class Work { Load, Save };
    enum class Request { WindowButton, CtrlQ, DesktopQuit, CtrlW };
    // Ctrl+W closes a page and not the window. It is no ClosePath value of its own, so the hook
    // below sends that key itself.
    const struct
    {
        Request request;
        ClosePath path;
        const char* name;
    } requests[] = {{Request::WindowButton, ClosePath::WindowButton, "close button"},
        {Request::CtrlQ, ClosePath::CtrlQ, "Ctrl+Q"}, {Request::DesktopQuit, ClosePath::DesktopQuit, "quit"},
        {Request::CtrlW, ClosePath::TabButton, "Ctrl+W"}};
    for (const Work work : {Work::Load, Work::Save}) {
        for (const auto& r : requests) {
            SCOPED_TRACE(std::string(work == Work::Load ? "load, " : "save, ") + r.name);
            forgetSession();
            start();
            const QString first = openModified("erste.ini");
            const QString second = writePlugin("zweite.ini", "2");
            QWidget* window = applet->Window->widget();
            const size_t before = script->shown().size();
            // Runs inside the drop or the save further down. The checks in it show that the
            // request has no effect yet while the work is going on.
            script->duringProgress(1, [&] {
                if (r.request == Request::CtrlW) {
                    window->activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
                    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
                } else {
                    close(r.path);
                }
                EXPECT_EQ(applet->mustClose, 0) << "nothing happens during the work";
                EXPECT_EQ(script->shown().size(), before);
            });
            const bool windowCloses = r.request != Request::CtrlW;
            // Loading leaves the modified first page, which the window's close path asks about.
            if (work == Work::Load && windowCloses)
                script->answerProceed(No);
            if (work == Work::Load)
                drop(second);
            else
                clickToolbar(2);
            // Makes sure that progress was shown at all; otherwise the hook would not have run and
            // the checks below would prove nothing.
            ASSERT_EQ(script->progress().back().steps.size() >= 1, true);
            // Gives the postponed request its turn, since no event loop is running in the test.
            QCoreApplication::processEvents();
            EXPECT_EQ(script->pending(), 0);
            if (work == Work::Load && windowCloses) {
                ASSERT_EQ(script->shown().size(), before + 1);
                EXPECT_EQ(script->shown().back().text, modifiedQuestion("erste.ini"));
            } else {
                EXPECT_EQ(script->shown().size(), before) << "nothing to ask";
            }
            if (windowCloses) {
                EXPECT_EQ(applet->mustClose, 1);
            } else {
                // Ctrl+W closes the page that is current after the work: zweite.ini after the
                // load, erste.ini after the save. The one was just read and the other just
                // written, so neither asks.
                EXPECT_EQ(applet->mustClose, 0);
                EXPECT_EQ(tabNames(),
                    work == Work::Load ? QStringList({"Hilfe", "erste.ini *"}) : QStringList({"Hilfe"}));
            }
            if (work == Work::Save) {
                EXPECT_TRUE(readBytes(first).startsWith("- title\r\n99\r\n"));
            }
            applet.reset();
        }
    }
}
