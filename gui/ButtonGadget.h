#pragma once

#include "gui/Gadget.h"

class QPushButton;

namespace gui {

// A push button; a click sends GadgetAction. It never acts as a dialog's default button. A double click is
// one click: the second press may land on another button put in the same place by the first click.
class ButtonGadget : public Gadget
{
    Q_OBJECT
public:
    ButtonGadget(const QString& text, Gadget* parent, int style);

    void SetText(const QString& text) override;
    QString GetText() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button() const;
};

} // namespace gui
