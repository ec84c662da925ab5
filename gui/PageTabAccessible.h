/*
 * Declares a childless accessible element that joins the interface for reading a tab with the one
 * for pressing it. It is tied to one list and one index for its whole life and gets everything
 * else through the list.
 */
#pragma once

#include <QAccessibleInterface>

namespace gui {

class TabListAccessible;

// One tab of a TabListAccessible, by its index: name is the tab's text, description its tooltip, and the
// press action chooses it.
class PageTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PageTabAccessible(TabListAccessible* list, int index);

    int index() const { return index_; }

    bool isValid() const override;
    QObject* object() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    // Never deleted here. Even isValid goes through this pointer, so the list must outlive the tab
    // object.
    TabListAccessible* const list_;
    // A position, not an identity: the object describes whichever tab stands at this index when it
    // is asked.
    const int index_;
};

} // namespace gui
