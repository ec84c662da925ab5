#pragma once

#include <QString>

namespace gui {

// The desktop's clipboard, as plain text.
void SetClipboardText(const QString& text);
QString ClipboardText();

} // namespace gui
