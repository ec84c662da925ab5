#pragma once

#include <QString>
#include <memory>

#include "gui/Object.h"

namespace gui {

// Item flag: the item becomes the selected one when it is inserted or set.
inline constexpr int GadgetItemDefault = 1;
// Item flag (tabber): the item is chosen only by a left click, or by Enter or Space while it has the keyboard
// focus; the wheel, arrow keys and right clicks pass it by. For an item whose choice does something.
inline constexpr int GadgetItemClickOnly = 8;

// One entry of a tabber, combo box or toolbar. The item shares ownership of its extra object.
struct GadgetItem
{
    QString text;
    QString tip;
    int icon = -1;
    int flags = 0;
    std::shared_ptr<Object> extra;
    bool enabled = true;
};

} // namespace gui
