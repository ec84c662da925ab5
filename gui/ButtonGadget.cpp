/*
 * Wraps a QPushButton as a gadget and turns its clicks into GadgetAction events.
 */
#include "gui/ButtonGadget.h"

#include <QEvent>
#include <QPushButton>

namespace gui {

ButtonGadget::ButtonGadget(const QString& text, Gadget* parent, int style)
    : Gadget(GadgetKind::Button, style, new QPushButton(text, parent->clientWidget()), parent)
{
    button()->setAutoDefault(false);
    button()->installEventFilter(this);
    connect(button(), &QPushButton::clicked, this, [this] { emitEvent(GadgetAction, 0); });
}

void ButtonGadget::SetText(const QString& text)
{
    button()->setText(text);
}

QString ButtonGadget::GetText() const
{
    return button()->text();
}

bool ButtonGadget::eventFilter(QObject* watched, QEvent* event)
{
    // True stops the event here: the button never goes down for the second press, so its release
    // brings no second click.
    return watched == widget() && event->type() == QEvent::MouseButtonDblClick;
}

QPushButton* ButtonGadget::button() const
{
    return static_cast<QPushButton*>(widget());
}

} // namespace gui
