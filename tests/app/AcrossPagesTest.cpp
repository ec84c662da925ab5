#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>

#include "AppFixture.h"
#include "document/PluginDocument.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Gadget.h"
#include "gui/TabStrip.h"
#include "gui/TabberGadget.h"
#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

QByteArray park(const QByteArray& name, const QByteArray& width)
{
    return ">\r\n- plugintyp\r\nPark\r\n- name\r\n" + name + "\r\n- breite\r\n" + width + "\r\n<\r\n";
}

QByteArray house(const QByteArray& name, const QByteArray& floors)
{
    return ">\r\n- plugintyp\r\nHaus\r\n- name\r\n" + name + "\r\n- etagen\r\n" + floors + "\r\n<\r\n";
}

} // namespace

// Two pages of a mod: a.ini's park "Eiche" names "Linde" as its width, b.ini has the park "Linde" and a
// house whose floors name it too.
class AcrossPagesTest : public AppFixture
{
protected:
    void SetUp() override
    {
        writeBytes(path("a.ini"), "- title\r\nA\r\n" + park("Eiche", "Linde"));
        writeBytes(path("b.ini"), "- title\r\nB\r\n" + park("Linde", "4") + house("Villa", "Linde"));
        TApplet::regFileToOpen(path("a.ini"));
        TApplet::regFileToOpen(path("b.ini"));
        start();
        applet->Window->widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(applet->Window->widget()));
        a = pluginPage(1);
        b = pluginPage(2);
    }

    void press(QKeyCombination key)
    {
        QWidget* target
            = QApplication::focusWidget() ? QApplication::focusWidget() : applet->Window->widget();
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }

    // Block `block` of `page` shown, the keyboard in the row of parameter `parameter`.
    void focusField(TPluginTab* page, int block, int parameter)
    {
        applet->SelectItem(-1, page);
        applet->updateTabber();
        page->SelectItem(block);
        page->updateTabber();
        page->CurrentTabGroup()->currentPluginType()->revealRow(parameter)->txtField->ActivateGadget();
    }

    // "page name:block:selected text" where the keyboard is.
    QString where() const
    {
        auto* page = dynamic_cast<TPluginTab*>(applet->currentTab());
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return (page ? page->GetName() : QString("-")) + ":" + QString::number(page ? page->currentItem : -1)
            + ":" + (field ? field->selectedText() : QString("-"));
    }

    static QString value(TPluginTab* page, int block, int parameter)
    {
        return page->values().block(block)->chosenValues().value(parameter);
    }

    // The row of parameter `parameter` of the block `page` shows (of the header for block -1).
    static TTextField* row(TPluginTab* page, int block, int parameter)
    {
        if (block < 0)
            return page->headerInformations.at(static_cast<size_t>(parameter)).get();
        return page->CurrentTabGroup()->currentPluginType()->row(parameter);
    }

    // What the link marker of a row says; empty while it shows none.
    static QString link(TTextField* row)
    {
        const QList<QAction*> actions = row->txtField->widget()->actions();
        return actions.isEmpty() || !actions.front()->isVisible() ? QString() : actions.front()->text();
    }

    // The page shown with its block `block`, as the user shows it.
    void show(TPluginTab* page, int block)
    {
        applet->SelectItem(-1, page);
        applet->updateTabber();
        page->SelectItem(block);
        page->updateTabber();
    }

    TPluginTab* a = nullptr;
    TPluginTab* b = nullptr;
};

TEST_F(AcrossPagesTest, F12GoesToTheBlockAValueNamesAndAltLeftComesBack)
{
    focusField(a, 0, 1);
    press(Qt::Key_F12);
    EXPECT_EQ(where(), "b.ini:0:Linde");
    // From the house's floors to the park, then back twice.
    focusField(b, 1, 1);
    press(Qt::Key_F12);
    EXPECT_EQ(where(), "b.ini:0:Linde");
    press(Qt::ALT | Qt::Key_Left);
    EXPECT_EQ(where(), "b.ini:1:");
    EXPECT_EQ(
        QApplication::focusWidget(), b->CurrentTabGroup()->currentPluginType()->row(1)->txtField->widget());
    press(Qt::ALT | Qt::Key_Left);
    EXPECT_EQ(where(), "a.ini:0:");
    press(Qt::ALT | Qt::Key_Left);
    EXPECT_EQ(where(), "a.ini:0:") << "nothing more to go back to";

    // A value that names no block is told; several blocks of the name are offered to choose from.
    applet->SelectItem(-1, a);
    applet->updateTabber();
    a->headerInformations.at(0)->txtField->ActivateGadget();
    script->expectNotify();
    press(Qt::Key_F12);
    EXPECT_EQ(script->shown().back().text, "„A“ ist der Name keines Blocks in den offenen Plugins.");
    writeBytes(path("c.ini"), house("Linde", "2"));
    drop(path("c.ini"));
    focusField(a, 0, 1);
    script->answerFind("", 1);
    press(Qt::Key_F12);
    EXPECT_EQ(script->shown().back().text, "b.ini – Park – Linde\nc.ini – Haus – Linde\n(2)");
    EXPECT_EQ(script->shown().back().hint, "Tippen grenzt die Liste ein") << "no search of values";
    EXPECT_EQ(where(), "c.ini:0:Linde");
}

TEST_F(AcrossPagesTest, ShiftF12ListsTheValuesThatNameTheBlockAndShowsTheOneChosen)
{
    focusField(b, 0, 0);
    script->answerFind("", 1);
    press(Qt::SHIFT | Qt::Key_F12);
    EXPECT_EQ(
        script->shown().back().text, "a.ini – Eiche – Breite: Linde\nb.ini – Villa – Etagen: Linde\n(2)");
    EXPECT_EQ(where(), "b.ini:1:Linde");
    // Typing narrows the list; the line chosen is one of those left.
    focusField(b, 0, 0);
    script->answerFind("eiche", 0);
    press(Qt::SHIFT | Qt::Key_F12);
    EXPECT_EQ(script->shown().back().text, "a.ini – Eiche – Breite: Linde\n(1)");
    EXPECT_EQ(where(), "a.ini:0:Linde");
}

TEST_F(AcrossPagesTest, F2RenamesTheBlockAndTheCheckedReferencesOneStepPerPage)
{
    focusField(b, 0, 0);
    script->answerRename({true, "Buche", {true, false}, false});
    press(Qt::Key_F2);
    EXPECT_EQ(script->shown().back().text,
        "Umbenennen: „Linde“\na.ini – Eiche – Breite: Linde\nb.ini – Villa – Etagen: Linde");
    EXPECT_EQ(value(b, 0, 0), "Buche");
    EXPECT_EQ(value(a, 0, 1), "Buche");
    EXPECT_EQ(value(b, 1, 1), "Linde") << "unchecked";
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "a.ini *", "b.ini *"}));
    EXPECT_EQ(b->tabber->Item(0).text, "Buche");
    EXPECT_EQ(a->document->history().undoText(), "Umbenennen");
    EXPECT_EQ(b->document->history().count(), 1);
    a->undo();
    EXPECT_EQ(value(a, 0, 1), "Linde");
    EXPECT_EQ(value(b, 0, 0), "Buche") << "each page undoes its own step";

    // Nein changes nothing.
    script->answerRename({false, "Ahorn", {}, false});
    press(Qt::Key_F2);
    EXPECT_EQ(value(b, 0, 0), "Buche");
}

// The references in the other plugin files of the page's folder are listed one by one after the open
// pages' ones when the option is checked; the files with checked references open as modified pages with
// only those changed, a file whose references are all unchecked stays closed, nothing is written.
TEST_F(AcrossPagesTest, F2WithTheFolderOptionListsTheReferencesInTheFolderAndChangesTheCheckedOnes)
{
    writeBytes(path("d.ini"), park("Pappel", "Linde") + house("Laube", "Linde"));
    writeBytes(path("e.ini"), park("Birke", "linde"));
    writeBytes(path("f.ini"), park("Ulme", "Linde"));
    focusField(b, 0, 0);
    // The same name again changes nothing, and opens nothing.
    script->answerRename({true, "Linde", {}, true});
    press(Qt::Key_F2);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "a.ini", "b.ini"}));
    // The open pages' two references, then d.ini's first kept, its second and f.ini's unchecked.
    script->answerRename({true, "Buche", {true, true, true, false, false}, true});
    press(Qt::Key_F2);
    EXPECT_EQ(script->shown().back().text,
        "Umbenennen: „Linde“\na.ini – Eiche – Breite: Linde\nb.ini – Villa – Etagen: Linde\n"
        "d.ini – Pappel – Breite: Linde\nd.ini – Laube – Etagen: Linde\nf.ini – Ulme – Breite: Linde");
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "a.ini *", "b.ini *", "d.ini *"}));
    TPluginTab* d = pluginPage(3);
    EXPECT_EQ(value(d, 0, 1), "Buche");
    EXPECT_EQ(value(d, 1, 1), "Linde") << "unchecked";
    EXPECT_EQ(d->document->history().undoText(), "Umbenennen");
    EXPECT_EQ(value(b, 1, 1), "Buche");
    EXPECT_EQ(readBytes(path("d.ini")), park("Pappel", "Linde") + house("Laube", "Linde"))
        << "nothing is written without a save";
    EXPECT_EQ(applet->currentTab(), b);

    // Without the option the folder is not searched.
    script->answerRename({true, "Ahorn", {}, false});
    press(Qt::Key_F2);
    EXPECT_EQ(script->shown().back().text,
        "Umbenennen: „Buche“\na.ini – Eiche – Breite: Buche\nb.ini – Villa – Etagen: Buche\n"
        "d.ini – Pappel – Breite: Buche");
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "a.ini *", "b.ini *", "d.ini *"}));
    EXPECT_EQ(value(d, 0, 1), "Ahorn");
}

// Reading the folder's files shows progress and can be cancelled, before the first file or at the last
// step, when a file with references was read: the option is then off, and nothing of the folder is listed,
// opened or changed.
TEST_F(AcrossPagesTest, F2WithTheFolderOptionCancelledLeavesTheFolderAlone)
{
    writeBytes(path("d.ini"), park("Pappel", "Linde"));
    writeBytes(path("e.ini"), park("Birke", "Linde"));
    const QString open = "Umbenennen: „Linde“\na.ini – Eiche – Breite: Linde\nb.ini – Villa – Etagen: Linde";
    focusField(b, 0, 0);
    script->answerRename({false, "Buche", {}, true});
    press(Qt::Key_F2);
    EXPECT_EQ(script->shown().back().text,
        open + "\nd.ini – Pappel – Breite: Linde\ne.ini – Birke – Breite: Linde");
    ASSERT_FALSE(script->progress().empty());
    EXPECT_EQ(script->progress().back().heading, "Plugindateien im Ordner werden gelesen …");
    EXPECT_FALSE(script->progress().back().cancelled);
    const auto steps = static_cast<int>(script->progress().back().steps.size());
    for (const int cancelledAt : {1, steps}) {
        SCOPED_TRACE(cancelledAt);
        focusField(b, 0, 0);
        script->cancelProgressAt(cancelledAt);
        script->answerRename({true, "Buche", {}, true});
        press(Qt::Key_F2);
        EXPECT_EQ(script->shown().back().text, open);
        EXPECT_TRUE(script->progress().back().cancelled);
        EXPECT_EQ(tabNames(), QStringList({"Hilfe", "a.ini *", "b.ini *"}));
        EXPECT_EQ(value(a, 0, 1), "Buche");
        EXPECT_EQ(readBytes(path("d.ini")), park("Pappel", "Linde"));
        a->undo();
        b->undo();
    }
}

TEST_F(AcrossPagesTest, CtrlShiftFFindsInAllPagesAndF3WalksOnAcrossThem)
{
    focusField(a, 0, 0);
    script->answerFind("linde", 0);
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    EXPECT_EQ(script->shown().back().text,
        "a.ini – Eiche – Breite: Linde\nb.ini – Linde – Name: Linde\nb.ini – Villa – Etagen: Linde\n(3)");
    EXPECT_EQ(script->shown().back().hint, "") << "the search's own hint";
    EXPECT_EQ(where(), "a.ini:0:Linde");
    press(Qt::Key_F3);
    EXPECT_EQ(where(), "b.ini:0:Linde");
    press(Qt::Key_F3);
    EXPECT_EQ(where(), "b.ini:1:Linde");
    press(Qt::Key_F3);
    EXPECT_EQ(where(), "a.ini:0:Linde") << "round the pages";
    press(Qt::SHIFT | Qt::Key_F3);
    EXPECT_EQ(where(), "b.ini:1:Linde");
    // Gone elsewhere, the user walks on from there.
    focusField(b, 0, 1);
    press(Qt::Key_F3);
    EXPECT_EQ(where(), "b.ini:1:Linde");
    focusField(a, 0, 0);
    press(Qt::SHIFT | Qt::Key_F3);
    EXPECT_EQ(where(), "b.ini:1:Linde") << "round the pages backwards";
    // The page's own search takes F3 back.
    script->answerFind("linde", 0);
    press(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(where(), "b.ini:0:Linde");
    press(Qt::Key_F3);
    EXPECT_EQ(where(), "b.ini:1:Linde");
    press(Qt::Key_F3);
    EXPECT_EQ(where(), "b.ini:0:Linde");
}

// A hit in a block's plugin type gives the keyboard to the block's name: F3 walks on from the hit, so that
// a hit in that name comes next, in all pages and in one.
TEST_F(AcrossPagesTest, F3WalksOnFromAHitInAPluginType)
{
    b->document->editField(b->values().block(0), b->values().block(0)->type(), 0, "Parkhaus");
    focusField(a, 0, 0);
    script->answerFind("park", 0);
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    EXPECT_EQ(script->shown().back().text,
        "a.ini – Eiche – Plugintyp: Park\nb.ini – Parkhaus – Plugintyp: Park\nb.ini – Parkhaus – Name: "
        "Parkhaus\n(3)");
    EXPECT_EQ(where(), "a.ini:0:Eiche");
    press(Qt::Key_F3);
    EXPECT_EQ(where(), "b.ini:0:Parkhaus");
    press(Qt::Key_F3);
    EXPECT_EQ(where(), "b.ini:0:Park") << "the name after the type";
    press(Qt::SHIFT | Qt::Key_F3);
    EXPECT_EQ(where(), "b.ini:0:Parkhaus");
    script->answerFind("park", 0);
    press(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(where(), "b.ini:0:Parkhaus");
    press(Qt::Key_F3);
    EXPECT_EQ(where(), "b.ini:0:Park");
    press(Qt::Key_F3);
    EXPECT_EQ(where(), "b.ini:0:Parkhaus") << "round the page";
}

TEST_F(AcrossPagesTest, CtrlHReplacesInThisPageOrInAllAsOneStepPerPage)
{
    focusField(a, 0, 1);
    script->answerReplace([&](const gui::ReplaceActions& actions) {
        gui::ReplaceRequest request {"Linde", "Buche", true, true, false};
        EXPECT_EQ(actions.search(request).lines, QStringList({"a.ini – Eiche – Breite: Linde"}));
        request.allPages = true;
        EXPECT_EQ(actions.search(request).total, 3);
        request.text = "LINDE";
        EXPECT_EQ(actions.search(request).total, 0) << "letter case";
        request.matchCase = false;
        EXPECT_EQ(actions.replaceAll(request), "3 Werte in 2 Plugins ersetzt");
        request.text = "Buche";
        request.replacement = "Ahorn";
        request.allPages = false;
        // "Ersetzen" shows the first hit, then replaces it and shows the next.
        EXPECT_EQ(actions.replaceOne(request), "Treffer gezeigt");
        EXPECT_EQ(actions.replaceOne(request), "1 Wert ersetzt");
        EXPECT_EQ(actions.search(request).total, 0);
    });
    press(Qt::CTRL | Qt::Key_H);
    EXPECT_EQ(script->shown().back().text, "Linde") << "the value with the keyboard is proposed";
    EXPECT_EQ(value(a, 0, 1), "Ahorn");
    EXPECT_EQ(value(b, 0, 0), "Buche");
    EXPECT_EQ(value(b, 1, 1), "Buche");
    EXPECT_EQ(b->document->history().undoText(), "Alle ersetzen");
    EXPECT_EQ(a->document->history().count(), 2);
    b->undo();
    EXPECT_EQ(value(b, 0, 0), "Linde");
    EXPECT_EQ(value(b, 1, 1), "Linde");
}

// "Ersetzen" with a replacement that holds the text again goes on to the next hit, round the pages, and
// never back to the value it replaced.
TEST_F(AcrossPagesTest, ErsetzenGoesOnWhenTheReplacementHoldsTheText)
{
    focusField(a, 0, 1);
    script->answerReplace([&](const gui::ReplaceActions& actions) {
        const gui::ReplaceRequest request {"Linde", "Linde 2", true, false, true};
        EXPECT_EQ(actions.replaceOne(request), "Treffer gezeigt");
        for (int replaced = 0; replaced < 3; ++replaced)
            EXPECT_EQ(actions.replaceOne(request), "1 Wert ersetzt");
        EXPECT_EQ(where(), "a.ini:0:Linde") << "round the pages";
    });
    press(Qt::CTRL | Qt::Key_H);
    EXPECT_EQ(value(a, 0, 1), "Linde 2");
    EXPECT_EQ(value(b, 0, 0), "Linde 2");
    EXPECT_EQ(value(b, 1, 1), "Linde 2");
}

// A field whose value names a block of an open page shows a link marker to it; the block's own name and a
// value that names no block show none. A click on it goes where F12 goes; the markers follow the names as
// blocks are renamed and values typed, in the page shown at once and in another when it is shown.
TEST_F(AcrossPagesTest, ALinkBesideAFieldThatNamesABlockGoesToIt)
{
    show(a, 0);
    EXPECT_EQ(link(row(a, 0, 1)), "Zum Block „Linde“ gehen");
    EXPECT_EQ(link(row(a, 0, 0)), "") << "the block's own name";
    EXPECT_EQ(link(row(a, -1, 0)), "") << "\"A\" names no block";
    show(b, 1);
    EXPECT_EQ(link(row(b, 1, 1)), "Zum Block „Linde“ gehen");
    show(b, 0);
    EXPECT_EQ(link(row(b, 0, 0)), "");
    EXPECT_EQ(link(row(b, 0, 1)), "");

    // Typed: "Eiche" names a.ini's park.
    TTextField* width = row(b, 0, 1);
    width->txtField->ActivateGadget();
    QTest::keyClicks(QApplication::focusWidget(), "Eiche");
    EXPECT_EQ(value(b, 0, 1), "Eiche");
    EXPECT_EQ(link(width), "Zum Block „Eiche“ gehen");

    // A click on the marker: the block, as F12 shows it, and Alt+Left back.
    show(a, 0);
    QWidget* marker = row(a, 0, 1)->txtField->widget()->findChild<QToolButton*>();
    ASSERT_NE(marker, nullptr);
    QTest::mouseClick(marker, Qt::LeftButton);
    EXPECT_EQ(where(), "b.ini:0:Linde");
    press(Qt::ALT | Qt::Key_Left);
    EXPECT_EQ(where(), "a.ini:0:");

    // The park renamed, the villa's reference left: its marker goes at once, a.ini's when it is shown.
    show(b, 1);
    EXPECT_EQ(link(row(b, 1, 1)), "Zum Block „Linde“ gehen");
    b->SelectItem(0);
    b->updateTabber();
    script->answerRename({true, "Buche", {false, false}, false});
    press(Qt::Key_F2);
    show(b, 1);
    EXPECT_EQ(link(row(b, 1, 1)), "");
    show(a, 0);
    EXPECT_EQ(link(row(a, 0, 1)), "");
    // Undone in the other page: a.ini's marker comes back at once.
    b->undo();
    EXPECT_EQ(link(row(a, 0, 1)), "Zum Block „Linde“ gehen");

    // Two blocks of the name: the click offers both.
    writeBytes(path("c.ini"), house("Linde", "2"));
    drop(path("c.ini"));
    show(a, 0);
    script->answerFind("", 1);
    QTest::mouseClick(row(a, 0, 1)->txtField->widget()->findChild<QToolButton*>(), Qt::LeftButton);
    EXPECT_EQ(script->shown().back().text, "b.ini – Park – Linde\nc.ini – Haus – Linde\n(2)");
    EXPECT_EQ(where(), "c.ini:0:Linde");
    // Its page closed, the name is b.ini's alone again; closing b.ini too leaves the value naming none.
    applet->removeTab(pluginPage(3));
    applet->removeTab(b);
    show(a, 0);
    EXPECT_EQ(link(row(a, 0, 1)), "");
}

// The mouse ways to the same commands: a Ctrl+click on a row's label goes where F12 in its field goes, a
// double click on a block's tab renames it.
TEST_F(AcrossPagesTest, CtrlClickOnALabelGoesToTheBlockAndADoubleClickOnATabRenames)
{
    focusField(a, 0, 0);
    QWidget* label = a->CurrentTabGroup()->currentPluginType()->row(1)->lblField->widget();
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(where(), "a.ini:0:Eiche") << "a plain click is no link: the keyboard stays in the name";
    QTest::mouseClick(label, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(where(), "b.ini:0:Linde");

    gui::TabStrip* strip = static_cast<gui::TabberGadget*>(b->tabber)->tabStrip();
    const QPoint onVilla = strip->tabRect(1).center();
    QTest::mouseClick(strip, Qt::LeftButton, {}, onVilla);
    ASSERT_EQ(b->currentItem, 1);
    script->answerRename({true, "Landhaus", {}, false});
    QTest::mouseDClick(strip, Qt::LeftButton, {}, onVilla);
    EXPECT_EQ(script->shown().back().text, "Umbenennen: „Villa“\n");
    EXPECT_EQ(value(b, 1, 0), "Landhaus");
    EXPECT_EQ(b->tabber->Item(1).text, "Landhaus");
}
