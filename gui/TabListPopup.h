#pragma once

#include <QFrame>
#include <QString>
#include <vector>

#include "gui/AccessibleTabs.h"

class QListWidget;

namespace gui {

// A pop-up list of every tab of a strip, the current one marked; choosing a line (click, Enter) closes it
// and names the tab. It deletes itself when it closes. Assistive technology sees its list as a page tab
// list whose selected tab is the highlighted line.
class TabListPopup : public QFrame, public AccessibleTabs
{
    Q_OBJECT
public:
    struct Line
    {
        QString text;
        QString tip;
        bool enabled = true;
    };

    TabListPopup(std::vector<Line> lines, int current, QWidget* parent);

    // Opens below `anchor`, its right edge at the anchor's, within the screen.
    void popUpBelow(QWidget* anchor);
    QListWidget* list() const { return list_; }

    int accessibleCount() const override { return static_cast<int>(lines_.size()); }
    AccessibleTabs::Tab accessibleTab(int index) const override;
    void accessiblePress(int index) override;

signals:
    void chosen(int index);

private:
    void finish(int row);

    const std::vector<Line> lines_;
    QListWidget* const list_;
    bool finished_ = false;
};

} // namespace gui
