#include <QAccessible>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>
#include <QWidget>

#include "EditorFixture.h"
#include "editor/TPluginTab.h"
#include "editor/TTextField.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "gui/files/TextWriter.h"
#include "plugin/FieldValues.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginGroup.h"
#include "plugin/TPluginParameter.h"
#include "plugin/TPluginReader.h"
#include "tests/support/WrittenBytes.h"

namespace {

class TTextFieldTest : public EditorFixture
{
protected:
    // A row at (2, 27), label 100 wide, 300 wide in all, 20 high, on a plain panel of the window, showing
    // the one value of a column.
    std::unique_ptr<TTextField> makeRow(const QString& defaultValue, const QString& loadName = "key")
    {
        params.clear();
        params.push_back(TPluginParameter::Create("Beschriftung", loadName, "Key", defaultValue));
        values = std::make_unique<FieldValues>(params);
        parent = gui::CreatePanel(0, 0, 400, 200, applet.Window, gui::PanelPlain);
        // What the page's document does with a row's change, without its history.
        return TTextField::Create(2, 27, 100, 300, 20, parent, *values, 0,
            [this](int parameter, const QString& text) { values->setValue(parameter, text); });
    }

    // The user's edit of the row's field, as the page's document takes it into the values.
    void type(TTextField& row, const QString& text)
    {
        row.txtField->SetText(text);
        values->setText(row.parameterIndex(), text);
    }

    static std::unique_ptr<TPluginReader> reader(const QByteArray& bytes)
    {
        QByteArray data = bytes;
        QBuffer buffer(&data);
        return TPluginReader::read(&buffer);
    }

    // The bytes a row writes into a stream.
    static QByteArray written(const TTextField& row)
    {
        const std::optional<QByteArray> bytes
            = writtenBytes([&](gui::files::TextWriter& writer) { row.WriteToStream(writer); });
        EXPECT_TRUE(bytes) << "the row is written into memory in full";
        return bytes.value_or(QByteArray());
    }

    FieldValues::Parameters params;
    std::unique_ptr<FieldValues> values;
    gui::Gadget* parent = nullptr;
};

TEST_F(TTextFieldTest, LaysOutLabelAndFieldAndFollowsTheParentsWidth)
{
    const auto row = makeRow("D");
    EXPECT_EQ(row->lblField->widget()->parentWidget(), parent->clientWidget());
    EXPECT_EQ(QRect(row->lblField->GetXPos(), row->lblField->GetYPos(), row->lblField->GetWidth(),
                  row->lblField->GetHeight()),
        QRect(2, 27, 100, 20));
    EXPECT_EQ(QRect(row->txtField->GetXPos(), row->txtField->GetYPos(), row->txtField->GetWidth(),
                  row->txtField->GetHeight()),
        QRect(102, 27, 200, 20));
    EXPECT_EQ(row->lblField->GetText(), "Beschriftung");

    parent->SetShape(0, 0, 437, 260);
    row->OnResize();
    EXPECT_EQ(row->txtField->GetXPos(), 102);
    EXPECT_EQ(row->txtField->GetWidth(), 237);
    EXPECT_EQ(row->txtField->GetHeight(), 20);
    EXPECT_EQ(QRect(row->lblField->GetXPos(), row->lblField->GetYPos(), row->lblField->GetWidth(),
                  row->lblField->GetHeight()),
        QRect(2, 27, 100, 20));
}

TEST_F(TTextFieldTest, TooltipNamesTheSaveKeyAndTheDefaultAndAnEmptyFieldShowsTheDefaultGreyed)
{
    const struct
    {
        QString defaultValue;
        QString tip;
    } cases[] = {
        {"D", "Key, Standardwert: D"},
        {"", "Key, kein Standardwert"},
    };
    for (const auto& c : cases) {
        const auto row = makeRow(c.defaultValue);
        EXPECT_EQ(row->txtField->GetTooltip(), c.tip);
        EXPECT_EQ(row->lblField->GetTooltip(), "Beschriftung\r\n" + c.tip) << "the whole label, with the key";
        auto* field = qobject_cast<QLineEdit*>(row->txtField->widget());
        ASSERT_TRUE(field);
        EXPECT_EQ(field->placeholderText(), c.defaultValue);
        type(*row, "");
        EXPECT_EQ(row->getValue(), c.defaultValue) << "the placeholder is no value";
    }
}

// A screen reader names the field by its label, not by the text or the placeholder in it.
TEST_F(TTextFieldTest, FieldIsNamedByItsLabelForAssistiveTechnology)
{
    const auto row = makeRow("D");
    type(*row, "Wert");
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(row->txtField->widget());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Name), "Beschriftung");
    EXPECT_EQ(field->text(QAccessible::Value), "Wert");
}

// An empty text stands for the default, whether it is set, typed or read.
TEST_F(TTextFieldTest, EmptyMeansDefaultBothWays)
{
    const struct
    {
        QString defaultValue;
        QString set;
        QString shown;
        QString typed;
        QString value;
    } cases[] = {
        {"D", "", "D", "", "D"},
        {"D", "x", "x", "y", "y"},
        {"", "", "", "", ""},
        {"", "  ", "  ", "  ", "  "},
    };
    for (const auto& c : cases) {
        const auto row = makeRow(c.defaultValue);
        EXPECT_EQ(row->txtField->GetText(), c.defaultValue) << "a new row shows its default";
        row->SetValue(c.set);
        EXPECT_EQ(row->txtField->GetText(), c.shown);
        type(*row, c.typed);
        EXPECT_EQ(row->getValue(), c.value);
    }
}

TEST_F(TTextFieldTest, WritesItsEntryOrNothing)
{
    const struct
    {
        QString defaultValue;
        QString text;
        QByteArray written;
    } cases[] = {
        {"D", "", "- Key\r\nD\r\n"},
        {"D", "v", "- Key\r\nv\r\n"},
        {"", "", ""},
        {"", "  ", "- Key\r\n  \r\n"},
    };
    for (const auto& c : cases) {
        const auto row = makeRow(c.defaultValue);
        type(*row, c.text);
        EXPECT_EQ(written(*row), c.written) << c.defaultValue.toStdString() << "/" << c.text.toStdString();
        EXPECT_EQ(row->txtField->GetText(), c.text) << "writing the default leaves the field as it was";
    }
}

TEST_F(TTextFieldTest, ReadsUnderTheLoadKeyWithTheDefaultForMissingOrEmptyValues)
{
    const struct
    {
        QByteArray file;
        int scope;
        QString shown;
    } cases[] = {
        {"- key\nWert\n", 0, "Wert"},
        {"- KEY\nWert\n", 0, "Wert"},
        {"- Key\n\n", 0, "D"},
        {"- andere\nWert\n", 0, "D"},
        {"- key\nKopf\n>\n- key\nBlock\n<\n", 1, "Block"},
        {"- key\nKopf\n>\n<\n", 1, "D"},
    };
    for (const auto& c : cases) {
        const auto row = makeRow("D");
        row->SetValue("vorher");
        row->fromReader(*reader(c.file), c.scope);
        EXPECT_EQ(row->txtField->GetText(), c.shown) << c.file.toStdString();
    }
}

TEST_F(TTextFieldTest, ReadsUnderLoadNameAndWritesUnderSaveName)
{
    const auto row = makeRow("D", "breite");
    row->fromReader(*reader("- Key\nfalsch\n- breite\n5\n"), 0);
    EXPECT_EQ(row->getValue(), "5");
    EXPECT_EQ(written(*row), "- Key\r\n5\r\n");
}

// Every row of the shipped definitions shows its whole label in the column, in the default font.
TEST_F(TTextFieldTest, ShippedLabelsFitTheirColumn)
{
    applet.plugin = TPlugin::Load(QStringLiteral(MODBENCH_SOURCE_DIR "/plugin_parameter.def"));
    ASSERT_TRUE(applet.plugin);
    parent = gui::CreatePanel(0, 0, 400, 200, applet.Window, gui::PanelPlain);
    const auto expectWhole = [this](const FieldValues::Parameters& column) {
        FieldValues shown(column);
        for (int i = 0; i < shown.count(); ++i) {
            const auto row = TTextField::Create(
                2, 2, TPluginTab::fieldLabelWidth, 300, 20, parent, shown, i, [](int, const QString&) {});
            EXPECT_EQ(static_cast<QLabel*>(row->lblField->widget())->text(), shown.parameter(i).edtName);
        }
    };
    expectWhole(applet.plugin->parameters);
    for (const auto& group : applet.plugin->groups)
        expectWhole(group->parameters);
}

// Typed or pasted, at the cursor: the field and its value take the characters a plugin file can hold, and a
// refused character is named at the field.
TEST_F(TTextFieldTest, TakesTypedAndPastedTextInTheCharactersAFileHolds)
{
    const struct
    {
        QString before;
        int cursor;
        QString inserted;
        QString text;
        int cursorAfter;
        QString hint;
    } cases[] = {
        {"", 0, "Łukasz – „Gäste“", "ukasz - \"Gäste\"", 15,
            "„Ł“ kann in einer Plugindatei nicht gespeichert werden"},
        {"5 ", 2, "€", "5 EUR", 5, ""},
        {"ab", 1, "…", "a...b", 4, ""},
        {"Mühle", 5, "ä", "Mühleä", 6, ""},
        {"xy", 1, "😀", "xy", 1, "„😀“ kann in einer Plugindatei nicht gespeichert werden"},
        {"", 0, "Ł ő", " ", 1, "„Ł“, „ő“ können in einer Plugindatei nicht gespeichert werden"},
        // A non-breaking space is a byte a file holds; the text around the edit stays as it was.
        {"a\u00a0b", 3, "\u00a0", "a\u00a0b\u00a0", 4, ""},
        {"a\u00a0b", 1, "\u2009„c“", "a \"c\"\u00a0b", 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.before + " + " + c.inserted).toStdString());
        defineStandard();
        const auto page = newPage();
        TTextField* row = page->headerInformations[0].get();
        typeInto(row->txtField, c.before);
        auto* edit = qobject_cast<QLineEdit*>(row->txtField->widget());
        ASSERT_TRUE(edit);
        // A tooltip goes with a delay: a note of its own tells whether the field showed one.
        QToolTip::showText(QPoint(), "kein Hinweis", edit);
        edit->setCursorPosition(c.cursor);
        // What a keystroke or a paste does: an edit at the cursor, which the field sends as the user's.
        edit->insert(c.inserted);
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(row->getValue(), c.text);
        EXPECT_EQ(edit->cursorPosition(), c.cursorAfter);
        EXPECT_EQ(QToolTip::text(), c.hint.isEmpty() ? "kein Hinweis" : c.hint);
    }
}

// A change shown in a field (an undo, a redo) leaves the caret at the end of what changed, so that typing on
// lands there; a value read leaves it at the start.
TEST_F(TTextFieldTest, AChangeShownLeavesTheCaretAtTheEndOfWhatChanged)
{
    const struct
    {
        const char* before;
        const char* after;
        int caret;
    } cases[] = {
        {"1q.2", "1.2", 1}, // a character typed in the middle taken back
        {"0", "0.9", 3}, // characters deleted at the end put back
        {"0.9", "0.", 2}, // the deletion done again
        {"abcabc", "abc", 3}, // a repeated part: the caret stays within the text
        {"", "Neu", 3}, // a field emptied, filled again
        {"Alt", "", 0}, // and emptied
        {"Mühle", "Mühlen", 6}, // one character added at the end
        {"Haus", "Maus", 1}, // one character replaced
        {"gleich", "gleich", 2}, // no change: the caret stays where the user has it
    };
    const auto row = makeRow("D");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        type(*row, QString::fromUtf8(c.before));
        row->txtField->SetCursorPosition(2);
        values->setText(row->parameterIndex(), QString::fromUtf8(c.after));
        row->showChange();
        EXPECT_EQ(row->txtField->GetText(), QString::fromUtf8(c.after));
        EXPECT_EQ(row->txtField->CursorPosition(), c.caret);
    }
    values->setText(row->parameterIndex(), "Gelesen");
    row->showText();
    EXPECT_EQ(row->txtField->CursorPosition(), 0) << "a value read is shown from its start";
}

// The program gives a field the keyboard with its text selected, as the Tab key does: typing replaces it.
TEST_F(TTextFieldTest, AFieldGivenTheKeyboardByTheProgramSelectsItsText)
{
    const auto row = makeRow("Neues Plugin");
    auto* edit = qobject_cast<QLineEdit*>(row->txtField->widget());
    row->txtField->SetText("Neues Plugin");
    row->txtField->ActivateGadget();
    EXPECT_EQ(edit->selectedText(), "Neues Plugin");
}

} // namespace
