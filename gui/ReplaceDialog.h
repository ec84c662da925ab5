#pragma once

#include <QDialog>

#include "gui/Dialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace gui {

// Find and replace in values: the text, its replacement, the options, the hits as the text is typed, and
// "Ersetzen" and "Alle ersetzen", whose work its owner does (ReplaceActions).
class ReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    ReplaceDialog(ReplaceActions actions, const ReplaceRequest& request, QWidget* parent);

    ReplaceRequest request() const;

private:
    void searchNow();
    void tell(const QString& done);

    const ReplaceActions actions;
    QLineEdit* const text_;
    QLineEdit* const replacement_;
    QCheckBox* const matchCase_;
    QCheckBox* const wholeValue_;
    QCheckBox* const allPages_;
    QLabel* const status_;
    QListWidget* const list_;
};

} // namespace gui
