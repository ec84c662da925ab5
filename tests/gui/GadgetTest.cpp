/*
 * Drives gadgets from the gui factory functions inside the window of WindowFixture and checks them
 * from two sides: through the Gadget interface and on the Qt widget beneath, reached by widget()
 * and a cast to the kind the factory call makes. Calls made by the program must stay silent, while
 * a user's click on a button reports an event. The tests read this from takeEvents(), which hands
 * over the recorded events and empties the record. Gadgets are raw pointers owned by the gadget
 * tree, so after Free() a test may look at them only through a QPointer.
 */
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QToolButton>

#include "gui/ButtonBar.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "gui/Object.h"
#include "gui/TabListPopup.h"
#include "gui/TabStrip.h"
#include "tests/gui/WindowFixture.h"

namespace {

// Numbered payload for an item, so that a test can tell whose extra object it got back after items
// have moved.
class Tag : public gui::Object
{
public:
    explicit Tag(int value)
        : value(value)
    { }
    int value;
};

// Gives -1 both for an item without an extra and for an extra that is no Tag, as dynamic_cast
// turns a null pointer into null. Tags in the tests therefore use positive numbers.
int tagOf(const gui::Gadget* gadget, int index)
{
    const auto* tag = dynamic_cast<const Tag*>(gadget->ItemExtra(index));
    return tag ? tag->value : -1;
}

class GadgetTest : public WindowFixture
{
};

TEST_F(GadgetTest, GroupBoxClientAreaLiesInsideItsMarginsBelowTheTitle)
{
    gui::Gadget* box
        = gui::CreatePanel(2, 2, 200, 100, window, gui::PanelGroup, QStringLiteral("Plugininformationen"));
    const QRect client = box->clientWidget()->geometry();

    EXPECT_EQ(static_cast<QGroupBox*>(box->widget())->title(), QStringLiteral("Plugininformationen"));
    // 200 less a margin of 4 on the left and 4 on the right.
    EXPECT_EQ(box->ClientWidth(), 192);
    EXPECT_EQ(client.left(), 4);
    // QRect::bottom() is the last row inside the rectangle, not the one after it: 100 high with a
    // margin of 4 ends at row 95.
    EXPECT_EQ(client.bottom(), 100 - 4 - 1);
    // The height of the title depends on font and style, so only a lower bound can be checked
    // here.
    EXPECT_GT(client.top(), 4) << "the title takes the top edge";
}

TEST_F(GadgetTest, RowsBuiltInAnEmptyGroupBoxFollowItsLaterShape)
{
    gui::Gadget* box = gui::CreatePanel(2, 2, 300, 0, window, gui::PanelGroup, QStringLiteral("Titel"));
    // Margins and title need more than the height of 0, yet the client height must not turn
    // negative.
    EXPECT_EQ(box->ClientHeight(), 0);
    // The client is 300 - 8 = 292 wide, so the row is 288: a label of 100 and a field of 188 that
    // starts at 102 and ends at 290, 2 pixels before the client's right edge.
    const int rowWidth = box->ClientWidth() - 4;
    gui::Gadget* label = gui::CreateLabel(QStringLiteral("Name"), 2, 2, 100, 20, box, 0);
    // The second flag is 0, so the right edge does not follow the box and the label keeps its
    // width of 100.
    label->SetLayout(1, 0, 1, 0);
    gui::Gadget* field = gui::CreateTextField(102, 2, rowWidth - 100, 20, box, 0);
    // With the second flag set the right edge keeps its distance to the client's edge; with the
    // fourth at 0 the height stays as it is.
    field->SetLayout(1, 1, 1, 0);

    // The client shrinks from 292 to 288, so the field has to end at 286 and be 184 wide. The
    // height grows from nothing to 47, which must neither move nor stretch a row that was placed
    // while there was no room.
    box->SetShape(2, 2, 296, 47);

    EXPECT_EQ(field->GetXPos() + field->GetWidth(), box->ClientWidth() - 2);
    EXPECT_EQ(field->GetYPos(), 2);
    EXPECT_EQ(field->GetHeight(), 20);
    EXPECT_EQ(label->GetWidth(), 100);
    EXPECT_EQ(label->GetYPos(), 2);
}

TEST_F(GadgetTest, BorderPanelLeavesOnePixelAndPlainPanelNone)
{
    gui::Gadget* bordered
        = gui::CreatePanel(0, 0, 100, 50, window, gui::PanelBorder, QStringLiteral("Parameter"));
    gui::Gadget* plain = gui::CreatePanel(0, 0, 100, 50, window, gui::PanelPlain);
    // One pixel on each side: 100 - 2 = 98 and 50 - 2 = 48.
    EXPECT_EQ(bordered->clientWidget()->geometry(), QRect(1, 1, 98, 48));
    EXPECT_EQ(bordered->GetText(), QStringLiteral("Parameter"));
    // Without a border there is no inner widget; children go straight into the panel's own.
    EXPECT_EQ(plain->clientWidget(), plain->widget());
    EXPECT_EQ(plain->ClientWidth(), 100);
}

TEST_F(GadgetTest, SliderRangeBoundsItsValue)
{
    // The value has to end up between 0 and total - visible. With 50 of 200 visible the maximum is
    // 150, so 500 becomes 150, -3 becomes 0 and 70 stays. Where everything is visible the maximum
    // is 0 and so is the value.
    struct Case
    {
        int visible, total, set, value, maximum;
    };
    const Case cases[] = {
        {1, 1, 5, 0, 0},
        {200, 200, 1, 0, 0},
        {200, 201, 1, 1, 1},
        {50, 200, 500, 150, 150},
        {50, 200, -3, 0, 150},
        {50, 200, 70, 70, 150},
    };
    // Both sliders of this test are made with style 0, so the shape decides: 18 x 200 stands
    // upright, 100 x 18 further down lies flat.
    gui::Gadget* slider = gui::CreateSlider(0, 0, 18, 200, window, 0);
    auto* bar = static_cast<QScrollBar*>(slider->widget());
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    // One slider goes through the cases in order, so each new range meets the value left by the
    // case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible << "/" << c.total << " set " << c.set);
        slider->SetRange(c.visible, c.total);
        slider->SetSliderValue(c.set);
        EXPECT_EQ(slider->SliderValue(), c.value);
        EXPECT_EQ(bar->maximum(), c.maximum);
        EXPECT_EQ(bar->pageStep(), c.visible);
        EXPECT_EQ(slider->SliderVisible(), c.visible);
        EXPECT_EQ(slider->SliderTotal(), c.total);
    }
    slider->SetEnabled(false);
    // The value is still 70 from the last case. The new range has a maximum of 0 and must pull it
    // down, without enabling the slider again as a side effect.
    slider->SetRange(1, 1);
    EXPECT_FALSE(slider->IsEnabled());
    EXPECT_EQ(slider->SliderValue(), 0);
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(static_cast<QScrollBar*>(gui::CreateSlider(0, 0, 100, 18, window, 0)->widget())->orientation(),
        Qt::Horizontal);
}

// One sequence of calls runs on both kinds of item list. The list goes a, then a c, then a b c,
// then a b c d; after the changes it is A c d and at the end z A c d. The gadget's own items are
// checked along the way, the widget's after the loop.
TEST_F(GadgetTest, ItemListOperationsKeepItemsAndWidgetInStepWithoutEvents)
{
    gui::Gadget* tabber = gui::CreateTabber(0, 0, 300, 200, window, 0);
    gui::Gadget* combo = gui::CreateComboBox(0, 0, 200, 20, window, 0);
    for (gui::Gadget* gadget : {tabber, combo}) {
        SCOPED_TRACE(gadget == tabber ? "tabber" : "combo box");
        gadget->InsertItem(0, QStringLiteral("a"), QStringLiteral("tip a"), -1, std::make_shared<Tag>(1), 0);
        gadget->InsertItem(1, QStringLiteral("c"), {}, -1, std::make_shared<Tag>(3), 0);
        // Inserting in the middle pushes c from 1 to 2, where it is selected next.
        gadget->InsertItem(1, QStringLiteral("b"), {}, -1, std::make_shared<Tag>(2), 0);
        // An index past the end appends, so d lands at 3.
        gadget->InsertItem(99, QStringLiteral("d"), {}, -1, nullptr, 0);
        gadget->SelectGadgetItem(2);
        gadget->SetItem(0, QStringLiteral("A"), QStringLiteral("tip A"), -1, std::make_shared<Tag>(10), 0);
        // Takes b away from in front of the selected c, which moves to index 1; the selection has
        // to follow it.
        gadget->RemoveItem(1);
        // This call and the two after it name items that do not exist and must change nothing:
        // neither the count nor the texts nor the selection.
        gadget->RemoveItem(7);
        gadget->SetItem(7, QStringLiteral("none"), {}, -1, nullptr, 0);
        gadget->SelectGadgetItem(-1);

        ASSERT_EQ(gadget->CountItems(), 3);
        EXPECT_EQ(gadget->Item(0).text, QStringLiteral("A"));
        EXPECT_EQ(gadget->Item(0).tip, QStringLiteral("tip A"));
        EXPECT_EQ(tagOf(gadget, 0), 10);
        EXPECT_EQ(tagOf(gadget, 1), 3);
        EXPECT_EQ(gadget->ItemExtra(2), nullptr);
        // Reading past the end gives an empty item instead of failing.
        EXPECT_EQ(gadget->Item(5).text, QString());
        EXPECT_EQ(gadget->SelectedGadgetItem(), 1) << "the selection moves with its item";
        // The default flag moves the selection to the new item, whereas the inserts with flags 0
        // above leave that to SelectGadgetItem.
        gadget->InsertItem(0, QStringLiteral("z"), {}, -1, nullptr, gui::GadgetItemDefault);
        EXPECT_EQ(gadget->SelectedGadgetItem(), 0);
    }
    // A tabber's widget holds its strip as a child, while a combo box gadget's widget is the
    // QComboBox itself.
    auto* bar = tabber->widget()->findChild<gui::TabStrip*>();
    auto* box = static_cast<QComboBox*>(combo->widget());
    ASSERT_EQ(bar->count(), 4);
    ASSERT_EQ(box->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bar->tab(i).text, tabber->Item(i).text);
        EXPECT_EQ(box->itemText(i), combo->Item(i).text);
    }
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_EQ(box->currentIndex(), 0);
    // The tip given by SetItem has moved along with A from index 0 to 1.
    EXPECT_EQ(bar->tab(1).tip, QStringLiteral("tip A"));
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(GadgetTest, ItemSharesOwnershipOfItsExtraObject)
{
    gui::Gadget* combo = gui::CreateComboBox(0, 0, 200, 20, window, 0);
    // Watches the tag without keeping it alive. The block below ends the test's own share, so from
    // then on the item holds the only one.
    std::weak_ptr<Tag> watched;
    {
        auto tag = std::make_shared<Tag>(7);
        watched = tag;
        combo->InsertItem(0, QStringLiteral("a"), {}, -1, tag, 0);
    }
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(combo->ItemExtraShared(0).get(), watched.lock().get());
    combo->RemoveItem(0);
    // Expired right after the removal means that no copy of the pointer stays behind, neither in
    // the gadget nor in its widget.
    EXPECT_TRUE(watched.expired());
}

TEST_F(GadgetTest, DisabledItemsCannotBePicked)
{
    gui::Gadget* tabber = gui::CreateTabber(0, 0, 300, 200, window, 0);
    tabber->InsertItem(0, QStringLiteral("a"), {}, -1, nullptr, 0);
    tabber->InsertItem(1, QStringLiteral("b"), {}, -1, nullptr, 0);
    tabber->DisableGadgetItem(1);
    EXPECT_FALSE(tabber->GadgetItemEnabled(1));
    // An index without an item counts as disabled.
    EXPECT_FALSE(tabber->GadgetItemEnabled(9));
    auto* bar = tabber->widget()->findChild<gui::TabStrip*>();
    // Clicks on the strip itself, the way a user would pick a tab; the disabled tab must not
    // react.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    // No item was inserted with the default flag and none was selected by call, so the tabber has
    // picked its first tab by itself.
    EXPECT_EQ(tabber->SelectedGadgetItem(), 0);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(GadgetTest, FreeTakesTheTreeAwaySilently)
{
    gui::Gadget* panel = gui::CreatePanel(0, 0, 200, 100, window, 0);
    gui::Gadget* field = gui::CreateTextField(0, 0, 100, 20, panel, 0);
    gui::Gadget* sibling = gui::CreatePanel(0, 0, 200, 100, window, 0);
    // Ties all four edges to the window, so the width shows below whether the window still lays
    // out its children.
    sibling->SetLayout(1, 1, 1, 1);
    // A QPointer turns null when its object is destroyed, which makes it fit to look at after
    // Free().
    const QPointer<QWidget> fieldWidget = field->widget();
    const QPointer<gui::Gadget> watched = field;
    // Destroying the widget that has the focus makes Qt take the focus away from it. Without focus
    // here, the check for silence below would prove nothing.
    fieldWidget->setFocus();
    ASSERT_TRUE(fieldWidget->hasFocus());

    panel->Free();

    // Checked without running the event loop in between: widget and gadget are gone when Free()
    // returns, the child along with its panel.
    EXPECT_TRUE(fieldWidget.isNull());
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(takeEvents().empty()) << "a freed field sends no lost focus";
    // Makes the window lay out its children after the panel has gone. The sibling that remains
    // grows by the same 10 pixels, from 200 to 210.
    window->widget()->resize(window->widget()->width() + 10, window->widget()->height());
    EXPECT_EQ(sibling->GetWidth(), 210);
}

TEST_F(GadgetTest, GadgetMayFreeItsOwnTreeFromItsEvent)
{
    gui::Gadget* page = gui::CreatePanel(0, 0, 200, 100, window, 0);
    gui::Gadget* remove = gui::CreateButton(QStringLiteral("X"), 0, 0, 20, 20, page, 8);
    const QPointer<QWidget> pageWidget = page->widget();
    // The handler frees the page that holds the very button whose event is being handled. From
    // then on `page` and `remove` dangle, so the checks below use only the QPointer and the number
    // of events.
    recorder->onEvent([&](const gui::Event& event) {
        if (event.source == remove)
            page->Free();
    });

    QTest::mouseClick(remove->widget(), Qt::LeftButton);

    EXPECT_TRUE(pageWidget.isNull());
    // Just the press itself; taking the tree away adds no event.
    EXPECT_EQ(takeEvents().size(), 1u);
}

TEST_F(GadgetTest, TextsAndTooltipsAreKeptAsGiven)
{
    gui::Gadget* label = gui::CreateLabel(QStringLiteral("Plugintyp:"), 2, 2, 100, 20, window, 0);
    gui::Gadget* field = gui::CreateTextField(102, 2, 100, 20, window, 0);
    field->SetTooltip(QStringLiteral("key, Standardwert: 1\r\nmore"));
    label->SetText(QStringLiteral("Neu"));
    EXPECT_EQ(label->GetText(), QStringLiteral("Neu"));
    EXPECT_EQ(field->GetTooltip(), QStringLiteral("key, Standardwert: 1\r\nmore"));
    // The widget gets plain line feeds, while the gadget gives back the text with the carriage
    // return it was given.
    EXPECT_EQ(field->widget()->toolTip(), QStringLiteral("key, Standardwert: 1\nmore"));
    EXPECT_EQ(label->GetTooltip(), QString());
    field->SetEnabled(false);
    EXPECT_FALSE(field->IsEnabled());
    field->SetShow(false);
    EXPECT_FALSE(field->IsShown());
    // A text field has no slider value, so it answers 0.
    EXPECT_EQ(field->SliderValue(), 0) << "operations of other kinds do nothing";
}

TEST_F(GadgetTest, ATextSetByTheProgramShowsItsStart)
{
    gui::Gadget* field = gui::CreateTextField(2, 2, 60, 20, window, 0);
    const QString text = QStringLiteral("Eine Windmühle, die Getreide zu Mehl mahlt, dazu der Müller");
    field->SetText(text);
    EXPECT_EQ(field->GetText(), text);
    // QLineEdit::setText leaves the cursor at the end, and a field of 60 pixels would then scroll
    // to the tail of this text. Position 0 keeps its beginning in view.
    EXPECT_EQ(static_cast<QLineEdit*>(field->widget())->cursorPosition(), 0);
}

TEST_F(GadgetTest, LabelIsOneLineCutShortWithAnEllipsis)
{
    const QString text = QStringLiteral("Mindestbevölkerung der Stadt");
    gui::Gadget* label = gui::CreateLabel(text, 2, 2, 100, 20, window, 0);
    auto* shown = static_cast<QLabel*>(label->widget());
    // Measured in the label's own font, so the cases around the limit hold whatever font is in
    // use.
    const int whole = shown->fontMetrics().horizontalAdvance(text);
    // One pixel more than the text needs shows it whole, one less cuts it. The last width follows
    // the width of 0, so the full text must come back from what the gadget keeps and not from what
    // the label last showed.
    const struct
    {
        int width;
        bool cut;
    } cases[] = {{100, true}, {whole + 1, false}, {whole - 1, true}, {0, true}, {whole + 50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        label->SetShape(2, 2, c.width, 20);
        EXPECT_FALSE(shown->wordWrap());
        EXPECT_EQ(label->GetText(), text);
        if (c.cut) {
            // At width 0 not even the ellipsis fits, hence the empty text is accepted too.
            EXPECT_TRUE(shown->text().isEmpty() || shown->text().endsWith(QChar(0x2026)))
                << shown->text().toStdString();
            EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), c.width);
        } else {
            EXPECT_EQ(shown->text(), text);
        }
    }
    // The label is still wide from the last case, so the short text appears uncut.
    label->SetText(QStringLiteral("Kurz"));
    EXPECT_EQ(shown->text(), QStringLiteral("Kurz"));
}

// Assistive technology hears each gadget by its name, not by what it happens to show: a toolbar button by
// the first line of its tooltip, the toolbar's button for the items without room by what it offers, a combo
// box by its name with the row chosen as its value (Qt would name it after the row) and its list of rows by
// the same name, a tabber's strip and its list of all tabs by the tabber's name.
TEST_F(GadgetTest, AssistiveTechnologyHearsEachGadgetByItsName)
{
    gui::Gadget* toolbar = gui::CreateToolbar({}, 0, 0, 193, 32, window, 0);
    toolbar->InsertItem(0, {}, QStringLiteral("Speichern unter...\r\nSpeichert woanders"), 0, nullptr, 0);
    // An item with a text of its own is named by it; its tooltip is not used for the name.
    toolbar->InsertItem(1, QStringLiteral("Text"), QStringLiteral("Tipp"), -1, nullptr, 0);
    auto* bar = qobject_cast<gui::ButtonBar*>(toolbar->widget());
    ASSERT_TRUE(bar);
    const auto buttonName = [bar](int index) {
        QWidget* button = bar->widgetForAction(bar->actions().at(index));
        return QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
    };
    EXPECT_EQ(buttonName(0), "Speichern unter...");
    EXPECT_EQ(buttonName(1), "Text");
    auto* more = bar->moreButton();
    ASSERT_TRUE(more);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(more)->text(QAccessible::Name), "Weitere Schaltflächen");

    gui::Gadget* chooser = gui::CreateComboBox(2, 40, 200, 20, window, 0);
    // Inserting at CountItems() appends, which keeps the order of the list: Gebäude is 0, Ware is
    // 1.
    for (const char* item : {"Gebäude", "Ware"})
        chooser->InsertItem(chooser->CountItems(), QString::fromUtf8(item), {}, -1, nullptr, 0);
    chooser->SelectGadgetItem(1);
    // The interface is fetched once and asked again after each change, so name, value and state
    // have to be worked out when they are asked for.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(chooser->widget());
    EXPECT_EQ(box->role(), QAccessible::ComboBox);
    EXPECT_EQ(box->text(QAccessible::Name), "Ware") << "unnamed, as Qt names it";
    chooser->SetAccessibleName(QStringLiteral("Plugintyp"));
    EXPECT_EQ(box->text(QAccessible::Name), "Plugintyp");
    EXPECT_EQ(box->text(QAccessible::Value), "Ware");
    ASSERT_EQ(box->childCount(), 1);
    // child() and indexOfChild() must agree, as a screen reader walks the tree both ways.
    EXPECT_EQ(box->indexOfChild(box->child(0)), 0);
    EXPECT_TRUE(box->state().collapsed);
    box->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(box->state().expanded) << "the press opens the list";
    // The same action closes the list when it is open.
    box->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(box->state().collapsed);
    // A list shown from a model, named as the type chooser is, before and after the list is made.
    QStringListModel types({QStringLiteral("Gebäude"), QStringLiteral("Ware")});
    gui::Gadget* typeChooser = gui::CreateComboBox(2, 62, 200, 20, window, 0);
    typeChooser->SetAccessibleName(QStringLiteral("Plugintyp"));
    typeChooser->ShowItemList(&types);
    QAccessibleInterface* typeBox = QAccessible::queryAccessibleInterface(typeChooser->widget());
    ASSERT_EQ(typeBox->childCount(), 1);
    EXPECT_EQ(typeBox->child(0)->role(), QAccessible::List);
    EXPECT_EQ(typeBox->child(0)->text(QAccessible::Name), "Plugintyp");
    typeChooser->SetAccessibleName(QStringLiteral("Typ"));
    EXPECT_EQ(typeBox->child(0)->text(QAccessible::Name), "Typ");

    gui::Gadget* tabber = gui::CreateTabber(0, 70, 60, 100, window, 0);
    for (int i = 0; i < 20; ++i)
        tabber->InsertItem(i, QStringLiteral("Block %1").arg(i), {}, -1, nullptr, 0);
    tabber->SetAccessibleName(QStringLiteral("Blöcke"));
    auto* strip = tabber->widget()->findChild<gui::TabStrip*>();
    ASSERT_TRUE(strip);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(strip)->text(QAccessible::Name), "Blöcke");
    // Lets pending layout work run first, as the check for the list button depends on its outcome.
    QApplication::processEvents();
    ASSERT_TRUE(strip->listButton()->isVisible()) << "twenty tabs do not fit into 60 pixels";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(strip->listButton())->text(QAccessible::Name),
        "Alle Tabs auflisten");
    strip->listButton()->click();
    auto* popup = strip->findChild<gui::TabListPopup*>();
    ASSERT_TRUE(popup) << "the list of all tabs is open";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(popup->list())->text(QAccessible::Name), "Blöcke");
    popup->close();
}

} // namespace
