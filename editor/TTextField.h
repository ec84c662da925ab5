#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "gui/Object.h"

namespace gui {
struct Event;
class Gadget;
class TextWriter;
} // namespace gui

class FieldValues;
class TPluginParameter;
class TPluginReader;

// One form row: a label and a one-line text field that shows one value of a column of values. What the
// user types goes into the values as typed; an empty text stands for the parameter's default value.
class TTextField : public gui::Object
{
public:
    // How long the note about a refused character stays at the field.
    static constexpr int refusalShownMs = 4000;

    static std::unique_ptr<TTextField> Create(int x, int y, int labelWidth, int rowWidth, int rowHeight,
        gui::Gadget* parent, FieldValues& values, int index);
    // When `event` is an edit the user made in a row of `column`, the typed text becomes that row's value:
    // true then.
    static bool takeEdit(const std::vector<std::unique_ptr<TTextField>>& column, const gui::Event& event);

    virtual void generate(int x, int y, int labelWidth, int rowWidth, int rowHeight, gui::Gadget* parent,
        FieldValues& values, int index);
    virtual QString GetTooltip() const;
    virtual void SetValue(const QString& value);
    virtual QString getValue() const;
    virtual void fromReader(const TPluginReader& reader, int scope);
    virtual void WriteToStream(gui::TextWriter& stream) const;
    virtual void OnResize();
    // The text the user has typed becomes the value, in the characters a plugin file can hold.
    void takeText();
    // The field shows the value's text again, after the values were changed from elsewhere.
    void showText();

    gui::Gadget* lblField = nullptr;
    gui::Gadget* txtField = nullptr;
    const TPluginParameter* param = nullptr;

private:
    FieldValues* values = nullptr;
    int index = 0;
};
