#pragma once

#include <QFileDialog>

namespace gui {

// Qt's own file dialog. In save mode it gives a name typed without an extension (or ending in ".") the
// proposed one before it accepts, so the name chosen is the file that will be written.
class FileRequester : public QFileDialog
{
    Q_OBJECT
public:
    FileRequester(QWidget* parent, const QString& title);

    // "name" and "name." become "name." + extension; a name with an extension of its own stays.
    static QString withExtension(const QString& path, const QString& extension);

protected:
    void accept() override;
};

} // namespace gui
