#pragma once

#include <QString>

namespace gui {
class Gadget;
} // namespace gui

// Puts `text` into a text field as the user's edit would: the field's text changes and the field sends
// its edit event through the event hook.
void typeInto(gui::Gadget* field, const QString& text);
