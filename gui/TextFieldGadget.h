#pragma once

#include <QString>

#include "gui/Gadget.h"

class QAction;
class QLineEdit;

namespace gui {

// A one-line editable field. Every edit by the user sends GadgetAction (data FieldEdited, the new text as
// `extra`), a click on its link marker GadgetAction with data FieldLinkClicked, losing the focus sends
// GadgetLostFocus; text set by the program sends nothing. Files dragged over it go
// to the window. It takes text of any length. The window's hot keys come before the field's own keys, so
// the window's undo is the only one and Ctrl+D is the window's, not "delete a character".
//
// A line is laid out whole, and laying out millions of characters takes seconds: a text longer than
// `shownLength` is shown cut, and the field cannot be typed into then, so the cut text can never become the
// value. Enter, a double click or the button in the field edit the whole text in a dialog
// (gui::EditLongText); what it gives is an edit of the user's like any other.
class TextFieldGadget : public Gadget
{
    Q_OBJECT
public:
    static constexpr qsizetype shownLength = 10000;

    TextFieldGadget(Gadget* parent, int style);

    void SetText(const QString& text) override;
    QString GetText() const override;
    void SetPlaceholder(const QString& text) override;
    int CursorPosition() const override;
    void SetCursorPosition(int position) override;
    // Selects the text as the Tab key does, so that typing replaces it.
    void ActivateGadget() override;
    void SelectText(int start, int length) override;
    // The text is longer than the field shows.
    bool showsCut() const { return cut; }
    void SetLink(const QString& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* lineEdit() const;

    // The link marker; made when first shown.
    QAction* link = nullptr;
    bool windowClaims(const QEvent& keyEvent) const;
    void editWhole();

    // The whole text while the field shows it cut.
    QString whole;
    bool cut = false;
    // The button that edits the whole text; made when a text is first shown cut.
    QAction* editAction = nullptr;
};

} // namespace gui
