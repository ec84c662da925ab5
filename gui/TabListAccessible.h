#pragma once

#include <QAccessibleWidget>
#include <map>

namespace gui {

class AccessibleTabs;

// The page tab list of a widget that shows tabs itself (TabStrip, the list of TabListPopup); its children
// are PageTabAccessible. The interfaces are made by the factory that install() registers with Qt.
class TabListAccessible : public QAccessibleWidget
{
public:
    TabListAccessible(QWidget* widget, AccessibleTabs* tabs);
    ~TabListAccessible() override;

    // Registers the factory once; widgets call it before they are first asked for.
    static void install();

    AccessibleTabs* tabs() const { return tabs_; }
    // The widget whose coordinates the tabs' rectangles are given in.
    QWidget* shownIn() const { return widget(); }

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    AccessibleTabs* const tabs_;
    // Qt identifies an interface by its registered id, so each tab keeps one while the list lives.
    mutable std::map<int, QAccessible::Id> children_;
};

} // namespace gui
