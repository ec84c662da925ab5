#pragma once

#include <functional>
#include <vector>

#include "gui/Gadget.h"

class QAction;
class QMenu;

namespace gui {

class ButtonBar;
class WindowGadget;

// The toolbar along the top of a window. Each item is a button; a click sends GadgetAction with the
// item's index. An item without an icon shows its text, or else the first line of its tooltip; that text is
// the button's accessible name in either case. Its tooltip ends with its first keyboard shortcut.
class ToolbarGadget : public Gadget
{
    Q_OBJECT
public:
    ToolbarGadget(WindowGadget* window, int style);

    void SetItemShortcut(int index, const QList<QKeySequence>& keys) override;

    QAction* action(int index) const;

    // One line of an item's menu: its text and its tooltip.
    struct MenuLine
    {
        QString text;
        QString tip;
    };
    // A menu at the item's arrow and on a right click on it: `lines` gives its lines each time it opens
    // (none: a line that says so, disabled), `chosen` gets the index of the line chosen.
    void SetItemMenu(
        int index, std::function<std::vector<MenuLine>()> lines, std::function<void(int)> chosen);
    // The menu of item `index`; null when it has none.
    QMenu* itemMenu(int index) const;

protected:
    void itemInserted(int index) override;
    void itemChanged(int index) override;
    void itemRemoved(int index) override;
    void itemEnabledChanged(int index) override;
    void iconStripChanged() override;

private:
    static QString firstLine(const QString& text);
    // The item's tooltip, ending with its first key.
    QString toolTip(int index) const;
    ButtonBar* toolBar() const;
    void showItem(int index);
    void triggered(const QAction* action);
    void heightMayHaveChanged();

    std::vector<QAction*> actions_;
};

} // namespace gui
