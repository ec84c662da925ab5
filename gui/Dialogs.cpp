/*
 * Forwards the free dialog functions to one current DialogProvider. The provider lives in a
 * function-local static that all of them reach through provider(), so a replacement takes effect
 * from the next call on.
 */
#include "gui/Dialogs.h"

#include "gui/WidgetDialogProvider.h"

namespace gui {

namespace {

// Returns a reference to the owning pointer itself, so that SetDialogProvider can assign to it;
// the real dialogs are made at the first use.
std::unique_ptr<DialogProvider>& provider()
{
    static std::unique_ptr<DialogProvider> current = std::make_unique<WidgetDialogProvider>();
    return current;
}

} // namespace

void SetDialogProvider(std::unique_ptr<DialogProvider> replacement)
{
    // Null is turned into a new widget provider, so the pointer is never empty and the functions
    // below need no check. The former provider is destroyed here, so none of its calls may still
    // be running.
    provider() = replacement ? std::move(replacement) : std::make_unique<WidgetDialogProvider>();
}

void Notify(const QString& text, bool serious)
{
    provider()->notify(text, serious);
}

int Proceed(const QString& text, bool serious)
{
    return provider()->proceed(text, serious);
}

bool Confirm(const QString& text)
{
    return provider()->confirm(text);
}

QString RequestFile(const QString& title, const QString& extensions, bool save, const QString& initialPath)
{
    return provider()->requestFile(title, extensions, save, initialPath);
}

std::unique_ptr<Progress> ShowProgress(const QString& heading)
{
    return provider()->progress(heading);
}

int PopupMenu(const std::vector<MenuEntry>& entries, QPoint at)
{
    return provider()->popupMenu(entries, at);
}

FindChoice Find(const FindSearch& search, const QString& text, const QString& hint)
{
    return provider()->find(search, text, hint);
}

RenameAnswer AskRename(const RenameQuestion& question)
{
    return provider()->rename(question);
}

void Replace(const ReplaceActions& actions, const ReplaceRequest& request)
{
    provider()->replace(actions, request);
}

std::optional<QString> EditLongText(const QString& text)
{
    return provider()->editLongText(text);
}

} // namespace gui
