#pragma once

#include <QAbstractListModel>
#include <QString>
#include <functional>

namespace gui {

// The lines of a tab list, read from the tabs when a view asks for them: a list of 100,000 tabs costs
// nothing until its rows are shown.
class TabListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    struct Line
    {
        QString text;
        QString tip;
        bool enabled = true;
    };
    using LineAt = std::function<Line(int row)>;

    TabListModel(int count, LineAt lineAt, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The tab's text, and the first line of its tooltip (for a block: its type) after a dash.
    static QString lineText(const Line& line);

private:
    const int count_;
    const LineAt lineAt_;
};

} // namespace gui
