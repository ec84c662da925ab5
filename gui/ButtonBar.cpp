/*
 * Keeps one tool button per action of the widget and moves those that do not fit into a menu. Qt
 * reports added, removed and changed actions to actionEvent, which keeps shown_ in step with
 * actions(). Action events, resizes, showing the bar and a new icon size all end in placeButtons,
 * which decides from the present width which buttons are visible. fillMoreMenu reads that
 * visibility back when the menu opens, so the buttons' hidden flags are the record of what
 * overflowed.
 */
#include "gui/ButtonBar.h"

#include <algorithm>

#include <QAccessibleWidget>
#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolButton>

namespace gui {

namespace {

// A screen reader hears the row as a toolbar, as it would hear Qt's own.
QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    // Qt asks with the object's own class name first and then with those of its base classes, so a
    // subclass of the bar is matched as well.
    if (className == QLatin1String(ButtonBar::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::ToolBar);
    // Null leaves the object to the other factories.
    return nullptr;
}

} // namespace

// newButton reads iconSize_, and the menu takes more_ as its parent, so the members must stay
// declared in the order iconSize_, more_, moreMenu_.
ButtonBar::ButtonBar(QWidget* parent)
    : QWidget(parent)
    , iconSize_(style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, this),
          style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, this))
    , more_(newButton())
    , moreMenu_(new QMenu(more_))
{
    // The static's initialiser registers the factory once, however many bars are made; the comma
    // gives the void call a value to store.
    static const bool installed = (QAccessible::installFactory(makeInterface), true);
    Q_UNUSED(installed);
    setAttribute(Qt::WA_Hover);
    setBackgroundRole(QPalette::Button);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    more_->setObjectName(QStringLiteral("more"));
    more_->setAccessibleName(QStringLiteral("Weitere Schaltflächen"));
    more_->setToolTip(QStringLiteral("Weitere Schaltflächen"));
    more_->hide();
    // Filled anew at each opening, so the menu cannot go stale when the bar changes in between.
    connect(moreMenu_, &QMenu::aboutToShow, this, &ButtonBar::fillMoreMenu);
    // Opened by hand rather than as the button's own menu, which would draw a second arrow beside the icon.
    connect(more_, &QToolButton::clicked, this,
        [this] { moreMenu_->popup(more_->mapToGlobal(QPoint(0, more_->height()))); });
}

void ButtonBar::setIconSize(const QSize& size)
{
    iconSize_ = size;
    for (const Shown& item : shown_)
        item.button->setIconSize(size);
    more_->setIconSize(size);
    // A layout that then leaves the bar at its old size sends no resize event, so the buttons are
    // also placed here directly.
    updateGeometry();
    placeButtons();
}

std::vector<ButtonBar::Shown>::const_iterator ButtonBar::find(const QAction* action) const
{
    return std::find_if(
        shown_.begin(), shown_.end(), [action](const Shown& item) { return item.action == action; });
}

QToolButton* ButtonBar::widgetForAction(const QAction* action) const
{
    const auto found = find(action);
    return found == shown_.end() ? nullptr : found->button;
}

ButtonBar::Metrics ButtonBar::metrics() const
{
    const int frame = style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this);
    return {style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, this) + frame,
        style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, this)};
}

QSize ButtonBar::sizeHint() const
{
    // With three buttons 24 wide, spacing 2 and margin 3 the width is 24 + 2 + 24 + 2 + 24 + 2 * 3
    // = 82. Hidden buttons count too: this is the width at which nothing overflows. The height
    // starts from the more button, so a bar without actions still has one.
    const Metrics shape = metrics();
    int width = 0;
    int height = more_->sizeHint().height();
    for (const Shown& item : shown_) {
        const QSize wanted = item.button->sizeHint();
        width += (width > 0 ? shape.spacing : 0) + wanted.width();
        height = std::max(height, wanted.height());
    }
    return {width + 2 * shape.margin, height + 2 * shape.margin};
}

QSize ButtonBar::minimumSizeHint() const
{
    // Room for the more button alone: a layout may narrow the bar until every action is in the
    // menu, but the height stays that of the full row.
    const Metrics shape = metrics();
    return {more_->sizeHint().width() + 2 * shape.margin, sizeHint().height()};
}

void ButtonBar::actionEvent(QActionEvent* event)
{
    QAction* const action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded: {
        QToolButton* button = newButton();
        button->setDefaultAction(action);
        // The action is already in actions() here, so its index there is its place in the row; the
        // clamp keeps the insertion within shown_.
        const qsizetype at = std::clamp<qsizetype>(actions().indexOf(action), 0, std::ssize(shown_));
        shown_.insert(shown_.begin() + at, {action, button});
        break;
    }
    case QEvent::ActionRemoved: {
        const auto found = find(action);
        if (found != shown_.end()) {
            // Later, since an action being destroyed may still be walking the widgets it belongs to,
            // the button among them.
            found->button->hide();
            found->button->deleteLater();
            shown_.erase(found);
        }
        break;
    }
    default:
        break;
    }
    // Reached for a changed action too, whose button may now want another width.
    updateGeometry();
    placeButtons();
}

void ButtonBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void ButtonBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // placeButtons did nothing while the bar was hidden, so the row is laid out now.
    placeButtons();
}

void ButtonBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionToolBar option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    option.lineWidth = style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this);
    option.features = QStyleOptionToolBar::None;
    option.toolBarArea = Qt::NoToolBarArea;
    style()->drawControl(QStyle::CE_ToolBar, &option, &painter, this);
}

QToolButton* ButtonBar::newButton()
{
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    // As in any toolbar: the buttons are clicked or reached by their keys, never tabbed through.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(iconSize_);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

void ButtonBar::placeButtons()
{
    // A bar not yet shown has no width of its own yet; placing its buttons then would ask for the more
    // button's icon for nothing.
    if (!isVisible())
        return;
    const Metrics shape = metrics();
    const int right = width() - shape.margin;
    const int rowHeight = std::max(0, height() - 2 * shape.margin);
    // Taking the hint of 82 above: at width 70 not all fit, right is 67, and a more button 12 wide
    // leaves a limit of 67 - 12 - 2 = 53. The second button ends at exactly 53 and stays; the
    // third would end at 79 and goes.
    const bool allFit = sizeHint().width() <= width();
    const int moreWidth = more_->sizeHint().width();
    const int limit = allFit ? right : right - moreWidth - shape.spacing;
    int x = shape.margin;
    bool full = false;
    for (const Shown& item : shown_) {
        QToolButton* const button = item.button;
        const int width = button->sizeHint().width();
        // Once set it stays set, so a narrow button after the first misfit is hidden too and the
        // menu continues the row in order.
        full = full || x + width > limit;
        if (!full) {
            button->setGeometry(x, shape.margin, width, rowHeight);
            x += width + shape.spacing;
        }
        button->setVisible(!full);
    }
    if (!allFit && more_->icon().isNull())
        more_->setIcon(style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, more_));
    more_->setGeometry(right - moreWidth, shape.margin, moreWidth, rowHeight);
    more_->setVisible(!allFit);
}

void ButtonBar::fillMoreMenu()
{
    moreMenu_->clear();
    for (const Shown& item : shown_) {
        // isHidden tells the button's own flag as placeButtons set it. The menu gets the same
        // QAction, so a choice there triggers what the button would.
        if (item.button->isHidden())
            moreMenu_->addAction(item.action);
    }
}

} // namespace gui
