/*
 * Keeps the full text beside a QLabel that shows only as much of it as fits. Setting the text,
 * placing the gadget and a change of font or style each lead to showText, which cuts the stored
 * text anew, so the label's own text is never read back. The event filter also turns a Ctrl click
 * into an action event.
 */
#include "gui/LabelGadget.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace gui {

LabelGadget::LabelGadget(const QString& text, Gadget* parent, int style)
    : Gadget(GadgetKind::Label, style, new QLabel(parent->clientWidget()), parent)
    , text_(text)
{
    label()->setTextFormat(Qt::PlainText);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label()->installEventFilter(this);
    showText();
}

void LabelGadget::SetText(const QString& text)
{
    text_ = text;
    showText();
}

QString LabelGadget::GetText() const
{
    return text_;
}

bool LabelGadget::eventFilter(QObject* watched, QEvent* event)
{
    // Either change can alter the measured width of the text, so the old cut may no longer fit.
    if (watched == label() && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        showText();
    if (watched == label() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && press->modifiers().testFlag(Qt::ControlModifier)) {
            emitEvent(GadgetAction, 0);
            return true;
        }
    }
    return false;
}

void LabelGadget::placeClient()
{
    showText();
}

QLabel* LabelGadget::label() const
{
    return static_cast<QLabel*>(widget());
}

void LabelGadget::showText()
{
    const int room = label()->contentsRect().width();
    label()->setText(label()->fontMetrics().elidedText(text_, Qt::ElideRight, room));
}

} // namespace gui
