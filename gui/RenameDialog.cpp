#include "gui/RenameDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

RenameDialog::RenameDialog(const RenameQuestion& question, QWidget* parent)
    : QDialog(parent)
    , field_(new QLineEdit(question.name, this))
    , list_(new QListWidget(this))
    , option_(new QCheckBox(question.option, this))
{
    setWindowTitle(question.title);
    auto* layout = new QVBoxLayout(this);
    auto* nameLabel = new QLabel(QStringLiteral("&Neuer Name:"), this);
    nameLabel->setBuddy(field_);
    layout->addWidget(nameLabel);
    layout->addWidget(field_);
    auto* listLabel = new QLabel(question.lines.isEmpty()
            ? QStringLiteral("Kein Wert in den offenen Plugins nennt diesen Namen.")
            : QStringLiteral("&Verweise, die mit umbenannt werden:"),
        this);
    listLabel->setBuddy(list_);
    layout->addWidget(listLabel);
    for (const QString& line : question.lines) {
        auto* item = new QListWidgetItem(line, list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    list_->setAccessibleName(QStringLiteral("Verweise"));
    layout->addWidget(list_);
    option_->setVisible(!question.option.isEmpty());
    layout->addWidget(option_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, this);
    buttons->button(QDialogButtonBox::Yes)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    field_->selectAll();
    field_->setFocus();
    resize(520, 360);
}

RenameAnswer RenameDialog::answer() const
{
    RenameAnswer given {result() == QDialog::Accepted, field_->text(), {}, option_->isChecked()};
    for (int row = 0; row < list_->count(); ++row)
        given.checked.push_back(list_->item(row)->checkState() == Qt::Checked);
    return given;
}

} // namespace gui
