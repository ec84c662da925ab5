/*
 * Tests the scrolling parameter form of a plugin tab against real Qt widgets. A test feeds
 * definition lines to the fixture, opens a page, takes the form from the current tab group and
 * drives it by events, keys, wheel turns or window resizes. What ties the checks together is that
 * the field panel's y position is the negated scroll bar value, while a row keeps its place inside
 * that panel. Long forms hold null entries for rows not made, so a row must be near the view or
 * revealed before its fields are touched. The definition has to be set before the page is opened.
 */
#include <algorithm>
#include <functional>

#include <QApplication>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "EditorFixture.h"
#include "document/PluginDocument.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Event.h"
#include "gui/EventQueue.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "plugin/TPlugin.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// The position is relative to the parent gadget, so a row's shape does not change when the panel
// that holds it scrolls.
QRect shape(const gui::Gadget* gadget)
{
    return {gadget->GetXPos(), gadget->GetYPos(), gadget->GetWidth(), gadget->GetHeight()};
}

// The lines of a definition file with one group "Typ" of `count` parameters "P0" ... keyed "k0" ...
QStringList groupOf(int count)
{
    // A parameter is a record of four lines, the last being its default value, empty here. With
    // count 2 the list has 1 + 2 * 4 + 1 = 10 lines.
    QStringList lines {">Typ"};
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("P%1").arg(i) << QStringLiteral("k%1").arg(i) << QStringLiteral("k%1").arg(i)
              << "";
    return lines << "<";
}

// A group "Typ" of `count` parameters as groupOf, the last one the name row.
QStringList groupNamedByItsLastRow(int count)
{
    // One row fewer is asked for because the name row makes up the count: count 3 gives "P0", "P1"
    // and "Name". The count must be at least 1.
    QStringList lines = groupOf(count - 1);
    // The closing "<" has to go first, or the name record would stand after the end of the group.
    lines.removeLast();
    return lines << "Name"
                 << "name"
                 << "name"
                 << "Riese"
                 << "<";
}

class TPluginTypeTest : public EditorFixture
{
protected:
    TPluginType* formOf(const std::shared_ptr<TPluginTab>& page)
    {
        return page->CurrentTabGroup()->currentPluginType();
    }

    // Only an active window has a focus widget.
    void activateWindow()
    {
        QWidget* window = applet.Window->widget();
        QApplication::setActiveWindow(window);
        // A failed ASSERT leaves only this helper. The calling test runs on, and its own focus
        // checks then report the consequences.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // The vector has an entry for a row whether or not the row is made, so its size says nothing
    // about cost; only the non-null entries count.
    static int madeRows(const TPluginType& form)
    {
        return static_cast<int>(std::count_if(
            form.textfields.begin(), form.textfields.end(), [](const auto& row) { return row != nullptr; }));
    }

    // Row `row` is made, has the keyboard and is in full view, and the bar shows where the form stands.
    static void expectFocusedInView(TPluginType& form, int row)
    {
        SCOPED_TRACE(testing::Message() << "row " << row);
        const auto& made = form.textfields[static_cast<size_t>(row)];
        // Stops before the null pointer of a row that is not made would be dereferenced below.
        ASSERT_TRUE(made);
        QWidget* field = made->txtField->widget();
        EXPECT_TRUE(field->hasFocus());
        QWidget* client = form.viewPanel->clientWidget();
        // Mapping to the viewport takes the scroll offset in: a row cut off at the upper edge gets
        // a negative top, one cut off below ends past the client height.
        const int top = field->mapTo(client, QPoint(0, 0)).y();
        EXPECT_GE(top, 0);
        EXPECT_LE(top + field->height(), client->height());
        EXPECT_EQ(form.panel->GetYPos(), -form.slider->SliderValue());
        // Inside the panel the row stands where its index puts it, however far the form is
        // scrolled: row 3 at 2 + 3 * 25 = 77.
        EXPECT_EQ(shape(made->txtField).top(), TPluginTab::rowTop(row));
    }
};

// Checks the layout from the outside in: viewport in the group's panel, bar and field panel in the
// viewport, rows in the field panel. Sizes are derived from the parent's client area, so the test
// does not depend on the window's initial size.
TEST_F(TPluginTypeTest, BuildsViewportScrollBarAndRows)
{
    define(groupOf(10));
    const auto page = newPage();
    const auto group = page->CurrentTabGroup();
    TPluginType* form = group->currentPluginType();
    const int pageWidth = group->panel->ClientWidth();
    const int pageHeight = group->panel->ClientHeight();

    EXPECT_EQ(form->viewPanel->parentGadget(), group->panel);
    EXPECT_EQ(form->viewPanel->style(), gui::PanelBorder);
    // The viewport starts 27 pixels down and is 31 lower than the page, which leaves 4 pixels free
    // below it; 2 pixels stay free on the left and on the right.
    EXPECT_EQ(shape(form->viewPanel), QRect(2, 27, pageWidth - 4, pageHeight - 31));
    const int viewWidth = form->viewPanel->ClientWidth();
    EXPECT_EQ(shape(form->slider),
        QRect(viewWidth - TPluginType::sliderWidth, 0, TPluginType::sliderWidth,
            form->viewPanel->ClientHeight()));
    // The height is 25 pixels a row plus 5, so 10 * 25 + 5 = 255, whatever the viewport shows of
    // it. The width ends where the bar begins.
    EXPECT_EQ(shape(form->panel), QRect(0, 0, viewWidth - TPluginType::sliderWidth, 255));

    ASSERT_EQ(form->textfields.size(), 10u);
    // Label and field share this width: the label takes 100 pixels from x = 2, the field the rest
    // from x = 102, so it ends 2 pixels before the panel's right edge.
    const int rowWidth = form->panel->ClientWidth() - 4;
    for (int i = 0; i < 10; ++i) {
        const TTextField& row = *form->textfields[static_cast<size_t>(i)];
        // Compares addresses: the row must refer to the plugin's own parameter object, not to an
        // equal copy.
        EXPECT_EQ(row.param, group->tab->app->plugin->groups[0]->parameters[static_cast<size_t>(i)].get());
        EXPECT_EQ(row.lblField->parentGadget(), form->panel);
        EXPECT_EQ(shape(row.lblField), QRect(2, 2 + 25 * i, 100, 20));
        EXPECT_EQ(shape(row.txtField), QRect(102, 2 + 25 * i, rowWidth - 100, 20));
    }
}

// The second line of a record decides whether its row names the page, and it must equal "name"
// exactly. The cases "other case" and "trailing blank" fail on that line although their third line
// reads "name".
TEST_F(TPluginTypeTest, NamesItsPageByTheRowLoadedAsName)
{
    const struct
    {
        const char* what;
        QStringList members; // records of four lines
        int typedRow; // -1: nothing typed
        QString typed;
        QString name;
    } cases[] = {
        {"no name row", {"A", "a", "a", "x"}, 0, "Mine", "<not nameable>"},
        {"empty without default", {"N", "name", "name", ""}, -1, "", "<unnamed>"},
        {"empty with default", {"N", "name", "name", "abc"}, -1, "", "abc"},
        {"typed", {"N", "name", "name", "abc"}, 0, "Mine", "Mine"},
        {"other case", {"N", "Name", "name", "abc"}, -1, "", "<not nameable>"},
        {"trailing blank", {"N", "name ", "name", "abc"}, -1, "", "<not nameable>"},
        {"later match wins", {"N1", "name", "n1", "erster", "N2", "name", "n2", "zweiter"}, -1, "",
            "zweiter"},
    };
    // A fresh definition and page per case keep the typed text and the name row of one case out of
    // the next.
    for (const auto& c : cases) {
        define(QStringList {">Typ"} + c.members + QStringList {"<"});
        const auto page = newPage();
        TPluginType* form = formOf(page);
        if (c.typedRow >= 0)
            typeInto(form->textfields[static_cast<size_t>(c.typedRow)]->txtField, c.typed);
        EXPECT_EQ(form->GetName(), c.name) << c.what;
    }
}

TEST_F(TPluginTypeTest, EmptyGroupHasAFivePixelPanelAndNoScrolling)
{
    define({">Leer", "<"});
    const auto page = newPage();
    TPluginType* form = formOf(page);
    EXPECT_TRUE(form->textfields.empty());
    // The row formula with no rows: 0 * 25 + 5 = 5.
    EXPECT_EQ(form->panel->GetHeight(), 5);
    EXPECT_FALSE(form->slider->IsEnabled());
    EXPECT_EQ(form->GetName(), "<not nameable>");
}

// Pins the boundary between a form that just fits and one that is a single pixel too high, where
// an off-by-one in the range would show.
TEST_F(TPluginTypeTest, ScrollRangeFollowsTheViewportHeight)
{
    define(groupOf(10));
    const auto page = newPage();
    TPluginType* form = formOf(page);
    const int fieldsHeight = form->panel->GetHeight();

    // Exactly as high as the viewport: nothing to scroll.
    resizeWindow(0, fieldsHeight - form->viewPanel->GetHeight());
    // Makes sure the resize reached the viewport pixel for pixel; otherwise the checks below would
    // not test the boundary.
    ASSERT_EQ(form->viewPanel->GetHeight(), fieldsHeight);
    EXPECT_FALSE(form->slider->IsEnabled());
    // With nothing to scroll the bar gets 1 of 1 instead of the real heights, which is an empty
    // range.
    EXPECT_EQ(form->slider->SliderVisible(), 1);
    EXPECT_EQ(form->slider->SliderTotal(), 1);

    // One pixel more than the viewport: the values 0 and 1.
    resizeWindow(0, -1);
    ASSERT_EQ(form->viewPanel->GetHeight(), fieldsHeight - 1);
    EXPECT_TRUE(form->slider->IsEnabled());
    // The largest bar value is total minus visible. Ten rows give 255 - 254 = 1, so the last pixel
    // can be reached and nothing beyond it.
    EXPECT_EQ(form->slider->SliderVisible(), fieldsHeight - 1);
    EXPECT_EQ(form->slider->SliderTotal(), fieldsHeight);
    auto* bar = qobject_cast<QScrollBar*>(form->slider->widget());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 1);
    EXPECT_EQ(form->panel->GetYPos(), 0) << "a new range does not scroll";
}

TEST_F(TPluginTypeTest, ScrollBarMovesTheFieldPanel)
{
    define(groupOf(40));
    const auto page = newPage();
    TPluginType* form = formOf(page);
    const QRect before = shape(form->panel);

    // The event is handed to the form directly, with the new scroll position as its value. The
    // panel moves up by that amount and keeps its size and x position.
    form->OnEvent(event(gui::GadgetAction, form->slider, 40));
    EXPECT_EQ(shape(form->panel), before.translated(0, -40));

    form->OnEvent(event(gui::GadgetAction, form->textfields[0]->txtField, 7));
    EXPECT_EQ(shape(form->panel), before.translated(0, -40)) << "other sources do not scroll";

    // The user's click into the track, through the application's event dispatch.
    auto* bar = qobject_cast<QScrollBar*>(form->slider->widget());
    ASSERT_TRUE(bar);
    // The event above was made by hand, so the bar is put to a known value before the page step.
    bar->setValue(0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Without this the next check could pass with bar and panel both still at 0.
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(form->panel->GetYPos(), -bar->value());

    // The scrolled offset stays when the window is resized.
    const int offset = form->panel->GetYPos();
    resizeWindow(30, 20);
    EXPECT_EQ(form->panel->GetYPos(), offset);
    EXPECT_EQ(form->panel->GetWidth(), before.width() + 30);
}

// However the window's size changes, the rows stay reachable and the bar shows where the form stands.
TEST_F(TPluginTypeTest, ScrolledOffsetStaysInsideEveryNewRange)
{
    struct Case
    {
        int scrolled; // -1: as far as it goes
        int grow;
    };
    // Forty rows are 40 * 25 + 5 = 1005 pixels high, so growing by 2000 makes the whole form fit
    // and must bring it back to 0. The smaller changes shift the end of the range by 100 and
    // matter most to a form scrolled to its end.
    const Case cases[]
        = {{0, 2000}, {40, 2000}, {-1, 2000}, {-1, 100}, {40, 100}, {40, -100}, {-1, -100}, {0, 100}};
    define(groupOf(40));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scrolled " << c.scrolled << ", grown by " << c.grow);
        const auto page = newPage();
        TPluginType* form = formOf(page);
        auto* bar = qobject_cast<QScrollBar*>(form->slider->widget());
        ASSERT_TRUE(bar);
        bar->setValue(c.scrolled < 0 ? bar->maximum() : c.scrolled);
        // Read back because the bar limits what it is given; for -1 this is the actual end of the
        // range.
        const int scrolled = bar->value();
        ASSERT_EQ(form->panel->GetYPos(), -scrolled);

        resizeWindow(0, c.grow);
        const int range = std::max(0, form->panel->GetHeight() - form->viewPanel->GetHeight());
        // An offset is cut only when the new range no longer holds it. With a range of 600 and a
        // growth of 100, an offset of 600 becomes 500, while 40 stays 40.
        const int expected = std::min(scrolled, range);
        EXPECT_EQ(form->panel->GetYPos(), -expected);
        EXPECT_EQ(bar->value(), expected);
        EXPECT_EQ(form->slider->IsEnabled(), range > 0);
        // The cases share one window, so the growth is undone and the page closed before the next
        // case starts from the same size.
        resizeWindow(0, -c.grow);
        page->app->removeTab(page.get());
    }
}

// Typing must go into a row the user sees: the form follows the keyboard focus.
TEST_F(TPluginTypeTest, FocusedRowIsScrolledIntoFullView)
{
    define(groupOf(40));
    const auto page = newPage();
    TPluginType* form = formOf(page);
    auto* bar = qobject_cast<QScrollBar*>(form->slider->widget());
    ASSERT_TRUE(bar);
    QWidget* client = form->viewPanel->clientWidget();
    // Only an active window has a focus widget.
    QWidget* window = applet.Window->widget();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const auto field
        = [&](int row) { return form->textfields[static_cast<size_t>(row)]->txtField->widget(); };
    const auto expectInView = [&](int row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        QWidget* focused = field(row);
        EXPECT_TRUE(focused->hasFocus());
        const int top = focused->mapTo(client, QPoint(0, 0)).y();
        EXPECT_GE(top, 0);
        EXPECT_LE(top + focused->height(), client->height());
        EXPECT_EQ(form->panel->GetYPos(), -bar->value()) << "the bar follows";
    };

    field(0)->setFocus(Qt::MouseFocusReason);
    expectInView(0);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(field(0), Qt::Key_Tab);
    expectInView(1);
    EXPECT_EQ(bar->value(), 0) << "a row in view needs no scrolling";
    // The Tab before this loop already moved the focus to row 1, so the presses on rows 1 to 19
    // end on row 20.
    for (int row = 1; row < 20; ++row)
        QTest::keyClick(field(row), Qt::Key_Tab);
    expectInView(20);
    EXPECT_GT(bar->value(), 0);

    // Row 39 gets the focus by a jump, without the rows between, so the form must scroll the whole
    // way at once. The walk back then ends on row 30.
    field(39)->setFocus(Qt::MouseFocusReason);
    expectInView(39);
    for (int row = 39; row > 30; --row)
        QTest::keyClick(field(row), Qt::Key_Tab, Qt::ShiftModifier);
    expectInView(30);
    // A jump upwards: the row lies above the view, and the form has to scroll back for it.
    field(0)->setFocus(Qt::TabFocusReason);
    expectInView(0);
}

// Pins the step sizes for a row height of 25: three rows for a wheel notch, one for an arrow, a
// page step for the track. Each action starts on a new page at offset 0, so the bar value
// afterwards is the step itself.
TEST_F(TPluginTypeTest, WheelMovesThreeRowsArrowOneTrackAPage)
{
    struct Case
    {
        const char* what;
        std::function<void(TPluginType*, QScrollBar*)> act;
        std::function<int(QScrollBar*)> expected;
    };
    const auto wheel = [](int notches) {
        return [notches](TPluginType* form, QScrollBar*) {
            // The wheel is turned over a text field, where the pointer usually is, not over the
            // bar; the turn must still scroll the form.
            QWidget* target = form->textfields[3]->txtField->widget();
            const QPoint local(5, 5);
            // Qt reports 120 units for one notch, negative when the wheel turns towards the user,
            // so two notches are -240 and scroll down by 150.
            QWheelEvent turn(local, target->mapToGlobal(QPointF(local)), QPoint(), QPoint(0, -120 * notches),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // Marks the event as coming from the window system, like a real turn, because Qt's
            // dispatch treats wheel events made by the application differently.
            QSpontaneKeyEvent::setSpontaneous(&turn);
            QApplication::instance()->notify(target, &turn);
        };
    };
    const auto clickOn = [](QStyle::SubControl part) {
        return [part](TPluginType*, QScrollBar* bar) {
            // QScrollBar keeps its own option filling protected, so the option is built by hand.
            // Range, position and page step must match the bar, since the style computes from them
            // where the handle ends and the track begins.
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = bar->orientation();
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = option.sliderValue = bar->value();
            option.singleStep = bar->singleStep();
            option.pageStep = bar->pageStep();
            const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
            QTest::mouseClick(bar, Qt::LeftButton, {}, rect.center());
        };
    };
    // The expected value is a function because the page step is known only once the case's bar
    // exists.
    const Case cases[] = {
        {"one wheel notch", wheel(1), [](QScrollBar*) { return 75; }},
        {"two wheel notches", wheel(2), [](QScrollBar*) { return 150; }},
        {"arrow", clickOn(QStyle::SC_ScrollBarAddLine), [](QScrollBar*) { return 25; }},
        {"track", clickOn(QStyle::SC_ScrollBarAddPage), [](QScrollBar* bar) { return bar->pageStep(); }},
    };
    define(groupOf(40));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto page = newPage();
        TPluginType* form = formOf(page);
        auto* bar = qobject_cast<QScrollBar*>(form->slider->widget());
        ASSERT_TRUE(bar);
        c.act(form, bar);
        EXPECT_EQ(bar->value(), c.expected(bar));
        EXPECT_EQ(form->panel->GetYPos(), -bar->value());
        page->app->removeTab(page.get());
    }
}

// A form of ten thousand rows costs what it shows: the rows near the view, and the name row wherever it
// stands; the others are made as the view reaches them, in their places and at the width of the rows made
// before, and go again when it leaves them far behind.
TEST_F(TPluginTypeTest, ALongFormMakesTheRowsNearItsViewAndTheNameRow)
{
    define(groupNamedByItsLastRow(10000));
    const auto page = newPage();
    TPluginType* form = formOf(page);
    ASSERT_EQ(form->textfields.size(), 10000u);
    // The panel has its full height, 250005 pixels, from the start, so the scroll range is right
    // before the rows exist.
    EXPECT_EQ(shape(form->panel).height(), 10000 * 25 + 5);
    EXPECT_TRUE(form->textfields[0]);
    EXPECT_FALSE(form->textfields[5000]);
    // A loose upper bound: it proves that the cost does not grow with the 10000 rows without
    // fixing how many are kept around the view.
    EXPECT_LT(madeRows(*form), 200);
    ASSERT_TRUE(form->nameTF);
    // The name row is the last one, far outside the view, and must be made anyway because the
    // tab's text comes from it.
    EXPECT_EQ(form->nameTF, form->textfields[9999].get());
    EXPECT_EQ(page->tabber->Item(0).text, "Riese");
    const QRect firstField = shape(form->textfields[0]->txtField);

    // Widened before scrolling, so the rows around 5000 do not exist yet and must take the new
    // width when they are made.
    resizeWindow(40, 0);
    auto* bar = qobject_cast<QScrollBar*>(form->slider->widget());
    ASSERT_TRUE(bar);
    bar->setValue(TPluginTab::rowTop(5000));
    EXPECT_EQ(form->panel->GetYPos(), -bar->value());
    for (const int row : {4990, 5000, 5010}) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        ASSERT_TRUE(form->textfields[static_cast<size_t>(row)]);
        const TTextField& made = *form->textfields[static_cast<size_t>(row)];
        EXPECT_EQ(shape(made.lblField), QRect(2, TPluginTab::rowTop(row), 100, 20));
        EXPECT_EQ(shape(made.txtField),
            QRect(firstField.x(), TPluginTab::rowTop(row), firstField.width() + 40, firstField.height()));
        EXPECT_EQ(made.lblField->GetText(), QStringLiteral("P%1").arg(row));
        EXPECT_EQ(made.txtField->GetTooltip(), QStringLiteral("k%1, kein Standardwert").arg(row));
    }
    EXPECT_FALSE(form->textfields[0]) << "rows far from the view go again";
    EXPECT_LT(madeRows(*form), 200);
    EXPECT_TRUE(form->nameTF);

    bar->setValue(0);
    ASSERT_TRUE(form->textfields[0]);
    // Row 0 was released after the resize and made anew, so it must come back 40 pixels wider than
    // at first.
    EXPECT_EQ(shape(form->textfields[0]->txtField), firstField.adjusted(0, 0, 40, 0));
    EXPECT_EQ(form->textfields[0]->txtField->GetText(), "") << "made again, it shows its value";
}

// Undo, redo and find give the keyboard to a field of a row far down, made for it and scrolled into view.
TEST_F(TPluginTypeTest, AFieldFarDownThatTheProgramShowsIsMadeAndInView)
{
    struct Case
    {
        const char* what;
        int row;
        std::function<void(TPluginTab&, ScriptedDialogs&)> act;
    };
    const Case cases[] = {
        {"undo of an edit", 8000,
            [](TPluginTab& page, ScriptedDialogs&) {
                page.editField(page.CurrentTabGroup().get(), 8000, "Wert");
                page.document->endTyping();
                page.undo();
            }},
        {"redo of an edit", 9000,
            [](TPluginTab& page, ScriptedDialogs&) {
                page.editField(page.CurrentTabGroup().get(), 9000, "Wert");
                page.document->endTyping();
                page.undo();
                // Undo has already shown row 9000. Moving the keyboard to row 0 first makes sure
                // that redo itself has to make the row and scroll to it.
                page.CurrentTabGroup()->currentPluginType()->revealRow(0)->txtField->ActivateGadget();
                page.redo();
            }},
        {"find", 7000,
            [](TPluginTab& page, ScriptedDialogs& script) {
                // The answer must be ready before the command runs, because Find asks for the
                // search text through the dialog.
                script.answerFind("Treffer", 0);
                page.run(TPluginTab::Command::Find);
            }},
        {"find next", 7000,
            [](TPluginTab& page, ScriptedDialogs& script) {
                script.answerFind("Treffer", 0);
                page.run(TPluginTab::Command::Find);
                // Leaves the hit before searching again, so that a focus left over from the first
                // Find cannot pass the case.
                page.CurrentTabGroup()->currentPluginType()->revealRow(0)->txtField->ActivateGadget();
                page.run(TPluginTab::Command::FindNext);
            }},
    };
    define(groupOf(10000));
    activateWindow();
    ScriptedDialogs* script = ScriptedDialogs::install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The page's text gives only k7000 a value, so the search has a single hit, in row 7000.
        const auto page = openPage(crlf({">", "- plugintyp", "Typ", "- k7000", "Treffer", "<"}));
        TPluginType* form = formOf(page);
        // The case proves something only if the row does not exist beforehand.
        ASSERT_FALSE(form->textfields[static_cast<size_t>(c.row)]);
        c.act(*page, *script);
        expectFocusedInView(*form, c.row);
        page->app->removeTab(page.get());
    }
}

// Tab and Shift+Tab go from row to row through rows not made yet, also from a row made on its own.
TEST_F(TPluginTypeTest, TabWalksIntoRowsNotMadeYet)
{
    define(groupOf(10000));
    activateWindow();
    const auto page = newPage();
    TPluginType* form = formOf(page);
    const int madeAtFirst = madeRows(*form);
    // Looks the row up at each press, since rows are made and released while the walk scrolls the
    // form.
    const auto press = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(
            form->textfields[static_cast<size_t>(row)]->txtField->widget(), Qt::Key_Tab, modifiers);
    };

    form->textfields[0]->txtField->ActivateGadget();
    // Goes 20 rows past those made at first, so Tab must cross the edge where the next row did not
    // exist when the page opened.
    for (int row = 0; row < madeAtFirst + 20; ++row) {
        press(row, Qt::NoModifier);
        expectFocusedInView(*form, row + 1);
    }

    form->revealRow(5000)->txtField->ActivateGadget();
    expectFocusedInView(*form, 5000);
    // Walks 100 rows up from the revealed row to 4900, then 200 down to 5100, so both directions
    // go beyond the surroundings of row 5000.
    for (int row = 5000; row > 4900; --row) {
        press(row, Qt::ShiftModifier);
        expectFocusedInView(*form, row - 1);
    }
    for (int row = 4900; row < 5100; ++row) {
        press(row, Qt::NoModifier);
        expectFocusedInView(*form, row + 1);
    }
}

} // namespace
