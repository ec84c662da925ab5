#pragma once

#include <QIcon>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

namespace gui {

class Pixmap;

// A picture cut into a row of square-ish icons: n = width / height icons, each width / n wide and as
// high as the picture (integer divisions). An icon whose pixels are all equal is empty.
class IconStrip
{
public:
    // Null for a picture of zero height or one narrower than it is high. `doubled`, when given, reads a
    // picture that, when exactly twice this one's size, holds the same icons for screens with a device
    // pixel ratio above 1; it is called once, the first time an icon is asked for such a screen or for more
    // pixels than it has.
    static std::shared_ptr<const IconStrip> LoadIconStrip(
        const Pixmap& pixmap, std::function<std::unique_ptr<Pixmap>()> doubled = {});

    int count() const { return static_cast<int>(icons_.size()); }
    QSize iconSize() const { return iconSize_; }
    // A null icon for an empty icon or an index outside the strip.
    QIcon icon(int index) const;
    bool isEmpty(int index) const;

private:
    std::vector<QIcon> icons_;
    QSize iconSize_;
};

} // namespace gui
