#pragma once

#include <QDialog>

#include "gui/Dialogs.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace gui {

// The rename question: a field with the name, the places that change with it, each checked, and an option.
// Enter answers Ja.
class RenameDialog : public QDialog
{
    Q_OBJECT
public:
    RenameDialog(const RenameQuestion& question, QWidget* parent);

    RenameAnswer answer() const;

    QLineEdit* field() const { return field_; }
    QListWidget* list() const { return list_; }

private:
    QLineEdit* const field_;
    QListWidget* const list_;
    QCheckBox* const option_;
};

} // namespace gui
