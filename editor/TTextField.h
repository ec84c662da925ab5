#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "gui/Object.h"

namespace gui {
struct Event;
class Gadget;
} // namespace gui
namespace gui::files {
class TextWriter;
} // namespace gui::files

class FieldValues;
class TPluginParameter;
class TPluginReader;

// One form row: a label and a one-line text field that shows one value of a column of values. What the
// user types reaches the values through the page's document; an empty text stands for the parameter's
// default value.
class TTextField : public gui::Object
{
public:
    // How long the note about a refused character stays at the field.
    static constexpr int refusalShownMs = 4000;
    // The characters of a block's name that its link marker names; a longer one is cut short with "…".
    static constexpr int linkNameLength = 60;

    // Where a row's changes go: the page's document, as a step of its history. The row shows the values;
    // it never writes them itself.
    using Edit = std::function<void(int parameter, const QString& text)>;

    static std::unique_ptr<TTextField> Create(int x, int y, int labelWidth, int rowWidth, int rowHeight,
        gui::Gadget* parent, const FieldValues& values, int index, Edit edit);
    // The row of `column` in which the user made the edit `event` (its text is the event's `extra`); null
    // for any other event.
    static TTextField* editedRow(
        const std::vector<std::unique_ptr<TTextField>>& column, const gui::Event& event);

    virtual void generate(int x, int y, int labelWidth, int rowWidth, int rowHeight, gui::Gadget* parent,
        const FieldValues& values, int index, Edit edit);
    virtual QString GetTooltip() const;
    virtual void SetValue(const QString& value);
    virtual QString getValue() const;
    virtual void fromReader(const TPluginReader& reader, int scope);
    virtual void WriteToStream(gui::files::TextWriter& stream) const;
    virtual void OnResize();
    // The text the user has typed, in the characters a plugin file can hold; the field shows it so.
    QString fitTyped(const QString& typed) const;
    // The field shows the value's text again, after the values were read.
    void showText();
    // The same after one change of the value (an edit, an undo): the caret goes to the end of what changed,
    // so that typing on after an undo lands there.
    void showChange();
    // The marker at the field's end that goes to the block its value names (a click on it is F12 in the
    // field), for the block named `block`; none for an empty name.
    void showLink(const QString& block);
    // Gives the field the keyboard with the caret where it stands, nothing selected.
    void focusAtCaret();
    // The row's gadgets go, once the event loop runs again; its values stay.
    void release();
    // The place of the row's parameter in its column.
    int parameterIndex() const { return index; }

    gui::Gadget* lblField = nullptr;
    gui::Gadget* txtField = nullptr;
    const TPluginParameter* param = nullptr;

private:
    const FieldValues* values = nullptr;
    int index = 0;
    Edit edit;
};
