/*
 * Plays user input into real Qt widgets and checks which gadget events come out, with their id,
 * source gadget and data. A test builds gadgets in the fixture's window, and several first make
 * changes through gadget calls to show that these send nothing. Then it clicks, types or scrolls
 * and compares what takeEvents returns with an expected list through expectEvents. The data value
 * tells what happened: an item's index, a scroll position, or the kind of action in a text field.
 * The toolbar tests also cover layout, shortcuts and tooltips.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "gui/ButtonBar.h"
#include "gui/Event.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "gui/TabStrip.h"
#include "tests/gui/WindowFixture.h"

namespace {

struct Expected
{
    int id;
    const gui::Gadget* source;
    int data;
};

// Compares id, source and data in order; an event's `extra` is not looked at. The ASSERT on the
// size leaves this helper, not the calling test, and keeps the loop from reading past a shorter
// list.
void expectEvents(const std::vector<gui::Event>& events, const std::vector<Expected>& expected)
{
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "event " << i);
        EXPECT_EQ(events[i].id, expected[i].id);
        EXPECT_EQ(events[i].source, expected[i].source);
        EXPECT_EQ(events[i].data, expected[i].data);
    }
}

class EventTranslationTest : public WindowFixture
{
};

TEST_F(EventTranslationTest, TabberSendsPicksAndRightClicksOnly)
{
    gui::Gadget* tabber = gui::CreateTabber(0, 0, 380, 200, window, 0);
    for (int i = 0; i < 3; ++i)
        tabber->InsertItem(i, QStringLiteral("Tab %1").arg(i), {}, -1, nullptr, 0);
    tabber->SelectGadgetItem(1);
    tabber->RemoveItem(0);
    tabber->InsertItem(0, QStringLiteral("Tab 0"), {}, -1, nullptr, 0);
    EXPECT_TRUE(takeEvents().empty()) << "changes made by the program send nothing";

    auto* bar = tabber->widget()->findChild<gui::TabStrip*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    // This second click hits the tab that is already current, so the expected list has no event
    // for it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    // The right click on tab 0 changes the selection, yet it is reported as a GadgetMenu alone,
    // without a GadgetAction.
    QTest::mouseClick(bar, Qt::RightButton, {}, bar->tabRect(0).center());
    // Near the strip's right end, past the last tab, a right click reports -1 instead of an index.
    QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(bar->width() - 2, bar->height() / 2));

    expectEvents(takeEvents(),
        {{gui::GadgetAction, tabber, 2}, {gui::GadgetMenu, tabber, 0}, {gui::GadgetMenu, tabber, -1}});
    EXPECT_EQ(tabber->SelectedGadgetItem(), 0) << "the strip selects the right-clicked tab";
    EXPECT_EQ(bar->currentIndex(), 0);
}

TEST_F(EventTranslationTest, TextFieldSendsEditsAndLostFocus)
{
    gui::Gadget* field = gui::CreateTextField(0, 0, 200, 20, window, 0);
    gui::Gadget* other = gui::CreateTextField(0, 30, 200, 20, window, 0);
    field->SetText(QStringLiteral("set by the program"));
    EXPECT_TRUE(takeEvents().empty());

    auto* edit = static_cast<QLineEdit*>(field->widget());
    edit->setFocus();
    // Two characters make two events. SetText left the cursor at the start with nothing selected,
    // so they land in front of the old text.
    QTest::keyClicks(edit, QStringLiteral("ab"));
    other->widget()->setFocus();

    expectEvents(takeEvents(),
        {{gui::GadgetAction, field, 0}, {gui::GadgetAction, field, 0}, {gui::GadgetLostFocus, field, 0}});
    EXPECT_EQ(field->GetText(), QStringLiteral("abset by the program"));
}

// The link marker at a field's end: a click on it is an event of the field, told from an edit by its data;
// it takes no keyboard, is no stop of the Tab key, and a screen reader names it by its text. Taken away,
// it is gone; given again, it is the same marker with its new text.
TEST_F(EventTranslationTest, TextFieldLinkMarkerSendsAClickAndIsNoStopOfTheTabKey)
{
    gui::Gadget* field = gui::CreateTextField(0, 0, 200, 20, window, 0);
    gui::Gadget* other = gui::CreateTextField(0, 30, 200, 20, window, 0);
    auto* edit = static_cast<QLineEdit*>(field->widget());
    EXPECT_TRUE(edit->findChildren<QToolButton*>().isEmpty()) << "no marker before one is given";
    field->SetLink(QStringLiteral("Zum Block „Linde“ gehen"));
    // The marker is a tool button that SetLink adds below the line edit, so it can be found from
    // there.
    const QList<QToolButton*> markers = edit->findChildren<QToolButton*>();
    ASSERT_EQ(markers.size(), 1);
    QToolButton* marker = markers.front();
    QApplication::processEvents();
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(marker->toolTip(), QStringLiteral("Zum Block „Linde“ gehen"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(marker)->text(QAccessible::Name),
        QStringLiteral("Zum Block „Linde“ gehen"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(marker)->role(), QAccessible::Button);

    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("a"));
    // Edit and click both arrive as GadgetAction, so the data has to tell them apart. A marker
    // that took the focus would also bring a GadgetLostFocus at this point.
    QTest::mouseClick(marker, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), edit) << "the click leaves the keyboard where it is";
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), other->widget()) << "Tab passes the marker";
    expectEvents(takeEvents(),
        {{gui::GadgetAction, field, gui::FieldEdited}, {gui::GadgetAction, field, gui::FieldLinkClicked},
            {gui::GadgetLostFocus, field, 0}});

    // An empty text hides the marker but keeps the object: `marker` is used again below, and the
    // next SetLink must not add a second button.
    field->SetLink(QString());
    QApplication::processEvents();
    EXPECT_FALSE(marker->isVisible());
    field->SetLink(QStringLiteral("Zum Block „Eiche“ gehen"));
    QApplication::processEvents();
    EXPECT_EQ(edit->findChildren<QToolButton*>().size(), 1);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(marker)->text(QAccessible::Name),
        QStringLiteral("Zum Block „Eiche“ gehen"));
}

TEST_F(EventTranslationTest, ComboBoxSendsThePickedIndex)
{
    gui::Gadget* combo = gui::CreateComboBox(0, 0, 200, 20, window, 0);
    for (int i = 0; i < 3; ++i)
        combo->InsertItem(i, QStringLiteral("Type %1").arg(i), {}, -1, nullptr, 0);
    combo->SelectGadgetItem(1);
    EXPECT_TRUE(takeEvents().empty());

    QTest::keyClick(combo->widget(), Qt::Key_Down);

    expectEvents(takeEvents(), {{gui::GadgetAction, combo, 2}});
    EXPECT_EQ(combo->SelectedGadgetItem(), 2);
    EXPECT_EQ(combo->GetText(), QStringLiteral("Type 2"));
}

TEST_F(EventTranslationTest, ButtonSendsAction)
{
    gui::Gadget* button = gui::CreateButton(QStringLiteral("X"), 0, 0, 20, 20, window, 8);
    QTest::mouseClick(button->widget(), Qt::LeftButton);
    expectEvents(takeEvents(), {{gui::GadgetAction, button, 0}});
}

TEST_F(EventTranslationTest, ScrollBarSendsMovesByTheUserOnly)
{
    gui::Gadget* slider = gui::CreateSlider(0, 0, 18, 200, window, 0);
    // The arguments are the page and the total, which puts the highest position at 100 - 10 = 90.
    slider->SetRange(10, 100);
    slider->SetSliderValue(5);
    // The highest position drops to 12 - 10 = 2, so the value 5 is pulled down to 2, also without
    // an event.
    slider->SetRange(10, 12);
    EXPECT_TRUE(takeEvents().empty()) << "SetRange and SetSliderValue send nothing";
    EXPECT_EQ(slider->SliderValue(), 2);
    slider->SetRange(10, 100);
    slider->SetSliderValue(0);

    // Down adds 1, PageDown adds the page of 10, and End goes to 90. The last PageDown cannot move
    // the bar any further, and without a move there is no event: four keys, three events.
    QTest::keyClick(slider->widget(), Qt::Key_Down);
    QTest::keyClick(slider->widget(), Qt::Key_PageDown);
    QTest::keyClick(slider->widget(), Qt::Key_End);
    QTest::keyClick(slider->widget(), Qt::Key_PageDown);

    expectEvents(takeEvents(),
        {{gui::GadgetAction, slider, 1}, {gui::GadgetAction, slider, 11}, {gui::GadgetAction, slider, 90}});
}

TEST_F(EventTranslationTest, WheelOverAScrolledFormMovesItsScrollBar)
{
    gui::Gadget* view = gui::CreatePanel(0, 0, 300, 200, window, gui::PanelBorder);
    gui::Gadget* slider = gui::CreateSlider(view->ClientWidth() - 18, 0, 18, view->ClientHeight(), view, 0);
    gui::Gadget* form = gui::CreatePanel(0, 0, view->ClientWidth() - 18, 500, view, gui::PanelPlain);
    gui::Gadget* field = gui::CreateTextField(2, 2, 200, 20, form, 0);
    // The view is 200 high and the form 500, so the slider can go from 0 to 300.
    slider->SetRange(view->GetHeight(), form->GetHeight());

    QWidget* target = field->widget();
    const QPoint local(5, 5);
    // An angle of -120 is one notch towards the user, which scrolls down. The pointer is over the
    // field, two levels below the panel that holds the slider, so the wheel's effect has to reach
    // up to that panel.
    QWheelEvent wheel(local, target->mapToGlobal(QPointF(local)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Called directly because sendEvent would clear the spontaneous mark set above, which tells
    // input from the window system from events made in code.
    QApplication::instance()->notify(target, &wheel);

    const std::vector<gui::Event> events = takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, gui::GadgetAction);
    EXPECT_EQ(events[0].source, slider);
    // How far one notch scrolls depends on the system's wheel setting, so the test checks the
    // direction and not an exact distance.
    EXPECT_GT(events[0].data, 0);
    EXPECT_EQ(events[0].data, slider->SliderValue());
}

TEST_F(EventTranslationTest, ToolbarSendsTheIndexOfEnabledItems)
{
    gui::Gadget* toolbar = gui::CreateToolbar({}, 0, 0, 193, 32, window, 0);
    // The item has no text, just a tip: the tip's first line names the command and serves as the
    // button's text, and the tooltip shows the whole tip with plain line feeds.
    toolbar->InsertItem(0, {}, QStringLiteral("Neu\r\nErstellt ein neues Plugin"), 0, nullptr, 0);
    toolbar->InsertItem(1, {}, QStringLiteral("Öffnen\r\nÖffnet"), 1, nullptr, 0);
    toolbar->DisableGadgetItem(0);
    auto* bar = static_cast<gui::ButtonBar*>(toolbar->widget());
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), 2);
    auto* first = bar->widgetForAction(actions[0]);
    auto* second = bar->widgetForAction(actions[1]);
    EXPECT_EQ(second->text(), QStringLiteral("Öffnen")) << "without an icon the button names its command";
    EXPECT_EQ(second->toolTip(), QStringLiteral("Öffnen\nÖffnet"));

    // Item 0 is disabled here, so this click is missing from the expected events; after
    // EnableGadgetItem the same click sends 0.
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::mouseClick(second, Qt::LeftButton);
    toolbar->EnableGadgetItem(0);
    QTest::mouseClick(first, Qt::LeftButton);

    expectEvents(takeEvents(), {{gui::GadgetAction, toolbar, 1}, {gui::GadgetAction, toolbar, 0}});
}

// A toolbar too narrow for its items shows those that fit, in order, and offers the others in the menu of
// its more button, where choosing one sends its index as a click would. Wide again, every item shows.
TEST_F(EventTranslationTest, ANarrowToolbarOffersTheItemsWithoutRoomInAMenu)
{
    gui::Gadget* toolbar = gui::CreateToolbar({}, 0, 0, 193, 32, window, 0);
    for (int index = 0; index < 6; ++index)
        toolbar->InsertItem(index, QStringLiteral("Knopf %1").arg(index), {}, -1, nullptr, 0);
    auto* bar = static_cast<gui::ButtonBar*>(toolbar->widget());
    QToolButton* more = bar->moreButton();
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), 6);
    const auto hidden = [&] {
        QList<QAction*> without;
        for (QAction* action : actions) {
            if (!bar->widgetForAction(action)->isVisible())
                without.append(action);
        }
        return without;
    };

    // The bar follows the window's width, so resizing the window sets the room for the buttons.
    window->widget()->resize(bar->sizeHint().width(), windowHeight);
    EXPECT_EQ(bar->width(), bar->sizeHint().width());
    EXPECT_TRUE(hidden().isEmpty());
    EXPECT_FALSE(more->isVisible());

    window->widget()->resize(bar->sizeHint().width() / 2, windowHeight);
    const QList<QAction*> without = hidden();
    ASSERT_FALSE(without.isEmpty());
    EXPECT_EQ(without.last(), actions.last()) << "the items without room are the last ones";
    EXPECT_LT(without.size(), actions.size());
    ASSERT_TRUE(more->isVisible());
    EXPECT_FALSE(more->icon().isNull());
    EXPECT_LE(more->geometry().right(), bar->width());
    // With 6 items and 2 of them hidden, the last button shown has index 6 - 2 - 1 = 3.
    const QToolButton* lastShown
        = bar->widgetForAction(actions[static_cast<int>(actions.size() - without.size()) - 1]);
    EXPECT_LT(lastShown->geometry().right(), more->geometry().left())
        << "no button lies under the more button";

    takeEvents(); // the resizes
    // The menu must open without blocking, as the next lines act on it while it is open.
    more->click();
    auto* menu = more->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions(), without);
    // The menu holds the toolbar's own actions, so with 4 buttons shown its first entry sends 4,
    // not its place 0 in the menu.
    menu->actions().first()->trigger();
    menu->close();
    expectEvents(
        takeEvents(), {{gui::GadgetAction, toolbar, static_cast<int>(actions.indexOf(without.first()))}});

    window->widget()->resize(bar->sizeHint().width() + 50, windowHeight);
    takeEvents(); // the resize
    EXPECT_TRUE(hidden().isEmpty());
    EXPECT_FALSE(more->isVisible());

    // A removed item leaves no button behind, and the next one takes its place.
    const int firstLeft = bar->widgetForAction(actions[0])->x();
    toolbar->RemoveItem(0);
    // Carries out deletions put off by deleteLater, which would otherwise wait for the event loop,
    // so no button awaiting deletion is counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bar->findChildren<QToolButton*>().size(), 6) << "five buttons and the more button";
    EXPECT_EQ(bar->widgetForAction(actions[1])->x(), firstLeft);
    // The indexes have closed up: the item that was 1 now sends 0.
    bar->widgetForAction(actions[1])->click();
    expectEvents(takeEvents(), {{gui::GadgetAction, toolbar, 0}});
}

TEST_F(EventTranslationTest, ToolbarShortcutWorksWhileItsItemIsEnabled)
{
    gui::Gadget* toolbar = gui::CreateToolbar({}, 0, 0, 193, 32, window, 0);
    toolbar->InsertItem(0, QStringLiteral("New"), {}, -1, nullptr, 0);
    toolbar->InsertItem(1, QStringLiteral("Open"), {}, -1, nullptr, 0);
    toolbar->SetItemShortcut(1, {QKeySequence(Qt::CTRL | Qt::Key_O)});

    // The key goes to the window, not to the toolbar, and still triggers the item.
    QTest::keyClick(window->widget(), Qt::Key_O, Qt::ControlModifier);
    toolbar->DisableGadgetItem(1);
    QTest::keyClick(window->widget(), Qt::Key_O, Qt::ControlModifier);

    expectEvents(takeEvents(), {{gui::GadgetAction, toolbar, 1}});
}

TEST_F(EventTranslationTest, ToolbarTooltipEndsWithTheFirstKeyInThePlatformsWords)
{
    gui::Gadget* toolbar = gui::CreateToolbar({}, 0, 0, 193, 32, window, 0);
    toolbar->InsertItem(0, {}, QStringLiteral("Speichern\r\nSpeichert"), 0, nullptr, 0);
    toolbar->InsertItem(1, {}, QStringLiteral("Ohne\r\nTaste"), 1, nullptr, 0);
    const QKeySequence save(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    toolbar->SetItemShortcut(0, {save, QKeySequence(Qt::Key_F12)});
    auto* bar = static_cast<gui::ButtonBar*>(toolbar->widget());
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), 2);
    // Put together at run time because the native wording of a key differs between platforms. F12,
    // the second key, must not show up.
    const QString expected = "Speichern\nSpeichert (" + save.toString(QKeySequence::NativeText) + ")";
    EXPECT_EQ(actions[0]->toolTip(), expected);
    EXPECT_EQ(actions[1]->toolTip(), QStringLiteral("Ohne\nTaste"));
    // Rewriting the item keeps the key in its tooltip.
    toolbar->SetItem(0, {}, QStringLiteral("Speichern\r\nSpeichert"), 0, nullptr, 0);
    EXPECT_EQ(actions[0]->toolTip(), expected);
    // The tip read back is the one given, with its own line ends and without the key, which is
    // added to the tooltip alone.
    EXPECT_EQ(toolbar->Item(0).tip, QStringLiteral("Speichern\r\nSpeichert"));
}

} // namespace
