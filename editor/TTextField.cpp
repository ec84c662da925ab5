#include "editor/TTextField.h"

#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "gui/TextWriter.h"
#include "plugin/TPluginParameter.h"
#include "plugin/TPluginReader.h"

std::unique_ptr<TTextField> TTextField::Create(int x, int y, int labelWidth, int rowWidth, int rowHeight,
    gui::Gadget* parent, const TPluginParameter* param)
{
    auto row = std::make_unique<TTextField>();
    row->generate(x, y, labelWidth, rowWidth, rowHeight, parent, param);
    return row;
}

QString TTextField::keyLine(const QString& key)
{
    return QStringLiteral("- ") + key;
}

QStringList TTextField::valuesNotReadBack(const std::vector<std::unique_ptr<TTextField>>& column)
{
    QStringList values;
    for (const auto& row : column) {
        if (!row->readsBack(column))
            values.append(row->param->edtName + QStringLiteral(": ") + row->getValue());
    }
    return values;
}

void TTextField::generate(int x, int y, int labelWidth, int rowWidth, int rowHeight, gui::Gadget* parent,
    const TPluginParameter* param)
{
    this->param = param;
    lblField = gui::CreateLabel(param->edtName, x, y, labelWidth, rowHeight, parent, 0);
    lblField->SetLayout(gui::EdgeAligned, gui::EdgeFree, gui::EdgeAligned, gui::EdgeFree);
    txtField = gui::CreateTextField(x + labelWidth, y, rowWidth - labelWidth, rowHeight, parent, 0);
    txtField->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeFree);
    txtField->SetTooltip(GetTooltip());
    SetValue({});
}

QString TTextField::GetTooltip() const
{
    if (param->defaultValue.isEmpty())
        return param->saveName + QStringLiteral(", kein Standardwert");
    return param->saveName + QStringLiteral(", Standardwert: ") + param->defaultValue;
}

void TTextField::SetValue(const QString& value)
{
    txtField->SetText(orDefault(value));
}

QString TTextField::getValue() const
{
    return orDefault(txtField->GetText());
}

void TTextField::fromReader(const TPluginReader& reader, int scope)
{
    SetValue(reader.GetField(param->loadName, scope, param->defaultValue));
}

void TTextField::WriteToStream(gui::TextWriter& stream) const
{
    const QString value = getValue();
    if (value.isEmpty())
        return;
    stream.WriteLine(keyLine(param->saveName));
    stream.WriteLine(value);
}

void TTextField::OnResize()
{
    txtField->DoLayout();
}

QString TTextField::orDefault(const QString& value) const
{
    return value.isEmpty() ? param->defaultValue : value;
}

bool TTextField::readsBack(const std::vector<std::unique_ptr<TTextField>>& column) const
{
    // The format has no escape: a value is read back as written unless it is a scope marker, holds a
    // character that is not one byte or that ends or splits a line, or passes for a key line of its scope.
    const QString value = getValue();
    if (value == QLatin1String(">") || value == QLatin1String("<"))
        return false;
    for (const QChar c : value) {
        if (c.unicode() > 0xFF || c == u'\r' || c == u'\n' || c == u'\0')
            return false;
    }
    for (const auto& row : column) {
        if (TPluginReader::keyLineMatches(value, row->param->loadName))
            return false;
    }
    return true;
}
