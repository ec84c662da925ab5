#pragma once

#include <QPointer>
#include <QSize>
#include <map>

#include "gui/Gadget.h"

class QShortcut;

namespace gui {

// A top-level window: the toolbar (when it has one) along the top, the client area below it. Sizes and
// positions are outer ones, frame included, once the window manager's frame is known.
class WindowGadget : public Gadget
{
    Q_OBJECT
public:
    WindowGadget(const QString& title, Gadget* parent, int style);

    void SetText(const QString& text) override;
    QString GetText() const override;
    void SetMinWindowSize(int width, int height) override;
    void SetHotKey(int data, const QList<QKeySequence>& keys) override;
    void EnableHotKey(int data, bool enabled) override;
    bool ClaimsKey(const QKeySequence& key) const override;

    // The toolbar widget that sits above the client area.
    void setToolbar(QWidget* toolbar);
    // The toolbar's height may have changed.
    void toolbarChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void placeClient() override;
    QRect outerGeometry() const override;
    void setOuterGeometry(const QRect& rect) override;

private:
    static QWidget* makeWidget(Gadget* parent, int style);
    void resized(const QSize& size, const QSize& oldSize);
    void adoptFrame();
    bool acceptsDrop(const QEvent* event) const;
    void dropped(const QEvent* event);
    void applyMinimumSize();

    QPointer<QWidget> toolbar_;
    QSize outerSize_;
    QSize minimumOuter_;
    QSize frame_ {0, 0};
    bool frameKnown_ = false;
    // Owned by the window widget.
    std::map<int, QShortcut*> hotKeys_;
};

} // namespace gui
