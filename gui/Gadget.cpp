/*
 * Holds what all kinds of gadget share: geometry with edge locks, the item list, focus, deletion
 * and the sending of events. SetShape and SetLayout record a reference, the gadget's rectangle
 * together with the parent's client size, and DoLayout computes the new geometry from that
 * reference rather than from the current one, so rounding does not add up over many resizes. A
 * change of a gadget's client size lays out its children, which carries a resize down the tree.
 * Item operations update the list and the selection first and then call a virtual method, through
 * which a concrete kind brings its widget into line.
 */
#include "gui/Gadget.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QToolTip>
#include <QWidget>

#include "gui/EventQueue.h"
#include "gui/IconStrip.h"

namespace gui {

namespace {

// Events of gadgets that are being freed are dropped: their source is about to dangle.
int freeDepth = 0;

// A count and not a flag, so that a Free inside another one does not let events through before the
// outer one has ended. While it is above 0, emitEvent drops the events of all gadgets.
class FreeGuard
{
public:
    FreeGuard() { ++freeDepth; }
    ~FreeGuard() { --freeDepth; }
    FreeGuard(const FreeGuard&) = delete;
    FreeGuard& operator=(const FreeGuard&) = delete;
};

struct Span
{
    int pos;
    int size;
};

// Scales a coordinate with the parent: 50 in a parent of 200 becomes 75 in one of 300. Without a
// usable reference size, such as a parent that was 0 wide when the reference was taken, the value
// stays as it is, which also avoids a division by zero.
int scaled(double value, int parentSize, int referenceSize)
{
    if (referenceSize <= 0)
        return static_cast<int>(std::lround(value));
    return static_cast<int>(std::lround(value * parentSize / referenceSize));
}

// One axis of the edge locks: where the near and far edges go when the parent's client size along the
// axis changes from `referenceParent` to `parent`.
Span layoutAxis(int nearCode, int farCode, Span reference, int referenceParent, int parent)
{
    // The gap between the far edge and the parent's far side. With position 10 and size 80 in a
    // parent of 100 it is 10; if both edges are aligned and the parent grows to 150, the far edge
    // goes to 140 and the size becomes 130.
    const int farDistance = referenceParent - (reference.pos + reference.size);
    auto edge = [&](int code, int referenceEdge, int fixedEdge) {
        return code == EdgeAligned ? fixedEdge : scaled(referenceEdge, parent, referenceParent);
    };
    const bool nearLocked = nearCode == EdgeAligned || nearCode == EdgeRelative;
    const bool farLocked = farCode == EdgeAligned || farCode == EdgeRelative;
    if (!nearLocked && !farLocked) {
        // With both edges free the size stays and the centre moves in proportion: position 10 and
        // size 20 in a parent of 100 have their centre at 20, which a parent of 200 moves to 40,
        // giving position 30.
        const double centre = reference.pos + reference.size / 2.0;
        const double movedCentre = referenceParent > 0 ? centre * parent / referenceParent : centre;
        return {static_cast<int>(std::lround(movedCentre - reference.size / 2.0)), reference.size};
    }
    const int nearEdge = nearLocked ? edge(nearCode, reference.pos, reference.pos) : 0;
    const int farEdge = farLocked ? edge(farCode, reference.pos + reference.size, parent - farDistance) : 0;
    // With one edge locked, that edge decides the position and the size stays as in the reference.
    if (!farLocked)
        return {nearEdge, reference.size};
    if (!nearLocked)
        return {farEdge - reference.size, reference.size};
    // May be negative: only the widget is clamped, the layout keeps the size as it follows.
    return {nearEdge, farEdge - nearEdge};
}

int modifierBits()
{
    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    // The bits add up: Shift is 1, Control 2, Alt 4 and Meta 8, so Shift with Control gives 3.
    return (mods.testFlag(Qt::ShiftModifier) ? 1 : 0) | (mods.testFlag(Qt::ControlModifier) ? 2 : 0)
        | (mods.testFlag(Qt::AltModifier) ? 4 : 0) | (mods.testFlag(Qt::MetaModifier) ? 8 : 0);
}

} // namespace

// The parent is only recorded here. Its layout reaches this gadget once addChild has put it into
// the parent's list.
Gadget::Gadget(GadgetKind kind, int style, QWidget* widget, Gadget* parent)
    : QObject(widget)
    , kind_(kind)
    , style_(style)
    , widget_(widget)
    , client_(widget)
    , parent_(parent)
{ }

Gadget::~Gadget() = default;

void Gadget::SetShape(int x, int y, int width, int height)
{
    // Has to come first: it stores the rectangle in requested_, from which takeLayoutReference
    // reads it.
    applyGeometry(QRect(x, y, width, height));
    takeLayoutReference();
}

int Gadget::GetXPos() const
{
    return outerGeometry().x();
}
int Gadget::GetYPos() const
{
    return outerGeometry().y();
}
int Gadget::GetWidth() const
{
    return outerGeometry().width();
}
int Gadget::GetHeight() const
{
    return outerGeometry().height();
}
int Gadget::ClientWidth() const
{
    return client_->width();
}
int Gadget::ClientHeight() const
{
    return client_->height();
}

// The codes are stored as left, right, top, bottom; DoLayout reads the first two for the
// horizontal axis and the last two for the vertical one. Taking a new reference makes the present
// place the starting point for the new locks.
void Gadget::SetLayout(int left, int right, int top, int bottom)
{
    lock_[0] = left;
    lock_[1] = right;
    lock_[2] = top;
    lock_[3] = bottom;
    takeLayoutReference();
}

void Gadget::DoLayout()
{
    if (!parent_)
        return;
    const QSize parentSize(parent_->ClientWidth(), parent_->ClientHeight());
    const Span x = layoutAxis(lock_[0], lock_[1], {reference_.x(), reference_.width()},
        parentReference_.width(), parentSize.width());
    const Span y = layoutAxis(lock_[2], lock_[3], {reference_.y(), reference_.height()},
        parentReference_.height(), parentSize.height());
    // The reference is left alone, so a parent that shrinks and returns to its reference size
    // gives the gadget its old place back.
    applyGeometry(QRect(x.pos, y.pos, x.size, y.size));
}

void Gadget::SetShow(bool show)
{
    widget_->setVisible(show);
}
bool Gadget::IsShown() const
{
    // Asks for the gadget's own state: one that is merely inside a hidden parent still counts as
    // shown. IsEnabled treats a disabled parent in the same way.
    return !widget_->isHidden();
}
void Gadget::SetEnabled(bool enabled)
{
    widget_->setEnabled(enabled);
}
bool Gadget::IsEnabled() const
{
    return !widget_->testAttribute(Qt::WA_ForceDisabled);
}

void Gadget::ActivateGadget()
{
    widget_->setFocus(Qt::OtherFocusReason);
}

void Gadget::PlaceAfterInTabOrder(Gadget* previous)
{
    QWidget::setTabOrder(previous->widget(), widget_);
}

void Gadget::PlaceBeforeInTabOrder(Gadget* next)
{
    // Qt places a widget only after another one that takes the focus.
    QWidget* const stop = next->widget();
    QWidget* previous = stop->previousInFocusChain();
    // The focus chain is a ring, so the walk ends at `stop` at the latest; then no other widget
    // takes the focus and the order is left as it is. This widget is skipped because it cannot be
    // placed after itself.
    while (previous != stop && (previous == widget_ || previous->focusPolicy() == Qt::NoFocus))
        previous = previous->previousInFocusChain();
    if (previous != stop)
        QWidget::setTabOrder(previous, widget_);
}

bool Gadget::HasFocus() const
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == widget_ || widget_->isAncestorOf(focused));
}
void Gadget::RememberFocus()
{
    keptFocus_ = HasFocus() ? QApplication::focusWidget() : nullptr;
}
bool Gadget::RestoreFocus()
{
    // keptFocus_ becomes null by itself when its widget is deleted; the other two tests catch a
    // widget that has been moved out of the gadget or hidden.
    if (!keptFocus_ || !widget_->isAncestorOf(keptFocus_) || !keptFocus_->isVisible())
        return false;
    keptFocus_->setFocus(Qt::OtherFocusReason);
    return true;
}
void Gadget::SetText(const QString&) { }
void Gadget::SetPlaceholder(const QString&) { }
int Gadget::CursorPosition() const
{
    return -1;
}
void Gadget::SetCursorPosition(int) { }

void Gadget::ShowHint(const QString& text, int milliseconds)
{
    QToolTip::showText(
        widget_->mapToGlobal(QPoint(0, widget_->height())), text, widget_, QRect(), milliseconds);
}

void Gadget::SelectText(int, int) { }
QString Gadget::GetText() const
{
    return {};
}

void Gadget::SetTooltip(const QString& tip)
{
    tip_ = tip;
    widget_->setToolTip(displayTip(tip));
}

QString Gadget::GetTooltip() const
{
    return tip_;
}

QPoint Gadget::ScreenPosition(int x, int y) const
{
    return widget_->mapToGlobal(QPoint(x, y));
}

void Gadget::SetLink(const QString&) { }

void Gadget::SetAccessibleName(const QString& name)
{
    widget_->setAccessibleName(name);
}

int Gadget::CountItems() const
{
    return ownItemCount();
}

// The reference points into items_, so it must not be kept across an insertion or a removal.
const GadgetItem& Gadget::Item(int index) const
{
    static const GadgetItem none;
    return inRange(index, ownItemCount()) ? items_[static_cast<size_t>(index)] : none;
}

Object* Gadget::ItemExtra(int index) const
{
    return Item(index).extra.get();
}
std::shared_ptr<Object> Gadget::ItemExtraShared(int index) const
{
    return Item(index).extra;
}

void Gadget::InsertItem(
    int index, const QString& text, const QString& tip, int icon, std::shared_ptr<Object> extra, int flags)
{
    if (!inRange(index, ownItemCount() + 1))
        index = ownItemCount();
    items_.insert(items_.begin() + index, GadgetItem {text, tip, icon, flags, std::move(extra), true});
    // The selection stays on the same item: with item 2 selected, an insertion at 1 or 2 makes it
    // 3, and one at 3 leaves it at 2. Without a selection, -1 is below any index and stays.
    if (selected_ >= index)
        ++selected_;
    itemInserted(index);
    // Comes after itemInserted, so that the concrete kind has heard of the item before it is told
    // to select it.
    if (flags & GadgetItemDefault)
        SelectGadgetItem(index);
}

void Gadget::SetItem(
    int index, const QString& text, const QString& tip, int icon, std::shared_ptr<Object> extra, int flags)
{
    if (!inRange(index, ownItemCount()))
        return;
    GadgetItem& item = items_[static_cast<size_t>(index)];
    // The enabled state is carried over from the old item; the other fields are replaced.
    item = GadgetItem {text, tip, icon, flags, std::move(extra), item.enabled};
    itemChanged(index);
    if (flags & GadgetItemDefault)
        SelectGadgetItem(index);
}

void Gadget::RemoveItem(int index)
{
    if (!inRange(index, ownItemCount()))
        return;
    items_.erase(items_.begin() + index);
    // Removing the selected item leaves none selected, and a later selection moves up: 3 becomes 2
    // when item 1 goes. itemSelected is not called for this, so a kind has to deal with it in
    // itemRemoved.
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    itemRemoved(index);
}

void Gadget::SelectGadgetItem(int index)
{
    // CountItems and not ownItemCount: a combo box with a shared list has rows that are not in
    // items_, and those can be selected too.
    if (!inRange(index, CountItems()))
        return;
    selected_ = index;
    itemSelected(index);
}

int Gadget::SelectedGadgetItem() const
{
    return selected_;
}

void Gadget::EnableGadgetItem(int index)
{
    if (!inRange(index, ownItemCount()))
        return;
    items_[static_cast<size_t>(index)].enabled = true;
    itemEnabledChanged(index);
}

void Gadget::DisableGadgetItem(int index)
{
    if (!inRange(index, ownItemCount()))
        return;
    items_[static_cast<size_t>(index)].enabled = false;
    itemEnabledChanged(index);
}

bool Gadget::GadgetItemEnabled(int index) const
{
    return inRange(index, ownItemCount()) && Item(index).enabled;
}

void Gadget::SetIconStrip(std::shared_ptr<const IconStrip> strip)
{
    strip_ = std::move(strip);
    iconStripChanged();
}

void Gadget::ShowItemList(QAbstractItemModel*) { }
void Gadget::SetRange(int, int) { }
int Gadget::SliderValue() const
{
    return 0;
}
void Gadget::SetSliderValue(int) { }
int Gadget::SliderVisible() const
{
    return 0;
}
int Gadget::SliderTotal() const
{
    return 0;
}
void Gadget::SetSliderStep(int) { }
void Gadget::HtmlViewGo(const QString&) { }
QString Gadget::HtmlViewCurrentURL() const
{
    return {};
}
void Gadget::SetItemShortcut(int, const QList<QKeySequence>&) { }
void Gadget::SetMinWindowSize(int, int) { }
void Gadget::SetWindowIcon(const Pixmap&) { }
void Gadget::SetHotKey(int, const QList<QKeySequence>&) { }
void Gadget::EnableHotKey(int, bool) { }
bool Gadget::ClaimsKey(const QKeySequence&) const
{
    return false;
}

void Gadget::Free()
{
    // Declared before `root`, so it is destroyed after it, and events sent while the widgets are
    // being deleted are still dropped. The gadget is a child object of its widget and goes with
    // it, so no member may be used once `root` is destroyed.
    const FreeGuard quiet;
    widget_->hide();
    // Fresh widgets have requests posted (polish, layout, update). Deleting a widget with posted events
    // scans the whole posted-event list, so deleting a big fresh tree would take quadratic time. Qt's own
    // requests are delivered first, one pass per kind, as the event loop would deliver them anyway.
    for (const QEvent::Type request : {QEvent::PolishRequest, QEvent::LayoutRequest, QEvent::UpdateLater})
        QCoreApplication::sendPostedEvents(nullptr, request);
    // A window has no Qt parent; every other widget is taken from its parent here.
    const std::unique_ptr<QWidget> root(widget_);
}

void Gadget::FreeLater()
{
    widget_->hide();
    widget_->deleteLater();
}

void Gadget::placeClient() { }

QRect Gadget::outerGeometry() const
{
    return widget_->geometry();
}

void Gadget::setOuterGeometry(const QRect& rect)
{
    widget_->setGeometry(rect);
}

void Gadget::updateClient()
{
    placeClientSince(client_->size());
}

void Gadget::placeClientSince(QSize clientBefore)
{
    placeClient();
    if (client_->size() != clientBefore)
        layoutChildren();
}

QString Gadget::displayTip(const QString& tip)
{
    QString shown = tip;
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QIcon Gadget::itemIcon(int index) const
{
    return strip_ && inRange(index, ownItemCount()) ? strip_->icon(Item(index).icon) : QIcon();
}

void Gadget::itemInserted(int) { }
void Gadget::itemChanged(int) { }
void Gadget::itemRemoved(int) { }
void Gadget::itemSelected(int) { }
void Gadget::itemEnabledChanged(int) { }
void Gadget::iconStripChanged() { }

void Gadget::layoutChildren()
{
    // Freed children leave null pointers in the list until the next layout, so other readers of
    // children_ have to test for null, as firstChild does.
    std::erase_if(children_, [](const QPointer<Gadget>& child) { return child.isNull(); });
    // A child's layout may create or free gadgets; walk a copy.
    const std::vector<QPointer<Gadget>> children = children_;
    for (const QPointer<Gadget>& child : children) {
        if (child)
            child->DoLayout();
    }
}

Gadget* Gadget::firstChild(GadgetKind kind) const
{
    const auto found = std::find_if(children_.begin(), children_.end(),
        [kind](const QPointer<Gadget>& child) { return child && child->kind() == kind; });
    return found == children_.end() ? nullptr : found->data();
}

void Gadget::applyGeometry(const QRect& rect)
{
    requested_ = rect;
    // Read before the geometry changes: where the client is the widget itself, setOuterGeometry
    // resizes it at once, and a later reading would show no difference and leave the children
    // where they were.
    const QSize clientBefore = client_->size();
    setOuterGeometry(QRect(rect.topLeft(), rect.size().expandedTo(QSize(0, 0))));
    placeClientSince(clientBefore);
}

void Gadget::emitEvent(int id, int data, const QString& extra, QPoint at)
{
    if (freeDepth > 0)
        return;
    // The modifier keys are read now, so an event that waits in a hold still carries the keys that
    // were down when it arose.
    EmitEvent(Event {id, this, data, modifierBits(), at.x(), at.y(), extra});
}

// The rectangle and the parent's size have to be taken together, since layoutAxis works out the
// far distance from both.
void Gadget::takeLayoutReference()
{
    // The geometry as asked for: a size that was clamped to 0 keeps the distances of its edges.
    reference_ = kind_ == GadgetKind::Window ? outerGeometry() : requested_;
    parentReference_ = parent_ ? QSize(parent_->ClientWidth(), parent_->ClientHeight()) : QSize();
}

void Gadget::addChild(Gadget* child)
{
    children_.emplace_back(child);
}

} // namespace gui
