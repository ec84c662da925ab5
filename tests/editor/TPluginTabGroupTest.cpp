/*
 * Tests the block page of a plugin tab: its type chooser, its remove button and the forms behind
 * them. A test sets the definitions first, because a page keeps those it was made with, then opens
 * a page, gets a group from it and acts on that group through events, clicks or direct calls.
 * Results are checked in places that must agree: the gadgets, the item in the page's inner tabber,
 * the block's values and the bytes the group writes. Groups and forms are built or replaced while
 * a test runs, so several tests fetch them again after an action or hold them weakly to see them
 * released.
 */
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <utility>
#include <vector>

#include "EditorFixture.h"
#include "document/PluginDocument.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Event.h"
#include "gui/EventQueue.h"
#include "gui/Gadget.h"
#include "gui/files/TextWriter.h"
#include "plugin/BlockValues.h"
#include "plugin/PluginValues.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginGroup.h"
#include "plugin/TPluginReader.h"
#include "tests/support/WrittenBytes.h"

namespace {

// Puts position and size into one value, so a single comparison covers all four numbers and a
// gadget built late can be matched against one that was there from the start.
QRect shape(const gui::Gadget* gadget)
{
    return {gadget->GetXPos(), gadget->GetYPos(), gadget->GetWidth(), gadget->GetHeight()};
}

// Groups named as given, each with a name row ("name", no default) and one more row.
QStringList groupsNamed(const QStringList& names)
{
    // A parameter takes four lines: its label, two keys and its default, where an empty line means
    // no default. With the opening and closing lines one name gives 1 + 4 + 4 + 1 = 10 lines. A
    // value is written under the key on the third line; both keys are alike here, so a test that
    // must tell them apart spells out its own definitions.
    QStringList lines;
    for (const QString& name : names)
        lines << ">" + name << "Name"
              << "name"
              << "name"
              << ""
              << "Wert"
              << "wert"
              << "wert"
              << ""
              << "<";
    return lines;
}

// The buffer and its bytes are gone when this returns, yet the callers go on using the reader, so
// TPluginReader::read must have taken in all it needs by then.
std::unique_ptr<TPluginReader> reader(const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    return TPluginReader::read(&buffer);
}

// writtenBytes supplies the writer and gathers what passes through it. If it has no result, this
// gives an empty array, which cannot pass for one of the blocks spelled out in the tests.
QByteArray written(TPluginTabGroup& group)
{
    return writtenBytes([&](gui::files::TextWriter& writer) {
        group.WriteToStream(writer);
    }).value_or(QByteArray());
}

// The user picks combo box item `index`.
void pickType(TPluginTabGroup& group, int index)
{
    // The event takes the way through the application's hook, which hands it to the page in front.
    // The group must therefore belong to that page; for a page further back, the page's OnEvent
    // has to be called directly.
    EditorFixture::emitEvent(gui::GadgetAction, group.comboBox, index);
}

using TPluginTabGroupTest = EditorFixture;

// Pins the layout of the type row twice, when the page is new and after the window has grown, and
// checks the tab order along the row in between.
TEST_F(TPluginTabGroupTest, TypeRowSpansThePageAndFollowsItsWidth)
{
    defineStandard();
    const auto page = newPage();
    const auto group = page->CurrentTabGroup();
    EXPECT_EQ(group->panel->parentGadget(), page->tabber);
    EXPECT_EQ(shape(group->panel), QRect(0, 0, page->tabber->ClientWidth(), page->tabber->ClientHeight()));
    const int width = group->panel->GetWidth();
    EXPECT_EQ(shape(group->lblCB), QRect(2, 2, 100, 20));
    // The chooser fills what the two fixed gadgets leave: it starts at 102 and is width - 126
    // wide, so it ends at width - 24, where the remove button begins. The button ends 4 pixels
    // before the panel's edge.
    EXPECT_EQ(shape(group->comboBox), QRect(102, 2, width - 126, 20));
    EXPECT_EQ(shape(group->cmdRemove), QRect(width - 24, 2, 20, 20));
    EXPECT_EQ(group->lblCB->GetText(), "Plugintyp:");
    EXPECT_EQ(group->cmdRemove->GetText(), "X");
    EXPECT_EQ(group->cmdRemove->GetTooltip(), "Entfernen");
    EXPECT_EQ(group->comboBox->GetTooltip(),
        "Der Plugintyp gibt die Art des Plugins der der dazugehörigen Parameter an");
    // The row ends at 2 + 20 = 22, which leaves 5 pixels between it and the form.
    EXPECT_EQ(group->currentPluginType()->viewPanel->GetYPos(), 27);

    // Tab goes along the row as it reads: the chooser, the remove button, then the form.
    QWidget* const chooser = group->comboBox->widget();
    QWidget* const remove = group->cmdRemove->widget();
    QWidget* const firstField = group->currentPluginType()->textfields.at(0)->txtField->widget();
    // The focus chain is a ring, so the walk also stops when it is back at the chooser; without
    // that it would never end if both other widgets were missing from the ring. Stopping at the
    // first field makes a form that comes before the button fail the check. Other widgets on the
    // way are passed over.
    QWidget* next = chooser->nextInFocusChain();
    while (next != chooser && next != remove && next != firstField)
        next = next->nextInFocusChain();
    EXPECT_EQ(next, remove) << "the remove button comes right after the chooser";

    // Of the 50 new pixels the chooser gets all: the label stays, the chooser keeps its left edge
    // and grows, and the button moves right by 50 at the same size.
    resizeWindow(50, 0);
    EXPECT_EQ(group->panel->GetWidth(), width + 50);
    EXPECT_EQ(shape(group->lblCB), QRect(2, 2, 100, 20));
    EXPECT_EQ(shape(group->comboBox), QRect(102, 2, width + 50 - 126, 20));
    EXPECT_EQ(shape(group->cmdRemove), QRect(width + 50 - 24, 2, 20, 20));
}

// The chooser has to offer all three types at once, although a form is built for the chosen type
// alone.
TEST_F(TPluginTabGroupTest, ListsEveryTypeAndBuildsOnlyTheChosenForm)
{
    define(groupsNamed({"Park", "Haus", "Turm"}));
    const auto page = newPage();
    const auto group = page->CurrentTabGroup();
    ASSERT_EQ(group->comboBox->CountItems(), 3);
    // The cast gives null if the gadget wraps some other widget, and the ASSERT then ends the test
    // before the pointer is used.
    const auto* chooser = qobject_cast<QComboBox*>(group->comboBox->widget());
    ASSERT_TRUE(chooser);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chooser->itemText(i), page->app->plugin->groups[static_cast<size_t>(i)]->groupName);
    EXPECT_EQ(group->comboBox->SelectedGadgetItem(), 0);
    EXPECT_EQ(group->currentItem, 0);
    EXPECT_EQ(group->GetTip(), "Park");
    EXPECT_EQ(group->getIcon(), -1);

    // A page costs what it shows.
    EXPECT_TRUE(group->builtForm(0));
    // builtForm only looks a form up and gives null for a type that was not chosen yet.
    // currentPluginType would not do here, as it speaks for the chosen type.
    EXPECT_EQ(group->builtForm(1), nullptr);
    EXPECT_EQ(group->builtForm(2), nullptr);
}

// Goes from type 0 to 2 and then to 1, so that one type is skipped at first and chosen later, with
// two older forms to hide by then.
TEST_F(TPluginTabGroupTest, PickingATypeShowsItsFormAndHidesTheOthers)
{
    define(groupsNamed({"Park", "Haus", "Turm"}));
    const auto page = newPage();
    const auto group = page->CurrentTabGroup();

    pickType(*group, 2);
    EXPECT_EQ(group->currentItem, 2);
    // Asks the group anew at each call, so the same expression gives null for type 1 now and its
    // form after the second pick.
    auto form = [&](int i) { return group->builtForm(i); };
    ASSERT_TRUE(form(2));
    EXPECT_EQ(form(2)->group, page->app->plugin->groups[2].get());
    EXPECT_TRUE(form(2)->viewPanel->IsShown());
    EXPECT_FALSE(form(0)->viewPanel->IsShown());
    // Going from 0 to 2 must not build the form that lies between them.
    EXPECT_EQ(form(1), nullptr);
    EXPECT_EQ(page->tabber->Item(0).tip, "Turm") << "the page's item follows the choice";

    pickType(*group, 1);
    EXPECT_TRUE(form(1)->viewPanel->IsShown());
    EXPECT_FALSE(form(0)->viewPanel->IsShown());
    EXPECT_FALSE(form(2)->viewPanel->IsShown());
}

// One list of types serves every type chooser; what each one shows is still its own block's type, through
// every way the type changes.
TEST_F(TPluginTabGroupTest, EveryChooserSharesOneTypeListYetShowsItsOwnBlocksType)
{
    define(groupsNamed({"Park", "Haus", "Turm"}));
    // The three blocks start with the type indexes 2, 1 and 0, so a selection shared along with
    // the list would give at least two choosers a wrong type.
    const auto first = openPage(crlf({">", "- plugintyp", "Turm", "<", ">", "- plugintyp", "Haus", "<"}));
    const auto second = openPage(crlf({">", "- plugintyp", "Park", "<"}));
    // Straight to the page: the application hands events to the page in front only.
    const auto show
        = [](TPluginTab& page, int index) { page.OnEvent(event(gui::GadgetAction, page.tabber, index)); };
    // A group has its combo box only once its block was shown, so each block is shown before its
    // chooser is taken. The groups are looked up at every call, which brings in the block added by
    // duplicateBlock; the pair keeps a group alive while its bare QComboBox pointer is in use.
    const auto choosers = [&] {
        std::vector<std::pair<std::shared_ptr<TPluginTabGroup>, QComboBox*>> shown;
        for (const auto& page : {first, second}) {
            for (int index = 0; index < page->values().blockCount(); ++index) {
                show(*page, index);
                const auto group = groupAt(*page, index);
                shown.emplace_back(group, qobject_cast<QComboBox*>(group->comboBox->widget()));
            }
        }
        return shown;
    };
    const auto expectOwnTypes = [&](const char* after) {
        SCOPED_TRACE(after);
        for (const auto& [group, chooser] : choosers()) {
            ASSERT_TRUE(chooser);
            // The model must be the very object the definitions hold, not an equal copy. The
            // current index belongs to the combo box and not to the model, so it is compared with
            // the block's own type.
            EXPECT_EQ(chooser->model(), applet.plugin->typeList());
            EXPECT_EQ(chooser->count(), 3);
            EXPECT_EQ(chooser->currentIndex(), group->block->type());
            EXPECT_EQ(chooser->currentText(), group->block->group().groupName);
            EXPECT_EQ(group->comboBox->SelectedGadgetItem(), group->block->type());
        }
    };
    expectOwnTypes("opening");
    // Block 1 of the first page goes from "Haus" (1) to "Park" (0). Undo must bring its chooser
    // back to 1 and redo to 0 again, with the other choosers unmoved.
    show(*first, 1);
    first->OnEvent(event(gui::GadgetAction, groupAt(*first, 1)->comboBox, 0));
    expectOwnTypes("a pick in one chooser");
    first->undo();
    expectOwnTypes("undoing the pick");
    first->redo();
    expectOwnTypes("redoing it");
    first->duplicateBlock();
    expectOwnTypes("a duplicated block");
}

TEST_F(TPluginTabGroupTest, ValuesStayWithTheirTypeAndOnlyTheChosenTypeIsWritten)
{
    // "A" has one row without a default. "B" has a default in both rows and two different keys for
    // "Breite", so the output shows which key is written: "- width", the one on the third line.
    define({">A", "Name", "name", "name", "", "<", ">B", "Name", "name", "name", "Neu B", "Breite", "breite",
        "width", "3", "<"});
    const auto page = newPage();
    const auto group = page->CurrentTabGroup();
    typeInto(group->currentPluginType()->textfields[0]->txtField, "A-Wert");

    pickType(*group, 1);
    TPluginType* second = group->currentPluginType();
    EXPECT_EQ(second->textfields[0]->txtField->GetText(), "Neu B")
        << "a form chosen first shows its defaults";
    EXPECT_EQ(second->textfields[1]->txtField->GetText(), "3");
    typeInto(second->textfields[1]->txtField, "7");

    pickType(*group, 0);
    EXPECT_EQ(group->currentPluginType()->textfields[0]->txtField->GetText(), "A-Wert");
    // The 7 typed into "B" must not appear here: the block keeps the values of both types, but
    // writes those of the chosen one.
    EXPECT_EQ(written(*group), crlf({">", "- plugintyp", "A", "- name", "A-Wert", "<"}));

    // Coming back must give the same form object with the 7 still in it, not a new one that starts
    // again from the default 3.
    pickType(*group, 1);
    EXPECT_EQ(group->currentPluginType(), second);
    EXPECT_EQ(second->textfields[1]->txtField->GetText(), "7");
    EXPECT_EQ(written(*group), crlf({">", "- plugintyp", "B", "- name", "Neu B", "- width", "7", "<"}));
}

TEST_F(TPluginTabGroupTest, FormBuiltLateStandsWhereItWouldHaveStoodFromTheStart)
{
    defineStandard(); // Park and Haus have two rows each
    const auto page = newPage();
    const auto group = page->CurrentTabGroup();
    TPluginType* park = group->currentPluginType();
    // The window grows while the "Haus" form does not exist yet. The "Park" form lives through the
    // resize, so it shows where a form built later must end up.
    resizeWindow(37, 23);

    pickType(*group, 1);
    TPluginType* house = group->currentPluginType();
    // Makes sure that two forms are compared; a pick without effect would otherwise compare "Park"
    // with itself and pass.
    ASSERT_NE(house, park);
    EXPECT_EQ(shape(house->viewPanel), shape(park->viewPanel));
    EXPECT_EQ(shape(house->slider), shape(park->slider));
    EXPECT_EQ(shape(house->panel), shape(park->panel));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(shape(house->textfields[i]->lblField), shape(park->textfields[i]->lblField));
        EXPECT_EQ(shape(house->textfields[i]->txtField), shape(park->textfields[i]->txtField));
    }
}

TEST_F(TPluginTabGroupTest, ChoosesTheTypeByExactName)
{
    // Two types share the name "Factory", at 1 and 2, one differs from them in letter case alone,
    // and the last has an empty name.
    define(groupsNamed({"factory", "Factory", "Factory", ""}));
    const struct
    {
        QString text;
        int found;
        int chosen;
    } cases[] = {
        {"Factory", 1, 1},
        {"factory", 1, 0},
        {"", 1, 3},
        {"FACTORY", 0, 2},
        {"Factory ", 0, 2},
        {"Fac", 0, 2},
    };
    for (const auto& c : cases) {
        const auto page = newPage();
        const auto group = page->CurrentTabGroup();
        // Starts at the second "Factory", so the outcomes differ: a hit on "Factory" moves to 1,
        // the first of the two, while a miss such as "FACTORY", "Factory " or "Fac" returns 0 and
        // leaves 2 chosen.
        group->SelectItem(2);
        EXPECT_EQ(group->selectPluginTypeByText(c.text), c.found) << c.text.toStdString();
        EXPECT_EQ(group->currentItem, c.chosen) << c.text.toStdString();
        EXPECT_EQ(group->comboBox->SelectedGadgetItem(), c.chosen);
        EXPECT_TRUE(group->currentPluginType()->viewPanel->IsShown());
    }
}

TEST_F(TPluginTabGroupTest, ReadsABlockOnlyWhenItsTypeIsDefined)
{
    // A block without a type line counts as one whose type name is empty: it is refused with
    // "Park" and "Haus", but read as type 1 when a type with an empty name is defined. When a
    // block is refused, the chosen type and the name stay as they were, here 0 and the empty
    // default.
    const struct
    {
        QStringList types;
        QByteArray block;
        int result;
        int chosen;
        QString name;
    } cases[] = {
        {{"factory", "Factory"}, ">\n- plugintyp\nFactory\n- name\nWerk\n<\n", 1, 1, "Werk"},
        {{"factory"}, ">\n- plugintyp\nFactory\n- name\nWerk\n<\n", 0, 0, ""},
        {{"Park", "Haus"}, ">\n- name\nWerk\n<\n", 0, 0, ""},
        {{"Park", ""}, ">\n- name\nWerk\n<\n", 1, 1, "Werk"},
    };
    for (const auto& c : cases) {
        define(groupsNamed(c.types));
        const auto page = newPage();
        const auto group = page->CurrentTabGroup();
        // Scope 1 is the first block of the bytes; scope 0 would be the lines before it.
        EXPECT_EQ(group->ReadIn(*reader(c.block), 1), c.result) << c.block.toStdString();
        EXPECT_EQ(group->currentItem, c.chosen);
        EXPECT_EQ(group->currentPluginType()->textfields[0]->getValue(), c.name);
    }
}

TEST_F(TPluginTabGroupTest, WheelOverTheTypeChooserWithoutFocusScrollsTheFormInstead)
{
    // Forty rows make the form taller than its view, which the enabled slider confirms. The second
    // type matters too: with one type alone the chooser could not move, and the test would prove
    // nothing.
    QStringList lines {">Lang"};
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("P%1").arg(i) << QStringLiteral("k%1").arg(i) << QStringLiteral("k%1").arg(i)
              << "";
    define(lines << "<"
                 << ">Kurz"
                 << "<");
    const auto page = newPage();
    const auto group = page->CurrentTabGroup();
    TPluginType* form = group->currentPluginType();
    ASSERT_TRUE(form->slider->IsEnabled());
    QWidget* chooser = group->comboBox->widget();
    ASSERT_FALSE(chooser->hasFocus());

    const QPointF at(5, 5);
    // An angle of -120 is one notch of the wheel towards the user.
    QWheelEvent down(at, chooser->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    // Marks the event as coming from the window system, as a real turn of the wheel does.
    // sendEvent would clear the mark, so the event goes straight to notify.
    QSpontaneKeyEvent::setSpontaneous(&down);
    QApplication::instance()->notify(chooser, &down);
    EXPECT_EQ(group->currentItem, 0);
    EXPECT_EQ(group->comboBox->SelectedGadgetItem(), 0);
    EXPECT_EQ(qobject_cast<QComboBox*>(chooser)->currentIndex(), 0);
    EXPECT_FALSE(page->isModified());
    EXPECT_LT(form->panel->GetYPos(), 0) << "the form scrolled";
    // The form scrolls by moving its panel up by the slider's value, so the two must match with
    // opposite signs.
    EXPECT_EQ(form->panel->GetYPos(), -form->slider->SliderValue());
}

TEST_F(TPluginTabGroupTest, RemoveButtonWorksWhileTwoPagesExist)
{
    defineStandard();
    const auto page = newPage();
    const auto first = page->CurrentTabGroup();
    EXPECT_FALSE(first->cmdRemove->IsEnabled());
    // With a single block remove refuses and returns 0, even when called past the disabled button.
    // The 2 items are that block and the add item.
    EXPECT_EQ(first->remove(), 0);
    EXPECT_EQ(page->tabber->CountItems(), 2);

    // Held weakly, so that the test does not keep the group alive itself and the expiry below
    // shows that the page let go of it.
    const std::weak_ptr<TPluginTabGroup> second = page->addTab();
    EXPECT_TRUE(first->cmdRemove->IsEnabled());
    EXPECT_TRUE(second.lock()->cmdRemove->IsEnabled());

    // The user clicks the second page's button: the page and everything on it go.
    const QPointer<QWidget> panel = second.lock()->panel->widget();
    auto* button = qobject_cast<QPushButton*>(second.lock()->cmdRemove->widget());
    ASSERT_TRUE(button);
    // The button goes away with the page it belongs to, so the pointer must not be used after this
    // click.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(page->tabber->CountItems(), 2);
    EXPECT_EQ(page->CurrentTabGroup(), first);
    EXPECT_FALSE(first->cmdRemove->IsEnabled());
}

// A block whose type the definitions do not name shows its lines as they are; one named in other letter
// case offers to be read as that type, and clicking the offer makes it a block of that type.
TEST_F(TPluginTabGroupTest, ABlockOfNoKnownTypeShowsItsLinesAndIsReadAsTheTypeItMeant)
{
    defineStandard();
    // A widget has the keyboard focus only while its window is active, so the focus check near the
    // end depends on this wait.
    applet.Window->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(applet.Window->widget()));
    const auto page = openPage(">\n- plugintyp\nDrache\n- name\nSmaug\n<\n"
                               ">\n- plugintyp\nhaus\n- name\nVilla\n- garten\nja\n<\n");
    EXPECT_EQ(itemTexts(*page),
        QStringList({"Drache (unbekannter Typ)", "haus (unbekannter Typ)", QString::fromUtf8("Hinzufügen")}));
    const auto dragon = groupAt(*page, 0);
    ASSERT_TRUE(dragon->txtLines);
    EXPECT_EQ(dragon->txtLines->GetText(), ">\n- plugintyp\nDrache\n- name\nSmaug\n<");
    EXPECT_EQ(dragon->lblType->GetText(), "Drache (unbekannter Typ)");
    EXPECT_FALSE(dragon->cmdReadAs) << "no type matches apart from letter case";
    EXPECT_FALSE(dragon->comboBox);
    EXPECT_EQ(dragon->GetTip(), "Drache (unbekannter Typ)");

    // The block's gadgets are built when it is first shown, so the offer to read it as "Haus" can
    // be looked for only after this.
    emitEvent(gui::GadgetAction, page->tabber, 1);
    const auto house = groupAt(*page, 1);
    ASSERT_TRUE(house->cmdReadAs);
    EXPECT_EQ(house->cmdReadAs->GetText(), QString::fromUtf8("Als „Haus“ bearbeiten"));
    EXPECT_FALSE(page->isModified());
    auto* button = qobject_cast<QPushButton*>(house->cmdReadAs->widget());
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);

    // One step: a page for the block read as "Haus" takes the place of the page of the lines.
    EXPECT_TRUE(page->isModified());
    // Fetched again because the group was replaced. The old one is still held in `house`, so its
    // address cannot be reused and the comparison is reliable.
    const auto read = groupAt(*page, 1);
    EXPECT_NE(read, house);
    EXPECT_FALSE(read->block->keptWhole());
    EXPECT_EQ(page->values().block(1), read->block);
    EXPECT_EQ(page->CurrentTabGroup(), read);
    ASSERT_TRUE(read->comboBox);
    EXPECT_EQ(read->comboBox->SelectedGadgetItem(), 1);
    EXPECT_EQ(read->currentPluginType()->textfields[0]->getValue(), "Villa");
    EXPECT_TRUE(read->currentPluginType()->textfields[0]->txtField->HasFocus())
        << "the keyboard goes into the first field of the block read";
    EXPECT_TRUE(read->currentPluginType()->viewPanel->IsShown());
    EXPECT_EQ(itemTexts(*page),
        QStringList({"Drache (unbekannter Typ)", "Villa", QString::fromUtf8("Hinzufügen")}));
    const QString saved = tempPath("saved.ini");
    ASSERT_TRUE(page->saveIn(saved));
    // Both blocks come out with CR LF although the file had LF. The second now carries the defined
    // spelling "Haus", and its "garten" lines, which the definition does not name, are kept.
    EXPECT_EQ(readBytes(saved),
        crlf({">", "- plugintyp", "Drache", "- name", "Smaug", "<", ">", "- plugintyp", "Haus", "- name",
            "Villa", "- garten", "ja", "<"}));

    // A single undo takes back the type, the values and the change of page together, and leaves
    // the document unmodified again.
    page->undo();
    EXPECT_TRUE(page->values().block(1)->keptWhole());
    EXPECT_FALSE(page->isModified());
    EXPECT_EQ(itemTexts(*page),
        QStringList({"Drache (unbekannter Typ)", "haus (unbekannter Typ)", QString::fromUtf8("Hinzufügen")}));
}

} // namespace

namespace {

// The page's own methods that set values change them as the user's edits do: one step of the document's
// history, undone as a whole; a call that changes nothing is no step.
TEST_F(TPluginTabGroupTest, MethodsThatSetValuesAreStepsOfTheHistory)
{
    // `steps` is the number of history entries the call must leave behind, 1 or 0.
    struct Case
    {
        const char* name;
        std::function<void(TPluginTab&, TPluginTabGroup&)> act;
        int steps;
    };
    const Case cases[] = {
        {"header value",
            [](TPluginTab& page, TPluginTabGroup&) { page.headerInformations[0]->SetValue("Neu"); }, 1},
        {"header value unchanged",
            [](TPluginTab& page, TPluginTabGroup&) {
                // Setting the value it already has must not leave a step, or undo would seem to do
                // nothing.
                page.headerInformations[0]->SetValue(page.headerInformations[0]->getValue());
            },
            0},
        {"header value from a reader",
            [](TPluginTab& page, TPluginTabGroup&) {
                // The title stands before the first block, hence scope 0.
                page.headerInformations[0]->fromReader(*reader("- title\nGelesen\n"), 0);
            },
            1},
        {"block value",
            [](TPluginTab&, TPluginTabGroup& group) {
                group.currentPluginType()->textfields[0]->SetValue("Werk");
            },
            1},
        {"type by index", [](TPluginTab&, TPluginTabGroup& group) { group.SelectItem(1); }, 1},
        {"type by name", [](TPluginTab&, TPluginTabGroup& group) { group.selectPluginTypeByText("Haus"); },
            1},
        {"type by an unknown name",
            [](TPluginTab&, TPluginTabGroup& group) { group.selectPluginTypeByText("haus"); }, 0},
        {"block read in, type and values",
            [](TPluginTab&, TPluginTabGroup& group) {
                // Changes the type and two values, yet must count as one step, so that one undo
                // restores all three.
                group.ReadIn(*reader(">\n- plugintyp\nHaus\n- name\nVilla\n- wert\n3\n<\n"), 1);
            },
            1},
        {"block read in as it is",
            [](TPluginTab&, TPluginTabGroup& group) {
                // A new page's block is a "Park" already and the bytes bring no values, so nothing
                // changes and no step is made.
                group.ReadIn(*reader(">\n- plugintyp\nPark\n<\n"), 1);
            },
            0},
    };
    define(QStringList {"Titel", "title", "title", ""} + groupsNamed({"Park", "Haus"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case starts with an empty history, so the count is that of the one
        // call.
        const auto page = newPage();
        const auto group = page->CurrentTabGroup();
        const QByteArray before = written(*group);
        const QString title = page->headerInformations[0]->getValue();
        c.act(*page, *group);
        EXPECT_EQ(page->document->history().count(), c.steps);
        EXPECT_EQ(page->isModified(), c.steps > 0);
        // Also runs for the cases with 0 steps, where undo has nothing to take back and must leave
        // the page as it is.
        page->document->undo();
        EXPECT_EQ(written(*page->CurrentTabGroup()), before);
        EXPECT_EQ(page->headerInformations[0]->getValue(), title);
        EXPECT_FALSE(page->isModified());
    }
}

} // namespace
