#pragma once

#include "gui/Gadget.h"

class QPlainTextEdit;

namespace gui {

// Lines of plain text that can be read, selected and copied but not edited. Sends no events.
class TextViewGadget : public Gadget
{
    Q_OBJECT
public:
    TextViewGadget(Gadget* parent, int style);

    void SetText(const QString& text) override;
    QString GetText() const override;

private:
    QPlainTextEdit* textEdit() const;
};

} // namespace gui
