#pragma once

#include <QImage>
#include <QString>
#include <memory>

namespace gui {

// A decoded picture. PNG goes through libpng and JPEG through libjpeg; the format is told by the
// file's first bytes, not its name.
class Pixmap
{
public:
    explicit Pixmap(QImage image);

    // Null when the file is missing, unreadable or not a PNG or JPEG picture.
    static std::unique_ptr<Pixmap> LoadPixmap(const QString& path);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

} // namespace gui
