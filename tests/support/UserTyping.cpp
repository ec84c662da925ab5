/*
 * Sets the text before emitting the edit event, so its handlers find the field already changed.
 */
#include "tests/support/UserTyping.h"

#include "gui/Event.h"
#include "gui/EventQueue.h"
#include "gui/Gadget.h"

void typeInto(gui::Gadget* field, const QString& text)
{
    field->SetText(text);
    gui::Event edited;
    edited.id = gui::GadgetAction;
    edited.source = field;
    edited.extra = text;
    gui::EmitEvent(edited);
}
