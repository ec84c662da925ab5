/*
 * Cuts a picture into icons from left to right and keeps them by index, with a null icon for each
 * blank cell. When a doubled picture is on offer, the icons share one SharpIcons object through
 * their engines.
 */
#include "gui/IconStrip.h"

#include <QPixmap>

#include "gui/Pixmap.h"
#include "gui/SharpIcons.h"
#include "gui/StripIconEngine.h"

namespace gui {

namespace {

bool allPixelsEqual(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

} // namespace

std::shared_ptr<const IconStrip> IconStrip::LoadIconStrip(
    const Pixmap& pixmap, std::function<std::unique_ptr<Pixmap>()> doubled)
{
    const int height = pixmap.height();
    const int width = pixmap.width();
    // This also guards the divisions below: the height is not zero, and the count is at least 1.
    if (height <= 0 || width < height)
        return nullptr;
    // A picture of 100 by 32 gives 3 icons of 33 by 32; the last pixel column is left over.
    const int count = width / height;
    const int iconWidth = width / count;
    auto strip = std::make_shared<IconStrip>();
    strip->iconSize_ = QSize(iconWidth, height);
    const auto sharp = doubled
        ? std::make_shared<SharpIcons>(std::move(doubled), QSize(width, height), strip->iconSize_)
        : nullptr;
    for (int index = 0; index < count; ++index) {
        const QImage icon = pixmap.image().copy(index * iconWidth, 0, iconWidth, height);
        if (allPixelsEqual(icon)) {
            // A blank cell still takes its place, so that later icons keep their index.
            strip->icons_.emplace_back();
            continue;
        }
        const QPixmap plain = QPixmap::fromImage(icon);
        strip->icons_.push_back(sharp ? QIcon(new StripIconEngine(plain, index, sharp)) : QIcon(plain));
    }
    return strip;
}

QIcon IconStrip::icon(int index) const
{
    return isEmpty(index) ? QIcon() : icons_[static_cast<size_t>(index)];
}

bool IconStrip::isEmpty(int index) const
{
    return index < 0 || index >= count() || icons_[static_cast<size_t>(index)].isNull();
}

} // namespace gui
