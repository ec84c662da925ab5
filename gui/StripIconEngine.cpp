/*
 * Serves an icon from a QIcon that starts with the plain pixmap and may gain a sharp one. The
 * methods that draw or measure call fit() with the pixels wanted before they ask the QIcon, which
 * then chooses among what it holds. The order matters: asked first, the QIcon would know the plain
 * pixmap only.
 */
#include "gui/StripIconEngine.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <utility>

#include "gui/SharpIcons.h"

namespace gui {

StripIconEngine::StripIconEngine(const QPixmap& plain, int index, std::shared_ptr<SharpIcons> sharp)
    : icon_(plain)
    , plainSize_(plain.size())
    , index_(index)
    , sharp_(std::move(sharp))
{ }

void StripIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    const QPaintDevice* device = painter->device();
    const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
    fit(rect.size() * ratio, ratio);
    icon_.paint(painter, rect, Qt::AlignCenter, mode, state);
}

// The pixel size of the pixmap it would give, as Qt's icon answers it.
QSize StripIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return pixmap(size, mode, state).size();
}

QPixmap StripIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    fit(size, 1.0);
    return icon_.pixmap(size, 1.0, mode, state);
}

// `size` is in pixels already: the size asked for times `scale`.
QPixmap StripIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    fit(size, scale);
    // Back to units before scaling, as the icon multiplies by `scale` again: 32 pixels at scale 2
    // are asked for as 16.
    return icon_.pixmap(size / scale, scale, mode, state);
}

QList<QSize> StripIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    // The ratio of 2 makes fit() take the sharp pixmap whatever the size, so that its size is
    // listed too.
    fit(plainSize_, 2.0);
    return icon_.availableSizes(mode, state);
}

bool StripIconEngine::isNull()
{
    return icon_.isNull();
}

QIconEngine* StripIconEngine::clone() const
{
    return new StripIconEngine(*this);
}

void StripIconEngine::fit(const QSize& pixels, qreal ratio)
{
    if (!sharp_
        || (ratio <= 1.0 && pixels.width() <= plainSize_.width() && pixels.height() <= plainSize_.height()))
        return;
    // Emptying sharp_ makes this the only try, even when the pixmap comes back null.
    const QPixmap sharp = std::exchange(sharp_, nullptr)->icon(index_);
    if (!sharp.isNull())
        icon_.addPixmap(sharp);
}

} // namespace gui
