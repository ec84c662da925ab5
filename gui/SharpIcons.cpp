#include "gui/SharpIcons.h"

#include <utility>

#include "gui/Pixmap.h"

namespace gui {

SharpIcons::SharpIcons(Reader read, QSize stripSize, QSize iconSize)
    : read_(std::move(read))
    , stripSize_(stripSize)
    , iconSize_(iconSize)
{ }

QPixmap SharpIcons::icon(int index)
{
    readOnce();
    if (strip_.isNull())
        return {};
    QPixmap twice = QPixmap::fromImage(
        strip_.copy(2 * index * iconSize_.width(), 0, 2 * iconSize_.width(), 2 * iconSize_.height()));
    // Qt takes the pixmap that matches the screen's ratio; drawn at half its pixel size.
    twice.setDevicePixelRatio(2);
    return twice;
}

void SharpIcons::readOnce()
{
    if (!read_)
        return;
    const std::unique_ptr<Pixmap> picture = std::exchange(read_, nullptr)();
    if (picture && QSize(picture->width(), picture->height()) == 2 * stripSize_)
        strip_ = picture->image();
}

} // namespace gui
