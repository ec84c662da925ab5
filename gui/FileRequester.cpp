#include "gui/FileRequester.h"

#include <QFileInfo>

namespace gui {

FileRequester::FileRequester(QWidget* parent, const QString& title)
    : QFileDialog(parent, title)
{
    setOption(QFileDialog::DontUseNativeDialog);
}

QString FileRequester::withExtension(const QString& path, const QString& extension)
{
    const QString name = QFileInfo(path).fileName();
    qsizetype dots = 0;
    while (dots < name.size() && name.at(name.size() - 1 - dots) == QLatin1Char('.'))
        ++dots;
    // "." and ".." are folders, not names.
    if (extension.isEmpty() || dots == name.size() || (dots == 0 && name.contains(QLatin1Char('.'))))
        return path;
    return path.chopped(dots) + QLatin1Char('.') + extension;
}

void FileRequester::accept()
{
    const QStringList files = selectedFiles();
    const QString named = acceptMode() == AcceptSave && files.size() == 1 && !QFileInfo(files.first()).isDir()
        ? withExtension(files.first(), defaultSuffix())
        : QString();
    if (named.isEmpty() || named == files.first()) {
        QFileDialog::accept();
        return;
    }
    // Accepting takes the name in the name field, so that must be the final one; the field takes a name
    // from selectFile only while it has no focus.
    QWidget* const focused = focusWidget();
    if (focused)
        focused->clearFocus();
    selectFile(named);
    QFileDialog::accept();
    if (focused && isVisible())
        focused->setFocus();
}

} // namespace gui
