#pragma once

#include "gui/Dialogs.h"

namespace gui {

// The real dialogs: Qt message boxes and Qt's own file dialog (not the desktop's), so they look and behave
// the same everywhere.
class WidgetDialogProvider : public DialogProvider
{
public:
    void notify(const QString& text, bool serious) override;
    int proceed(const QString& text, bool serious) override;
    bool confirm(const QString& text) override;
    QString requestFile(
        const QString& title, const QString& extensions, bool save, const QString& initialPath) override;
    std::unique_ptr<Progress> progress(const QString& heading) override;
    int popupMenu(const std::vector<MenuEntry>& entries, QPoint at) override;
    FindChoice find(const FindSearch& search, const QString& text, const QString& hint) override;
    RenameAnswer rename(const RenameQuestion& question) override;
    void replace(const ReplaceActions& actions, const ReplaceRequest& request) override;
    std::optional<QString> editLongText(const QString& text) override;

    // "ini,txt" -> "*.ini *.txt".
    static QString nameFilter(const QString& extensions);
};

} // namespace gui
