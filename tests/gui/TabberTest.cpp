/*
 * Drives a tabber as a user would, with mouse, wheel, keyboard and accessibility actions, and
 * checks the events it sends, its selection and the state of its tab strip. Most tests build the
 * tabber inside the fixture's window with tabberWith, act on the strip inside it and then read the
 * recorded events. Reading empties the record, so each check sees only what happened since the
 * previous one. The popup that lists the tabs and the texts handed to the style are checked as
 * well.
 */
#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <QMap>
#include <QProxyStyle>
#include <QStyleOptionTab>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "gui/TabListPopup.h"
#include "gui/TabStrip.h"
#include "tests/gui/WindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

// The members are public because the lambdas in the case tables reach them through a TabberTest
// reference. From the class that TEST_F derives, protected members would not be accessible that
// way.
class TabberTest : public WindowFixture
{
public:
    // A tabber with the items "Block 0" ... (tooltip "Typ 0" ...) and, if asked, a last click-only item.
    gui::Gadget* tabberWith(int items, bool addItem, int width = 380)
    {
        tabber = gui::CreateTabber(0, 0, width, 200, window, 0);
        for (int i = 0; i < items; ++i)
            tabber->InsertItem(
                i, QStringLiteral("Block %1").arg(i), QStringLiteral("Typ %1").arg(i), -1, nullptr, 0);
        // The click-only item gets the index after the plain ones: with 3 items it is number 3,
        // with 200 it is number 200.
        if (addItem)
            tabber->InsertItem(
                items, QStringLiteral("Hinzufügen"), {}, -1, nullptr, gui::GadgetItemClickOnly);
        // The strip belongs to the tabber's widget, so this pointer must be fetched again for each
        // new tabber.
        strip = tabber->widget()->findChild<gui::TabStrip*>();
        return tabber;
    }

    // Positive notches turn the wheel down. Qt counts 120 per notch and negative for down, so
    // wheel(6) is a single event of -720 and wheel(-2) one of +240.
    void wheel(int notches)
    {
        const QPointF at(strip->tabRect(0).center());
        QWheelEvent event(at, strip->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip, &event);
    }

    // The data of the events sent, in order; all must be of `id` from the tabber.
    std::vector<int> eventData(int id)
    {
        // An event with another id or source fails the test, but its data is still collected, so
        // the caller's comparison shows the full sequence.
        std::vector<int> data;
        for (const gui::Event& event : takeEvents()) {
            EXPECT_EQ(event.id, id);
            EXPECT_EQ(event.source, tabber);
            data.push_back(event.data);
        }
        return data;
    }

    gui::Gadget* tabber = nullptr;
    gui::TabStrip* strip = nullptr;
};

TEST_F(TabberTest, RightClickOnATabSelectsIt)
{
    tabberWith(3, true);
    tabber->SelectGadgetItem(0);
    // Index 1 comes twice to show that a tab already selected still asks for its menu. As
    // eventData expects one id throughout, a GadgetAction sent along with the menu event would
    // fail, and so would any event from selecting item 0 above.
    for (const int index : {2, 1, 1, 0}) {
        QTest::mouseClick(strip, Qt::RightButton, {}, strip->tabRect(index).center());
        EXPECT_EQ(eventData(gui::GadgetMenu), std::vector<int>({index}));
        EXPECT_EQ(tabber->SelectedGadgetItem(), index);
        EXPECT_EQ(strip->currentIndex(), index);
    }
}

// Dragging a tab onto another asks for a move; the click-only item is neither dragged nor passed: dropped
// onto it or past the last tab, a tab takes the last place before it. A click without a drag only chooses.
TEST_F(TabberTest, ATabDraggedOntoAnotherAsksToTakeItsPlace)
{
    // Room after the last tab.
    tabberWith(4, true, 500);
    tabber->SelectGadgetItem(0);
    QApplication::processEvents();
    // Returns each requested move as a pair of the dragged index and the index it asks for.
    // Nothing here carries out a move.
    const auto drag = [this](int from, QPoint to) {
        takeEvents();
        // The first move goes one pixel beyond the distance at which Qt regards a press as a drag;
        // the second goes to the target, where the button is released.
        QTest::mousePress(strip, Qt::LeftButton, {}, strip->tabRect(from).center());
        QTest::mouseMove(
            strip, strip->tabRect(from).center() + QPoint(QApplication::startDragDistance() + 1, 0));
        QTest::mouseMove(strip, to);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, to);
        std::vector<std::pair<int, int>> moves;
        // Item 4 is the click-only one, as this test has four plain items numbered 0 to 3.
        int chosen = 0;
        for (const gui::Event& event : takeEvents()) {
            if (event.id == gui::GadgetItemMoved)
                moves.emplace_back(event.data, event.x);
            else if (event.id == gui::GadgetAction && event.data == 4)
                ++chosen;
        }
        EXPECT_EQ(chosen, 0) << "the click-only item is never chosen by a drag";
        return moves;
    };
    const auto onto = [this](int index) { return strip->tabRect(index).center(); };
    using Moves = std::vector<std::pair<int, int>>;
    // Targets beyond the last plain item count as index 3. So 1 dropped on 4 asks for 3, while 3
    // dropped on 4 would land where it already is and asks for nothing.
    EXPECT_EQ(drag(1, onto(3)), Moves({{1, 3}}));
    EXPECT_EQ(drag(3, onto(0)), Moves({{3, 0}}));
    EXPECT_EQ(drag(1, onto(4)), Moves({{1, 3}})) << "onto the click-only item: the last place";
    EXPECT_EQ(drag(0, QPoint(strip->tabRect(4).right() + 20, onto(4).y())), Moves({{0, 3}}))
        << "past the last tab";
    EXPECT_EQ(drag(3, onto(4)), Moves()) << "the last one onto the click-only item stays";
    EXPECT_EQ(drag(4, onto(1)), Moves()) << "the click-only item itself";
    EXPECT_EQ(drag(2, onto(2)), Moves()) << "back onto itself";
}

// The last item adds something: only a deliberate choice may reach it.
TEST_F(TabberTest, ClickOnlyItemIsChosenByLeftClickOrEnterOnly)
{
    // One way of acting on the strip, with the id that every event must have, the data of those
    // events in order, and the item selected afterwards.
    struct Case
    {
        const char* what;
        std::function<void(TabberTest&)> act;
        int id;
        std::vector<int> sent;
        int selected;
    };
    // The inner lambda copies the key because it runs long after this helper has returned.
    const auto key = [](Qt::Key k) { return [k](TabberTest& t) { QTest::keyClick(t.strip, k); }; };
    const auto keys = [](std::vector<Qt::Key> ks) {
        return [ks](TabberTest& t) {
            for (const Qt::Key k : ks)
                QTest::keyClick(t.strip, k);
        };
    };
    const auto click = [](Qt::MouseButton button) {
        return
            [button](TabberTest& t) { QTest::mouseClick(t.strip, button, {}, t.strip->tabRect(3).center()); };
    };
    // Each case starts with item 0 selected and item 3 click-only. Six notches in one event send a
    // single action for item 2, the last plain item, while single steps report 1 and then 2. A
    // third right arrow moves only the focus ring to item 3: Enter or Space then chooses it, and a
    // left arrow goes back to item 2, which is still selected and so sends nothing.
    const Case cases[] = {
        {"wheel down 6", [](TabberTest& t) { t.wheel(6); }, gui::GadgetAction, {2}, 2},
        {"wheel down 1 at a time",
            [](TabberTest& t) {
                // Four steps for two reachable items: the last two must send nothing.
                for (int i = 0; i < 4; ++i)
                    t.wheel(1);
            },
            gui::GadgetAction, {1, 2}, 2},
        {"wheel up", [](TabberTest& t) { t.wheel(-2); }, gui::GadgetAction, {}, 0},
        {"right arrow 3", keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}), gui::GadgetAction, {1, 2}, 2},
        {"right arrow 3, left", keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}),
            gui::GadgetAction, {1, 2}, 2},
        {"right arrow 3, Enter", keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}),
            gui::GadgetAction, {1, 2, 3}, 3},
        {"right arrow 3, Space", keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Space}),
            gui::GadgetAction, {1, 2, 3}, 3},
        {"Enter on a plain item", key(Qt::Key_Return), gui::GadgetAction, {}, 0},
        {"right click", click(Qt::RightButton), gui::GadgetMenu, {}, 0},
        {"left click", click(Qt::LeftButton), gui::GadgetAction, {3}, 3},
        {"pressed on it, released beside it",
            [](TabberTest& t) {
                // Press and release fall on different tabs, so neither item 3 nor item 1 may be
                // chosen.
                QTest::mousePress(t.strip, Qt::LeftButton, {}, t.strip->tabRect(3).center());
                QTest::mouseRelease(t.strip, Qt::LeftButton, {}, t.strip->tabRect(1).center());
            },
            gui::GadgetAction, {}, 0},
        {"menu key with the focus ring on it",
            keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Menu}), gui::GadgetAction, {1, 2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tabber for each case keeps selection and focus ring from carrying over. Once it is
        // freed at the end of the loop, tabber and strip must not be used until the next call of
        // tabberWith.
        tabberWith(3, true);
        tabber->SelectGadgetItem(0);
        c.act(*this);
        EXPECT_EQ(eventData(c.id), c.sent);
        EXPECT_EQ(tabber->SelectedGadgetItem(), c.selected);
        tabber->Free();
    }
}

// The keyboard alone reaches the menu: a click gives the strip the keyboard, and the menu key or Shift+F10
// ask for the menu of the current tab, below it.
TEST_F(TabberTest, MenuKeysAskForTheMenuOfTheCurrentTabAfterAClick)
{
    tabberWith(3, true);
    // A widget has the keyboard focus only in an active window, so hasFocus below depends on this
    // wait.
    window->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
    EXPECT_TRUE(strip->hasFocus()) << "a click on a tab gives the strip the keyboard";
    // Drops the events of the click, so that each key press below can be held to exactly one
    // event.
    takeEvents();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[]
        = {{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& [key, modifiers] : keys) {
        QTest::keyClick(strip, key, modifiers);
        const std::vector<gui::Event> sent = takeEvents();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, gui::GadgetMenu);
        EXPECT_EQ(sent[0].data, 1);
        // The position is in the strip's own coordinates, not the screen's.
        EXPECT_EQ(QPoint(sent[0].x, sent[0].y), strip->tabRect(1).bottomLeft());
    }
    QTest::keyClick(strip, Qt::Key_F10);
    EXPECT_TRUE(takeEvents().empty()) << "F10 alone";
}

TEST_F(TabberTest, DisabledItemsAreSkippedByWheelAndKeys)
{
    tabberWith(4, false);
    tabber->DisableGadgetItem(1);
    tabber->SelectGadgetItem(0);
    // With item 1 disabled, the right arrow goes from 0 to 2, one notch down goes on to 3, and one
    // notch up returns to 2.
    QTest::keyClick(strip, Qt::Key_Right);
    wheel(1);
    wheel(-1);
    EXPECT_EQ(eventData(gui::GadgetAction), std::vector<int>({2, 3, 2}));
}

TEST_F(TabberTest, TabsThatDoNotFitAreListedAndChosenFromTheList)
{
    tabberWith(200, true, 300);
    tabber->SelectGadgetItem(0);
    QApplication::processEvents();
    QToolButton* list = strip->listButton();
    ASSERT_TRUE(list->isVisible()) << "200 tabs do not fit into 300 pixels";
    // An empty rectangle is how the strip reports a tab that is out of view.
    EXPECT_TRUE(strip->tabRect(150).isEmpty());

    list->click();
    auto* popup = strip->findChild<gui::TabListPopup*>();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->isVisible());
    QListView* lines = popup->list();
    const QAbstractItemModel* model = lines->model();
    ASSERT_EQ(model->rowCount(), 201);
    EXPECT_EQ(lines->currentIndex().row(), 0) << "the current tab is marked";
    // A line joins text and tooltip with a dash; an item without a tooltip, like the last one,
    // shows its text alone.
    EXPECT_EQ(model->index(150, 0).data().toString(), QStringLiteral("Block 150 \u2013 Typ 150"));
    EXPECT_EQ(model->index(200, 0).data().toString(), QStringLiteral("Hinzufügen"));
    lines->scrollTo(model->index(150, 0));
    QTest::mouseClick(
        lines->viewport(), Qt::LeftButton, {}, lines->visualRect(model->index(150, 0)).center());

    EXPECT_EQ(eventData(gui::GadgetAction), std::vector<int>({150}));
    EXPECT_EQ(tabber->SelectedGadgetItem(), 150);
    EXPECT_FALSE(strip->tabRect(150).isEmpty()) << "the chosen tab comes into view";
    // Gives the event loop a turn, in which deferred deletions are carried out, before looking for
    // the popup again.
    QTest::qWait(0);
    EXPECT_FALSE(strip->findChild<gui::TabListPopup*>()) << "the list goes once a line is chosen";

    // Enter on a line chooses it too.
    list->click();
    // The first popup is gone, so the new one has to be looked up.
    popup = strip->findChild<gui::TabListPopup*>();
    ASSERT_TRUE(popup);
    // Only moves the highlight; the single event expected below comes from Enter.
    popup->list()->setCurrentIndex(popup->list()->model()->index(7, 0));
    QTest::keyClick(popup->list(), Qt::Key_Return);
    EXPECT_EQ(eventData(gui::GadgetAction), std::vector<int>({7}));
    EXPECT_EQ(tabber->SelectedGadgetItem(), 7);
}

// What a screen reader sees of a tab list: one page tab per item with its text, tooltip and selected state,
// and a press action that chooses the tab as a click would (never a disabled one).
void expectPageTabs(QAccessibleInterface* list, const std::vector<QString>& names,
    const std::vector<QString>& tips, int selected, int disabled)
{
    // A failed ASSERT leaves only this helper, so the calling test carries on after it.
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    ASSERT_EQ(list->childCount(), static_cast<int>(names.size()));
    for (int i = 0; i < list->childCount(); ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* tab = list->child(i);
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->parent(), list);
        EXPECT_EQ(list->indexOfChild(tab), i);
        EXPECT_EQ(list->child(i), tab) << "a tab keeps its interface";
        EXPECT_EQ(tab->text(QAccessible::Name), names[static_cast<size_t>(i)]);
        EXPECT_EQ(tab->text(QAccessible::Description), tips[static_cast<size_t>(i)]);
        // Compared for every tab, so exactly the one at `selected` may report itself selected, and
        // likewise for `disabled`.
        EXPECT_EQ(tab->state().selected, i == selected);
        EXPECT_EQ(tab->state().disabled, i == disabled);
        ASSERT_TRUE(tab->actionInterface());
        EXPECT_EQ(
            tab->actionInterface()->actionNames(), QStringList {QAccessibleActionInterface::pressAction()});
    }
    // One past the last index must give null.
    EXPECT_FALSE(list->child(list->childCount()));
}

TEST_F(TabberTest, TabStripIsAPageTabListForAssistiveTechnology)
{
    tabberWith(3, true);
    tabber->DisableGadgetItem(1);
    tabber->SelectGadgetItem(2);
    QApplication::processEvents();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(strip);
    expectPageTabs(list, {u"Block 0"_s, u"Block 1"_s, u"Block 2"_s, u"Hinzufügen"_s},
        {u"Typ 0"_s, u"Typ 1"_s, u"Typ 2"_s, QString()}, 2, 1);
    const QRect shown = list->child(0)->rect();
    // Accessibility rectangles are in screen coordinates while tabRect is relative to the strip,
    // hence the mapping.
    EXPECT_EQ(shown, QRect(strip->mapToGlobal(strip->tabRect(0).topLeft()), strip->tabRect(0).size()));
    EXPECT_EQ(list->childAt(shown.center().x(), shown.center().y()), list->child(0));

    // The press action is offered on the disabled tab too, so it has to be tried to show that it
    // does nothing.
    list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(eventData(gui::GadgetAction), std::vector<int>()) << "a disabled tab is not chosen";
    list->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(eventData(gui::GadgetAction), std::vector<int>({0}));
    EXPECT_TRUE(list->child(0)->state().selected);
    EXPECT_FALSE(list->child(2)->state().selected);

    // The list follows the items as they come and go.
    tabber->RemoveItem(3);
    // Removing item 3 leaves Block 0 to Block 2. Inserting at 0 shifts them up by one, so there
    // are four tabs again and Block 2 is number 3. The interface obtained earlier must show this
    // without being queried anew.
    tabber->InsertItem(0, u"Neu"_s, u"Typ neu"_s, -1, nullptr, 0);
    EXPECT_EQ(list->childCount(), 4);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), u"Neu"_s);
    EXPECT_EQ(list->child(3)->text(QAccessible::Name), u"Block 2"_s);
}

TEST_F(TabberTest, TabListPopupIsAPageTabListForAssistiveTechnology)
{
    // The third value tells whether the line is enabled: row 1 has false and is the one expected
    // to be disabled below.
    const std::vector<gui::TabListModel::Line> lines = {{u"Block 0"_s, u"Typ 0"_s, true},
        {u"Block 1"_s, u"Typ 1\r\nmehr"_s, false}, {u"Hinzufügen"_s, {}, true}};
    auto* popup = new gui::TabListPopup(
        static_cast<int>(lines.size()), [&](int row) { return lines[static_cast<size_t>(row)]; }, 0,
        window->widget());
    std::vector<int> chosen;
    QObject::connect(popup, &gui::TabListPopup::chosen, [&](int index) { chosen.push_back(index); });
    popup->popUpBelow(window->widget());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(popup->list());
    expectPageTabs(list, {u"Block 0"_s, u"Block 1"_s, u"Hinzufügen"_s},
        {u"Typ 0"_s, u"Typ 1\r\nmehr"_s, QString()}, 0, 1);
    // Moving the highlight changes the selected tab but must not count as choosing, which the
    // check for an empty `chosen` below covers as well.
    popup->list()->setCurrentIndex(popup->list()->model()->index(2, 0));
    EXPECT_TRUE(list->child(2)->state().selected) << "the highlighted line is the selected tab";
    EXPECT_FALSE(list->child(0)->state().selected);

    list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(chosen.empty());
    list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen, std::vector<int>({2}));
}

TEST_F(TabberTest, ScrollButtonsMoveTheViewNotTheSelection)
{
    tabberWith(50, false, 300);
    tabber->SelectGadgetItem(0);
    QApplication::processEvents();
    auto buttons = strip->findChildren<QToolButton*>();
    QToolButton* right = nullptr;
    for (QToolButton* button : buttons) {
        // The strip has several tool buttons; the one that scrolls forward is known by its arrow.
        if (button->arrowType() == Qt::RightArrow)
            right = button;
    }
    ASSERT_TRUE(right);
    // The tab under a point at the left edge tells how far the view has scrolled. Each click moves
    // it by one tab, so from 0 two clicks lead to 2.
    const int firstShown = strip->tabAt(QPoint(1, 5));
    right->click();
    right->click();
    EXPECT_EQ(strip->tabAt(QPoint(1, 5)), firstShown + 2);
    EXPECT_EQ(tabber->SelectedGadgetItem(), 0);
    EXPECT_TRUE(takeEvents().empty());

    tabber->SelectGadgetItem(49);
    EXPECT_FALSE(strip->tabRect(49).isEmpty()) << "a tab selected by the program comes into view";
    // Removes the selected tab while the view is at the far end; selecting item 0 must then bring
    // the view back to the start.
    tabber->RemoveItem(49);
    tabber->SelectGadgetItem(0);
    EXPECT_EQ(strip->tabAt(QPoint(1, 5)), 0);
}

// Records the text the style is asked to draw on each tab.
class TextRecordingStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        if (element == CE_TabBarTabLabel) {
            const auto* tab = static_cast<const QStyleOptionTab*>(option);
            // Stored by tab index, so a tab painted twice still counts once in the size check.
            texts[tab->tabIndex] = tab->text;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because drawControl is const.
    mutable QMap<int, QString> texts;
};

TEST_F(TabberTest, TabTextsAreShownLiterally)
{
    const QStringList texts = {"Haus & Hof", "&Datei", "a&&b", "Mühle&"};
    gui::Gadget* tabs = gui::CreateTabber(0, 0, 380, 200, window, 0);
    for (int i = 0; i < texts.size(); ++i)
        tabs->InsertItem(i, texts[i], {}, -1, nullptr, 0);
    auto* shown = tabs->widget()->findChild<gui::TabStrip*>();
    TextRecordingStyle style;
    shown->setStyle(&style);
    // Renders the strip at once, which makes the style record the texts.
    shown->grab();
    // A widget does not own its style, and the strip outlives this local one, so it must be
    // detached before the test returns.
    shown->setStyle(nullptr);
    ASSERT_EQ(style.texts.size(), texts.size());
    // For "&Datei", a style given "&&Datei" shows the full text and the widths agree; given the
    // plain text it would show "Datei", which is narrower.
    const QFontMetrics metrics = shown->fontMetrics();
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        // The style takes "&" as a shortcut mark; what it shows must be as wide as the text itself.
        EXPECT_EQ(
            metrics.size(Qt::TextShowMnemonic, style.texts[i]).width(), metrics.size(0, texts[i]).width());
    }
}

} // namespace
