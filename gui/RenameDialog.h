#pragma once

#include <QDialog>

#include "gui/Dialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace gui {

// The rename question: a field with the name, the places that change with it, each checked, and an option
// that adds places of its own while it is checked. Enter answers Ja.
class RenameDialog : public QDialog
{
    Q_OBJECT
public:
    RenameDialog(const RenameQuestion& question, QWidget* parent);

    RenameAnswer answer() const;

    QLineEdit* field() const { return field_; }
    QListWidget* list() const { return list_; }

private:
    void addLines(const QStringList& lines);
    // The places of the option come with it and go with it.
    void followOption(bool checked);

    const RenameQuestion question;
    QLineEdit* const field_;
    QLabel* const listLabel_;
    QListWidget* const list_;
    QCheckBox* const option_;
    // The option's places were asked for.
    bool optionAsked = false;
};

} // namespace gui
