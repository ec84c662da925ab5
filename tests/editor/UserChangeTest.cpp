/*
 * Checks which user actions mark an open page as modified, and that removing a block asks nothing
 * and takes only that block. The tests open the same three-block text through the fixture, work
 * the page through its gadgets as a user would, and then compare the modified flag, the tab text
 * or the list of block names. Dialogs go to a script instead of the screen, so a question can be
 * detected by what the script recorded.
 */
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>

#include "EditorFixture.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Event.h"
#include "gui/Gadget.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Three "Park" blocks: the first two hold values of their own, the third only defaults.
const QByteArray threeBlocks = ">\n- plugintyp\nPark\n- name\nEins\n<\n>\n- plugintyp\nPark\n- name\nZwei\n"
                               "- breite\n5\n<\n>\n- plugintyp\nPark\n- name\nNeuer Park\n- breite\n3\n<\n";

class UserChangeTest : public EditorFixture
{
protected:
    // The script is in place before defineStandard() runs, so a dialog raised while defining would
    // reach it too.
    UserChangeTest()
        : script(ScriptedDialogs::install())
    {
        defineStandard();
    }

    ScriptedDialogs* const script;
};

TEST_F(UserChangeTest, EveryKindOfChangeMarksThePageAndLoadingDoesNot)
{
    const struct
    {
        const char* what;
        std::function<void(TPluginTab&)> change;
        bool modified;
    } cases[] = {
        {"nothing", [](TPluginTab&) {}, false},
        {"another block shown", [](TPluginTab& page) { pick(page, 1); }, false},
        {"typed into the header",
            [](TPluginTab& page) { typeInto(page.headerInformations[0]->txtField, "Kopf"); }, true},
        {"typed into a block",
            [](TPluginTab& page) {
                // The block has to be the shown one first, because CurrentTabGroup() is what gets
                // typed into.
                pick(page, 1);
                typeInto(page.CurrentTabGroup()->currentPluginType()->textfields[1]->txtField, "7");
            },
            true},
        // One round of typing is one step; ending where it began leaves none.
        {"typed away and back to the saved text",
            [](TPluginTab& page) {
                // "Eins" is the first block's name in the loaded text, so the second entry
                // restores the saved state.
                typeInto(page.CurrentTabGroup()->currentPluginType()->nameTF->txtField, "Ein");
                typeInto(page.CurrentTabGroup()->currentPluginType()->nameTF->txtField, "Eins");
            },
            false},
        {"another type chosen",
            [](TPluginTab& page) { emitEvent(gui::GadgetAction, page.CurrentTabGroup()->comboBox, 1); },
            true},
        {"the same type chosen again",
            [](TPluginTab& page) { emitEvent(gui::GadgetAction, page.CurrentTabGroup()->comboBox, 0); },
            false},
        {"a block added", [](TPluginTab& page) { pick(page, 3); }, true},
        {"a block at its defaults removed", [](TPluginTab& page) { clickRemove(page, 2); }, true},
    };
    // Each case gets a page of its own, so a mark left by one cannot pass for the result of the
    // next.
    for (const auto& c : cases) {
        const auto page = openPage(threeBlocks);
        EXPECT_FALSE(page->isModified()) << "loading a file is no change";
        c.change(*page);
        EXPECT_EQ(page->isModified(), c.modified) << c.what;
        EXPECT_EQ(page->tabText(), c.modified ? "open.ini *" : "open.ini") << c.what;
        // The applet lets go of the page before `page` leaves scope at the end of the round.
        applet.removeTab(page.get());
    }
    EXPECT_FALSE(newPage()->isModified()) << "a new page is no change";
}

TEST_F(UserChangeTest, RemovingABlockAsksNothing)
{
    for (int block = 0; block < 3; ++block) {
        const auto page = openPage(threeBlocks);
        // Taken before the click: for block 1, "Eins, Zwei, Neuer Park, Hinzufügen" becomes "Eins,
        // Neuer Park, Hinzufügen".
        QStringList left = itemTexts(*page);
        left.removeAt(block);
        clickRemove(*page, block);
        EXPECT_EQ(itemTexts(*page), left) << block;
        EXPECT_TRUE(page->isModified());
        applet.removeTab(page.get());
    }
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(UserChangeTest, ADoubleClickOnXRemovesOneBlock)
{
    const auto page = openPage(threeBlocks);
    pick(*page, 2);
    // The first click shows the block before in the same place, with its own "X" under the pointer.
    QWidget* button = groupAt(*page, 2)->cmdRemove->widget();
    // The double click goes to the window, not to the button, so that Qt delivers each press to
    // whatever lies under the point by then.
    QWindow* window = button->window()->windowHandle();
    ASSERT_TRUE(window);
    const QPoint at = button->mapTo(button->window(), button->rect().center());
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(itemTexts(*page), QStringList({"Eins", "Zwei", "Hinzufügen"}));
    EXPECT_TRUE(script->shown().empty()) << "the block before, holding values, was not even asked about";
}

} // namespace
