#include "app/WindowIcon.h"

#include <cstdint>
#include <iterator>

namespace {

constexpr int side = 256;

alignas(16) constexpr std::uint32_t pixels[] = {
#include "WindowIconPixels.inc"
};
static_assert(std::size(pixels) == side * side, "the window icon is 256 x 256 pixels");

} // namespace

QImage WindowIcon::image()
{
    return QImage(reinterpret_cast<const uchar*>(pixels), side, side, QImage::Format_ARGB32);
}
