/*
 * Wraps a top-level QWidget and turns the Qt events caught by its event filter into gadget events.
 * Callers give outer sizes, while Qt sizes the inside, so frame_ is subtracted on the way in and
 * added on the way out. It is zero until adoptFrame() can measure the real frame; the stored outer
 * size and minimum are then applied again. placeClient() divides the inside between the toolbar
 * and the client area.
 */
#include "gui/WindowGadget.h"

#include <algorithm>

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>
#include <QResizeEvent>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

#include "gui/EventQueue.h"
#include "gui/GadgetFactory.h"
#include "gui/Pixmap.h"
#include "gui/files/NativePath.h"

namespace gui {

WindowGadget::WindowGadget(const QString& title, Gadget* parent, int style)
    : Gadget(GadgetKind::Window, style, makeWidget(parent, style), parent)
{
    // Created before the event filter is installed, because a resize lays out the client widget.
    setClientWidget(new QWidget(widget()));
    widget()->setWindowTitle(title);
    widget()->setAcceptDrops(style & WindowAcceptFiles);
    widget()->installEventFilter(this);
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), widget());
    connect(quit, &QShortcut::activated, this, [] { EmitEvent(Event {.id = AppTerminate, .extra = {}}); });
}

QWidget* WindowGadget::makeWidget(Gadget* parent, int style)
{
    // CustomizeWindowHint turns off Qt's default decorations, so the title bar and buttons come
    // only from the flags added below.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (style & WindowTitleBar)
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (style & WindowResizable)
        flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    return new QWidget(parent ? parent->widget() : nullptr, flags);
}

void WindowGadget::SetText(const QString& text)
{
    widget()->setWindowTitle(text);
}

QString WindowGadget::GetText() const
{
    return widget()->windowTitle();
}

void WindowGadget::SetMinWindowSize(int width, int height)
{
    // Kept as an outer size, so that it can be applied again when the frame becomes known.
    minimumOuter_ = QSize(width, height);
    applyMinimumSize();
}

void WindowGadget::SetWindowIcon(const Pixmap& picture)
{
    // The picture keeps its format: the desktop takes the icon as ARGB, and a pixmap in the screen's
    // format would be converted back when the window is shown.
    widget()->setWindowIcon(QIcon(QPixmap::fromImage(picture.image(), Qt::NoFormatConversion)));
}

void WindowGadget::SetHotKey(int data, const QList<QKeySequence>& keys)
{
    // A reference into the map: a new `data` starts as null and is filled in below. Later calls
    // only replace the keys, so there is one connection per `data` and a disabled hot key stays
    // disabled.
    QShortcut*& shortcut = hotKeys_[data];
    if (!shortcut) {
        shortcut = new QShortcut(widget());
        connect(shortcut, &QShortcut::activated, this, [this, data] { emitEvent(HotKeyHit, data); });
    }
    shortcut->setKeys(keys);
}

void WindowGadget::EnableHotKey(int data, bool enabled)
{
    // An unknown `data` is ignored and creates no entry.
    if (const auto found = hotKeys_.find(data); found != hotKeys_.end())
        found->second->setEnabled(enabled);
}

bool WindowGadget::ClaimsKey(const QKeySequence& key) const
{
    // Disabled hot keys claim nothing. The Ctrl+Q shortcut from the constructor is not in this map
    // and so is not reported by itself.
    return std::any_of(hotKeys_.begin(), hotKeys_.end(), [&key](const auto& entry) {
        return entry.second->isEnabled() && entry.second->keys().contains(key);
    });
}

void WindowGadget::setToolbar(QWidget* toolbar)
{
    toolbar_ = toolbar;
    updateClient();
}

void WindowGadget::toolbarChanged()
{
    updateClient();
}

bool WindowGadget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget())
        return false;
    switch (event->type()) {
    case QEvent::Resize: {
        const auto* resize = static_cast<QResizeEvent*>(event);
        resized(resize->size(), resize->oldSize());
        return false;
    }
    case QEvent::Move:
    case QEvent::Show:
        adoptFrame();
        return false;
    case QEvent::WindowActivate:
        emitEvent(WindowActivate, 0);
        return false;
    case QEvent::Close:
        // The window stays; the program decides what a close request means.
        event->ignore();
        emitEvent(WindowClose, 0);
        // Returning true keeps the event from the widget, whose own handler would accept it and
        // close the window.
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (!acceptsDrop(event))
            return false;
        // Drag events derive from QDropEvent, so one cast serves all three kinds.
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::Drop:
        if (!acceptsDrop(event))
            return false;
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        dropped(event);
        return true;
    default:
        return false;
    }
}

void WindowGadget::placeClient()
{
    const QSize size = widget()->size();
    // isHidden() rather than !isVisible(): a toolbar in a window not yet shown still gets its
    // height.
    const int toolbarHeight = toolbar_ && !toolbar_->isHidden() ? toolbar_->sizeHint().height() : 0;
    if (toolbar_)
        toolbar_->setGeometry(0, 0, size.width(), toolbarHeight);
    // With a 40 pixel toolbar, a height of 600 leaves 560 for the client; a height of 30 leaves 0,
    // not -10.
    clientWidget()->setGeometry(0, toolbarHeight, size.width(), std::max(0, size.height() - toolbarHeight));
}

QRect WindowGadget::outerGeometry() const
{
    return QRect(widget()->pos(), widget()->size() + frame_);
}

void WindowGadget::setOuterGeometry(const QRect& rect)
{
    // Remembered for adoptFrame(), which repeats this call with the measured frame.
    outerSize_ = rect.size();
    widget()->move(rect.topLeft());
    // An outer size of 800x600 with a frame of 2x30 gives an inner size of 798x570; a size smaller
    // than the frame gives 0.
    const QSize inner = (outerSize_ - frame_).expandedTo(QSize(0, 0));
    if (style() & WindowResizable)
        widget()->resize(inner);
    else
        widget()->setFixedSize(inner);
}

void WindowGadget::resized(const QSize& size, const QSize& oldSize)
{
    // The layout comes first, so the event finds the client area already at its new size.
    updateClient();
    // Resizes before the window is visible, or without a valid old size, are layout only and send
    // no event.
    if (widget()->isVisible() && oldSize.isValid() && size != oldSize)
        emitEvent(WindowSize, 0);
}

void WindowGadget::adoptFrame()
{
    // The window manager's frame is known only once the window is shown; from then on the outer size
    // given to the window includes it.
    const QSize frame = widget()->frameGeometry().size() - widget()->size();
    // No measurable frame yet: a later Move or Show tries again. Once known, the frame is never
    // measured anew.
    if (frameKnown_ || (frame.width() <= 0 && frame.height() <= 0))
        return;
    // Set before the geometry changes, since moving the window can lead back here through a Move
    // event.
    frameKnown_ = true;
    frame_ = frame;
    setOuterGeometry(QRect(widget()->pos(), outerSize_));
    applyMinimumSize();
}

bool WindowGadget::acceptsDrop(const QEvent* event) const
{
    return (style() & WindowAcceptFiles) && static_cast<const QDropEvent*>(event)->mimeData()->hasUrls();
}

void WindowGadget::dropped(const QEvent* event)
{
    const QList<QUrl> urls = static_cast<const QDropEvent*>(event)->mimeData()->urls();
    // One event for each file, in the order of the list: three dropped files send three
    // WindowAccept events.
    for (const QUrl& url : urls)
        emitEvent(WindowAccept, 0, files::NativePath::fromUrl(url));
}

void WindowGadget::applyMinimumSize()
{
    // The size is invalid until SetMinWindowSize() is called, and then no minimum is set. A
    // minimum of 640x480 with a 2x30 frame becomes 638x450 inside.
    if (minimumOuter_.isValid())
        widget()->setMinimumSize((minimumOuter_ - frame_).expandedTo(QSize(0, 0)));
}

} // namespace gui
