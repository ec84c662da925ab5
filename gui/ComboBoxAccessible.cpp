/*
 * Answers accessibility queries for combo boxes that cannot be typed into, reading the live box
 * each time and keeping no state of its own. install hands makeInterface to Qt, which calls it
 * when an interface for an object is wanted.
 */
#include "gui/ComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace gui {

namespace {

QAccessibleInterface* makeInterface(const QString&, QObject* object)
{
    // An editable box gets null and so keeps the interface Qt would give it.
    if (auto* box = qobject_cast<QComboBox*>(object); box && !box->isEditable())
        return new ComboBoxAccessible(box);
    return nullptr;
}

} // namespace

ComboBoxAccessible::ComboBoxAccessible(QComboBox* box)
    : QAccessibleWidget(box, QAccessible::ComboBox)
{ }

void ComboBoxAccessible::install()
{
    static const bool installed = (QAccessible::installFactory(makeInterface), true);
    Q_UNUSED(installed);
}

QString ComboBoxAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return comboBox()->currentText();
    // A box nobody named is still known by its row, as Qt does it.
    if (kind == QAccessible::Name && comboBox()->accessibleName().isEmpty())
        return comboBox()->currentText();
    return QAccessibleWidget::text(kind);
}

QAccessible::State ComboBoxAccessible::state() const
{
    QAccessible::State shown = QAccessibleWidget::state();
    shown.expandable = true;
    // The popup's list view is the measure of open or closed; exactly one of expanded and
    // collapsed is set.
    const bool open = comboBox()->view() && comboBox()->view()->isVisible();
    shown.expanded = open;
    shown.collapsed = !open;
    return shown;
}

int ComboBoxAccessible::childCount() const
{
    return comboBox()->view() ? 1 : 0;
}

QAccessibleInterface* ComboBoxAccessible::child(int index) const
{
    // The view is the single child, at index 0; this must agree with childCount and indexOfChild.
    return index == 0 && comboBox()->view() ? QAccessible::queryAccessibleInterface(comboBox()->view())
                                            : nullptr;
}

int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child && comboBox()->view() && child->object() == comboBox()->view() ? 0 : -1;
}

QStringList ComboBoxAccessible::actionNames() const
{
    return QStringList {showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void ComboBoxAccessible::doAction(const QString& actionName)
{
    // Both actions toggle: they close an open list and open a closed one. Other names go to the
    // base class.
    if (actionName == showMenuAction() || actionName == pressAction()) {
        if (comboBox()->view() && comboBox()->view()->isVisible())
            comboBox()->hidePopup();
        else
            comboBox()->showPopup();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QComboBox* ComboBoxAccessible::comboBox() const
{
    return static_cast<QComboBox*>(widget());
}

} // namespace gui
