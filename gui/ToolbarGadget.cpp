/*
 * Keeps one QAction per item, in item order, and shows them as buttons in a ButtonBar. The item
 * hooks keep list and bar in step, and showItem() copies an item's icon, texts and state to its
 * action. A click goes the other way: triggered() turns the action back into an index for the
 * event. Changes that may alter the bar's height are passed on to the window, which lays itself
 * out again.
 */
#include "gui/ToolbarGadget.h"

#include <algorithm>
#include <memory>

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "gui/ButtonBar.h"
#include "gui/IconStrip.h"
#include "gui/WindowGadget.h"

namespace gui {

ToolbarGadget::ToolbarGadget(WindowGadget* window, int style)
    : Gadget(GadgetKind::Toolbar, style, new ButtonBar(window->widget()), window)
{
    // Qt then leaves a right click to the bar itself instead of passing it on to the window.
    toolBar()->setContextMenuPolicy(Qt::PreventContextMenu);
    window->setToolbar(toolBar());
}

void ToolbarGadget::SetItemShortcut(int index, const QList<QKeySequence>& keys)
{
    if (QAction* const item = action(index)) {
        item->setShortcuts(keys);
        // Set after the shortcuts, because toolTip() reads the key back from the action.
        item->setToolTip(toolTip(index));
    }
}

void ToolbarGadget::SetItemMenu(
    int index, std::function<std::vector<MenuLine>()> lines, std::function<void(int)> chosen)
{
    QAction* const item = action(index);
    auto* button = item ? toolBar()->widgetForAction(item) : nullptr;
    if (!button)
        return;
    auto* menu = new QMenu(button);
    // Both callbacks move into this connection and live as long as the menu, which the button
    // owns. Filling on aboutToShow serves the arrow and the right click alike.
    connect(menu, &QMenu::aboutToShow, menu, [menu, lines = std::move(lines), chosen = std::move(chosen)] {
        menu->clear();
        const std::vector<MenuLine> shown = lines();
        if (shown.empty())
            menu->addAction(QStringLiteral("(keine)"))->setEnabled(false);
        for (size_t line = 0; line < shown.size(); ++line) {
            QAction* entry = menu->addAction(shown[line].text);
            entry->setToolTip(shown[line].tip);
            // Each entry holds its own copy of the callback and its position, so the index refers
            // to the lines fetched at this opening.
            connect(entry, &QAction::triggered, menu, [chosen, line] { chosen(static_cast<int>(line)); });
        }
    });
    menu->setToolTipsVisible(true);
    button->setMenu(menu);
    // A click on the button's main part still triggers the action; only the arrow opens the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, menu,
        [button, menu](const QPoint& at) { menu->popup(button->mapToGlobal(at)); });
}

QMenu* ToolbarGadget::itemMenu(int index) const
{
    QAction* const item = action(index);
    auto* button = item ? toolBar()->widgetForAction(item) : nullptr;
    return button ? button->menu() : nullptr;
}

QAction* ToolbarGadget::action(int index) const
{
    // Null for an index out of range, which itemInserted() relies on when it appends.
    return inRange(index, static_cast<int>(actions_.size())) ? actions_[static_cast<size_t>(index)] : nullptr;
}

void ToolbarGadget::itemInserted(int index)
{
    auto* item = new QAction(toolBar());
    // The action is captured, not its index, since later insertions and removals shift the
    // indices.
    connect(item, &QAction::triggered, this, [this, item] { triggered(item); });
    // Done before the list changes, while action(index) is still the item to insert in front of.
    // With 3 items, index 1 gives the old second action; index 3 gives null, which appends.
    toolBar()->insertAction(action(index), item);
    actions_.insert(actions_.begin() + index, item);
    // Needs the action in the list already, as showItem() looks it up by index.
    showItem(index);
}

void ToolbarGadget::itemChanged(int index)
{
    showItem(index);
}

void ToolbarGadget::itemRemoved(int index)
{
    // Takes over the action, which is deleted at the end of this method; a deleted QAction leaves
    // the widgets it was added to.
    const std::unique_ptr<QAction> removed(actions_[static_cast<size_t>(index)]);
    actions_.erase(actions_.begin() + index);
    heightMayHaveChanged();
}

void ToolbarGadget::itemEnabledChanged(int index)
{
    action(index)->setEnabled(Item(index).enabled);
}

void ToolbarGadget::iconStripChanged()
{
    if (strip_)
        toolBar()->setIconSize(strip_->iconSize());
    for (int index = 0; index < CountItems(); ++index)
        showItem(index);
}

QString ToolbarGadget::firstLine(const QString& text)
{
    // A plain scan: a regular expression would be compiled at every call, six times at start-up.
    const auto end = std::find_if(
        text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); });
    // "Save\r\nWrites the page" gives "Save"; text without a line break is returned whole.
    return text.left(end - text.cbegin());
}

QString ToolbarGadget::toolTip(int index) const
{
    const QString tip = displayTip(Item(index).tip);
    const QKeySequence key = action(index)->shortcut();
    if (key.isEmpty())
        return tip;
    // The key in the words of the platform, e.g. "Strg+S" with the German translation.
    return tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

ButtonBar* ToolbarGadget::toolBar() const
{
    return static_cast<ButtonBar*>(widget());
}

void ToolbarGadget::showItem(int index)
{
    const GadgetItem& item = Item(index);
    QAction* const shown = action(index);
    const QIcon icon = itemIcon(index);
    shown->setIcon(icon);
    // Shown only without an icon, but always the button's name for a screen reader; set as the icon
    // text too, which Qt would derive by cutting "..." off.
    const QString text = item.text.isEmpty() ? firstLine(item.tip) : item.text;
    shown->setText(text);
    // Has to follow setIcon() and setText() only in the sense that all read the same item; the
    // tooltip below also uses the action's current shortcut.
    shown->setIconText(text);
    shown->setToolTip(toolTip(index));
    shown->setEnabled(item.enabled);
    heightMayHaveChanged();
}

void ToolbarGadget::triggered(const QAction* action)
{
    // The position is looked up at click time: once item 0 is removed, the former item 2 reports
    // 1.
    const auto found = std::find(actions_.begin(), actions_.end(), action);
    if (found != actions_.end())
        emitEvent(GadgetAction, static_cast<int>(found - actions_.begin()));
}

void ToolbarGadget::heightMayHaveChanged()
{
    if (auto* window = qobject_cast<WindowGadget*>(parentGadget()))
        window->toolbarChanged();
}

} // namespace gui
