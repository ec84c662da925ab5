#pragma once

#include <QString>
#include <memory>

#include "gui/Object.h"

namespace gui {

// Item flag: the item becomes the selected one when it is inserted or set.
inline constexpr int GadgetItemDefault = 1;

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
