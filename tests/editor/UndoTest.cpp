/*
 * Runs a plugin page through user gestures (typing, picking tabs, menu commands, clipboard,
 * search) and checks what its undo history makes of them. A gesture arrives as a gadget event, a
 * key press or a command on the page, reaches the document's values and history, and is read back
 * as the bytes a save would write, the tab texts and the modified mark. Menus, notices, the search
 * and the editor for long values are answered by a script, so an answer has to be queued before
 * the action that opens the dialog. Tests that depend on the clipboard fill it themselves first.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>
#include <optional>

#include "EditorFixture.h"
#include "document/PluginDocument.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Clipboard.h"
#include "gui/EventQueue.h"
#include "gui/Gadget.h"
#include "gui/TextFieldGadget.h"
#include "gui/files/TextWriter.h"
#include "plugin/BlockValues.h"
#include "plugin/PluginValues.h"
#include "plugin/ShownText.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WrittenBytes.h"

namespace {

using Command = TPluginTab::Command;

// Three "Park" blocks: the first two hold values of their own, the third only defaults.
const QByteArray threeBlocks = "- title\nKopf\n>\n- plugintyp\nPark\n- name\nEins\n<\n>\n- plugintyp\nPark\n"
                               "- name\nZwei\n- breite\n5\n<\n>\n- plugintyp\nPark\n- name\nDrei\n<\n";

// The test framework builds a new fixture for each test, so the type definitions and the scripted
// dialogs are set up afresh every time. The helpers read a page from outside: its bytes, its shown
// fields and its item in the main tabber.
class UndoTest : public EditorFixture
{
protected:
    // The dialogs are installed in the initialiser list, so they are already in place when the
    // body defines the types and when a test opens its first page.
    UndoTest()
        : script(ScriptedDialogs::install())
    {
        defineStandard();
    }

    // Looks the gadget up through the shown block and its chosen type at the moment of the call.
    // The result therefore belongs to that block and type only: after a pick, a type change or an
    // undo, ask again instead of keeping the pointer.
    static gui::Gadget* field(const TPluginTab& page, int parameter)
    {
        return page.CurrentTabGroup()
            ->currentPluginType()
            ->textfields.at(static_cast<size_t>(parameter))
            ->txtField;
    }

    // What a save of the page would write now.
    static QByteArray bytes(const TPluginTab& page)
    {
        // A write that fails comes out as empty bytes instead of ending the test here.
        return writtenBytes([&](gui::files::TextWriter& stream) {
            page.values().write(stream);
        }).value_or("");
    }

    // The page's item in the main tabber.
    QString mainTabText(const TPluginTab& page) const
    {
        // The item is found by the page's address kept with it, not by its text, because the text
        // is what the callers want to check.
        for (int i = 0; i < applet.tabber->CountItems(); ++i) {
            if (applet.tabber->ItemExtra(i) == &page)
                return applet.tabber->Item(i).text;
        }
        // A page without an item gives an empty text, which matches neither form of the title in
        // expectState, so a lost tab fails there.
        return {};
    }

    // Checks that four views of one state agree: the bytes, the modified flag, the star in the
    // main tab and the number of block tabs. The title is fixed, so this fits only pages shown as
    // "open.ini". The tab count is one above the block count because of the add item: three blocks
    // give four tabs.
    void expectState(const TPluginTab& page, const QByteArray& expected, bool modified, const char* what)
    {
        EXPECT_EQ(bytes(page), expected) << what;
        EXPECT_EQ(page.isModified(), modified) << what;
        EXPECT_EQ(mainTabText(page), modified ? "open.ini *" : "open.ini") << what;
        EXPECT_EQ(itemTexts(page).size(), page.values().blockCount() + 1) << what;
    }

    // Holds the queued answers and the record of the dialogs shown. The fixture does not delete
    // it.
    ScriptedDialogs* const script;
};

// Each case makes one change and then walks it back and forth: undo has to restore the exact
// bytes, the tab texts and the unmodified state, and redo has to bring back the bytes recorded
// after the change.
TEST_F(UndoTest, EveryCommandIsOneStepThatUndoAndRedoTakeBackAndRepeat)
{
    const struct
    {
        const char* what;
        std::function<void(TPluginTab&)> change;
        QStringList items;
    } cases[] = {
        {"header edit", [](TPluginTab& page) { typeInto(page.headerInformations[0]->txtField, "Neu"); },
            {"Eins", "Zwei", "Drei", "Hinzufügen"}},
        {"block edit, merged",
            [](TPluginTab& page) {
                // Picking a tab must not count as a step, and the three growing texts go into one
                // field without a loss of focus, so they join: the history still holds one step,
                // from "Zwei" to "Zwo".
                pick(page, 1);
                typeInto(field(page, 0), "Z");
                typeInto(field(page, 0), "Zw");
                typeInto(field(page, 0), "Zwo");
            },
            {"Eins", "Zwo", "Drei", "Hinzufügen"}},
        {"type change",
            [](TPluginTab& page) { emitEvent(gui::GadgetAction, page.CurrentTabGroup()->comboBox, 1); },
            {"<unnamed>", "Zwei", "Drei", "Hinzufügen"}},
        {"add", [](TPluginTab& page) { pick(page, 3); },
            {"Eins", "Zwei", "Drei", "Neuer Park", "Hinzufügen"}},
        {"remove", [](TPluginTab& page) { clickRemove(page, 1); }, {"Eins", "Drei", "Hinzufügen"}},
        {"duplicate",
            [](TPluginTab& page) {
                pick(page, 1);
                page.run(Command::Duplicate);
            },
            {"Eins", "Zwei", "Zwei", "Drei", "Hinzufügen"}},
        {"move left",
            [](TPluginTab& page) {
                pick(page, 1);
                page.run(Command::MoveLeft);
            },
            {"Zwei", "Eins", "Drei", "Hinzufügen"}},
        {"move right",
            [](TPluginTab& page) {
                pick(page, 1);
                page.run(Command::MoveRight);
            },
            {"Eins", "Drei", "Zwei", "Hinzufügen"}},
        {"drag a tab onto another",
            [](TPluginTab& page) {
                // The event is about item 2, "Drei". With x at 0 it ends up in front, and the two
                // blocks before it each move one place to the right.
                gui::Event dragged = event(gui::GadgetItemMoved, page.tabber, 2);
                dragged.x = 0;
                gui::EmitEvent(dragged);
            },
            {"Drei", "Eins", "Zwei", "Hinzufügen"}},
        {"paste",
            [](TPluginTab& page) {
                // The line ahead of the ">" belongs to no block and is left out of the paste. The
                // new block lands behind the shown one, the first, so "Villa" becomes the second
                // tab.
                gui::SetClipboardText("Text davor\n>\n- plugintyp\nHaus\n- name\nVilla\n- etagen\n2\n<\n");
                page.pasteBlocks();
            },
            {"Eins", "Villa", "Zwei", "Drei", "Hinzufügen"}},
    };
    for (const auto& c : cases) {
        // A page of its own for each case starts with an empty history, so a count of one below
        // speaks for this command alone.
        const auto page = openPage(threeBlocks);
        const QByteArray before = bytes(*page);
        const QStringList itemsBefore = itemTexts(*page);
        c.change(*page);
        const QByteArray after = bytes(*page);
        // Without this check a command that does nothing would go unnoticed in the byte
        // comparisons, since the state after it is taken from the page itself.
        EXPECT_NE(after, before) << c.what;
        EXPECT_EQ(itemTexts(*page), c.items) << c.what;
        expectState(*page, after, true, c.what);
        EXPECT_EQ(page->document->history().count(), 1) << c.what << ": one step";

        page->run(Command::Undo);
        expectState(*page, before, false, c.what);
        EXPECT_EQ(itemTexts(*page), itemsBefore) << c.what;
        page->run(Command::Redo);
        expectState(*page, after, true, c.what);
        EXPECT_EQ(itemTexts(*page), c.items) << c.what;
        // Takes the page out of the applet before the pointer goes out of scope and the next case
        // opens a page under the same name.
        applet.removeTab(page.get());
    }
}

TEST_F(UndoTest, TheSavedStateIsTheUnmodifiedOne)
{
    const auto page = openPage(threeBlocks);
    typeInto(page->headerInformations[0]->txtField, "Erst");
    // Ends the running step. Otherwise "Dann", typed into the same field later, could join "Erst",
    // and there would be no state between the two to return to.
    page->document->endTyping();
    ASSERT_TRUE(page->saveIn(""));
    // Makes the present place in the history the unmodified one. The states are now "Kopf", "Erst"
    // (saved) and "Dann", and the undos and redos below walk over them.
    page->document->saved(page->fileName());
    const QByteArray saved = bytes(*page);
    EXPECT_FALSE(page->isModified());

    typeInto(page->headerInformations[0]->txtField, "Dann");
    EXPECT_EQ(mainTabText(*page), "open.ini *");
    page->run(Command::Undo);
    expectState(*page, saved, false, "undone back to the save");
    // This goes back to "Kopf", the text the page was opened with. It counts as modified all the
    // same, because the comparison is with the last save and not with the opening.
    page->run(Command::Undo);
    EXPECT_TRUE(page->isModified()) << "before the save";
    page->run(Command::Redo);
    expectState(*page, saved, false, "redone up to the save");
    page->run(Command::Redo);
    EXPECT_TRUE(page->isModified()) << "past the save";
}

TEST_F(UndoTest, TypingIsOneStepUntilTheKeyboardLeavesTheField)
{
    const auto page = openPage(threeBlocks);
    gui::Gadget* title = page->headerInformations[0]->txtField;
    typeInto(title, "A");
    typeInto(title, "AB");
    // The loss of focus closes the step. "A" and "AB" are therefore one step, "ABC" in the same
    // field is a second, and the edit in the block's field is a third without any focus event. Two
    // undos lead to "AB", the third to "Kopf".
    emitEvent(gui::GadgetLostFocus, title, 0);
    typeInto(title, "ABC");
    typeInto(field(*page, 0), "Einsen");
    EXPECT_EQ(page->document->history().count(), 3);
    page->run(Command::Undo);
    page->run(Command::Undo);
    EXPECT_EQ(page->values().header.text(0), "AB");
    page->run(Command::Undo);
    EXPECT_EQ(page->values().header.text(0), "Kopf");
    EXPECT_EQ(title->GetText(), "Kopf") << "the field shows what the values hold";

    // Typing that ends where it began leaves no step.
    typeInto(title, "Kopfx");
    typeInto(title, "Kopf");
    EXPECT_FALSE(page->isModified());
}

// A keystroke that changes nothing (the text selected and typed over with itself) is no step: the page is
// not modified and what was undone can still be redone.
TEST_F(UndoTest, AKeystrokeThatChangesNothingIsNoStep)
{
    const struct
    {
        const char* what;
        std::function<gui::Gadget*(TPluginTab&)> field;
    } cases[] = {
        {"header", [](TPluginTab& page) { return page.headerInformations[0]->txtField; }},
        {"block", [](TPluginTab& page) { return field(page, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto page = openPage(threeBlocks);
        gui::Gadget* edited = c.field(*page);
        // The text is read from the field, so that typing it again is certain to change nothing,
        // whatever the field holds.
        const QString held = edited->GetText();
        typeInto(edited, held);
        EXPECT_EQ(page->document->history().count(), 0);
        expectState(*page, bytes(*page), false, c.what);

        typeInto(edited, "7");
        // Closes the step with "7", so that the typing after the undo cannot be taken as its
        // continuation.
        emitEvent(gui::GadgetLostFocus, edited, 0);
        const QByteArray changed = bytes(*page);
        page->run(Command::Undo);
        // After the undo the field holds this text again. If typing it counted as an edit, it
        // would replace the undone step, and the redo below would have nothing to bring back.
        typeInto(edited, held);
        EXPECT_TRUE(page->document->history().canRedo()) << "the step undone stays to be redone";
        EXPECT_FALSE(page->isModified());
        page->run(Command::Redo);
        expectState(*page, changed, true, c.what);
        applet.removeTab(page.get());
    }
}

TEST_F(UndoTest, UndoingShowsTheChangeWithTheKeyboardInItsField)
{
    // A gadget has the keyboard focus only while its window is active, so the focus checks below
    // need this wait.
    applet.Window->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(applet.Window->widget()));
    const auto page = openPage(threeBlocks);
    pick(*page, 2);
    typeInto(field(*page, 1), "9");
    // Leaves the changed block before the undo, so the page has to find its way back to block 2 by
    // itself. The width there returns to "3", the default, as the file gives that block no width.
    pick(*page, 0);
    page->run(Command::Undo);
    EXPECT_EQ(page->currentItem, 2);
    EXPECT_TRUE(field(*page, 1)->HasFocus());
    EXPECT_EQ(field(*page, 1)->GetText(), "3");

    // A block taken out comes back in its place, with every type's values and its chosen type.
    pick(*page, 1);
    // Switches the block to its second type. Its values there are separate: the name is empty,
    // hence "<unnamed>", while "Zwei" stays with the first type. The "4" typed next goes into the
    // new type, and the undo of the removal has to bring back both sets.
    emitEvent(gui::GadgetAction, page->CurrentTabGroup()->comboBox, 1);
    typeInto(field(*page, 1), "4");
    clickRemove(*page, 1);
    pick(*page, 0);
    page->run(Command::Undo);
    EXPECT_EQ(itemTexts(*page), QStringList({"Eins", "<unnamed>", "Drei", "Hinzufügen"}));
    EXPECT_EQ(page->currentItem, 1);
    const std::shared_ptr<BlockValues>& back = page->values().block(1);
    EXPECT_EQ(back->type(), 1);
    EXPECT_EQ(back->values(1).text(1), "4");
    EXPECT_EQ(back->values(0).text(0), "Zwei");
    EXPECT_TRUE(field(*page, 0)->HasFocus());
}

// "Als „…“ bearbeiten" puts a block of a known type in place of one kept whole: undo and redo show the
// block in that place, not the one before it.
TEST_F(UndoTest, UndoingAndRedoingAReplacedBlockShowsIt)
{
    // The type is written "park" in lower case, which is not taken for "Park". The block is kept
    // whole and shown as one of unknown type.
    const auto page = openPage(threeBlocks + ">\n- plugintyp\npark\n- name\nVier\n<\n");
    pick(*page, 3);
    // Stops the test if the block offers no such button, since the next line emits an event from
    // it.
    ASSERT_TRUE(page->CurrentTabGroup()->cmdReadAs);
    emitEvent(gui::GadgetAction, page->CurrentTabGroup()->cmdReadAs, 0);
    EXPECT_EQ(itemTexts(*page), QStringList({"Eins", "Zwei", "Drei", "Vier", "Hinzufügen"}));
    EXPECT_FALSE(page->values().block(3)->keptWhole());
    const QByteArray replaced = bytes(*page);
    EXPECT_EQ(page->document->history().count(), 1);
    // The second round repeats undo and redo on a step that has already been through both. Another
    // tab is picked before each, so showing item 3 has to come from the step and not from the tab
    // that happened to be open.
    for (int round = 0; round < 2; ++round) {
        pick(*page, 0);
        page->run(Command::Undo);
        EXPECT_EQ(page->currentItem, 3) << "undo, round " << round;
        EXPECT_TRUE(page->values().block(3)->keptWhole());
        EXPECT_EQ(
            itemTexts(*page), QStringList({"Eins", "Zwei", "Drei", "park (unbekannter Typ)", "Hinzufügen"}));
        pick(*page, 1);
        page->run(Command::Redo);
        EXPECT_EQ(page->currentItem, 3) << "redo, round " << round;
        EXPECT_EQ(bytes(*page), replaced);
    }
}

TEST_F(UndoTest, TheHistoryKeepsTheLastThousandSteps)
{
    const auto page = newPage();
    gui::Gadget* title = page->headerInformations[0]->txtField;
    // Makes 20 steps more than the limit. The loss of focus in each turn matters: without it all
    // the typing would join into one step and the limit would never be reached.
    for (int i = 0; i < PluginDocument::historyLimit + 20; ++i) {
        typeInto(title, QString::number(i));
        emitEvent(gui::GadgetLostFocus, title, 0);
    }
    EXPECT_EQ(page->document->history().count(), PluginDocument::historyLimit);
}

TEST_F(UndoTest, ACopiedBlockIsTheTextASaveWritesAndPastesBackAsItWas)
{
    const auto page = openPage(threeBlocks);
    pick(*page, 1);
    page->copyBlock();
    const QString copied = gui::ClipboardText();
    // The file gave the width under "breite", but the copy writes it under "width", as a save
    // does, and with CRLF line ends.
    EXPECT_EQ(copied, ">\r\n- plugintyp\r\nPark\r\n- name\r\nZwei\r\n- width\r\n5\r\n<\r\n");
    EXPECT_TRUE(bytes(*page).contains(copied.toLatin1()));

    // Into another page, after its shown block; then saved and opened again.
    const auto other = newPage();
    // The new page has the single block "Neuer Park", so the pasted one follows it as the second
    // tab.
    other->pasteBlocks();
    EXPECT_EQ(itemTexts(*other), QStringList({"Neuer Park", "Zwei", "Hinzufügen"}));
    const QString path = tempPath("pasted.ini");
    ASSERT_TRUE(other->saveIn(path));
    const auto reopened = newPage();
    ASSERT_TRUE(reopened->useFile(path));
    EXPECT_EQ(itemTexts(*reopened), QStringList({"Neuer Park", "Zwei", "Hinzufügen"}));

    // Pasted text follows the rule of typed text, and the user is told once per paste what was changed.
    gui::SetClipboardText(
        QString::fromUtf8(">\n- plugintyp\nPark\n- name\n„Preis“ – 5 € Łódź 😀\n<\n>\n- plugintyp\nPark\n"
                          "- name\n5 € Ł\u00a0x\n<\n"));
    // One notice is queued for two blocks, and a character found in both, such as "€", is listed
    // once. In the first name "€" becomes "EUR", while "Ł", "ź" and the emoji drop out, so "Łódź"
    // shrinks to "ód" and the space behind it stays. The non-breaking space in the second name is
    // kept.
    script->expectNotify();
    other->pasteBlocks();
    EXPECT_EQ(itemTexts(*other),
        QStringList({"Neuer Park", "Zwei", "\"Preis\" - 5 EUR ód ", "5 EUR \u00a0x", "Hinzufügen"}));
    EXPECT_EQ(script->shown().back().text,
        "Beim Einfügen ersetzt: „„“ durch „\"“, „““ durch „\"“, „–“ durch „-“, „€“ durch „EUR“.\r\n„Ł“, „ź“, "
        "„😀“ "
        "können in einer Plugindatei nicht gespeichert werden und wurden beim Einfügen weggelassen.");
    EXPECT_EQ(script->pending(), 0) << "one notice for the paste";
    // Text of one byte per character, as a copy from a page gives it, pastes without a word.
    other->run(Command::Undo);
    // Read as Latin-1 these are two characters, "Ã" and a non-breaking space. A file can hold
    // both, so no notice is queued for this paste.
    gui::SetClipboardText(QString::fromLatin1(">\n- plugintyp\nPark\n- name\nVoil\xc3\xa0\n<\n"));
    other->pasteBlocks();
    EXPECT_TRUE(itemTexts(*other).contains(QString::fromLatin1("Voil\xc3\xa0")));
    other->run(Command::Undo);

    // Text without a block pastes nothing and says so.
    gui::SetClipboardText("- title\nnur Kopf\n");
    script->expectNotify();
    other->pasteBlocks();
    EXPECT_EQ(itemTexts(*other), QStringList({"Neuer Park", "Zwei", "Hinzufügen"}));
}

TEST_F(UndoTest, DuplicatedAndMovedBlocksAreSavedInTheirNewOrder)
{
    const auto page = openPage(threeBlocks);
    pick(*page, 0);
    page->run(Command::Duplicate);
    EXPECT_EQ(page->currentItem, 1) << "the copy follows the block and is shown";
    typeInto(field(*page, 0), "Eins b");
    EXPECT_EQ(page->values().block(0)->name(), "Eins") << "the copy has values of its own";
    // The copy starts at place 1 and moves to 2 and then 3. The third call finds it at the end of
    // the blocks and changes nothing, and the move left afterwards puts it at 2, before "Drei".
    page->run(Command::MoveRight);
    page->run(Command::MoveRight);
    page->run(Command::MoveRight);
    EXPECT_EQ(itemTexts(*page), QStringList({"Eins", "Zwei", "Drei", "Eins b", "Hinzufügen"}))
        << "the add item stays last";
    page->run(Command::MoveLeft);
    const QString path = tempPath("moved.ini");
    ASSERT_TRUE(page->saveIn(path));
    const auto reopened = newPage();
    ASSERT_TRUE(reopened->useFile(path));
    EXPECT_EQ(itemTexts(*reopened), QStringList({"Eins", "Zwei", "Eins b", "Drei", "Hinzufügen"}));
}

TEST_F(UndoTest, TheBlockMenuOffersTheBlockCommandsAndNothingOnTheAddItem)
{
    const auto page = openPage(threeBlocks);
    // With no block on the clipboard the paste entry has to be greyed, which the script records as
    // "(aus)".
    gui::SetClipboardText(QString());
    script->answerMenu(0);
    // The event names tab 1, so the chosen first entry duplicates "Zwei" without a pick
    // beforehand.
    emitEvent(gui::GadgetMenu, page->tabber, 1);
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_EQ(script->shown().back().kind, ScriptedDialogs::Kind::Menu);
    EXPECT_EQ(script->shown().back().text,
        "Duplizieren\tCtrl+D\nNach links\tCtrl+Shift+PgUp\nNach rechts\tCtrl+Shift+PgDown\nKopieren\tCtrl+C\n"
        "Einfügen\tCtrl+V (aus)\nEntfernen\tCtrl+Shift+Del\nUmbenennen…\tF2\nVerwendungen\tShift+F12");
    EXPECT_EQ(script->shown().back().at, page->tabber->ScreenPosition(0, 0)) << "where the tab strip says";
    EXPECT_EQ(itemTexts(*page), QStringList({"Eins", "Zwei", "Zwei", "Drei", "Hinzufügen"}));

    // Entries are counted from 0 and greyed ones count too: duplicate, left, right, copy and paste
    // take 0 to 4, so 5 is remove.
    script->answerMenu(5);
    emitEvent(gui::GadgetMenu, page->tabber, 0);
    EXPECT_EQ(itemTexts(*page), QStringList({"Zwei", "Zwei", "Drei", "Hinzufügen"}));
    EXPECT_EQ(script->shown().size(), 2u) << "removing asks nothing";
}

// Entries that cannot apply to the block are greyed: moving past an end, removing the only block, pasting
// without blocks on the clipboard.
TEST_F(UndoTest, TheBlockMenuGreysWhatCannotApply)
{
    const QByteArray oneBlock = "- title\nKopf\n>\n- plugintyp\nPark\n- name\nEins\n<\n";
    const QString aBlock = QStringLiteral(">\r\n- plugintyp\r\nPark\r\n- name\r\nVier\r\n<\r\n");
    const struct
    {
        const char* what;
        QByteArray file;
        int block;
        QString clipboard;
        QStringList greyed;
    } cases[] = {
        {"the only block", oneBlock, 0, QString(), {"Nach links", "Nach rechts", "Einfügen", "Entfernen"}},
        {"the first of three, a block copied", threeBlocks, 0, aBlock, {"Nach links"}},
        {"the middle one, a block copied", threeBlocks, 1, aBlock, {}},
        {"the last one, a text copied", threeBlocks, 2, QStringLiteral("Eins"), {"Nach rechts", "Einfügen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto page = openPage(c.file);
        gui::SetClipboardText(c.clipboard);
        // No entry is chosen: only the texts the menu offered matter here.
        script->answerMenu(-1);
        emitEvent(gui::GadgetMenu, page->tabber, c.block);
        QStringList greyed;
        for (const QString& line : script->shown().back().text.split(u'\n')) {
            // A greyed line looks like "Nach links\tCtrl+Shift+PgUp (aus)". The part before the
            // tab is the bare label that the table lists.
            if (line.endsWith(" (aus)"))
                greyed << line.section(u'\t', 0, 0);
        }
        EXPECT_EQ(greyed, c.greyed);
    }
}

TEST_F(UndoTest, FindShowsTheHitInItsBlockWithTheTextSelected)
{
    // As in the undo test with focus checks, the window has to be active before HasFocus can say
    // anything.
    applet.Window->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(applet.Window->widget()));
    const auto page = openPage(threeBlocks + ">\n- plugintyp\nHaus\n- name\nM\xfchle\n- etagen\n3\n<\n");
    // The search ignores case: "HLE" finds "Mühle". The answer 0 takes the first hit, and only the
    // three letters found are selected in the field, not the whole name.
    script->answerFind("HLE", 0);
    page->run(Command::Find);
    EXPECT_EQ(script->shown().back().text, "Mühle – Name: Mühle\n(1)");
    EXPECT_EQ(page->currentItem, 3) << "a block never shown before";
    gui::Gadget* name = field(*page, 0);
    EXPECT_TRUE(name->HasFocus());
    EXPECT_EQ(qobject_cast<QLineEdit*>(name->widget())->selectedText(), "hle");

    // F3 and Shift+F3 walk the hits of the last search, round the page.
    script->answerFind("zwei", 0);
    page->run(Command::Find);
    EXPECT_EQ(page->currentItem, 1);
    // No block holds "Breite" as a value, so the hits come from the width fields themselves, one
    // in each "Park" block. The answer 1 takes the second. Walking on gives blocks 2 and then 0,
    // since "Mühle" has no such field, and one step back leads to 2 again.
    script->answerFind("Breite", 1);
    page->run(Command::Find);
    EXPECT_EQ(page->currentItem, 1);
    page->run(Command::FindNext);
    EXPECT_EQ(page->currentItem, 2);
    page->run(Command::FindNext);
    EXPECT_EQ(page->currentItem, 0);
    page->run(Command::FindPrevious);
    EXPECT_EQ(page->currentItem, 2);

    // A block's plugin type is one of its values: found, listed and shown like the others.
    script->answerFind("haus", 0);
    page->run(Command::Find);
    EXPECT_EQ(script->shown().back().text, "Mühle – Plugintyp: Haus\n(1)");
    EXPECT_EQ(page->currentItem, 3);
    EXPECT_EQ(page->foundLines("park").lines,
        QStringList({"Eins – Plugintyp: Park", "Zwei – Plugintyp: Park", "Drei – Plugintyp: Park"}));

    // Typed on, a text is looked for in the blocks that held the text before; after a change, in all.
    EXPECT_EQ(page->foundLines("Dr").total, 1);
    EXPECT_EQ(page->foundLines("Dre").total, 1);
    const std::shared_ptr<BlockValues> second = page->values().block(1);
    // Edits the document directly, past the page's fields. This block held no "Dr" in the searches
    // before, so a search that only narrowed the earlier hits would miss "Dreizehn".
    page->document->editField(second, second->type(), second->chosenValues().nameIndex(), "Dreizehn");
    EXPECT_EQ(page->foundLines("Drei").total, 2) << "the changed block is looked at too";
    EXPECT_EQ(page->foundLines("Dreiz").total, 1);
    EXPECT_EQ(page->foundLines("Dr").total, 2) << "shorter: every block again";
    page->document->undo();

    // A value changed after the search is found on the walk, which goes on from the hit shown.
    script->answerFind("Drei", 0);
    page->run(Command::Find);
    EXPECT_EQ(page->currentItem, 2);
    const std::shared_ptr<BlockValues> first = page->values().block(0);
    // Renames the first block after the search ended with "Drei" as its one hit. The walk has to
    // look at the values as they are now, so the next hit is block 0, and the one after it is
    // block 2 again.
    page->document->editField(first, first->type(), first->chosenValues().nameIndex(), "Dreieck");
    page->run(Command::FindNext);
    EXPECT_EQ(page->currentItem, 0) << "round the page";
    page->run(Command::FindNext);
    EXPECT_EQ(page->currentItem, 2);
}

} // namespace

// A pasted block whose name is too long to lay out is shown with its name cut, in a field that cannot be
// typed into: the value stays whole, and Enter edits it whole, as one step that undo takes back exactly.
TEST_F(UndoTest, AValueTooLongForItsFieldIsShownCutAndEditedWhole)
{
    const auto page = openPage(threeBlocks);
    // Three times the length a field shows, so the value cannot fit and has to be cut.
    const QByteArray name(gui::TextFieldGadget::shownLength * 3, 'n');
    gui::SetClipboardText(QString::fromLatin1(">\n- plugintyp\nPark\n- name\nA\xa0" + name + "\n<\n"));
    page->pasteBlocks();
    const QByteArray pasted = bytes(*page);
    ASSERT_TRUE(pasted.contains("A\xa0" + name + "\r\n"));
    auto* gadget = static_cast<gui::TextFieldGadget*>(field(*page, 0));
    auto* shown = static_cast<QLineEdit*>(gadget->widget());
    EXPECT_TRUE(gadget->showsCut());
    EXPECT_TRUE(shown->isReadOnly());
    EXPECT_EQ(shown->text().size(), gui::TextFieldGadget::shownLength + 2);
    // The gadget hands out the whole value although the line edit inside it holds the shorter
    // text, so code reading the field never gets the cut form.
    EXPECT_EQ(gadget->GetText(), QString::fromLatin1("A\xa0" + name));

    // Typing does nothing to the value; Enter hands it whole to the editor for long values.
    QTest::keyClicks(shown, "xyz");
    EXPECT_EQ(bytes(*page), pasted);
    // The function receives the value and returns the new one. The added "!" at the far end shows
    // that the editor was given the whole text, beyond what the field displays.
    script->answerEditLongText([](const QString& text) { return text + "!"; });
    QTest::keyClick(shown, Qt::Key_Return);
    // The record is the full length, then the first 20 characters: "A", the non-breaking space and
    // 18 times "n". The 2 added to the size of the name stands for those first two characters.
    EXPECT_EQ(script->shown().back().text,
        QString::number(name.size() + 2) + QStringLiteral(": A\u00a0") + QString(18, u'n'));
    EXPECT_TRUE(bytes(*page).contains("A\xa0" + name + "!\r\n"));
    EXPECT_EQ(gadget->GetText(), QString::fromLatin1("A\xa0" + name + "!"));
    page->undo();
    EXPECT_EQ(bytes(*page), pasted);
    EXPECT_EQ(field(*page, 0)->GetText(), QString::fromLatin1("A\xa0" + name));

    // Cancelled, nothing changes; made short, the field takes typing again.
    script->answerEditLongText([](const QString&) { return std::nullopt; });
    // A double click opens the same editor as Enter. The queued answer returns no text, which
    // stands for cancelling.
    QTest::mouseDClick(static_cast<QLineEdit*>(field(*page, 0)->widget()), Qt::LeftButton);
    EXPECT_EQ(bytes(*page), pasted);
    script->answerEditLongText([](const QString&) { return QString("Kurz"); });
    QTest::keyClick(static_cast<QLineEdit*>(field(*page, 0)->widget()), Qt::Key_Return);
    // The gadget is asked for again, because the undo and the edits since may have changed which
    // one shows the block.
    gadget = static_cast<gui::TextFieldGadget*>(field(*page, 0));
    EXPECT_FALSE(gadget->showsCut());
    EXPECT_FALSE(static_cast<QLineEdit*>(gadget->widget())->isReadOnly());
    EXPECT_EQ(itemTexts(*page).at(1), "Kurz");
    page->undo();
    EXPECT_EQ(bytes(*page), pasted);
    // Every queued answer has been used, so the double click really did open the editor and was
    // not just ignored.
    EXPECT_EQ(script->pending(), 0);
}

// A name of megabytes costs no more than a short one where the block's name is shown: its tab and the lines
// of a search are cut before they are laid out. The page still knows the whole name, as kept in its bytes,
// for the values that name the block.
TEST_F(UndoTest, AVeryLongNameIsShownCutAndKnownWhole)
{
    const auto page = openPage(threeBlocks);
    const QString name = QStringLiteral("A\u00a0") + QString(gui::TextFieldGadget::shownLength * 3, u'n');
    gui::SetClipboardText(QStringLiteral(">\n- plugintyp\nPark\n- name\n") + name + QStringLiteral("\n<\n"));
    page->pasteBlocks();
    // The cut form is the first lineLength characters and an ellipsis. In a line of a search the
    // block's name and the value are each cut on their own, so the same piece appears twice.
    const QString cut = name.left(ShownText::lineLength) + QStringLiteral("\u2026");
    EXPECT_EQ(itemTexts(*page).at(1), cut);
    EXPECT_EQ(page->foundLines("nnnn").lines, QStringList {cut + QStringLiteral(" \u2013 Name: ") + cut});
    // Only the exact whole name counts: one "n" more does not match, and neither does the text on
    // the tab. After the undo no block bears the name any longer, so it is unknown again.
    EXPECT_TRUE(page->document->namesBlock(name));
    EXPECT_FALSE(page->document->namesBlock(name + "n"));
    EXPECT_FALSE(page->document->namesBlock(cut));
    page->undo();
    EXPECT_FALSE(page->document->namesBlock(name));
    EXPECT_EQ(script->pending(), 0);
}
