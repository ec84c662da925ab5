#pragma once

#include "gui/Gadget.h"

class QAction;
class QLineEdit;

namespace gui {

// A one-line editable field. Every edit by the user sends GadgetAction (data FieldEdited, the new text as
// `extra`), a click on its link marker GadgetAction with data FieldLinkClicked, losing the focus sends
// GadgetLostFocus; text set by the program sends nothing. Files dragged over it go
// to the window. It takes text of any length. The window's hot keys come before the field's own keys, so
// the window's undo is the only one and Ctrl+D is the window's, not "delete a character".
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
    void SelectText(int start, int length) override;
    void SetLink(const QString& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* lineEdit() const;

    // The link marker; made when first shown.
    QAction* link = nullptr;
    bool windowClaims(const QEvent& keyEvent) const;
};

} // namespace gui
