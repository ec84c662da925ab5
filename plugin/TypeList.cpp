/*
 * Presents the type names as a flat list over a vector that it only refers to, so the vector has
 * to outlive the model.
 */
#include "plugin/TypeList.h"

#include "plugin/TPluginGroup.h"

TypeList::TypeList(std::vector<std::unique_ptr<TPluginGroup>>& groups)
    : groups(groups)
{ }

int TypeList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(groups.size());
}

QVariant TypeList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return groups[static_cast<size_t>(index.row())]->groupName;
}

void TypeList::append(std::unique_ptr<TPluginGroup> group)
{
    const int row = rowCount();
    // The row is announced before the vector grows and confirmed after, as Qt requires for
    // attached views to stay in step.
    beginInsertRows(QModelIndex(), row, row);
    groups.push_back(std::move(group));
    endInsertRows();
}
