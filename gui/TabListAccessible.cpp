/*
 * Presents tabs to screen readers as children of one page tab list. Qt calls makeInterface() for
 * objects that need an interface; it answers for a TabStrip and for the list inside a
 * TabListPopup. Children are made on first request and kept by index in children_, while their
 * text and state stay with AccessibleTabs.
 */
#include "gui/TabListAccessible.h"

#include <QListView>

#include "gui/AccessibleTabs.h"
#include "gui/PageTabAccessible.h"
#include "gui/TabListPopup.h"
#include "gui/TabStrip.h"

namespace gui {

namespace {

QAccessibleInterface* makeInterface(const QString&, QObject* object)
{
    if (auto* strip = qobject_cast<TabStrip*>(object))
        return new TabListAccessible(strip, strip);
    // The popup's list has the keyboard, so it is the one that speaks for the popup.
    if (auto* list = qobject_cast<QListView*>(object)) {
        if (auto* popup = qobject_cast<TabListPopup*>(list->parent()); popup && popup->list() == list)
            return new TabListAccessible(list, popup);
    }
    // Null lets Qt try its other factories.
    return nullptr;
}

} // namespace

TabListAccessible::TabListAccessible(QWidget* widget, AccessibleTabs* tabs)
    : QAccessibleWidget(widget, QAccessible::PageTabList)
    , tabs_(tabs)
{ }

TabListAccessible::~TabListAccessible()
{
    // The ids were registered here, so they are released here, which deletes the child interfaces.
    for (const auto& [index, id] : children_)
        QAccessible::deleteAccessibleInterface(id);
}

void TabListAccessible::install()
{
    // A function's static is initialised once, so later calls register nothing.
    static const bool installed = (QAccessible::installFactory(makeInterface), true);
    Q_UNUSED(installed);
}

int TabListAccessible::childCount() const
{
    return tabs_->accessibleCount();
}

QAccessibleInterface* TabListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    auto found = children_.find(index);
    if (found == children_.end()) {
        auto* tab = new PageTabAccessible(const_cast<TabListAccessible*>(this), index);
        found = children_.emplace(index, QAccessible::registerAccessibleInterface(tab)).first;
    }
    return QAccessible::accessibleInterface(found->second);
}

int TabListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* tab = dynamic_cast<const PageTabAccessible*>(child);
    // A tab of another list, or one no longer valid, gives -1.
    return tab && tab->parent() == this && tab->isValid() ? tab->index() : -1;
}

QAccessibleInterface* TabListAccessible::childAt(int x, int y) const
{
    // Screen coordinates come in, while the tabs' rectangles are the widget's. A tab with an empty
    // rectangle is never hit.
    const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
    for (int index = 0; index < childCount(); ++index) {
        if (tabs_->accessibleTab(index).rect.contains(at))
            return child(index);
    }
    return nullptr;
}

} // namespace gui
