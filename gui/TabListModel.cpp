/*
 * Feeds a list view from a callback instead of stored rows. Only the count is fixed at
 * construction; data() and flags() call lineAt_ anew each time, so nothing is cached and the
 * callback must stay usable as long as the model.
 */
#include "gui/TabListModel.h"

namespace gui {

TabListModel::TabListModel(int count, LineAt lineAt, QObject* parent)
    : QAbstractListModel(parent)
    , count_(count)
    , lineAt_(std::move(lineAt))
{ }

int TabListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

QVariant TabListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count_)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return lineText(lineAt_(index.row()));
    case Qt::ToolTipRole:
        return lineAt_(index.row()).tip;
    default:
        return {};
    }
}

Qt::ItemFlags TabListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= count_ || !lineAt_(index.row()).enabled)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString TabListModel::lineText(const Line& line)
{
    // The tip "INT", line break, "more" gives end 3 and adds "INT" after the dash; an empty first
    // line adds nothing.
    qsizetype end = 0;
    while (end < line.tip.size() && line.tip[end] != u'\r' && line.tip[end] != u'\n')
        ++end;
    return end == 0 ? line.text : line.text + QStringLiteral(" \u2013 ") + line.tip.left(end);
}

} // namespace gui
