#pragma once

#include <QRect>
#include <QString>

namespace gui {

// A row of tabs as assistive technology sees it: a page tab list with one page tab per item. Widgets that
// show tabs in their own way implement it; TabListAccessible presents it.
class AccessibleTabs
{
public:
    struct Tab
    {
        QString text;
        QString tip;
        bool selected = false;
        bool enabled = true;
        // In the widget's coordinates; empty while the tab is not in view.
        QRect rect;
    };

    virtual int accessibleCount() const = 0;
    virtual Tab accessibleTab(int index) const = 0;
    // Chooses the tab as a click would.
    virtual void accessiblePress(int index) = 0;

protected:
    ~AccessibleTabs() = default;
};

} // namespace gui
