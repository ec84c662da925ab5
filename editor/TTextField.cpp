#include "editor/TTextField.h"

#include <algorithm>

#include "gui/Event.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "plugin/FieldValues.h"
#include "plugin/FileCharacters.h"
#include "plugin/TPluginParameter.h"
#include "plugin/TPluginReader.h"

std::unique_ptr<TTextField> TTextField::Create(int x, int y, int labelWidth, int rowWidth, int rowHeight,
    gui::Gadget* parent, const FieldValues& values, int index, Edit edit)
{
    auto row = std::make_unique<TTextField>();
    row->generate(x, y, labelWidth, rowWidth, rowHeight, parent, values, index, std::move(edit));
    return row;
}

// A text field sends this event for every edit the user makes, and only for those. Slots of rows not made
// yet are null.
TTextField* TTextField::editedRow(
    const std::vector<std::unique_ptr<TTextField>>& column, const gui::Event& event)
{
    if (event.id != gui::GadgetAction || event.data != gui::FieldEdited)
        return nullptr;
    for (const auto& row : column) {
        if (row && row->txtField == event.source)
            return row.get();
    }
    return nullptr;
}

void TTextField::generate(int x, int y, int labelWidth, int rowWidth, int rowHeight, gui::Gadget* parent,
    const FieldValues& values, int index, Edit edit)
{
    this->values = &values;
    this->index = index;
    this->edit = std::move(edit);
    param = &values.parameter(index);
    lblField = gui::CreateLabel(param->edtName, x, y, labelWidth, rowHeight, parent, 0);
    lblField->SetLayout(gui::EdgeAligned, gui::EdgeFree, gui::EdgeAligned, gui::EdgeFree);
    // A label too long for its column is cut short; its tooltip gives it whole, with the key.
    lblField->SetTooltip(param->edtName + QStringLiteral("\r\n") + GetTooltip());
    txtField = gui::CreateTextField(x + labelWidth, y, rowWidth - labelWidth, rowHeight, parent, 0);
    txtField->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeFree);
    txtField->SetTooltip(GetTooltip());
    txtField->SetAccessibleName(param->edtName);
    // An empty field stands for the default: it shows it, greyed.
    txtField->SetPlaceholder(param->defaultValue);
    showText();
}

QString TTextField::GetTooltip() const
{
    if (param->defaultValue.isEmpty())
        return param->saveName + QStringLiteral(", kein Standardwert");
    return param->saveName + QStringLiteral(", Standardwert: ") + param->defaultValue;
}

void TTextField::SetValue(const QString& value)
{
    edit(index, value);
    showText();
}

QString TTextField::getValue() const
{
    return values->value(index);
}

void TTextField::fromReader(const TPluginReader& reader, int scope)
{
    SetValue(reader.GetField(param->loadName, scope, param->defaultValue));
}

void TTextField::WriteToStream(gui::files::TextWriter& stream) const
{
    values->write(index, stream);
}

void TTextField::OnResize()
{
    txtField->DoLayout();
}

// What the file cannot hold never reaches the values: typographic characters are taken in their plain
// forms as they arrive, others are refused with a note at the field. Only what the user typed or pasted is
// fitted, the part in which the text differs from the value's: what the value held came from the file (a
// UTF-8 "à" is the two characters U+00C3 U+00A0) and stays as it is.
QString TTextField::fitTyped(const QString& typed) const
{
    const QString held = values->text(index);
    const qsizetype shorter = std::min(held.size(), typed.size());
    qsizetype head = 0;
    while (head < shorter && held[head] == typed[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && held[held.size() - 1 - tail] == typed[typed.size() - 1 - tail])
        ++tail;
    // A character of two halves is fitted whole.
    if (head > 0 && typed[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && typed[typed.size() - tail].isLowSurrogate())
        --tail;
    const QStringView inserted = QStringView(typed).sliced(head, typed.size() - head - tail);
    const FileCharacters::Fitted fitted = FileCharacters::fit(inserted);
    if (fitted.text == inserted)
        return typed;
    const QString result = typed.left(head) + fitted.text + typed.right(tail);
    const qsizetype cursor = txtField->CursorPosition();
    const qsizetype fittedCursor = cursor <= head ? cursor
        : cursor >= typed.size() - tail
        ? cursor + result.size() - typed.size()
        : head + FileCharacters::fit(inserted.first(cursor - head)).text.size();
    txtField->SetText(result);
    txtField->SetCursorPosition(static_cast<int>(fittedCursor));
    if (!fitted.refused.isEmpty())
        txtField->ShowHint(FileCharacters::refusalMessage(fitted.refused), refusalShownMs);
    return result;
}

void TTextField::release()
{
    // The field may be handing on its own event, such as losing the focus.
    lblField->FreeLater();
    txtField->FreeLater();
    lblField = txtField = nullptr;
}

void TTextField::showText()
{
    txtField->SetText(values->text(index));
}

void TTextField::showChange()
{
    const QString before = txtField->GetText();
    const QString& after = values->text(index);
    if (before == after)
        return;
    txtField->SetText(after);
    // The caret goes before the part both texts end with, but not into the part they begin with.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (
        suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    txtField->SetCursorPosition(static_cast<int>(after.size() - suffix));
}

void TTextField::showLink(const QString& block)
{
    if (block.isEmpty()) {
        txtField->SetLink(QString());
        return;
    }
    const QString shown
        = block.size() > linkNameLength ? block.left(linkNameLength - 1) + QStringLiteral("…") : block;
    txtField->SetLink(QStringLiteral("Zum Block „") + shown + QStringLiteral("“ gehen"));
}

void TTextField::focusAtCaret()
{
    const int caret = txtField->CursorPosition();
    txtField->ActivateGadget();
    txtField->SetCursorPosition(caret);
}
