/*
 * Wraps a read-only, unwrapped QPlainTextEdit as a gadget whose text is set and read as a whole.
 */
#include "gui/TextViewGadget.h"

#include <QPlainTextEdit>

namespace gui {

TextViewGadget::TextViewGadget(Gadget* parent, int style)
    : Gadget(GadgetKind::TextView, style, new QPlainTextEdit(parent->clientWidget()), parent)
{
    textEdit()->setReadOnly(true);
    textEdit()->setLineWrapMode(QPlainTextEdit::NoWrap);
    textEdit()->setAcceptDrops(false);
}

void TextViewGadget::SetText(const QString& text)
{
    textEdit()->setPlainText(text);
}

QString TextViewGadget::GetText() const
{
    return textEdit()->toPlainText();
}

QPlainTextEdit* TextViewGadget::textEdit() const
{
    // The cast holds because the constructor gives the base class a QPlainTextEdit.
    return static_cast<QPlainTextEdit*>(widget());
}

} // namespace gui
