#include "gui/WidgetDialogProvider.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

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

FindChoice WidgetDialogProvider::find(const FindSearch& search, const QString& text)
{
    FindPopup popup(search, QApplication::activeWindow());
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

} // namespace gui
