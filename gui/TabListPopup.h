#pragma once

#include <QFrame>

#include "gui/AccessibleTabs.h"
#include "gui/TabListModel.h"

class QListView;

namespace gui {

// A pop-up list of every tab of a strip, the current one marked; choosing a line (click, Enter) closes it
// and names the tab. Typing jumps to the next line that starts with what was typed. Lines are read from the
// tabs only as they come into view. It deletes itself when it closes. Assistive technology sees its list as
// a page tab list whose selected tab is the highlighted line.
class TabListPopup : public QFrame, public AccessibleTabs
{
    Q_OBJECT
public:
    TabListPopup(int count, TabListModel::LineAt lineAt, int current, QWidget* parent);

    // Opens below `anchor`, its right edge at the anchor's, within the screen.
    void popUpBelow(QWidget* anchor);
    QListView* list() const { return list_; }

    int accessibleCount() const override;
    AccessibleTabs::Tab accessibleTab(int index) const override;
    void accessiblePress(int index) override;

signals:
    void chosen(int index);

private:
    void finish(int row);

    QListView* const list_;
    TabListModel* const model_;
    bool finished_ = false;
};

} // namespace gui
