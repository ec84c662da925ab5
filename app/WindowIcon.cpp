/*
 * Wraps the pixels compiled into the program in a QImage without copying them.
 */
#include "app/WindowIcon.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

constexpr int side = 256;

constexpr std::uint32_t pixels[] = {
#include "WindowIconPixels.inc"
};
static_assert(std::size(pixels) == std::size_t {side * side}, "the window icon is 256 x 256 pixels");

} // namespace

QImage WindowIcon::image()
{
    // The image only points at the array, which is static and so outlives it.
    return QImage(reinterpret_cast<const uchar*>(pixels), side, side, QImage::Format_ARGB32);
}
