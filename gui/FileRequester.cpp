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
    if (acceptMode() == AcceptSave && files.size() == 1 && !QFileInfo(files.first()).isDir()) {
        const QString named = withExtension(files.first(), defaultSuffix());
        // Accepting asks about overwriting the name in the dialog: it must be the final one.
        if (named != files.first())
            selectFile(named);
    }
    QFileDialog::accept();
}

} // namespace gui
