/*
 * Loads local pages into the HTML view gadget and checks when a page appears, what is reported and
 * which address the view then gives. HtmlViewGo only sets the loading going; the page and its
 * GadgetDone event arrive once the event loop runs, and in a hidden window not before the first
 * paint. So the tests call HtmlViewGo, let events run, and only then look at the browser widget
 * and take the events. The pages are written to a temporary folder by the fixture.
 */
#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "gui/EventQueue.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "gui/HtmlViewGadget.h"
#include "tests/gui/WindowFixture.h"
#include "tests/support/FileBytes.h"

namespace {

class HtmlViewTest : public WindowFixture
{
protected:
    // Makes the missing folders on the way, as writing a file does not create them, and returns
    // the full path for use in a file address.
    QString writePage(const QString& relativePath, const QByteArray& html)
    {
        const QString path = folder.path() + QLatin1Char('/') + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, html);
        return path;
    }

    // googletest builds a new fixture for each test, so each starts with an empty folder; it is
    // deleted with its contents when the fixture goes.
    QTemporaryDir folder;
};

TEST(HtmlViewAddress, BlanksBeforeTheAnchorBecomePercentTwenty)
{
    // Only the part before '#' changes: in the second case "a b" becomes "a%20b", while the blank
    // in "Teil 2" stays. Addresses without blanks and the empty one come back as they are.
    const struct
    {
        const char* given;
        const char* loaded;
    } cases[] = {
        {"file:///a b/help/index.htm", "file:///a%20b/help/index.htm"},
        {"file:///a b/index.htm#Teil 2", "file:///a%20b/index.htm#Teil 2"},
        {"file:///plain/index.htm", "file:///plain/index.htm"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gui::HtmlViewGadget::encodeBlanks(QString::fromUtf8(c.given)), QString::fromUtf8(c.loaded));
}

TEST_F(HtmlViewTest, LoadsAPageUnderAPathWithBlanksAndReportsItAfterReturning)
{
    const QString path = writePage(
        QStringLiteral("a b/help/index.htm"), "<html><body><p>Hilfe zu modBench</p></body></html>");
    gui::Gadget* view = gui::CreateHTMLView(2, 2, 300, 200, window, 0);

    view->HtmlViewGo(QStringLiteral("file://") + path);
    EXPECT_TRUE(takeEvents().empty()) << "GadgetDone comes after HtmlViewGo has returned";
    QCoreApplication::processEvents();

    const std::vector<gui::Event> events = takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, gui::GadgetDone);
    EXPECT_EQ(events[0].source, view);
    // The event carries the plain path, without scheme and with its blanks, while
    // HtmlViewCurrentURL() below gives the encoded address.
    EXPECT_EQ(events[0].extra, path);
    EXPECT_TRUE(static_cast<QTextBrowser*>(view->widget())
                    ->toPlainText()
                    .contains(QStringLiteral("Hilfe zu modBench")));
    EXPECT_TRUE(view->HtmlViewCurrentURL().contains(QStringLiteral("a%20b/help/index.htm")));
}

TEST_F(HtmlViewTest, InAHiddenWindowLoadsOnlyAfterItsFirstPaint)
{
    const QString path = writePage(QStringLiteral("help/index.htm"), "<p>Hilfe zu modBench</p>");
    gui::Gadget* hidden = gui::CreateWindow(
        QStringLiteral("hidden"), 20, 20, 320, 240, nullptr, gui::WindowTitleBar | gui::WindowHidden);
    gui::Gadget* view = gui::CreateHTMLView(2, 2, 300, 200, hidden, 0);
    auto* browser = static_cast<QTextBrowser*>(view->widget());

    view->HtmlViewGo(QStringLiteral("file://") + path);
    // Running the event loop is enough in a visible window; here it must load nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(browser->toPlainText().isEmpty());
    EXPECT_TRUE(takeEvents().empty());

    hidden->SetShow(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(hidden->widget()));
    // The window tells of its activation too; the view's own event is the one that counts.
    const auto loaded = [&] {
        const std::vector<gui::Event> events = takeEvents();
        return std::any_of(events.begin(), events.end(),
            [&](const gui::Event& event) { return event.source == view && event.id == gui::GadgetDone; });
    };
    // An exposed window need not have painted the view yet, so this keeps running events until the
    // load is reported. Each try empties the record, which is why the condition searches
    // everything it takes for the one event.
    ASSERT_TRUE(QTest::qWaitFor(loaded));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Hilfe zu modBench")));
    // Made without a parent, so the test frees this window itself.
    hidden->Free();
}

TEST_F(HtmlViewTest, FollowsLocalLinksInsideTheView)
{
    const QString index = writePage(QStringLiteral("help/index.htm"), "<a href=\"format.htm\">Format</a>");
    writePage(QStringLiteral("help/format.htm"), "<p>Das Dateiformat</p>");
    gui::Gadget* view = gui::CreateHTMLView(2, 2, 300, 200, window, 0);
    auto* browser = static_cast<QTextBrowser*>(view->widget());
    view->HtmlViewGo(QStringLiteral("file://") + index);
    QCoreApplication::processEvents();
    // Drops the GadgetDone of the first page, so that the check below sees only what following the
    // link sends.
    takeEvents();

    // Does what QTextBrowser does for a click on a relative link: format.htm is resolved against
    // the current page, which gives the file next to index.htm.
    browser->setSource(browser->source().resolved(QUrl(QStringLiteral("format.htm"))));
    QCoreApplication::processEvents();

    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Das Dateiformat")));
    EXPECT_TRUE(takeEvents().empty()) << "pages reached through links send nothing";
    // Qt offers a drop to the parent only if the widget under the mouse does not accept drops
    // itself.
    EXPECT_FALSE(browser->acceptDrops()) << "dropped files belong to the window";
}

} // namespace
