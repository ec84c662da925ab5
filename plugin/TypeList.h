#pragma once

#include <QAbstractListModel>
#include <memory>
#include <vector>

class TPluginGroup;

// The names of the plugin types as a list model, row i for type i. Every type chooser of every page shows
// this one list, so that a page costs the same for a few types as for a hundred thousand.
class TypeList : public QAbstractListModel
{
public:
    // A view of `groups`, which change only through append.
    explicit TypeList(std::vector<std::unique_ptr<TPluginGroup>>& groups);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void append(std::unique_ptr<TPluginGroup> group);

private:
    std::vector<std::unique_ptr<TPluginGroup>>& groups;
};
