#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <functional>
#include <memory>

namespace gui {

class Pixmap;

// The icons of a strip drawn at twice the size, for screens with a device pixel ratio above 1. The picture
// is read the first time an icon is asked for, so that a start on a screen that never needs them reads none.
class SharpIcons
{
public:
    using Reader = std::function<std::unique_ptr<Pixmap>()>;

    // `stripSize` and `iconSize` are the plain strip's; the picture read counts only when it is exactly
    // twice `stripSize`.
    SharpIcons(Reader read, QSize stripSize, QSize iconSize);

    // Icon `index` at twice the size, its device pixel ratio 2; null without a fitting picture.
    QPixmap icon(int index);

private:
    void readOnce();

    Reader read_;
    QSize stripSize_;
    QSize iconSize_;
    QImage strip_;
};

} // namespace gui
