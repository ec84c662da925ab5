/*
 * Answers accessibility queries about one tab by asking the list's AccessibleTabs afresh each
 * time; the object itself stores no tab data but the index. Since the index can outlast its tab,
 * text, rect, state and doAction check isValid before they look the tab up. Rectangles are turned
 * from widget into screen coordinates, and a press goes back to the same AccessibleTabs.
 */
#include "gui/PageTabAccessible.h"

#include <QWidget>

#include "gui/AccessibleTabs.h"
#include "gui/TabListAccessible.h"

namespace gui {

PageTabAccessible::PageTabAccessible(TabListAccessible* list, int index)
    : list_(list)
    , index_(index)
{ }

bool PageTabAccessible::isValid() const
{
    // The list is asked first, so its tabs are touched only while it is valid. With three tabs,
    // index 2 passes and index 3 fails.
    return list_->isValid() && index_ < list_->tabs()->accessibleCount();
}

QObject* PageTabAccessible::object() const
{
    return nullptr;
}

QAccessibleInterface* PageTabAccessible::parent() const
{
    return list_;
}

QAccessibleInterface* PageTabAccessible::child(int) const
{
    return nullptr;
}

int PageTabAccessible::childCount() const
{
    return 0;
}

int PageTabAccessible::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QAccessibleInterface* PageTabAccessible::childAt(int, int) const
{
    return nullptr;
}

QString PageTabAccessible::text(QAccessible::Text kind) const
{
    if (!isValid())
        return {};
    switch (kind) {
    case QAccessible::Name:
        return list_->tabs()->accessibleTab(index_).text;
    case QAccessible::Description:
        return list_->tabs()->accessibleTab(index_).tip;
    default:
        return {};
    }
}

void PageTabAccessible::setText(QAccessible::Text, const QString&) { }

QRect PageTabAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect inWidget = list_->tabs()->accessibleTab(index_).rect;
    // An empty rectangle is returned as a null one, not moved to a screen position; state reports
    // the same case as offscreen.
    return inWidget.isEmpty() ? QRect() : inWidget.translated(list_->shownIn()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role PageTabAccessible::role() const
{
    return QAccessible::PageTab;
}

QAccessible::State PageTabAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const AccessibleTabs::Tab tab = list_->tabs()->accessibleTab(index_);
    state.selectable = true;
    state.selected = tab.selected;
    state.disabled = !tab.enabled;
    state.invisible = !list_->shownIn()->isVisible();
    state.offscreen = tab.rect.isEmpty();
    return state;
}

void* PageTabAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast must happen here: the action base lies at its own offset in the object, which a
    // void pointer no longer knows.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList PageTabAccessible::actionNames() const
{
    return {pressAction()};
}

void PageTabAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction() && isValid() && list_->tabs()->accessibleTab(index_).enabled)
        list_->tabs()->accessiblePress(index_);
}

QStringList PageTabAccessible::keyBindingsForAction(const QString&) const
{
    return {};
}

} // namespace gui
