#include "gui/TextFieldGadget.h"

#include <limits>

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include "gui/Dialogs.h"
#include "gui/Event.h"

namespace gui {

TextFieldGadget::TextFieldGadget(Gadget* parent, int style)
    : Gadget(GadgetKind::TextField, style, new QLineEdit(parent->clientWidget()), parent)
{
    lineEdit()->setAcceptDrops(false);
    // Qt's default cuts text at 32,767 characters, and with it a longer value read from a file.
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this,
        [this](const QString& text) { emitEvent(GadgetAction, FieldEdited, text); });
}

void TextFieldGadget::SetText(const QString& text)
{
    // The text shown already: the cursor and selection stay where the user has them.
    if (GetText() == text)
        return;
    cut = text.size() > shownLength;
    whole = cut ? text : QString();
    lineEdit()->setReadOnly(cut);
    if (cut && !editAction) {
        editAction
            = lineEdit()->addAction(lineEdit()->style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                QLineEdit::TrailingPosition);
        connect(editAction, &QAction::triggered, this, &TextFieldGadget::editWhole);
    }
    if (editAction) {
        editAction->setVisible(cut);
        editAction->setToolTip(QStringLiteral("Der Wert ist %L1 Zeichen lang und hier gekürzt gezeigt. Enter "
                                              "oder ein Doppelklick bearbeitet ihn ganz.")
                                   .arg(text.size()));
    }
    lineEdit()->setText(cut ? text.left(shownLength) + QStringLiteral(" …") : text);
    // A value set by the program is read from its start, like a file opened in an editor.
    lineEdit()->setCursorPosition(0);
}

QString TextFieldGadget::GetText() const
{
    return cut ? whole : lineEdit()->text();
}

void TextFieldGadget::editWhole()
{
    const std::optional<QString> edited = EditLongText(whole);
    if (!edited || *edited == whole)
        return;
    // As typed: the field holds the new text when the edit is sent.
    SetText(*edited);
    emitEvent(GadgetAction, FieldEdited, *edited);
}

void TextFieldGadget::SetPlaceholder(const QString& text)
{
    lineEdit()->setPlaceholderText(text);
}

int TextFieldGadget::CursorPosition() const
{
    return lineEdit()->cursorPosition();
}

void TextFieldGadget::SetCursorPosition(int position)
{
    lineEdit()->setCursorPosition(position);
}

void TextFieldGadget::ActivateGadget()
{
    Gadget::ActivateGadget();
    lineEdit()->selectAll();
}

void TextFieldGadget::SelectText(int start, int length)
{
    lineEdit()->setSelection(start, length);
}

void TextFieldGadget::SetLink(const QString& text)
{
    if (text.isEmpty()) {
        if (link)
            link->setVisible(false);
        return;
    }
    if (!link) {
        link = lineEdit()->addAction(
            lineEdit()->style()->standardIcon(QStyle::SP_ArrowForward), QLineEdit::TrailingPosition);
        connect(link, &QAction::triggered, this, [this] { emitEvent(GadgetAction, FieldLinkClicked); });
    }
    link->setText(text);
    link->setToolTip(text);
    link->setVisible(true);
    // The field makes a button for the marker; a screen reader names it by the marker's text.
    for (QToolButton* button : lineEdit()->findChildren<QToolButton*>()) {
        if (button->defaultAction() == link)
            button->setAccessibleName(text);
    }
}

bool TextFieldGadget::eventFilter(QObject* watched, QEvent* event)
{
    // Left unaccepted, the key goes to the window's shortcut instead of the field.
    if (watched == widget() && event->type() == QEvent::ShortcutOverride && windowClaims(*event))
        return true;
    if (cut && watched == widget()
        && (event->type() == QEvent::MouseButtonDblClick
            || (event->type() == QEvent::KeyPress
                && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                    || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)))) {
        editWhole();
        return true;
    }
    // A context menu takes the focus only for a moment; the edit goes on. The field may be in its
    // destructor here (it drops the focus there), so it is compared as a plain widget.
    if (watched == widget() && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        emitEvent(GadgetLostFocus, 0);
    return false;
}

bool TextFieldGadget::windowClaims(const QEvent& keyEvent) const
{
    const QKeySequence key(static_cast<const QKeyEvent&>(keyEvent).keyCombination());
    for (const Gadget* gadget = this; gadget; gadget = gadget->parentGadget()) {
        if (gadget->kind() == GadgetKind::Window)
            return gadget->ClaimsKey(key);
    }
    return false;
}

QLineEdit* TextFieldGadget::lineEdit() const
{
    return static_cast<QLineEdit*>(widget());
}

} // namespace gui
