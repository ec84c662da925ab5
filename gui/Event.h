#pragma once

#include <QString>

namespace gui {

class Gadget;

// Event ids, with the values the rest of the program expects.
enum EventId : int {
    AppTerminate = 0x103,
    AppOpenFile = 0x104,
    HotKeyHit = 0x204,
    GadgetAction = 0x2001,
    GadgetMenu = 0x2004,
    GadgetDone = 0x2007,
    GadgetLostFocus = 0x2008,
    // A tabber's item dragged onto another: `data` is its index, `x` the index of the one it should replace.
    GadgetItemMoved = 0x2010,
    WindowSize = 0x4002,
    WindowClose = 0x4003,
    WindowAccept = 0x4005,
    // The window became the active one: the user comes back to it.
    WindowActivate = 0x4006,
};

// What a tab strip's keys ask for, sent as HotKeyHit from the tabber: the block of the current tab to the
// clipboard, blocks from the clipboard after it.
enum StripKey : int { StripCopy = 1, StripPaste = 2, StripDoubleClick = 3 };

// What a text field's GadgetAction tells: an edit by the user, or a click on its link marker (SetLink).
enum FieldAction : int { FieldEdited = 0, FieldLinkClicked = 1 };

// One GUI event. `extra` carries a path where an event has one (dropped file, loaded page, opened file).
struct Event
{
    int id = 0;
    Gadget* source = nullptr;
    int data = 0;
    int mods = 0;
    int x = 0;
    int y = 0;
    QString extra;
};

} // namespace gui
