#pragma once

#include "gui/Gadget.h"

class QLineEdit;

namespace gui {

// A one-line editable field. Every edit by the user sends GadgetAction (data 0), losing the focus sends
// GadgetLostFocus; text set by the program sends nothing. Files dragged over it go to the window. It takes
// text of any length.
class TextFieldGadget : public Gadget
{
    Q_OBJECT
public:
    TextFieldGadget(Gadget* parent, int style);

    void SetText(const QString& text) override;
    QString GetText() const override;
    void SetPlaceholder(const QString& text) override;
    int CursorPosition() const override;
    void SetCursorPosition(int position) override;
    // Selects the text as the Tab key does, so that typing replaces it.
    void ActivateGadget() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* lineEdit() const;
};

} // namespace gui
