#include "gui/WidgetDialogProvider.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "gui/FileRequester.h"
#include "gui/FindPopup.h"
#include "gui/RenameDialog.h"
#include "gui/ReplaceDialog.h"
#include "gui/WidgetProgress.h"

namespace gui {

namespace {

constexpr int answerYes = 1;
constexpr int answerNo = 0;
constexpr int answerCancel = -1;

} // namespace

void WidgetDialogProvider::notify(const QString& text, bool serious)
{
    QMessageBox box(serious ? QMessageBox::Critical : QMessageBox::Information, QString(), text,
        QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

int WidgetDialogProvider::proceed(const QString& text, bool serious)
{
    QMessageBox box(serious ? QMessageBox::Warning : QMessageBox::Question, QString(), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return answerYes;
    case QMessageBox::No:
        return answerNo;
    default:
        return answerCancel;
    }
}

bool WidgetDialogProvider::confirm(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No,
        QApplication::activeWindow());
    // Enter and Escape keep what the user has.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString WidgetDialogProvider::requestFile(
    const QString& title, const QString& extensions, bool save, const QString& initialPath)
{
    FileRequester dialog(QApplication::activeWindow(), title);
    QStringList filters;
    if (!extensions.isEmpty())
        filters << nameFilter(extensions);
    if (save) {
        // The extension is proposed; a name with another one is taken as it is.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(extensions.section(QLatin1Char(','), 0, 0).trimmed());
        // Whether a file may be replaced depends on more than its existence (it may be open in another
        // page): the program asks itself, once it knows the save may go on.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        filters << QStringLiteral("*");
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    dialog.setNameFilters(filters);
    if (QFileInfo(initialPath).isDir())
        dialog.setDirectory(initialPath);
    else if (!initialPath.isEmpty())
        dialog.selectFile(initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::unique_ptr<Progress> WidgetDialogProvider::progress(const QString& heading)
{
    return std::make_unique<WidgetProgress>(heading);
}

QString WidgetDialogProvider::nameFilter(const QString& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions.split(QLatin1Char(','), Qt::SkipEmptyParts))
        patterns << QStringLiteral("*.") + extension.trimmed();
    return patterns.join(QLatin1Char(' '));
}

int WidgetDialogProvider::popupMenu(const std::vector<MenuEntry>& entries, QPoint at)
{
    QMenu menu(QApplication::activeWindow());
    for (const MenuEntry& entry : entries) {
        QAction* action = menu.addAction(entry.text);
        action->setShortcut(entry.key);
        action->setEnabled(entry.enabled);
    }
    const QAction* chosen = menu.exec(at);
    return chosen ? static_cast<int>(menu.actions().indexOf(chosen)) : -1;
}

FindChoice WidgetDialogProvider::find(const FindSearch& search, const QString& text, const QString& hint)
{
    FindPopup popup(search, hint, QApplication::activeWindow());
    return popup.exec(text);
}

RenameAnswer WidgetDialogProvider::rename(const RenameQuestion& question)
{
    RenameDialog dialog(question, QApplication::activeWindow());
    dialog.exec();
    return dialog.answer();
}

void WidgetDialogProvider::replace(const ReplaceActions& actions, const ReplaceRequest& request)
{
    ReplaceDialog dialog(actions, request, QApplication::activeWindow());
    dialog.exec();
}

// One line laid out costs as much as all its characters: the text is shown in lines of `lineLength`
// characters, each laid out only when it is seen, and the line breaks are taken out again. A value holds no
// paragraph separator (U+2029, beyond one byte), so nothing of the value is taken out with them.
std::optional<QString> WidgetDialogProvider::editLongText(const QString& text)
{
    constexpr qsizetype lineLength = 1000;
    const auto joined = [](QString shown) { return shown.remove(QChar::ParagraphSeparator); };
    QPlainTextEdit* const editor = new QPlainTextEdit;
    QString lines;
    lines.reserve(text.size() + text.size() / lineLength + 1);
    for (qsizetype at = 0; at < text.size(); at += lineLength) {
        if (at > 0)
            lines += u'\n';
        lines += QStringView(text).mid(at, lineLength);
    }
    editor->setPlainText(lines);
    // Characters the editor would change (line breaks and controls of the value) are not edited here.
    if (joined(editor->document()->toRawText()) != text) {
        delete editor;
        Notify(QStringLiteral("Dieser Wert enthält Zeichen, die der Editor für lange Werte nicht unverändert "
                              "zeigen kann. Er bleibt, wie er ist."));
        return std::nullopt;
    }
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Langen Wert bearbeiten"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Der Wert ist %L1 Zeichen lang. Er steht hier in Zeilen zu "
                                                "%L2 Zeichen; die Zeilenumbrüche gehören nicht zum Wert.")
                                     .arg(text.size())
                                     .arg(lineLength)));
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(editor);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(720, 480);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return joined(editor->document()->toRawText());
}

} // namespace gui
