/*
 * Presses keys in a running applet and checks the page shown, the widget that has the keyboard,
 * the toolbar and the plugin values that result. The fixture starts the applet and waits until its
 * window is active; press() then sends each key to whatever widget has the focus at that moment.
 * Tests open pages by dropping files or by keys whose dialogs are answered from the script, so an
 * answer must be queued before its key is pressed. The tables of keys run on one applet without a
 * reset, so each row begins where the row before it ended.
 */
#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QUrl>
#include <QWidget>
#include <QtTest/QTest>

#include "AppFixture.h"
#include "app/THelpTab.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Clipboard.h"
#include "gui/Gadget.h"
#include "gui/TabStrip.h"
#include "gui/TabberGadget.h"
#include "gui/ToolbarGadget.h"
#include "plugin/BlockValues.h"
#include "plugin/PluginValues.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// The two titles tell the tests which of the file dialogs came up.
const QString openTitle = "Wählen Sie eine Pluginkonfigurationsdatei aus";
const QString saveTitle = "Wählen Sie bitte einen Speicherort aus";

} // namespace

class KeyTest : public AppFixture
{
protected:
    void SetUp() override
    {
        start();
        window()->activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active.
        // Without this wait press() would fall back to the window, and the focus checks would
        // fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    QWidget* window() const { return applet->Window->widget(); }

    // A key pressed where the keyboard is, as the user would press it.
    void press(QKeyCombination key)
    {
        // Looked up for each press, because the key before may have moved the focus to another
        // widget or page.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window();
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }

    // Null while the page shown is no TPluginTab, as on the help page, so a test calls this only
    // once a plugin page is in front.
    TPluginTab* current() const { return dynamic_cast<TPluginTab*>(applet->currentTab()); }
    static QWidget* firstField(TPluginTab* page)
    {
        return page->headerInformations.at(0)->txtField->widget();
    }
    // A plugin file with `blocks` blocks.
    QString writeBlocks(const QString& name, int blocks)
    {
        QByteArray bytes = "- title\r\nT\r\n";
        // The number in the name makes the order of the blocks visible: two blocks are named "Park
        // 0" and "Park 1".
        for (int i = 0; i < blocks; ++i)
            bytes += ">\r\n- plugintyp\r\nPark\r\n- name\r\nPark " + QByteArray::number(i) + "\r\n<\r\n";
        writeBytes(path(name), bytes);
        return path(name);
    }
};

TEST_F(KeyTest, EveryToolbarItemHasItsDocumentedKeysAndThePlatformsOwn)
{
    struct Case
    {
        const char* command;
        QKeySequence documented;
        QKeySequence::StandardKey platform;
        QString tip;
    };
    const Case cases[] = {
        {"Neu", Qt::CTRL | Qt::Key_N, QKeySequence::New,
            "Neu\r\nErstellt ein neues, leeres und unbenanntes Plugin"},
        {"Öffnen", Qt::CTRL | Qt::Key_O, QKeySequence::Open,
            "Öffnen\r\nStartet den Dateibrowser für die Auswahl einer Plugindatei"},
        {"Speichern", Qt::CTRL | Qt::Key_S, QKeySequence::Save,
            "Speichern\r\nSpeichert das Plugin in die Datei aus der es geladen wurde"},
        {"Speichern unter...", Qt::CTRL | Qt::SHIFT | Qt::Key_S, QKeySequence::SaveAs,
            "Speichern unter...\r\nStartet den Dateibrowser für eine spezifische Dateiabspeicherung"},
        {"Tab schließen", Qt::CTRL | Qt::Key_W, QKeySequence::Close,
            "Tab schließen\r\nSchließt das Plugin des aktuell geöffneten Tabs"},
        {"Alle Tabs schließen", Qt::CTRL | Qt::SHIFT | Qt::Key_W, QKeySequence::UnknownKey,
            "Alle Tabs schließen\r\nSchließt alle geöffneten Plugins sowie deren Tabs"},
    };
    auto* toolbar = dynamic_cast<gui::ToolbarGadget*>(applet->toolbar);
    ASSERT_NE(toolbar, nullptr);
    // The loop below indexes both the cases and the toolbar items up to 5, so a different count
    // has to stop the test here.
    ASSERT_EQ(toolbar->CountItems(), 6);
    QList<QKeySequence> taken;
    for (int i = 0; i < 6; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.command);
        const QList<QKeySequence> keys = toolbar->action(i)->shortcuts();
        ASSERT_FALSE(keys.isEmpty());
        // The order matters: QAction treats the first shortcut as its primary one, and the tooltip
        // checked below names this key.
        EXPECT_EQ(keys.first(), c.documented);
        // Qt is asked for the bindings because they differ between platforms. The list can be
        // empty, as for UnknownKey in the last case, and then only the documented key is required.
        for (const QKeySequence& key : QKeySequence::keyBindings(c.platform)) {
            EXPECT_TRUE(keys.contains(key)) << key.toString().toStdString();
        }
        // A key on two items would trigger neither.
        for (const QKeySequence& key : keys) {
            EXPECT_FALSE(taken.contains(key)) << key.toString().toStdString();
            // Added at once and not after the loop, so a key listed twice on the same item is
            // noticed too.
            taken.append(key);
        }
        EXPECT_EQ(toolbar->Item(i).tip, c.tip);
        // Expects the item's tip with plain line feeds and the key in brackets, which for the
        // first item ends in "(Ctrl+N)" where the platform writes the key that way.
        EXPECT_EQ(toolbar->action(i)->toolTip(),
            QString(c.tip).replace("\r\n", "\n") + " (" + c.documented.toString(QKeySequence::NativeText)
                + ")");
    }
}

TEST_F(KeyTest, TheDocumentedKeysRunTheirCommands)
{
    press(Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "<unknown>"}));

    // Saving a page without a file means choosing one, by either key; the save button stays off.
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::SHIFT | Qt::Key_S}) {
        // Queued before the key, since the dialog opens while the key press is being handled.
        script->answerFile("");
        press(key);
        ASSERT_FALSE(script->shown().empty());
        EXPECT_EQ(script->shown().back().text, saveTitle);
        EXPECT_TRUE(script->shown().back().save);
    }
    // The states follow the order of the toolbar: new, open, save, save as, close, close all. Only
    // the third, save, is off, although its key has just worked as "save as".
    EXPECT_EQ(toolbarStates(), QList<int>({1, 1, 0, 1, 1, 1}));
    const QString file = path("first.ini");
    script->answerFile(file);
    press(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "first.ini"}));

    // With a file, the save key writes into it without asking.
    const size_t shown = script->shown().size();
    // The keyboard is still in the first field, the title.
    QTest::keyClicks(QApplication::focusWidget(), "Neu");
    press(Qt::CTRL | Qt::Key_S);
    // An unchanged number of messages proves that no dialog came up; the file's contents then
    // prove that the key did save.
    EXPECT_EQ(script->shown().size(), shown);
    EXPECT_TRUE(readBytes(file).startsWith("- title\r\nNeu\r\n"));

    script->answerFile(writePlugin("second.ini", "2"));
    press(Qt::CTRL | Qt::Key_O);
    EXPECT_EQ(script->shown().back().text, openTitle);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "first.ini", "second.ini"}));

    press(Qt::CTRL | Qt::Key_W);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "first.ini"}));
    press(Qt::CTRL | Qt::Key_N);
    // Closing all pages asks before it goes on, here because of the new page or the one still
    // open. After the answer 0 only the help page is left.
    script->answerProceed(0);
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_W);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe"}));

    // On the help page the save keys do nothing.
    press(Qt::CTRL | Qt::Key_S);
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    // No answer queued above is left over, so each expected dialog did appear.
    EXPECT_EQ(script->pending(), 0);

    press(Qt::CTRL | Qt::Key_Q);
    // The key only sets a flag; the applet still exists and can be read here.
    EXPECT_EQ(applet->mustClose, 1);
}

TEST_F(KeyTest, PageKeysGoRoundTheMainTabsAndF1ShowsTheHelp)
{
    // The help page is at index 0, so the dropped files become pages 1 and 2, and b.ini, dropped
    // last, is in front.
    drop(writePlugin("a.ini", "A"));
    drop(writePlugin("b.ini", "B"));
    struct Case
    {
        const char* name;
        QKeyCombination key;
        int current;
    };
    // From page 2 (b.ini), each key in turn.
    const Case cases[] = {
        {"Ctrl+Tab past the end", Qt::CTRL | Qt::Key_Tab, 0},
        {"Ctrl+Tab", Qt::CTRL | Qt::Key_Tab, 1},
        {"Ctrl+PgDown", Qt::CTRL | Qt::Key_PageDown, 2},
        {"Ctrl+PgDown past the end", Qt::CTRL | Qt::Key_PageDown, 0},
        {"Ctrl+PgUp before the start", Qt::CTRL | Qt::Key_PageUp, 2},
        {"Ctrl+PgUp", Qt::CTRL | Qt::Key_PageUp, 1},
        {"Ctrl+Shift+Tab", Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, 0},
        // X11 reports Shift+Tab as Backtab.
        {"Ctrl+Shift+Backtab", Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 2},
        {"F1", QKeyCombination(Qt::Key_F1), 0},
        {"F1 on the help page", QKeyCombination(Qt::Key_F1), 0},
    };
    // With three pages the index wraps at both ends: Ctrl+PgDown on 2 leads to 0, and Ctrl+PgUp on
    // 0 leads to 2. A row moved or removed changes the expected index of those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.key);
        // The applet's index, the selected tab and the visible panel are separate states, and a
        // switch has to keep all three in step.
        EXPECT_EQ(applet->currentItem, c.current);
        EXPECT_EQ(applet->tabber->SelectedGadgetItem(), c.current);
        EXPECT_TRUE(applet->tabs[static_cast<size_t>(c.current)]->panel->IsShown());
        // On the help page save, save as and close are off; with a page loaded from a file all six
        // are on.
        EXPECT_EQ(toolbarStates(),
            c.current == 0 ? QList<int>({1, 1, 0, 0, 0, 1}) : QList<int>({1, 1, 1, 1, 1, 1}));
    }
    // The help page takes the keyboard, so the keys that scroll reach its document.
    EXPECT_EQ(
        QApplication::focusWidget(), dynamic_cast<THelpTab*>(applet->tabs[0].get())->htmlView->widget());
}

// A page shown again takes the keyboard where the user left it, caret and all, whether it comes back by
// Ctrl+Tab or by a click on its tab; a page never shown before gives it to its first field. While the user
// walks the strip with the keyboard, the keyboard stays on the strip.
TEST_F(KeyTest, APageShownAgainTakesTheKeyboardWhereItWasLeft)
{
    drop(writeBlocks("a.ini", 2));
    TPluginTab* a = current();
    drop(writeBlocks("b.ini", 2));
    TPluginTab* b = current();
    ASSERT_NE(a, b);
    // b.ini was dropped last and is in front, so one step back leads to a.ini.
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab);
    ASSERT_EQ(current(), a);
    a->focusCurrentBlock();
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(field);
    // Set by hand, so that finding 3 again later shows the caret was kept and not placed anew.
    field->setCursorPosition(3);

    press(Qt::CTRL | Qt::Key_Tab);
    ASSERT_EQ(current(), b);
    EXPECT_EQ(QApplication::focusWidget(), firstField(b)) << "shown the first time";
    b->focusCurrentBlock();
    QWidget* second = QApplication::focusWidget();
    // If both were the same widget, the check after the click could not tell a remembered place
    // from the default first field.
    ASSERT_NE(second, firstField(b));

    press(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab);
    ASSERT_EQ(current(), a);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->cursorPosition(), 3);
    // QLineEdit selects its whole text when the focus arrives with a tab or shortcut reason, so
    // giving the focus back needs care about more than the widget.
    EXPECT_FALSE(field->hasSelectedText()) << "the next key would overwrite a selected value";

    gui::TabStrip* strip = static_cast<gui::TabberGadget*>(applet->tabber)->tabStrip();
    // A page's position in applet->tabs is also its position on the strip: help 0, a.ini 1, b.ini
    // 2.
    const int tabOfB
        = static_cast<int>(std::find_if(applet->tabs.begin(), applet->tabs.end(), [b](const auto& page) {
              return page.get() == b;
          }) - applet->tabs.begin());
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(tabOfB).center());
    ASSERT_EQ(current(), b);
    EXPECT_EQ(QApplication::focusWidget(), second) << "after a click on the tab";

    strip->setFocus();
    // Goes from b.ini to a.ini. If the page took the focus now, the next arrow key would move a
    // caret in a field and the walk along the strip would end.
    QTest::keyClick(strip, Qt::Key_Left);
    ASSERT_EQ(current(), a);
    EXPECT_EQ(QApplication::focusWidget(), strip) << "walking the strip";
}

// On the help page Alt+Left is the help view's: back to the help page read before, as in a browser.
TEST_F(KeyTest, AltLeftOnTheHelpPageGoesBackInTheHelp)
{
    auto* help = dynamic_cast<THelpTab*>(applet->tabs[0].get());
    ASSERT_TRUE(help);
    writeBytes(path("help/zweite.htm"), "<html><body><p>Zweite Seite</p></body></html>");
    // Pages load asynchronously. The first one has to be there before the second is requested, or
    // the history would have nothing to go back to.
    QTRY_VERIFY(help->htmlView->HtmlViewCurrentURL().endsWith("index.htm"));
    help->htmlView->HtmlViewGo(QUrl::fromLocalFile(path("help/zweite.htm")).toString());
    QTRY_VERIFY(help->htmlView->HtmlViewCurrentURL().endsWith("zweite.htm"));
    // The help page is already in front; F1 is pressed to bring the keyboard into its view, where
    // Alt+Left is handled.
    press(Qt::Key_F1);
    ASSERT_EQ(QApplication::focusWidget(), help->htmlView->widget());

    press(Qt::ALT | Qt::Key_Left);
    EXPECT_TRUE(help->htmlView->HtmlViewCurrentURL().endsWith("index.htm"))
        << help->htmlView->HtmlViewCurrentURL().toStdString();
    // The keys move within the help's own history and must leave the main tab alone.
    EXPECT_EQ(applet->currentTab(), help);
    press(Qt::ALT | Qt::Key_Right);
    EXPECT_TRUE(help->htmlView->HtmlViewCurrentURL().endsWith("zweite.htm"));
}

TEST_F(KeyTest, BlockKeysStepThroughTheBlocksAndStopBeforeTheAddTab)
{
    drop(writeBlocks("three.ini", 3));
    TPluginTab* page = current();
    // Three blocks and the add tab at the end, index 3.
    ASSERT_EQ(page->tabber->CountItems(), 4);
    // Begins at block 0 with the keyboard inside it, so the first row can test the lower end.
    page->SelectItem(0);
    page->updateTabber();
    page->focusCurrentBlock();
    struct Case
    {
        const char* name;
        QKeyCombination key;
        int block;
    };
    const Case cases[] = {
        {"Alt+PgUp at the first block", Qt::ALT | Qt::Key_PageUp, 0},
        {"Alt+PgDown", Qt::ALT | Qt::Key_PageDown, 1},
        {"Alt+PgDown to the last block", Qt::ALT | Qt::Key_PageDown, 2},
        {"Alt+PgDown at the last block", Qt::ALT | Qt::Key_PageDown, 2},
        {"Alt+PgUp", Qt::ALT | Qt::Key_PageUp, 1},
    };
    // Unlike the main tabs, the blocks do not wrap: the rows go 0, 1, 2, 2, 1, and the key at
    // block 2 stays there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.key);
        EXPECT_EQ(page->currentItem, c.block);
        EXPECT_EQ(page->tabber->SelectedGadgetItem(), c.block);
        // Still four tabs, so stepping past the last block has not added one.
        EXPECT_EQ(page->tabber->CountItems(), 4);
        EXPECT_EQ(applet->currentTab(), page);
        // The keyboard follows into the block shown.
        EXPECT_EQ(QApplication::focusWidget(),
            page->CurrentTabGroup()->currentPluginType()->textfields.at(0)->txtField->widget());
    }
    // Stepping through blocks only changes what is shown and must not count as an edit.
    EXPECT_FALSE(page->isModified());

    // On the help page they do nothing.
    press(Qt::Key_F1);
    press(Qt::ALT | Qt::Key_PageDown);
    EXPECT_EQ(applet->currentItem, 0);
}

// The page's keys come before the text field's own: Ctrl+Z is the page's undo, not the field's, and Ctrl+D
// duplicates the block instead of deleting a character.
TEST_F(KeyTest, PageKeysActWhileATextFieldHasTheKeyboard)
{
    drop(writeBlocks("keys.ini", 2));
    TPluginTab* page = current();
    QWidget* name = page->CurrentTabGroup()->currentPluginType()->textfields.at(0)->txtField->widget();
    name->setFocus();
    // Puts the caret behind "Park 0" and clears any selection, so the typed letters are appended
    // and do not replace the name.
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, "xy");
    // Reads the page's values and not the widgets, so the checks cover the data that the keys
    // change.
    auto nameOf = [page](int block) { return page->values().block(block)->name(); };
    EXPECT_EQ(nameOf(0), "Park 0xy");
    struct Case
    {
        const char* name;
        QKeyCombination key;
        QStringList blocks;
        bool modified;
    };
    // One undo takes back both typed letters and makes the page unmodified again. Ctrl+D puts the
    // copy behind its block and makes it the current one: the next key moves it from index 1 to 2,
    // past "Park 1", and the last key moves it back.
    const Case cases[] = {
        {"Ctrl+Z", Qt::CTRL | Qt::Key_Z, {"Park 0", "Park 1"}, false},
        {"Ctrl+Y", Qt::CTRL | Qt::Key_Y, {"Park 0xy", "Park 1"}, true},
        {"Ctrl+Z again", Qt::CTRL | Qt::Key_Z, {"Park 0", "Park 1"}, false},
        {"Ctrl+Shift+Z", Qt::CTRL | Qt::SHIFT | Qt::Key_Z, {"Park 0xy", "Park 1"}, true},
        {"Ctrl+D", Qt::CTRL | Qt::Key_D, {"Park 0xy", "Park 0xy", "Park 1"}, true},
        {"Ctrl+Shift+PgDown", Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown, {"Park 0xy", "Park 1", "Park 0xy"},
            true},
        {"Ctrl+Shift+PgUp", Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp, {"Park 0xy", "Park 0xy", "Park 1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.key);
        QStringList names;
        for (int block = 0; block < page->values().blockCount(); ++block)
            names.append(nameOf(block));
        EXPECT_EQ(names, c.blocks);
        EXPECT_EQ(page->isModified(), c.modified);
        // Stops here if no widget has the focus, since the next line reads from it.
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_TRUE(QApplication::focusWidget()->inherits("QLineEdit")) << "the keyboard stays in a field";
    }

    // Copy and paste of blocks belong to the block tabs; in a field they copy and paste text.
    auto* strip = static_cast<gui::TabberGadget*>(page->tabber)->tabStrip();
    // Needed because the rows above left the keyboard in a text field, where Ctrl+C would copy
    // text and not the block.
    strip->setFocus();
    press(Qt::CTRL | Qt::Key_C);
    // A copied block is put on the clipboard as text in the form the plugin file uses.
    EXPECT_TRUE(gui::ClipboardText().startsWith(">\r\n- plugintyp\r\nPark\r\n"));
    press(Qt::CTRL | Qt::Key_V);
    // The file had two blocks, Ctrl+D made them three and the paste makes four.
    EXPECT_EQ(page->values().blockCount(), 4);
}

TEST_F(KeyTest, NewAndOpenedPagesTakeTheKeyboard)
{
    press(Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(QApplication::focusWidget(), firstField(current()));
    // Typed without a click or setFocus(), so the text arrives only if the new page took the
    // keyboard by itself.
    QTest::keyClicks(QApplication::focusWidget(), "Mein Titel");
    EXPECT_EQ(current()->headerInformations.at(0)->getValue(), "Mein Titel");

    const QString file = writePlugin("opened.ini", "O");
    script->answerFile(file);
    press(Qt::CTRL | Qt::Key_O);
    TPluginTab* opened = current();
    EXPECT_EQ(opened->fileName(), file);
    EXPECT_EQ(QApplication::focusWidget(), firstField(opened));

    // Opening it again from another page shows it, with the keyboard in its form.
    press(Qt::Key_F1);
    drop(file);
    // The same page object as before: a file that is already open is brought to the front and not
    // loaded into a second page.
    EXPECT_EQ(current(), opened);
    EXPECT_EQ(QApplication::focusWidget(), firstField(opened));

    // So do pages chosen by the keyboard.
    press(Qt::CTRL | Qt::Key_PageUp);
    EXPECT_EQ(QApplication::focusWidget(), firstField(current()));
}
