/*
 * Tests a whole plugin page: header box, inner tabber with its blocks and add item, loading,
 * saving and closing. Tests start from newPage, openPage or pageWith, act through events, keys,
 * the mouse or the page's own methods, and then compare item texts, the shown block and the saved
 * bytes. Blocks get gadgets when they are first shown, so groupAt can return a group whose panel
 * is null, and the tests check that values, names and layout do not depend on it. Item counts
 * include the add item, which stands last.
 */
#include <functional>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QWheelEvent>
#include <QtTest/QTest>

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
#include "gui/TabStrip.h"
#include "plugin/TPlugin.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Lets one comparison cover position and size, both against fixed numbers and between a block
// shown at once and one shown late.
QRect shape(const gui::Gadget* gadget)
{
    return {gadget->GetXPos(), gadget->GetYPos(), gadget->GetWidth(), gadget->GetHeight()};
}

// `count` top-level parameters "H0" ... (default "d0" ...) and the group "Park" with a name row.
QStringList headerOf(int count)
{
    // One parameter is four lines, for example "H0", "h0", "h0", "d0": label, two keys, default.
    // The group is always added, because no page can be made from definitions without a type.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("H%1").arg(i) << QStringLiteral("h%1").arg(i) << QStringLiteral("h%1").arg(i)
              << QStringLiteral("d%1").arg(i);
    return lines << ">Park"
                 << "Name"
                 << "name"
                 << "name"
                 << ""
                 << "<";
}

// Adds helpers that work on the page in front. Its pick hides the fixture's function of the same
// name and takes an event id as well, so left and right clicks go the same way through the
// application's hook.
class TPluginTabTest : public EditorFixture
{
protected:
    // The user picks item `index` of the page's inner tabber.
    void pick(const TPluginTab& page, int index, int id = gui::GadgetAction)
    {
        emitEvent(id, page.tabber, index);
    }

    // A page with type group pages named as given, the first one shown.
    std::shared_ptr<TPluginTab> pageWith(const QStringList& names)
    {
        // A new page already has one block, so the loop adds one fewer than there are names: three
        // names need two calls of addTab.
        const auto page = newPage();
        for (qsizetype i = 1; i < names.size(); ++i)
            page->addTab();
        for (qsizetype i = 0; i < names.size(); ++i) {
            const auto group = groupAt(*page, static_cast<int>(i));
            // Sets the name through the page, at the index the type gives for its name row, so no
            // text field has to be typed into.
            page->editField(group.get(), group->currentPluginType()->values->nameIndex(), names[i]);
        }
        // Gives the tests the same start, block 0 shown, however many blocks were added.
        page->SelectItem(0);
        page->updateTabber();
        return page;
    }

    // Returns the index of the shown block, or -1 if none is shown. A block not shown yet has no
    // panel and is passed over. Two panels shown at once fail the test here, so callers need not
    // check for that.
    static int shownGroup(const TPluginTab& page)
    {
        int shown = -1;
        const auto groups = page.getTabGroups();
        for (size_t i = 0; i < groups.size(); ++i) {
            if (groups[i] && groups[i]->panel && groups[i]->panel->IsShown()) {
                EXPECT_EQ(shown, -1) << "only one type group page is shown";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
};

TEST_F(TPluginTabTest, HeaderBoxGrowsWithTheTopLevelParameters)
{
    // The 0 matters: without parameters the box is still there, 22 pixels high.
    for (int n : {0, 1, 3}) {
        define(headerOf(n));
        const auto page = newPage();
        const int width = page->panel->GetWidth();
        const int height = page->panel->ClientHeight();
        gui::Gadget* box = headerBox(*page);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->style(), gui::PanelGroup);
        EXPECT_EQ(box->GetText(), "Plugininformationen");
        // For n = 3 the box is 22 + 75 = 97 high and ends at 99. The tabber starts at 26 + 75 =
        // 101, 2 pixels below it, and its height of height - 103 makes it end 2 pixels above the
        // page's bottom.
        EXPECT_EQ(shape(box), QRect(2, 2, width - 4, 22 + 25 * n)) << n;
        EXPECT_EQ(shape(page->tabber), QRect(2, 26 + 25 * n, width - 4, height - (24 + 25 * n) - 4)) << n;

        ASSERT_EQ(page->headerInformations.size(), static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const TTextField& row = *page->headerInformations[static_cast<size_t>(i)];
            EXPECT_EQ(row.lblField->parentGadget(), box);
            // Rows are 25 pixels apart and 20 high, which leaves a gap of 5; the third row, i = 2,
            // starts at 52.
            EXPECT_EQ(shape(row.lblField), QRect(2, 2 + 25 * i, 100, 20));
            EXPECT_EQ(row.txtField->GetXPos(), 102);
            EXPECT_EQ(row.txtField->GetXPos() + row.txtField->GetWidth(), box->ClientWidth() - 2);
            EXPECT_EQ(row.txtField->GetText(), QStringLiteral("d%1").arg(i));
        }
    }
}

// Many header rows leave no room for the inner tabber at first; once the window is big enough it ends
// 2 pixels above the page's bottom, as it would have from the start.
TEST_F(TPluginTabTest, InnerTabberKeepsItsMarginsWhenItStartsWithoutRoom)
{
    // With 18 rows the tabber's top lies at 26 + 450 = 476, further down than the window allows at
    // first.
    define(headerOf(18));
    const auto page = newPage();
    // The test means something only if the tabber starts without height, so this stops it should
    // the window ever be large enough.
    ASSERT_EQ(page->tabber->GetHeight(), 0) << "the window is too small for 18 header rows";
    resizeWindow(0, 400);
    EXPECT_GT(page->tabber->GetHeight(), 0);
    EXPECT_EQ(page->tabber->GetYPos(), 26 + 25 * 18);
    // The height cut off at the start must not turn into a wrong margin later, so the bottom edge
    // is checked and not just that there is some height.
    EXPECT_EQ(page->tabber->GetYPos() + page->tabber->GetHeight(), page->panel->ClientHeight() - 2);
}

TEST_F(TPluginTabTest, NewPageHoldsOneBlankTypeGroupPageAndTheAddItem)
{
    defineStandard();
    const auto page = newPage();
    // The block is named after the default of its name row, and the tip below gives its type.
    EXPECT_EQ(itemTexts(*page), QStringList({"Neuer Park", "Hinzufügen"}));
    EXPECT_EQ(page->tabber->Item(0).tip, "Park");
    EXPECT_EQ(page->tabber->Item(0).icon, -1);
    EXPECT_EQ(page->tabber->Item(1).tip, "");
    EXPECT_EQ(page->tabber->Item(1).icon, -1);
    EXPECT_EQ(page->tabber->ItemExtra(1), nullptr);
    EXPECT_EQ(page->currentItem, 0);
    EXPECT_EQ(page->tabber->SelectedGadgetItem(), 0);
    EXPECT_EQ(shownGroup(*page), 0);
    EXPECT_FALSE(groupAt(*page, 0)->cmdRemove->IsEnabled());
}

TEST_F(TPluginTabTest, ChoosingTheAddItemAddsAPageBeforeIt)
{
    defineStandard();
    const auto page = pageWith({"A"});
    // With one block, index 1 is the add item. The new block takes that index and the add item
    // moves on to 2.
    pick(*page, 1);
    EXPECT_EQ(itemTexts(*page), QStringList({"A", "Neuer Park", "Hinzufügen"}));
    EXPECT_EQ(page->currentItem, 1);
    EXPECT_EQ(page->tabber->SelectedGadgetItem(), 1);
    EXPECT_EQ(shownGroup(*page), 1);
    EXPECT_TRUE(groupAt(*page, 0)->cmdRemove->IsEnabled());
    EXPECT_TRUE(groupAt(*page, 1)->cmdRemove->IsEnabled());

    pick(*page, 0);
    EXPECT_EQ(shownGroup(*page), 0);
    // Index -1 stands for a place where there is no item. It must neither change the choice nor
    // count as the add item.
    pick(*page, -1, gui::GadgetMenu);
    EXPECT_EQ(page->currentItem, 0) << "a right click beside the items changes nothing";
    EXPECT_EQ(itemTexts(*page).size(), 3);
    // A right click on a block chooses it and opens the block menu (closed here without a choice).
    ScriptedDialogs::install()->answerMenu(-1);
    pick(*page, 1, gui::GadgetMenu);
    EXPECT_EQ(shownGroup(*page), 1) << "a right click on an item chooses it";
}

// The wheel and the keys run through the blocks; only a deliberate choice of "Hinzufügen" adds one.
TEST_F(TPluginTabTest, OnlyADeliberateChoiceOfTheAddItemAddsABlock)
{
    // `items` counts the add item, so 3 means that "A" and "B" are still alone and 4 that a block
    // was added. `shown` is the block expected in front.
    struct Case
    {
        const char* what;
        std::function<void(gui::TabStrip*)> act;
        int items;
        int shown;
    };
    // Six notches are far more than the one step from "A" to "B", so a wheel that ran on into the
    // add item would be noticed.
    const auto wheel = [](gui::TabStrip* strip) {
        for (int notch = 0; notch < 6; ++notch) {
            const QPointF at(strip->tabRect(0).center());
            QWheelEvent turn(at, strip->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(strip, &turn);
        }
    };
    // The inner lambda keeps its own copy of the keys, since it runs long after this call has
    // ended.
    const auto keys = [](std::vector<Qt::Key> keys) {
        return [keys](gui::TabStrip* strip) {
            for (const Qt::Key key : keys)
                QTest::keyClick(strip, key);
        };
    };
    // Aims at the last tab, the add item. The right button there must leave everything as it was,
    // while the left one adds a block.
    const auto click = [](Qt::MouseButton button) {
        return [button](gui::TabStrip* strip) {
            QTest::mouseClick(strip, button, {}, strip->tabRect(strip->count() - 1).center());
        };
    };
    // Four presses of the right arrow end on "B" and add nothing, so in the last case it is Enter
    // that adds the block: two presses, then Return, give 4 items with the new block 2 shown.
    const Case cases[] = {
        {"wheel down 6", wheel, 3, 1},
        {"right arrow 4", keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}), 3, 1},
        {"right click", click(Qt::RightButton), 3, 0},
        {"left click", click(Qt::LeftButton), 4, 2},
        {"right arrow 2, Enter", keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}), 4, 2},
    };
    defineStandard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto page = pageWith({"A", "B"});
        // The keys and clicks go to the tab strip inside the tabber, so the way from the widget to
        // the page is tested as well.
        c.act(page->tabber->widget()->findChild<gui::TabStrip*>());
        EXPECT_EQ(itemTexts(*page).size(), c.items);
        EXPECT_EQ(shownGroup(*page), c.shown);
        EXPECT_EQ(page->tabber->SelectedGadgetItem(), c.shown);
    }
}

TEST_F(TPluginTabTest, RemovingAPageShowsTheOneBeforeIt)
{
    defineStandard();
    // Block 0 is shown before each removal. Removing 2 of three shows 1, the one before it;
    // removing 0 has none before it, so the new first block is shown; the last block cannot be
    // removed. `enabled` tells whether block 0 can still be removed afterwards, which needs a
    // second block.
    const struct
    {
        QStringList pages;
        int removed;
        bool result;
        QStringList left;
        int shown;
        bool enabled;
    } cases[] = {
        {{"A", "B", "C"}, 1, true, {"A", "C", "Hinzufügen"}, 0, true},
        {{"A", "B", "C"}, 2, true, {"A", "B", "Hinzufügen"}, 1, true},
        {{"A", "B"}, 0, true, {"B", "Hinzufügen"}, 0, false},
        {{"A"}, 0, false, {"A", "Hinzufügen"}, 0, false},
    };
    for (const auto& c : cases) {
        const auto page = pageWith(c.pages);
        // Held here so that the group outlives its removal and can be passed to removeTab again as
        // a valid pointer that is no longer in the tabber.
        const auto removed = groupAt(*page, c.removed);
        EXPECT_EQ(page->removeTab(removed.get()), c.result);
        EXPECT_EQ(itemTexts(*page), c.left);
        EXPECT_EQ(page->currentItem, c.shown);
        EXPECT_EQ(shownGroup(*page), c.shown);
        EXPECT_EQ(groupAt(*page, 0)->cmdRemove->IsEnabled(), c.enabled);
        if (c.result) {
            EXPECT_FALSE(page->removeTab(removed.get())) << "a page that is not in the tabber";
        }
    }
}

TEST_F(TPluginTabTest, PageItemFollowsEveryKeystrokeInTheNameRow)
{
    defineStandard();
    const auto page = newPage();
    QWidget* nameField = page->CurrentTabGroup()->currentPluginType()->nameTF->txtField->widget();
    nameField->setFocus();
    // Select all and Delete empty the field in two keystrokes. The item then falls back to the
    // default name instead of going blank.
    QTest::keyClick(nameField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(nameField, Qt::Key_Delete);
    EXPECT_EQ(page->tabber->Item(0).text, "Neuer Park") << "an empty name row stands for its default";
    // From the first letter on the text replaces the default, so the item reads "w" and not "Neuer
    // Park" with a letter added.
    QTest::keyClick(nameField, Qt::Key_W);
    EXPECT_EQ(page->tabber->Item(0).text, "w");
    QTest::keyClicks(nameField, "ald");
    EXPECT_EQ(page->tabber->Item(0).text, "wald");
}

TEST_F(TPluginTabTest, LoadsEveryBlockInFileOrderAndDropsTheBlankPage)
{
    defineStandard();
    const auto page = newPage();
    // The blank page is watched through a weak pointer and a QPointer, neither of which keeps it
    // alive, to see that loading frees both the group and its widgets.
    const std::weak_ptr<TPluginTabGroup> blank = page->CurrentTabGroup();
    const QPointer<QWidget> blankPanel = blank.lock()->panel->widget();
    const QString path = tempPath("drei.ini");
    // Lines end with a bare LF here, which is read like CR LF.
    writeBytes(path,
        ">\n- plugintyp\nPark\n- name\nEins\n<\n>\n- plugintyp\nHaus\n- name\nZwei\n<\n>\n- plugintyp\nPark\n"
        "- name\nDrei\n<\n");

    ASSERT_TRUE(page->useFile(path));
    EXPECT_EQ(itemTexts(*page), QStringList({"Eins", "Zwei", "Drei", "Hinzufügen"}));
    EXPECT_EQ(page->tabber->Item(1).tip, "Haus");
    EXPECT_EQ(page->currentItem, 0);
    EXPECT_EQ(shownGroup(*page), 0);
    EXPECT_TRUE(blank.expired());
    EXPECT_TRUE(blankPanel.isNull()) << "the blank page's gadgets are freed";
    EXPECT_EQ(page->fileName(), path);
}

TEST_F(TPluginTabTest, LoadedPageHasGadgetsForTheShownBlockOnly)
{
    defineStandard();
    const auto page
        = openPage(">\n- plugintyp\nPark\n- name\nEins\n<\n>\n- plugintyp\nHaus\n- name\nZwei\n<\n"
                   ">\n- plugintyp\nPark\n- name\nDrei\n- breite\n8\n<\n");
    // The second and third blocks have no gadgets yet, so their item texts must come from the
    // values that were read.
    EXPECT_EQ(itemTexts(*page), QStringList({"Eins", "Zwei", "Drei", "Hinzufügen"}));
    EXPECT_EQ(page->tabber->Item(2).tip, "Park");
    EXPECT_NE(groupAt(*page, 0)->panel, nullptr);
    EXPECT_EQ(groupAt(*page, 1)->panel, nullptr);
    EXPECT_EQ(groupAt(*page, 2)->panel, nullptr);
    // One text field per header row and per row of the one form shown.
    EXPECT_EQ(page->panel->widget()->findChildren<QLineEdit*>().size(), 1 + 2);

    // Jumps over the second block, which must stay without gadgets as it was never shown.
    pick(*page, 2);
    const auto third = groupAt(*page, 2);
    ASSERT_NE(third->panel, nullptr);
    EXPECT_EQ(shownGroup(*page), 2);
    EXPECT_EQ(third->comboBox->SelectedGadgetItem(), 0);
    EXPECT_EQ(third->currentPluginType()->textfields[0]->txtField->GetText(), "Drei");
    EXPECT_EQ(third->currentPluginType()->textfields[1]->txtField->GetText(), "8");
    EXPECT_EQ(groupAt(*page, 1)->panel, nullptr);
    // One field for the header, two for the first block's form, which is kept while hidden, and
    // two for the third block's form: 5 in all.
    EXPECT_EQ(page->panel->widget()->findChildren<QLineEdit*>().size(), 1 + 2 + 2);
}

TEST_F(TPluginTabTest, PageShownLateStandsWhereItWouldHaveStoodFromTheStart)
{
    defineStandard();
    const auto page = openPage(">\n- plugintyp\nPark\n<\n>\n- plugintyp\nPark\n<\n");
    const auto first = groupAt(*page, 0);
    first->enableRemove();
    // The second block has no gadgets at this point and cannot take part in the resize. When it is
    // built, it must work out the larger size by itself.
    resizeWindow(37, 23);
    pick(*page, 1);
    const auto late = groupAt(*page, 1);
    // Pairs a gadget built after the resize with its counterpart that was moved by it. Each must
    // have the same place and size.
    for (const auto& [built, early] :
        {std::pair {late->panel, first->panel}, std::pair {late->lblCB, first->lblCB},
            std::pair {late->comboBox, first->comboBox}, std::pair {late->cmdRemove, first->cmdRemove}}) {
        EXPECT_EQ(shape(built), shape(early));
    }
    // The button was built late too, so it has to pick up from the page that two blocks exist.
    EXPECT_TRUE(late->cmdRemove->IsEnabled());
    TPluginType* lateForm = late->currentPluginType();
    TPluginType* earlyForm = first->currentPluginType();
    EXPECT_EQ(shape(lateForm->viewPanel), shape(earlyForm->viewPanel));
    EXPECT_EQ(shape(lateForm->slider), shape(earlyForm->slider));
    EXPECT_EQ(shape(lateForm->panel), shape(earlyForm->panel));
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(shape(lateForm->textfields[i]->txtField), shape(earlyForm->textfields[i]->txtField));
}

TEST_F(TPluginTabTest, EditsSurviveSwitchingBlocksAndTypesAndAreSaved)
{
    defineStandard();
    const auto page
        = openPage("- title\nKopf\n>\n- plugintyp\nPark\n- name\nEins\n- breite\n4\n<\n>\n- plugintyp\n"
                   "Haus\n- name\nZwei\n<\n");
    const auto first = groupAt(*page, 0);
    // Field 1 is the "Breite" row. The name is left alone, so the item must still read "Eins" at
    // the end.
    typeInto(first->currentPluginType()->textfields[1]->txtField, "9");
    typeInto(page->headerInformations[0]->txtField, "Neuer Kopf");

    pick(*page, 1);
    typeInto(groupAt(*page, 1)->currentPluginType()->nameTF->txtField, "Zwo");
    EXPECT_EQ(itemTexts(*page), QStringList({"Eins", "Zwo", "Hinzufügen"}));
    pick(*page, 0);
    EXPECT_EQ(first->currentPluginType()->textfields[1]->txtField->GetText(), "9");

    // Type 1 is "Haus", whose name row has no default. With neither a value nor a default the item
    // reads "<unnamed>". Going back to type 0 brings "Park" back with the 9 and its name.
    emitEvent(gui::GadgetAction, first->comboBox, 1);
    EXPECT_EQ(first->currentPluginType()->nameTF->txtField->GetText(), "");
    EXPECT_EQ(page->tabber->Item(0).text, "<unnamed>");
    emitEvent(gui::GadgetAction, first->comboBox, 0);
    EXPECT_EQ(first->currentPluginType()->textfields[1]->txtField->GetText(), "9");
    EXPECT_EQ(page->tabber->Item(0).text, "Eins");

    // An empty path means the file the page was loaded from.
    ASSERT_TRUE(page->saveIn(""));
    // The value read from "- breite" is written as "- width". The empty "Etagen" of the second
    // block gets no lines, and neither do the values of "Haus" that the first block held for a
    // while.
    EXPECT_EQ(readBytes(page->fileName()),
        crlf({"- title", "Neuer Kopf", ">", "- plugintyp", "Park", "- name", "Eins", "- width", "9", "<", ">",
            "- plugintyp", "Haus", "- name", "Zwo", "<"}));
}

TEST_F(TPluginTabTest, FileWithoutBlocksKeepsTheBlankPage)
{
    defineStandard();
    const auto page = newPage();
    // Kept to compare the object itself: the blank block has to stay, not be replaced by another
    // that looks the same.
    const auto blank = page->CurrentTabGroup();
    const QString path = tempPath("kopf.ini");
    writeBytes(path, "- title\nNur Kopf\n");
    ASSERT_TRUE(page->useFile(path));
    EXPECT_EQ(page->headerInformations[0]->getValue(), "Nur Kopf");
    EXPECT_EQ(itemTexts(*page), QStringList({"Neuer Park", "Hinzufügen"}));
    EXPECT_EQ(page->CurrentTabGroup(), blank);
    EXPECT_EQ(shownGroup(*page), 0);
}

TEST_F(TPluginTabTest, UnreadableFileChangesNothing)
{
    defineStandard();
    // One path does not exist; the other is a folder, which exists but cannot be read as a file.
    for (const QString& path : {tempPath("fehlt.ini"), dir.path()}) {
        const auto page = newPage();
        // A value other than the default, so that a failed load that reset the header would be
        // noticed.
        page->headerInformations[0]->SetValue("vorher");
        const auto blank = page->CurrentTabGroup();
        EXPECT_FALSE(page->useFile(path)) << path.toStdString();
        EXPECT_EQ(page->fileName(), "");
        EXPECT_EQ(page->headerInformations[0]->getValue(), "vorher");
        EXPECT_EQ(page->CurrentTabGroup(), blank);
        EXPECT_EQ(itemTexts(*page).size(), 2);
    }
}

TEST_F(TPluginTabTest, NameTipAndToolbarFollowTheFileName)
{
    defineStandard();
    const auto page = newPage();
    EXPECT_EQ(page->GetName(), "<unknown>");
    EXPECT_EQ(page->getTip(), "Dies ist eine ungespeicherte Plugindatei, kein Pfad vorhanden");
    EXPECT_EQ(page->getIcon(), 7);
    // The third entry is the one that depends on the file name: 0 while there is none, 1 in the
    // cases below.
    EXPECT_EQ(page->getToolbarConfig(), ToolbarConfig({1, 1, 0, 1, 1, 1}));

    // Both separators count on every platform, even mixed in one path, and the name is what
    // follows the last of them. A path that ends in a separator gives an empty name.
    const struct
    {
        QString fileName;
        QString name;
    } cases[] = {
        {"/home/modder/plugins/wald.ini", "wald.ini"},
        {"C:\\Spiele\\Veldmoor\\wald.ini", "wald.ini"},
        {"C:\\Spiele/gemischt\\ganz/wald.ini", "wald.ini"},
        {"wald.ini", "wald.ini"},
        {"/home/modder/", ""},
        {"C:\\Spiele\\", ""},
    };
    for (const auto& c : cases) {
        // Tells the document directly that it was loaded under this name, so no such file has to
        // exist.
        page->document->loaded(c.fileName, FileFacts {});
        EXPECT_EQ(page->GetName(), c.name) << c.fileName.toStdString();
        EXPECT_EQ(page->getTip(), "Speicherpfad: " + c.fileName);
        EXPECT_EQ(page->getToolbarConfig(), ToolbarConfig({1, 1, 1, 1, 1, 1}));
    }
}

TEST_F(TPluginTabTest, SavingNeverChangesTheFileName)
{
    defineStandard();
    const auto fresh = newPage();
    // Saving a page without a file name to a given path writes the file but does not adopt the
    // path, so the toolbar stays as it was.
    ASSERT_TRUE(fresh->saveIn(tempPath("anderswo.ini")));
    EXPECT_EQ(fresh->fileName(), "");
    EXPECT_EQ(fresh->getToolbarConfig(), ToolbarConfig({1, 1, 0, 1, 1, 1}));

    const QString path = tempPath("geladen.ini");
    writeBytes(path, "- title\nAlt\n>\n- plugintyp\nHaus\n<\n");
    const auto page = newPage();
    ASSERT_TRUE(page->useFile(path));
    page->headerInformations[0]->SetValue("Neu");
    ASSERT_TRUE(page->saveIn(""));
    EXPECT_EQ(readBytes(path), crlf({"- title", "Neu", ">", "- plugintyp", "Haus", "<"}));
    // A page that has a file name keeps it too when it is saved elsewhere. The new file is a copy,
    // byte for byte the same as the page's own.
    ASSERT_TRUE(page->saveIn(tempPath("kopie.ini")));
    EXPECT_EQ(page->fileName(), path);
    EXPECT_EQ(readBytes(tempPath("kopie.ini")), readBytes(path));
}

TEST_F(TPluginTabTest, FailedSaveIsNoSuccessAndKeepsTheOldFile)
{
    defineStandard();
    const auto page = newPage();
    // An ordinary file where the path needs a folder, so nothing can be opened below it.
    writeBytes(tempPath("datei"), "kein Ordner");
    EXPECT_FALSE(page->saveIn(tempPath("datei/plugin.ini"))) << "cannot be opened";
    EXPECT_FALSE(page->saveIn(tempPath("fehlt/plugin.ini"))) << "folder missing";

    const QString path = tempPath("alt.ini");
    writeBytes(path, "alter Inhalt\r\n");
    {
        // The lines ">" and "- plugintyp" with their CR LF alone take 3 + 13 = 16 bytes, so a page
        // with a block cannot fit. The inner scope holds the limit to this one save.
        const FileSizeLimit full(16);
        EXPECT_FALSE(page->saveIn(path)) << "the bytes do not all reach the disk";
    }
    EXPECT_EQ(readBytes(path), "alter Inhalt\r\n");
    // The two files are "datei" and "alt.ini"; anything left behind by the failed saves would make
    // it more.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}

TEST_F(TPluginTabTest, WithoutAPluginTypeNoPageIsCreated)
{
    // Counted before the failing calls, so that a panel made and then forgotten would show up as
    // one child more.
    const auto before = applet.tabber->clientWidget()->children().size();
    // Definitions with a header parameter but no type. The second attempt below has no definitions
    // at all, and both must give null.
    define({"Titel", "title", "title", ""});
    EXPECT_EQ(TPluginTab::Create(&applet), nullptr);
    applet.plugin.reset();
    EXPECT_EQ(TPluginTab::Create(&applet), nullptr);
    EXPECT_EQ(applet.tabber->clientWidget()->children().size(), before) << "no panel is left behind";
}

TEST_F(TPluginTabTest, ClosingThePageReleasesItWithEverythingOnIt)
{
    defineStandard();
    std::weak_ptr<TPluginTab> page;
    std::weak_ptr<TPluginTabGroup> group;
    QPointer<QWidget> panel;
    {
        // The test's own share ends with this scope, so that afterwards the application alone
        // keeps the page alive.
        const auto opened = openPage(">\n- plugintyp\nHaus\n<\n>\n- plugintyp\nPark\n<\n");
        page = opened;
        group = opened->CurrentTabGroup();
        panel = opened->panel->widget();
    }
    // The share from lock() lasts until the end of this statement, so the pointer stays valid
    // throughout the call and the page can be released right after it.
    EXPECT_EQ(applet.removeTab(page.lock().get()), 1);
    EXPECT_TRUE(page.expired());
    EXPECT_TRUE(group.expired());
    EXPECT_TRUE(panel.isNull());
}

TEST_F(TPluginTabTest, ListsTheValuesAReloadWouldChangeWithTheirBlockAndCharacter)
{
    defineStandard();
    const QString head = "Plugininformationen, Titel: ";
    // ">" and "<" alone on a line would be read as the borders of a block, whereas "->" and "<<"
    // are plain text. "- TITLE" passes for the header's key in spite of its letter case, and
    // "-breite" for one of "Park" even without the space, but "- name" is no key of the header.
    // Characters beyond Latin-1 are listed once each in the order they appear, so "5 € – 6 €"
    // names "€" and then "–".
    const struct
    {
        QString title;
        QString name;
        QStringList listed;
    } cases[] = {
        {"Mein Plugin", "Wald", {}},
        {">", "<", {head + ">", "Block „<“, Name: <"}},
        {"a\nb", "a\rb", {head + "a\nb – Zeichen U+000A", "Block „a\rb“, Name: a\rb – Zeichen U+000D"}},
        {QString("a") + QChar(0) + "b", "Preis 5 €",
            {head + "a" + QChar(0) + "b – Zeichen U+0000",
                "Block „Preis 5 €“, Name: Preis 5 € – Zeichen „€“ (U+20AC)"}},
        {"Haus–Hof", "Gesicht 😀",
            {head + "Haus–Hof – Zeichen „–“ (U+2013)",
                "Block „Gesicht 😀“, Name: Gesicht 😀 – Zeichen „😀“ (U+1F600)"}},
        {"Łukasz – „Gäste“", "5 € – 6 €",
            {head + "Łukasz – „Gäste“ – Zeichen „Ł“ (U+0141), „–“ (U+2013), „„“ (U+201E), „““ (U+201C)",
                "Block „5 € – 6 €“, Name: 5 € – 6 € – Zeichen „€“ (U+20AC), „–“ (U+2013)"}},
        {"- TITLE", "-breite", {head + "- TITLE", "Block „-breite“, Name: -breite"}},
        {"- name", "- width", {}},
        {"->", "<<", {}},
    };
    for (const auto& c : cases) {
        const auto page = newPage();
        // Set and not typed, because typing replaces characters such as "€" and "–" and they would
        // not get into the value.
        page->headerInformations[0]->SetValue(c.title);
        page->CurrentTabGroup()->currentPluginType()->nameTF->SetValue(c.name);
        EXPECT_EQ(page->valuesNotReadBack(), c.listed) << c.title.toStdString();
    }
}

TEST_F(TPluginTabTest, ListsTheValuesOfBlocksNeverShown)
{
    defineStandard();
    // Block 2 is a "Haus": its name passes for a key line of "Park" only, its "Etagen" for its own name.
    const auto page
        = openPage(">\n- plugintyp\nPark\n- name\nWald\n<\n>\n- plugintyp\nHaus\n- name\n-breite\n"
                   "- etagen\n- name\n<\n>\n- plugintyp\nPark\n- name\nFeld\n<\n");
    // Confirms that the block has no gadgets, so the entry expected below can come from its values
    // alone.
    ASSERT_EQ(groupAt(*page, 1)->panel, nullptr);
    EXPECT_EQ(page->valuesNotReadBack(), QStringList({"Block „-breite“, Etagen: - name"}));
}

} // namespace
