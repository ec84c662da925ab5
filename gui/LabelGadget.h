#pragma once

#include "gui/Gadget.h"

class QLabel;

namespace gui {

// Plain left-aligned text, wrapped inside its box; no frame, no background.
class LabelGadget : public Gadget
{
    Q_OBJECT
public:
    LabelGadget(const QString& text, Gadget* parent, int style);

    void SetText(const QString& text) override;
    QString GetText() const override;

private:
    QLabel* label() const;
};

} // namespace gui
