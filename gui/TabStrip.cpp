/*
 * Draws a row of tabs, scrolls it by whole tabs when they do not fit, and turns mouse, wheel and
 * keys into signals. Changes go through changed(), which only marks the layout stale; layoutTabs()
 * recomputes first_, room_ and shown_ when next needed, so code reading these calls it first.
 * setCurrentIndex() changes the current tab without sending picked, and choose() adds that signal
 * for choices by the user. The focus ring is on focusTab_ when that is set, else on the current
 * tab.
 */
#include "gui/TabStrip.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStyleOptionTabBarBase>
#include <QStylePainter>
#include <QTabBar>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include "gui/Event.h"
#include "gui/TabListAccessible.h"
#include "gui/TabListPopup.h"

namespace gui {

namespace {

// One wheel step in the unit of angleDelta(), an eighth of a degree: 15 degrees.
constexpr int wheelNotch = 120;

QToolButton* makeButton(QWidget* parent, Qt::ArrowType arrow, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    // The keyboard stays with the strip when a button is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    // An arrow without text: the tooltip is all a screen reader could say of it.
    button->setAccessibleName(tip);
    // placeButtons() shows it once the tabs overflow.
    button->hide();
    return button;
}

} // namespace

TabStrip::TabStrip(QWidget* parent)
    : QWidget(parent)
    , left_(makeButton(this, Qt::LeftArrow, QStringLiteral("Nach links blättern")))
    , right_(makeButton(this, Qt::RightArrow, QStringLiteral("Nach rechts blättern")))
    , list_(makeButton(this, Qt::DownArrow, QStringLiteral("Alle Tabs auflisten")))
{
    TabListAccessible::install();
    // A click gives the strip the keyboard, so that its keys (copy, paste, the menu key) act on the tab
    // clicked.
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive with no button held too, or hovered_ would not follow the mouse.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Holding the button down keeps scrolling.
    left_->setAutoRepeat(true);
    right_->setAutoRepeat(true);
    connect(left_, &QToolButton::clicked, this, [this] { scrollBy(-1); });
    connect(right_, &QToolButton::clicked, this, [this] { scrollBy(1); });
    connect(list_, &QToolButton::clicked, this, &TabStrip::showList);
}

void TabStrip::insertTab(int index, Tab tab)
{
    // An index out of range inserts at the nearer end. The indexes kept below then shift with
    // their tabs: with current_ 2, a tab inserted at 1 or 2 makes it 3, one inserted at 3 leaves
    // it.
    index = std::clamp(index, 0, count());
    tabs_.insert(tabs_.begin() + index, Entry {std::move(tab)});
    // As Qt's tab bar does, a strip without a current tab makes the first one current.
    if (current_ >= index)
        ++current_;
    else if (current_ < 0)
        current_ = index;
    if (focusTab_ >= index)
        ++focusTab_;
    // The tabs in view stay in view.
    if (index < first_)
        ++first_;
    changed();
}

void TabStrip::setTab(int index, Tab tab)
{
    // The index is not checked here; it must be that of an existing tab.
    Entry& entry = tabs_[static_cast<size_t>(index)];
    // Only text and icon go into the width, so a new tip or enabled state keeps the measured one.
    if (entry.tab.text != tab.text || entry.tab.icon.cacheKey() != tab.icon.cacheKey())
        entry.width = -1;
    entry.tab = std::move(tab);
    // focusTab_ may name a click-only tab only; the ring falls back to the current tab.
    if (index == focusTab_ && !entry.tab.clickOnly)
        focusTab_ = -1;
    changed();
}

void TabStrip::removeTab(int index)
{
    // Expects an existing index. With five tabs and current_ 4, removing tab 4 leaves count() at 4
    // and current_ becomes 3; removing the only tab leaves -1, no current tab.
    tabs_.erase(tabs_.begin() + index);
    // The tab that took the removed one's place becomes current, or the new last one.
    if (current_ > index || current_ >= count())
        --current_;
    if (focusTab_ == index)
        focusTab_ = -1;
    else if (focusTab_ > index)
        --focusTab_;
    if (index < first_)
        --first_;
    // The view may not start past the last tab; the outer max keeps 0 when the strip is empty.
    first_ = std::max(0, std::min(first_, count() - 1));
    hovered_ = -1;
    changed();
}

void TabStrip::setTabEnabled(int index, bool enabled)
{
    tabs_[static_cast<size_t>(index)].tab.enabled = enabled;
    changed();
}

void TabStrip::setCurrentIndex(int index)
{
    // An index out of range means no current tab. The focus ring returns to the current tab, and
    // the next layout scrolls it into view.
    current_ = index >= 0 && index < count() ? index : -1;
    focusTab_ = -1;
    revealCurrent_ = true;
    changed();
    announce(QAccessible::Selection, current_);
}

void TabStrip::setIconRoom(bool room)
{
    iconRoom_ = room;
    // The height in sizeHint() depends on the room for icons, so the parent layout has to ask
    // again.
    updateGeometry();
    changed();
}

QRect TabStrip::tabRect(int index) const
{
    layoutTabs();
    // shown_ starts with tab first_, so slot 0 is that tab. A tab scrolled out of view gets an
    // empty rectangle, and so does -1, which callers pass when there is no current tab.
    const int slot = index - first_;
    return slot >= 0 && slot < static_cast<int>(shown_.size()) ? shown_[static_cast<size_t>(slot)] : QRect();
}

int TabStrip::tabAt(QPoint at) const
{
    layoutTabs();
    // The last tab shown may reach under the buttons; the part beyond room_ does not count as the
    // tab.
    if (at.x() >= room_)
        return -1;
    for (size_t slot = 0; slot < shown_.size(); ++slot) {
        if (shown_[slot].contains(at))
            return first_ + static_cast<int>(slot);
    }
    return -1;
}

QSize TabStrip::sizeHint() const
{
    // No width is asked for, so the strip can be made narrower than its tabs; scrolling takes care
    // of the rest.
    return {0, stripHeight()};
}

QSize TabStrip::minimumSizeHint() const
{
    return sizeHint();
}

bool TabStrip::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // Cleared so that the next change posts a request again.
        layoutPosted_ = false;
        layoutTabs();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = tabAt(help->pos());
        // Given the tab's rectangle, Qt hides the tip as soon as the mouse leaves that tab.
        if (index >= 0 && !tab(index).tip.isEmpty())
            QToolTip::showText(help->globalPos(), tab(index).tip, this, tabRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void TabStrip::paintEvent(QPaintEvent*)
{
    layoutTabs();
    QStylePainter painter(this);

    QStyleOptionTabBarBase base;
    base.initFrom(this);
    base.shape = QTabBar::RoundedNorth;
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    base.rect = QRect(0, height() - overlap, width(), overlap);
    if (!shown_.empty())
        base.tabBarRect = shown_.front().united(shown_.back());
    // Lets the style leave the base line open under the current tab; empty when that tab is out of
    // view.
    base.selectedTabRect = tabRect(current_);
    painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);

    // The current tab overlaps its neighbours, so it comes last.
    painter.setClipRect(0, 0, room_, height());
    QStyleOptionTab option;
    for (size_t slot = 0; slot < shown_.size(); ++slot) {
        const int index = first_ + static_cast<int>(slot);
        if (index == current_)
            continue;
        initTabOption(&option, index, tabRect(index));
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
    if (!tabRect(current_).isEmpty()) {
        initTabOption(&option, current_, tabRect(current_));
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
}

void TabStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A narrower strip could otherwise cut off the current tab.
    revealCurrent_ = true;
    changed();
}

void TabStrip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Widths and heights were measured with the old font or style; -1 has them measured again
        // on next use.
        for (Entry& entry : tabs_)
            entry.width = -1;
        plainHeight_ = iconHeight_ = -1;
        updateGeometry();
        changed();
    }
    QWidget::changeEvent(event);
}

void TabStrip::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int index = tabAt(at);
    // A disabled tab takes neither button: no choice, no drag and no menu.
    const bool choosable = index >= 0 && tab(index).enabled;
    if (event->button() == Qt::LeftButton) {
        // A click-only tab acts as a button does: on release over it, so that a drag away does nothing.
        if (choosable && index != current_ && !tab(index).clickOnly)
            choose(index);
        // Kept for an ordinary tab as well, as it may be the start of a drag.
        pressed_ = choosable ? index : -1;
        pressedAt_ = at;
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (index < 0) {
            emit menuRequested(-1, at);
        } else if (choosable && !tab(index).clickOnly) {
            // The strip shows the tab that the right click brings forward.
            setCurrentIndex(index);
            emit menuRequested(index, at);
        }
        return;
    }
    QWidget::mousePressEvent(event);
}

void TabStrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the two chose the tab.
    const int index = tabAt(event->position().toPoint());
    // Comparing with current_ leaves out a disabled tab, which the first click did not choose.
    if (event->button() == Qt::LeftButton && index >= 0 && index == current_ && !tab(index).clickOnly) {
        emit keyCommand(StripDoubleClick);
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TabStrip::mouseMoveEvent(QMouseEvent* event)
{
    // A press turns into a drag only after some distance, so a shaky click moves nothing: with a
    // limit of 10, 6 pixels right and 4 down are enough.
    if (movable_ && pressed_ >= 0 && !tab(pressed_).clickOnly && (event->buttons() & Qt::LeftButton)
        && !dragging_
        && (event->position().toPoint() - pressedAt_).manhattanLength()
            >= QApplication::startDragDistance()) {
        dragging_ = true;
        setCursor(Qt::ClosedHandCursor);
    }
    const int index = tabAt(event->position().toPoint());
    // Repaints when the mouse enters another tab, not at every move.
    if (index != hovered_) {
        hovered_ = index;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TabStrip::mouseReleaseEvent(QMouseEvent* event)
{
    // Press and drag are cleared before any signal goes out, so a receiver that calls back into
    // the strip finds neither under way.
    const int from = pressed_;
    const bool dropped = dragging_ && event->button() == Qt::LeftButton;
    pressed_ = -1;
    if (dragging_) {
        dragging_ = false;
        unsetCursor();
    }
    const QPoint at = event->position().toPoint();
    const int to = tabAt(at);
    if (dropped) {
        // The strip does not reorder its tabs here; moveRequested leaves that to the receiver.
        const int place = dropPlace(from, at);
        if (place >= 0 && place != from)
            emit moveRequested(from, place);
    } else if (event->button() == Qt::LeftButton && from >= 0 && to == from && tab(from).clickOnly
        && from != current_) {
        choose(from);
    }
    QWidget::mouseReleaseEvent(event);
}

int TabStrip::dropPlace(int from, QPoint at) const
{
    int to = tabAt(at);
    // Past the last tab is the last place.
    if (to < 0 && at.x() < room_ && at.y() >= 0 && at.y() < height() && !shown_.empty()
        && at.x() > shown_.back().right())
        to = count() - 1;
    if (to < 0)
        return -1;
    // A click-only tab is not passed: dropped onto one, the tab takes the nearest place before it.
    const int step = to > from ? -1 : 1;
    // Dragging tab 0 onto a click-only tab 3 steps back to 2; dragging tab 2 onto a click-only tab
    // 0 steps forward to 1. The steps lead towards `from`, so the loop ends there at the latest.
    while (to != from && tab(to).clickOnly)
        to += step;
    return to;
}

void TabStrip::leaveEvent(QEvent* event)
{
    hovered_ = -1;
    update();
    QWidget::leaveEvent(event);
}

void TabStrip::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // Fine wheels and touchpads send parts of a notch, which add up: three turns of 50 make 150,
    // one step with 30 left over. The larger of the two directions counts.
    wheelRest_ += std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    int target = current_;
    // Turning up or left goes back; each full notch one tab.
    for (; wheelRest_ >= wheelNotch; wheelRest_ -= wheelNotch) {
        const int previous = nextReachable(target, -1, false);
        target = previous >= 0 ? previous : target;
    }
    for (; wheelRest_ <= -wheelNotch; wheelRest_ += wheelNotch) {
        const int next = nextReachable(target, 1, false);
        target = next >= 0 ? next : target;
    }
    // A turn of several notches chooses once, so picked names the tab it ends on and not those
    // passed.
    if (target >= 0 && target != current_ && tab(target).enabled && !tab(target).clickOnly)
        choose(target);
    // Taken even when nothing changed, so that a parent does not start scrolling at the last tab.
    event->accept();
}

void TabStrip::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste)) {
        emit keyCommand(event->matches(QKeySequence::Copy) ? StripCopy : StripPaste);
        return;
    }
    const int focused = focusTab_ >= 0 ? focusTab_ : current_;
    if (event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        // The menu of the tab with the focus ring, below it, as a right click on it would open it.
        if (focused >= 0 && tab(focused).enabled && !tab(focused).clickOnly) {
            const QRect shown = tabRect(focused);
            // With the tab scrolled out of view, the menu opens at the strip's lower left corner.
            emit menuRequested(focused, shown.isEmpty() ? QPoint(0, height()) : shown.bottomLeft());
        }
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool back = (event->key() == Qt::Key_Left) != (layoutDirection() == Qt::RightToLeft);
        const int next = nextReachable(focused, back ? -1 : 1, true);
        // No wrapping round: at either end the key does nothing.
        if (next < 0)
            break;
        // Reached when the ring comes back from a click-only tab; the tab is current already, so
        // picked is not sent.
        if (next == current_) {
            focusTab_ = -1;
            changed();
        } else if (tab(next).clickOnly) {
            // Only the focus ring goes there; Enter or Space chooses it.
            focusTab_ = next;
            changed();
            announce(QAccessible::Focus, next);
        } else {
            choose(next);
        }
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Without a separate ring there is nothing to choose, and the base class lets the key pass
        // on to the parent.
        if (focusTab_ >= 0)
            choose(focusTab_);
        else
            QWidget::keyPressEvent(event);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

AccessibleTabs::Tab TabStrip::accessibleTab(int index) const
{
    const Tab& shown = tab(index);
    // The text is given uncut, and the rectangle is empty for a tab out of view.
    return {shown.text, shown.tip, index == current_, shown.enabled, tabRect(index)};
}

void TabStrip::accessiblePress(int index)
{
    // The index is checked because it comes from outside the strip. Click-only tabs are chosen at
    // once here, without a ring first.
    if (index >= 0 && index < count() && tab(index).enabled && index != current_)
        choose(index);
}

void TabStrip::announce(QAccessible::Event change, int index)
{
    // Building the event is worthwhile only while something listens; -1 stands for no tab.
    if (!QAccessible::isActive() || index < 0)
        return;
    QAccessibleEvent event(this, change);
    // The child index leads Qt to the tab's own interface through TabListAccessible::child().
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

void TabStrip::choose(int index)
{
    // Set before the signal, so that a receiver of picked already finds the new tab current.
    setCurrentIndex(index);
    emit picked(index);
}

int TabStrip::nextReachable(int from, int step, bool clickOnlyToo) const
{
    // `from` itself is not tried. From -1 with step 1 the search starts at tab 0, so it works
    // without a current tab; -1 is the answer when no tab fits.
    for (int index = from + step; index >= 0 && index < count(); index += step) {
        const Tab& candidate = tab(index);
        if (candidate.enabled && (clickOnlyToo || !candidate.clickOnly))
            return index;
    }
    return -1;
}

void TabStrip::showList()
{
    // The list lives no longer than a click outside it, and the tabs cannot change meanwhile.
    auto* popup = new TabListPopup(
        count(),
        [this](int row) {
            // Runs for each row the list asks about and reads the tab as it is at that moment.
            const Tab& shown = tab(row);
            return TabListModel::Line {cutShort(shown.text), shown.tip, shown.enabled};
        },
        current_, this);
    popup->list()->setAccessibleName(accessibleName());
    connect(popup, &TabListPopup::chosen, this, [this](int index) {
        if (index >= 0 && index < count() && tab(index).enabled && index != current_)
            choose(index);
    });
    popup->popUpBelow(list_);
}

void TabStrip::scrollBy(int tabs)
{
    // The tests below need first_, shown_ and room_ up to date. Only the sign of `tabs` counts;
    // the view moves by one tab.
    layoutTabs();
    if (tabs < 0 && first_ > 0)
        --first_;
    // Forward only while the last tab is not yet in full view.
    else if (tabs > 0 && first_ + static_cast<int>(shown_.size()) <= count() && !shown_.empty()
        && (first_ + static_cast<int>(shown_.size()) < count() || shown_.back().right() >= room_))
        ++first_;
    // Otherwise the next layout could bring the current tab back into view and undo the step.
    revealCurrent_ = false;
    changed();
}

void TabStrip::changed()
{
    dirty_ = true;
    update();
    // The buttons follow before the next paint; many changes in a row cost one layout.
    if (!layoutPosted_) {
        // Posted once until event() handles it; a paint or a tabRect() that comes earlier does the
        // layout itself, and the request then finds nothing to do.
        layoutPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
}

int TabStrip::tabWidth(int index) const
{
    const Entry& entry = tabs_[static_cast<size_t>(index)];
    // Below 0 means not measured yet. The width is kept in the entry, so scrolling and repainting
    // measure no tab twice.
    if (entry.width < 0) {
        QStyleOptionTab option;
        // An empty rectangle is enough for measuring; tabRect() would need the layout that is
        // asking for this width.
        initTabOption(&option, index, QRect());
        const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
        const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
        const bool icon = !option.icon.isNull();
        const QFontMetrics metrics = fontMetrics();
        // Measured without the doubled "&" of shownText(), since the style draws the pair as one
        // character.
        const int text = metrics.horizontalAdvance(
            metrics.elidedText(cutShort(entry.tab.text), Qt::ElideRight, maxTextWidth));
        const QSize contents(text + (icon ? option.iconSize.width() + 4 : 0) + hspace,
            std::max(metrics.height(), icon ? option.iconSize.height() : 0) + vspace);
        const_cast<Entry&>(entry).width
            = style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this).width();
    }
    return entry.width;
}

int TabStrip::stripHeight() const
{
    if (plainHeight_ < 0) {
        // Every tab has the same font, so the strip is as high as one tab, with or without an icon.
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.text = QStringLiteral("X");
        const int extent = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
        const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
        const int text = fontMetrics().height();
        // Only the height of the result is used; the width of 10 is a filler.
        plainHeight_ = style()
                           ->sizeFromContents(QStyle::CT_TabBarTab, &option, QSize(10, text + vspace), this)
                           .height();
        // Never below the plain height, so making room for icons cannot shrink the strip.
        iconHeight_ = std::max(plainHeight_,
            style()
                ->sizeFromContents(
                    QStyle::CT_TabBarTab, &option, QSize(10, std::max(text, extent) + vspace), this)
                .height());
    }
    return iconRoom_ ? iconHeight_ : plainHeight_;
}

int TabStrip::buttonWidth() const
{
    return style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, this);
}

void TabStrip::layoutTabs() const
{
    // Example: five tabs of 100 in a width of 300 with buttons of 20 overflow, and room_ is 240.
    // To reveal tab 4 from first_ 0, the sum passes 240 at the third tab, so first_ becomes 4 and
    // then 3, as 200 still fits and 300 does not. Tabs 3 and 4 are shown at 0 and 100.
    if (!dirty_)
        return;
    dirty_ = false;
    const int full = width();
    // Do all tabs fit? Only as many tabs are measured as the strip can show.
    int x = 0;
    for (int index = 0; index < count() && x <= full; ++index)
        x += tabWidth(index);
    overflow_ = x > full;
    room_ = overflow_ ? std::max(0, full - 3 * buttonWidth()) : full;
    if (!overflow_)
        first_ = 0;
    else if (revealCurrent_ && current_ >= 0) {
        // A current tab left of the view becomes the first one shown.
        if (current_ < first_)
            first_ = current_;
        x = 0;
        for (int index = first_; index <= current_ && x <= room_; ++index)
            x += tabWidth(index);
        if (x > room_) {
            // The current tab goes to the end of the room, with as many tabs before it as fit.
            first_ = current_;
            x = tabWidth(current_);
            while (first_ > 0 && x + tabWidth(first_ - 1) <= room_)
                x += tabWidth(--first_);
        }
    }
    if (overflow_) {
        // No empty room after the last tab while earlier tabs are scrolled away.
        x = 0;
        int index = first_;
        for (; index < count() && x <= room_; ++index)
            x += tabWidth(index);
        // The count is reached only when the tabs from first_ on were all measured. With room for
        // 240 and only the last tab of 100 in view, one more is pulled in before it.
        if (index == count()) {
            while (first_ > 0 && x + tabWidth(first_ - 1) <= room_)
                x += tabWidth(--first_);
        }
    }
    revealCurrent_ = false;

    shown_.clear();
    const int height = this->height();
    x = 0;
    // A tab that starts within the room is shown even if it ends beyond: in 240, tabs of 100 stand
    // at 0, 100 and 200, the third cut off.
    for (int index = first_; index < count() && x < room_; ++index) {
        const int width = tabWidth(index);
        shown_.emplace_back(x, 0, width, height);
        x += width;
    }
    placeButtons();
}

void TabStrip::placeButtons() const
{
    const int width = buttonWidth();
    const int height = this->height();
    // The three buttons fill the right end: in a width of 300, buttons of 20 stand at 240, 260 and
    // 280.
    int x = this->width() - 3 * width;
    for (QToolButton* button : {left_, right_, list_}) {
        button->setGeometry(x, 0, width, height);
        button->setVisible(overflow_);
        x += width;
    }
    left_->setEnabled(first_ > 0);
    // The same test as in scrollBy(). right() is the last pixel inside, so a tab that ends exactly
    // at a room of 240 has 239 and counts as in full view.
    right_->setEnabled(!shown_.empty()
        && (first_ + static_cast<int>(shown_.size()) < count() || shown_.back().right() >= room_));
}

void TabStrip::initTabOption(QStyleOptionTab* option, int index, QRect rect) const
{
    const Tab& shown = tab(index);
    option->initFrom(this);
    // initFrom() takes these two from the whole strip; below they are set again for the one tab
    // they belong to.
    option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option->rect = rect;
    option->shape = QTabBar::RoundedNorth;
    option->text = shownText(shown.text);
    option->icon = shown.icon;
    const int extent = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
    option->iconSize = QSize(extent, extent);
    option->tabIndex = index;
    option->row = 0;
    if (index == current_)
        option->state |= QStyle::State_Selected;
    const int focused = focusTab_ >= 0 ? focusTab_ : current_;
    if (index == focused && hasFocus())
        option->state |= QStyle::State_HasFocus;
    if (!shown.enabled)
        option->state &= ~QStyle::State_Enabled;
    if (isActiveWindow())
        option->state |= QStyle::State_Active;
    if (index == hovered_)
        option->state |= QStyle::State_MouseOver;
    // Without index > 0, tab 0 would match when there is no current tab, as 0 - 1 equals a
    // current_ of -1.
    if (index > 0 && index - 1 == current_)
        option->selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else if (index + 1 == current_)
        option->selectedPosition = QStyleOptionTab::NextIsSelected;
    else
        option->selectedPosition = QStyleOptionTab::NotAdjacent;
    // The beginning is the first tab in view, while the end is the last of all tabs, in view or
    // not.
    const bool beginning = index == first_;
    const bool end = index == count() - 1;
    option->position = beginning && end ? QStyleOptionTab::OnlyOneTab
        : beginning                     ? QStyleOptionTab::Beginning
        : end                           ? QStyleOptionTab::End
                                        : QStyleOptionTab::Middle;
}

QString TabStrip::shownText(const QString& text) const
{
    // The style takes "&" as a shortcut mark; a tab shows its text as it is.
    QString shown = fontMetrics().elidedText(cutShort(text), Qt::ElideRight, maxTextWidth);
    // Doubled after shortening, so the extra characters take no room and no pair is split: "A&B"
    // becomes "A&&B".
    return shown.replace(u'&', QStringLiteral("&&"));
}

// Measuring a text costs its length, and a block's name may be megabytes. No character is narrower than a
// pixel but the invisible ones, so this many characters fill more than a tab shows.
QString TabStrip::cutShort(const QString& text)
{
    // A text of exactly maxTextWidth characters stays whole; a longer one keeps that many and gets
    // an ellipsis.
    return text.size() <= maxTextWidth ? text : text.first(maxTextWidth) + u'\u2026';
}

} // namespace gui
