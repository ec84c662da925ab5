#pragma once

#include <QFrame>

#include "gui/TabListModel.h"

class QListView;

namespace gui {

// A pop-up list of every tab of a strip, the current one marked; choosing a line (click, Enter) closes it
// and names the tab. Typing jumps to the next line that starts with what was typed. Lines are read from the
// tabs only as they come into view. It deletes itself when it closes.
class TabListPopup : public QFrame
{
    Q_OBJECT
public:
    TabListPopup(int count, TabListModel::LineAt lineAt, int current, QWidget* parent);

    // Opens below `anchor`, its right edge at the anchor's, within the screen.
    void popUpBelow(QWidget* anchor);
    QListView* list() const { return list_; }

signals:
    void chosen(int index);

private:
    void finish(int row);

    QListView* const list_;
    bool finished_ = false;
};

} // namespace gui
