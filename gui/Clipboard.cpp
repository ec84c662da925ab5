/*
 * Reads and writes plain text through the clipboard of the running QGuiApplication.
 */
#include "gui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace gui {

void SetClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace gui
