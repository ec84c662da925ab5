/*
 * Drives top-level gui windows through real Qt widgets and checks what the program gets back. Most
 * tests act on the underlying QWidget or on the QApplication, then fetch the recorded gui events
 * with takeEvents() and compare their number, order and contents; others compare the gadget's own
 * geometry getters with those of the widget. The window, the recorder and takeEvents() come from
 * the fixture, while a test that needs other window styles creates its own window and frees it.
 * Event counts are compared exactly, so a stray extra event fails a test just as a missing one
 * does.
 */
#include <QApplication>
#include <QFileOpenEvent>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "gui/Pixmap.h"
#include "tests/gui/WindowFixture.h"

namespace {

// WindowHidden lets a test look at the window before SetShow(). WindowCenter makes the position 0,
// 0 given at creation irrelevant.
constexpr int mainStyle = gui::WindowTitleBar | gui::WindowResizable | gui::WindowHidden
    | gui::WindowAcceptFiles | gui::WindowCenter;

class WindowTest : public WindowFixture
{
};

TEST_F(WindowTest, HiddenUntilShownAndCentredOnTheDesktop)
{
    gui::Gadget* main = gui::CreateWindow(QStringLiteral("modBench"), 0, 0, 600, 500, nullptr, mainStyle);
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_FALSE(main->widget()->isVisible());
    EXPECT_FALSE(main->IsShown());

    main->SetShow(true);

    EXPECT_TRUE(main->widget()->isVisible());
    // The available area leaves out task bars and need not start at 0, hence the added origin. On
    // an area of 1920 x 1040 at 0, 0 the window lands at (1920 - 600) / 2 = 660 and (1040 - 500) /
    // 2 = 270.
    EXPECT_EQ(main->GetXPos(), desktop.x() + (desktop.width() - 600) / 2);
    EXPECT_EQ(main->GetYPos(), desktop.y() + (desktop.height() - 500) / 2);
    EXPECT_EQ(main->GetWidth(), 600);
    EXPECT_EQ(main->GetHeight(), 500);
    EXPECT_EQ(main->widget()->frameGeometry().size(), QSize(600, 500)) << "the size given includes the frame";
    EXPECT_EQ(main->GetText(), QStringLiteral("modBench"));
    main->Free();
}

TEST_F(WindowTest, WindowIconIsThePictureGiven)
{
    EXPECT_TRUE(window->widget()->windowIcon().isNull()) << "none until one is given";
    QImage picture(48, 48, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30));
    window->SetWindowIcon(gui::Pixmap(picture));
    const QIcon icon = window->widget()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    // Exactly one size: the picture is handed on as it is, without scaled copies.
    EXPECT_EQ(icon.availableSizes(), QList<QSize> {QSize(48, 48)});
    EXPECT_EQ(icon.pixmap(QSize(48, 48)).toImage().pixelColor(20, 20), QColor(10, 200, 30));
    EXPECT_EQ(window->widget()->windowHandle()->icon().availableSizes(), QList<QSize> {QSize(48, 48)})
        << "the desktop gets it through the window";
}

TEST_F(WindowTest, CloseButtonSendsWindowCloseAndTheWindowStays)
{
    // QWidget::close() returns false when the close event was ignored. The request only becomes an
    // event, and the program decides whether the window goes.
    EXPECT_FALSE(window->widget()->close());
    EXPECT_TRUE(window->widget()->isVisible());
    const std::vector<gui::Event> events = takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, gui::WindowClose);
    EXPECT_EQ(events[0].source, window);
}

TEST_F(WindowTest, WindowMayBeFreedWhileItsCloseRequestIsHandled)
{
    gui::Gadget* main = gui::CreateWindow(QStringLiteral("closing"), 0, 0, 300, 200, nullptr, mainStyle);
    main->SetShow(true);
    // QPointer turns null when the widget is destroyed, so the test can ask about it afterwards
    // without touching freed memory.
    const QPointer<QWidget> widget = main->widget();
    // The handler runs inside Qt's close handling, so Free() is called while that code is still on
    // the stack.
    recorder->onEvent([&](const gui::Event& event) {
        if (event.id == gui::WindowClose && event.source == main)
            main->Free();
    });

    // The way the window manager asks: through the platform window.
    widget->windowHandle()->close();

    EXPECT_TRUE(widget.isNull());
    // Only the count is checked, because the event's source points to a gadget that no longer
    // exists.
    EXPECT_EQ(takeEvents().size(), 1u);
}

TEST_F(WindowTest, EachDroppedFileSendsWindowAcceptInTheDesktopsOrder)
{
    gui::Gadget* main = gui::CreateWindow(QStringLiteral("drop"), 0, 0, 300, 200, nullptr, mainStyle);
    main->SetShow(true);
    QMimeData data;
    // The blank in the first path shows that the event carries a plain local path and not the
    // percent-encoded form of a URL.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a b/first.ini")),
        QUrl::fromLocalFile(QStringLiteral("/tmp/second.ini"))});
    const QPoint at(10, 10);
    // The drop events keep only a pointer to the data, so it has to outlive both of them.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main->widget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main->widget(), &drop);

    const std::vector<gui::Event> events = takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].id, gui::WindowAccept);
    EXPECT_EQ(events[0].source, main);
    EXPECT_EQ(events[0].extra, QStringLiteral("/tmp/a b/first.ini"));
    EXPECT_EQ(events[1].extra, QStringLiteral("/tmp/second.ini"));
    main->Free();
}

TEST_F(WindowTest, WindowWithoutDropStyleRefusesFiles)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.ini"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Gives the event a known state, so that an accepted event afterwards can only be the widget's
    // answer.
    enter.ignore();
    QApplication::sendEvent(window->widget(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(WindowTest, ResizeRelaysChildrenBeforeWindowSize)
{
    // The panel leaves one pixel free on each side, which is where the 2 in the sizes below comes
    // from.
    gui::Gadget* panel
        = gui::CreatePanel(1, 1, window->ClientWidth() - 2, window->ClientHeight() - 2, window, 0);
    panel->SetLayout(1, 1, 1, 1);
    int widthSeen = 0;
    // Reads the panel's width at the moment of the event. Were the children laid out afterwards,
    // this would still be the width from before the resize.
    recorder->onEvent([&](const gui::Event& event) {
        if (event.id == gui::WindowSize)
            widthSeen = panel->GetWidth();
    });

    window->widget()->resize(window->widget()->width() + 50, window->widget()->height() + 20);

    const std::vector<gui::Event> events = takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, gui::WindowSize);
    EXPECT_EQ(events[0].source, window);
    EXPECT_EQ(widthSeen, window->ClientWidth() - 2);
    EXPECT_EQ(panel->GetHeight(), window->ClientHeight() - 2);
}

TEST_F(WindowTest, ToolbarSitsAboveTheClientArea)
{
    // Has to be measured before the toolbar exists, because the toolbar takes its height from the
    // client area.
    const int fullHeight = window->ClientHeight();
    gui::Gadget* toolbar = gui::CreateToolbar({}, 0, 0, 193, 32, window, 0);
    toolbar->InsertItem(0, QStringLiteral("Neu"), {}, -1, nullptr, 0);
    const int toolbarHeight = toolbar->widget()->height();

    EXPECT_GT(toolbarHeight, 0);
    EXPECT_EQ(toolbar->GetYPos(), 0);
    // The toolbar spans the window, whatever width was asked for; the 193 given above has no
    // effect.
    EXPECT_EQ(toolbar->GetWidth(), window->widget()->width());
    EXPECT_EQ(window->ClientHeight(), fullHeight - toolbarHeight);
    EXPECT_EQ(window->clientWidget()->y(), toolbarHeight);
}

TEST_F(WindowTest, MinimumSizeIsTheOuterSize)
{
    // The minimum counts the frame. If the frame added 8 x 30 pixels, the widget itself could
    // shrink to 392 x 270.
    window->SetMinWindowSize(400, 300);
    window->widget()->resize(100, 100);
    EXPECT_EQ(window->widget()->frameGeometry().size(), QSize(400, 300));
    EXPECT_EQ(window->GetWidth(), 400);
    EXPECT_EQ(window->GetHeight(), 300);
}

TEST_F(WindowTest, QuitRequestsAndOpenedFilesBecomeApplicationEvents)
{
    // Three ways in: the key Ctrl+Q, Qt's own quit event and a file opened from the desktop. The
    // first two must look alike to the program, as AppTerminate without a source.
    QTest::keyClick(window->widget(), Qt::Key_Q, Qt::ControlModifier);
    QEvent quit(QEvent::Quit);
    QApplication::sendEvent(QApplication::instance(), &quit);
    QFileOpenEvent open(QStringLiteral("/tmp/x y.ini"));
    QApplication::sendEvent(QApplication::instance(), &open);

    const std::vector<gui::Event> events = takeEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].id, gui::AppTerminate);
    EXPECT_EQ(events[0].source, nullptr);
    EXPECT_EQ(events[1].id, gui::AppTerminate);
    EXPECT_EQ(events[1].source, nullptr);
    EXPECT_EQ(events[2].id, gui::AppOpenFile);
    EXPECT_EQ(events[2].extra, QStringLiteral("/tmp/x y.ini"));
    // Otherwise Qt would leave the event loop by itself once the last window closes, without the
    // program having a say.
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
}

TEST_F(WindowTest, HotKeysSendTheirDataWhileEnabled)
{
    // Several key sequences may share one number; the event carries the number, not the key that
    // was pressed.
    window->SetHotKey(7, {QKeySequence(Qt::Key_F1), QKeySequence(Qt::ALT | Qt::Key_PageDown)});
    window->SetHotKey(8, {QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    // Qt triggers window shortcuts only in the active window, so the keys must wait until it is
    // active.
    window->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
    QTest::keyClick(window->widget(), Qt::Key_F1);
    QTest::keyClick(window->widget(), Qt::Key_PageDown, Qt::AltModifier);
    QTest::keyClick(window->widget(), Qt::Key_Tab, Qt::ControlModifier);
    window->EnableHotKey(7, false);
    QTest::keyClick(window->widget(), Qt::Key_F1);
    window->EnableHotKey(7, true);
    QTest::keyClick(window->widget(), Qt::Key_F1);

    const std::vector<gui::Event> events = takeEvents();
    ASSERT_EQ(events.size(), 4u);
    // F1 and Alt+PageDown give 7 and 7, Ctrl+Tab gives 8, F1 while disabled gives nothing, and F1
    // once enabled again gives 7.
    const int data[] = {7, 7, 8, 7};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].id, gui::HotKeyHit);
        EXPECT_EQ(events[i].source, window);
        EXPECT_EQ(events[i].data, data[i]);
    }
}

} // namespace
