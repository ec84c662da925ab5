#pragma once

#include <QString>

namespace gui {

class Gadget;

// Window styles.
enum WindowStyle : int {
    WindowTitleBar = 1,
    WindowResizable = 2,
    WindowHidden = 64,
    WindowAcceptFiles = 128,
    WindowCenter = 512,
};

// Tabber styles: whether a tab may be dragged onto another (GadgetItemMoved); whether a click on a tab
// leaves the keyboard where it is (TabberClickLeavesFocus) instead of giving it to the strip, as a strip
// of documents does, whose owner brings the keyboard into the document chosen.
enum TabberStyle : int { TabberFixed = 0, TabberMovable = 1, TabberClickLeavesFocus = 2 };

// Panel styles.
enum PanelStyle : int { PanelPlain = 0, PanelBorder = 1, PanelGroup = 3 };

// Creators of every gadget kind. Positions are in the parent's client area, sizes are outer sizes; a new
// gadget is shown (a window only unless created with WindowHidden) and has every edge free. Every kind
// but the window needs a parent: without one the creator returns nullptr.
Gadget* CreateWindow(const QString& title, int x, int y, int width, int height, Gadget* parent, int style);
// Plain (0) client area is the whole panel; a border (1) takes one pixel on each side; a group box (3)
// shows its title on the top edge and leaves 4 pixels on each side of its client area (below the title).
Gadget* CreatePanel(
    int x, int y, int width, int height, Gadget* parent, int style, const QString& title = {});
// A tab strip above a client area. The pages' panels are children of the client area; the tabber does not
// own them. Picking a tab sends GadgetAction with its index; a right click on the strip sends GadgetMenu
// with the index under the pointer (which it selects), or -1. In a TabberMovable tabber, a tab dragged onto
// another sends GadgetItemMoved with its index and the other's in x.
Gadget* CreateTabber(int x, int y, int width, int height, Gadget* parent, int style);
Gadget* CreateLabel(const QString& text, int x, int y, int width, int height, Gadget* parent, int style);
// One-line editable field: every edit sends GadgetAction (data 0), losing the focus GadgetLostFocus.
Gadget* CreateTextField(int x, int y, int width, int height, Gadget* parent, int style);
// Non-editable drop-down list: a pick sends GadgetAction with the item index.
// Several lines of plain text, read-only; sends no events.
Gadget* CreateTextView(int x, int y, int width, int height, Gadget* parent, int style);
Gadget* CreateComboBox(int x, int y, int width, int height, Gadget* parent, int style);
Gadget* CreateButton(const QString& text, int x, int y, int width, int height, Gadget* parent, int style);
// Scroll bar, vertical when taller than wide. A move by the user sends GadgetAction with the new value.
Gadget* CreateSlider(int x, int y, int width, int height, Gadget* parent, int style);
// A page loaded by HtmlViewGo sends GadgetDone with its path in `extra`; links are followed inside.
Gadget* CreateHTMLView(int x, int y, int width, int height, Gadget* parent, int style);
// The toolbar along the top of a window; the window's client area starts below it. A click on an item
// sends GadgetAction with the item index. Position and size are ignored. `source` names a picture to
// take the icon strip from ("" for none). An item without an icon shows its text, or else the first line
// of its tooltip, so it stays usable. Null unless `window` is a window.
Gadget* CreateToolbar(const QString& source, int x, int y, int width, int height, Gadget* window, int style);

// The step every creator ends with: the new gadget joins its parent's layout and gets its first shape,
// which is also its layout reference.
class GadgetFactory
{
public:
    static Gadget* place(Gadget* gadget, int x, int y, int width, int height);
};

} // namespace gui
