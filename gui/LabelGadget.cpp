#include "gui/LabelGadget.h"

#include <QLabel>

namespace gui {

LabelGadget::LabelGadget(const QString& text, Gadget* parent, int style)
    : Gadget(GadgetKind::Label, style, new QLabel(text, parent->clientWidget()), parent)
{
    label()->setTextFormat(Qt::PlainText);
    label()->setWordWrap(true);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void LabelGadget::SetText(const QString& text)
{
    label()->setText(text);
}

QString LabelGadget::GetText() const
{
    return label()->text();
}

QLabel* LabelGadget::label() const
{
    return static_cast<QLabel*>(widget());
}

} // namespace gui
