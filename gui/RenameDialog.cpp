/*
 * Asks for a new name and shows a checkable list of the places that change with it. The list holds
 * question.lines first and the option's lines after them; followOption fetches the latter when the
 * option is checked and from then on only shows or hides them. answer reads the rows in that same
 * order, so its flags match the lines by position.
 */
#include "gui/RenameDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace gui {

RenameDialog::RenameDialog(const RenameQuestion& question, QWidget* parent)
    : QDialog(parent)
    , question(question)
    , field_(new QLineEdit(question.name, this))
    , listLabel_(new QLabel(this))
    , list_(new QListWidget(this))
    , option_(new QCheckBox(question.option, this))
{
    setWindowTitle(question.title);
    auto* layout = new QVBoxLayout(this);
    auto* nameLabel = new QLabel(QStringLiteral("Neuer Na&me:"), this);
    nameLabel->setBuddy(field_);
    layout->addWidget(nameLabel);
    layout->addWidget(field_);
    listLabel_->setBuddy(list_);
    layout->addWidget(listLabel_);
    addLines(question.lines);
    list_->setAccessibleName(QStringLiteral("Verweise"));
    layout->addWidget(list_);
    option_->setVisible(!question.option.isEmpty());
    connect(option_, &QCheckBox::toggled, this, &RenameDialog::followOption);
    layout->addWidget(option_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, this);
    buttons->button(QDialogButtonBox::Yes)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The box starts unchecked and has sent no signal yet, so the label gets its first text
    // through this call.
    followOption(false);
    field_->selectAll();
    field_->setFocus();
    resize(520, 360);
}

void RenameDialog::addLines(const QStringList& lines)
{
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void RenameDialog::followOption(bool checked)
{
    if (checked && !optionAsked && question.optionLines) {
        // No value means the lines were not obtained: the box is unchecked again and optionAsked
        // stays false, so the next check asks once more. An empty list counts as an answer.
        const std::optional<QStringList> lines = question.optionLines();
        optionAsked = lines.has_value();
        if (lines) {
            addLines(*lines);
        } else {
            // Without the blocker, unchecking the box would emit toggled and enter followOption a
            // second time.
            const QSignalBlocker quiet(option_);
            option_->setChecked(false);
            checked = false;
        }
    }
    // With 3 lines in the question and 2 from the option, rows 3 and 4 are shown or hidden. They
    // stay in the list, so their check marks survive.
    for (int row = static_cast<int>(question.lines.size()); row < list_->count(); ++row)
        list_->item(row)->setHidden(!checked);
    // Hidden rows still count in the list, so without the option the question's own lines decide.
    const bool none = checked ? list_->count() == 0 : question.lines.isEmpty();
    listLabel_->setText(!none ? QStringLiteral("&Verweise, die mit umbenannt werden:")
            : checked ? QStringLiteral("Kein Wert in den offenen Plugins und den Plugindateien im selben "
                                       "Ordner nennt diesen Namen.")
                      : QStringLiteral("Kein Wert in den offenen Plugins nennt diesen Namen."));
}

RenameAnswer RenameDialog::answer() const
{
    RenameAnswer given {result() == QDialog::Accepted, field_->text(), {}, option_->isChecked()};
    // With 3 own lines and 2 fetched ones, the answer has 5 flags while the option is checked and
    // 3 otherwise.
    const int shown = given.option ? list_->count() : static_cast<int>(question.lines.size());
    for (int row = 0; row < shown; ++row)
        given.checked.push_back(list_->item(row)->checkState() == Qt::Checked);
    return given;
}

} // namespace gui
