#pragma once

#include <QIcon>
#include <QIconEngine>
#include <memory>

namespace gui {

class SharpIcons;

// An icon of a strip: the plain pixmap, and the sharp one of the doubled strip, which it takes the first
// time it is asked for a device pixel ratio above 1 or for more pixels than the plain one has. Until then it
// answers as an icon of the plain pixmap alone would, and Qt's icon of both would answer the same.
class StripIconEngine : public QIconEngine
{
public:
    StripIconEngine(const QPixmap& plain, int index, std::shared_ptr<SharpIcons> sharp);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QIconEngine* clone() const override;

private:
    // Takes the sharp pixmap for a ratio above 1 or when `pixels` is more than the plain pixmap has.
    void fit(const QSize& pixels, qreal ratio);

    // Qt's own icon of the pixmaps taken so far does the choosing, scaling and greying.
    QIcon icon_;
    QSize plainSize_;
    int index_;
    std::shared_ptr<SharpIcons> sharp_;
};

} // namespace gui
