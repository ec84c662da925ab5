/*
 * Shows the tabs' lines in a frameless list inside a pop-up and reports the row chosen. The
 * constructor fills the list and marks the current row, popUpBelow() sizes and places the window,
 * and finish() ends it with a single chosen signal.
 */
#include "gui/TabListPopup.h"

#include <algorithm>

#include <QListView>
#include <QScreen>
#include <QVBoxLayout>

namespace gui {

namespace {

constexpr int listWidth = 360;
constexpr int maxRowsShown = 20;

} // namespace

TabListPopup::TabListPopup(int count, TabListModel::LineAt lineAt, int current, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , list_(new QListView(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    // Lets the view measure one row for all; otherwise it would read every line to lay the list
    // out.
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setModel(new TabListModel(count, std::move(lineAt), list_));
    if (current >= 0 && current < count) {
        const QModelIndex shown = list_->model()->index(current, 0);
        list_->setCurrentIndex(shown);
        list_->scrollTo(shown, QAbstractItemView::PositionAtCenter);
    }
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) { finish(index.row()); });
    connect(list_, &QListView::activated, this, [this](const QModelIndex& index) { finish(index.row()); });
}

void TabListPopup::popUpBelow(QWidget* anchor)
{
    // An empty list still gets the height of one row, and 50 rows get that of 20, the rest being
    // scrolled to.
    const int rows = std::clamp(list_->model()->rowCount(), 1, maxRowsShown);
    const int rowHeight = std::max(list_->sizeHintForRow(0), fontMetrics().height());
    resize(listWidth, rows * rowHeight + 2 * frameWidth() + 2);
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    QRect placed(QPoint(below.x() - width(), below.y()), size());
    if (const QScreen* screen = anchor->screen()) {
        const QRect desktop = screen->availableGeometry();
        placed.moveLeft(
            std::clamp(placed.left(), desktop.left(), std::max(desktop.left(), desktop.right() - width())));
        // No room below: the pop-up's bottom goes to the anchor's top edge instead.
        if (placed.bottom() > desktop.bottom())
            placed.moveBottom(anchor->mapToGlobal(QPoint(0, 0)).y());
    }
    move(placed.topLeft());
    show();
    list_->setFocus();
}

void TabListPopup::finish(int row)
{
    // One click can send both clicked and activated; the second is dropped.
    if (finished_)
        return;
    finished_ = true;
    // Deletion on close is deferred to the event loop, so the signal can still be sent.
    close();
    emit chosen(row);
}

} // namespace gui
