/*
 * Opens a real window for each test and waits until it is active, then records events until the
 * test ends.
 */
#include "tests/gui/WindowFixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"

void WindowFixture::SetUp()
{
    window = gui::CreateWindow(QStringLiteral("test"), 20, 20, windowWidth, windowHeight, nullptr,
        gui::WindowTitleBar | gui::WindowResizable);
    window->widget()->activateWindow();
    QApplication::setActiveWindow(window->widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
    // Made last, so it does not exist yet while the window is created and activated.
    recorder = std::make_unique<EventRecorder>();
}

void WindowFixture::TearDown()
{
    recorder.reset();
    window->Free();
}

std::vector<gui::Event> WindowFixture::takeEvents()
{
    // Copied before clearing, so the caller keeps its events.
    std::vector<gui::Event> events = recorder->events();
    recorder->clear();
    return events;
}
