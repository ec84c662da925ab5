#include "gui/TabListPopup.h"

#include <algorithm>

#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/TabListAccessible.h"

namespace gui {

namespace {

constexpr int listWidth = 360;
constexpr int maxRowsShown = 20;

// The tab's text, and the first line of its tooltip (for a block: its type) after a dash.
QString lineText(const TabListPopup::Line& line)
{
    const QString tip = line.tip.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    return tip.isEmpty() ? line.text : line.text + QStringLiteral(" \u2013 ") + tip;
}

} // namespace

TabListPopup::TabListPopup(std::vector<Line> lines, int current, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , lines_(std::move(lines))
    , list_(new QListWidget(this))
{
    TabListAccessible::install();
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    for (const Line& line : lines_) {
        auto* item = new QListWidgetItem(lineText(line), list_);
        item->setToolTip(line.tip);
        if (!line.enabled)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    if (current >= 0 && current < list_->count()) {
        list_->setCurrentRow(current);
        list_->scrollToItem(list_->item(current), QAbstractItemView::PositionAtCenter);
    }
    connect(list_, &QListWidget::clicked, this, [this](const QModelIndex& index) { finish(index.row()); });
    connect(list_, &QListWidget::activated, this, [this](const QModelIndex& index) { finish(index.row()); });
}

void TabListPopup::popUpBelow(QWidget* anchor)
{
    const int rows = std::clamp(list_->count(), 1, maxRowsShown);
    const int rowHeight = std::max(list_->sizeHintForRow(0), fontMetrics().height());
    resize(listWidth, rows * rowHeight + 2 * frameWidth() + 2);
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    QRect placed(QPoint(below.x() - width(), below.y()), size());
    if (const QScreen* screen = anchor->screen()) {
        const QRect desktop = screen->availableGeometry();
        placed.moveLeft(
            std::clamp(placed.left(), desktop.left(), std::max(desktop.left(), desktop.right() - width())));
        if (placed.bottom() > desktop.bottom())
            placed.moveBottom(anchor->mapToGlobal(QPoint(0, 0)).y());
    }
    move(placed.topLeft());
    show();
    list_->setFocus();
}

AccessibleTabs::Tab TabListPopup::accessibleTab(int index) const
{
    const Line& line = lines_[static_cast<size_t>(index)];
    const QListWidgetItem* item = list_->item(index);
    const QRect shown = list_->visualItemRect(item).intersected(list_->viewport()->rect());
    return {
        line.text, line.tip, item->isSelected(), line.enabled, shown.translated(list_->viewport()->pos())};
}

void TabListPopup::accessiblePress(int index)
{
    if (index >= 0 && index < accessibleCount() && lines_[static_cast<size_t>(index)].enabled)
        finish(index);
}

void TabListPopup::finish(int row)
{
    if (finished_)
        return;
    finished_ = true;
    close();
    emit chosen(row);
}

} // namespace gui
