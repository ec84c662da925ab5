#pragma once

#include "gui/Gadget.h"

class QLabel;

namespace gui {

// Plain left-aligned text on one line, no frame, no background. A text longer than the label's width is
// cut short with "…"; GetText gives it whole. A click with Ctrl held sends GadgetAction, as a link does.
class LabelGadget : public Gadget
{
    Q_OBJECT
public:
    LabelGadget(const QString& text, Gadget* parent, int style);

    void SetText(const QString& text) override;
    QString GetText() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void placeClient() override;

private:
    QLabel* label() const;
    void showText();

    QString text_;
};

} // namespace gui
