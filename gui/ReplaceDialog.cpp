/*
 * Collects the input for a find and replace and leaves the work to the callbacks in actions. A
 * change to a field or box runs searchNow, which packs the input into a request and refills the
 * list and the hit count. The replace buttons send the same kind of request and hand the returned
 * text to tell, which searches again so that the list shows what is left.
 */
#include "gui/ReplaceDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

ReplaceDialog::ReplaceDialog(ReplaceActions actions, const ReplaceRequest& request, QWidget* parent)
    : QDialog(parent)
    , actions(std::move(actions))
    , text_(new QLineEdit(request.text, this))
    , replacement_(new QLineEdit(request.replacement, this))
    , matchCase_(new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung beachten"), this))
    , wholeValue_(new QCheckBox(QStringLiteral("Nur ganze &Werte"), this))
    , allPages_(new QCheckBox(QStringLiteral("In allen &offenen Plugins"), this))
    , status_(new QLabel(this))
    , list_(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Suchen und ersetzen"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Suchen:"), text_);
    fields->addRow(QStringLiteral("&Ersetzen durch:"), replacement_);
    layout->addLayout(fields);
    matchCase_->setChecked(request.matchCase);
    wholeValue_->setChecked(request.wholeValue);
    allPages_->setChecked(request.allPages);
    layout->addWidget(matchCase_);
    layout->addWidget(wholeValue_);
    layout->addWidget(allPages_);
    status_->setAccessibleName(QStringLiteral("Ergebnis"));
    layout->addWidget(status_);
    list_->setAccessibleName(QStringLiteral("Treffer"));
    // The list only displays hits; this keeps Tab and mouse clicks from taking the focus away from
    // the fields.
    list_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    // Buttons with ActionRole emit neither accepted nor rejected, so the dialog stays open after
    // replacing; Close has the reject role and ends it.
    QPushButton* one = buttons->addButton(QStringLiteral("E&rsetzen"), QDialogButtonBox::ActionRole);
    QPushButton* all = buttons->addButton(QStringLiteral("&Alle ersetzen"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    one->setDefault(true);
    // In the constructor the plain names actions and request mean the parameters, and the first
    // has already been moved from, so the members are reached through this.
    connect(one, &QPushButton::clicked, this, [this] { tell(this->actions.replaceOne(this->request())); });
    connect(all, &QPushButton::clicked, this, [this] { tell(this->actions.replaceAll(this->request())); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Connected after the start values are set, so that filling in the dialog sets off no
    // searches; the call at the end makes the first one.
    for (QLineEdit* field : {text_, replacement_})
        connect(field, &QLineEdit::textChanged, this, &ReplaceDialog::searchNow);
    for (QCheckBox* box : {matchCase_, wholeValue_, allPages_})
        connect(box, &QCheckBox::toggled, this, &ReplaceDialog::searchNow);
    text_->selectAll();
    text_->setFocus();
    resize(520, 420);
    searchNow();
}

ReplaceRequest ReplaceDialog::request() const
{
    return {text_->text(), replacement_->text(), matchCase_->isChecked(), wholeValue_->isChecked(),
        allPages_->isChecked()};
}

void ReplaceDialog::searchNow()
{
    const FoundLines found = actions.search(request());
    list_->clear();
    list_->addItems(found.lines);
    // The number is the total that the search reports, not the length of the list. An empty search
    // text leaves the status blank.
    status_->setText(text_->text().isEmpty() ? QString() : QStringLiteral("%1 Treffer").arg(found.total));
}

// What was replaced, above the hits that are left.
void ReplaceDialog::tell(const QString& done)
{
    // Must run first, as it overwrites the status with the new count; the result is then put in
    // front, giving "done – 4 Treffer" for four hits left.
    searchNow();
    status_->setText(done + QStringLiteral(" – ") + status_->text());
}

} // namespace gui
