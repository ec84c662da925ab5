#pragma once

#include <QKeySequence>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gui/Progress.h"

namespace gui {

// One command of a pop-up menu, with the key that does the same; greyed while it cannot apply.
struct MenuEntry
{
    QString text;
    QKeySequence key;
    bool enabled = true;
};

// What a search found, as the find field lists it: the first lines, and how many there are in all. A
// search of a big page goes on a part at a time: until it is complete, the lines and the count are those
// found so far, and the same search asked again goes on.
struct FoundLines
{
    QStringList lines;
    int total = 0;
    bool complete = true;
};
using FindSearch = std::function<FoundLines(const QString& text)>;

// The text searched for last, and the line chosen (-1: none, the field was closed).
struct FindChoice
{
    QString text;
    int line = -1;
};

// The rename question: the new name (proposed: the old one), the places that would change, each with a
// check box, and an option below them (none when empty). Checking the option adds `optionLines()` to the
// places, each with its check box; they are asked for once, the first time it is checked. None when the
// user cancelled finding them: the option is then unchecked again, and checking it asks anew.
struct RenameQuestion
{
    QString title;
    QString name;
    QStringList lines;
    QString option;
    std::function<std::optional<QStringList>()> optionLines {};
};

struct RenameAnswer
{
    bool accepted = false;
    QString name;
    // One per line of the question, then, with the option checked, one per line it added.
    std::vector<bool> checked;
    bool option = false;
};

// What the replace dialog asks for.
struct ReplaceRequest
{
    QString text;
    QString replacement;
    bool matchCase = false;
    bool wholeValue = false;
    bool allPages = false;
};

// The replace dialog's work, done by its owner: the hits of a request (listed as the find field lists
// them), "Ersetzen" (the current hit, then the next) and "Alle ersetzen"; the last two return the line the
// dialog shows about what they did.
struct ReplaceActions
{
    std::function<FoundLines(const ReplaceRequest& request)> search;
    std::function<QString(const ReplaceRequest& request)> replaceOne;
    std::function<QString(const ReplaceRequest& request)> replaceAll;
};

// The modal dialogs. The program shows them only through the free functions below, so tests can put
// scripted answers in place of the real dialogs.
class DialogProvider
{
public:
    virtual ~DialogProvider() = default;
    virtual void notify(const QString& text, bool serious) = 0;
    // 1 for yes, 0 for no, -1 for cancel.
    virtual int proceed(const QString& text, bool serious) = 0;
    // A question with Ja and Nein only: true for yes.
    virtual bool confirm(const QString& text) = 0;
    // `extensions` is a comma-separated list such as "ini"; `initialPath` a folder to start in or a file
    // to propose. "" when cancelled. A save requester does not ask about replacing an existing file: the
    // caller does.
    virtual QString requestFile(
        const QString& title, const QString& extensions, bool save, const QString& initialPath)
        = 0;
    // Long work that is about to begin; `heading` tells what it is ("Datei wird geladen …").
    virtual std::unique_ptr<Progress> progress(const QString& heading) = 0;
    // A menu at `at` on the screen; the index of the entry chosen, -1 when none.
    virtual int popupMenu(const std::vector<MenuEntry>& entries, QPoint at) = 0;
    // A find field that lists what `search` finds while the user types, starting with `text`; `hint`, in
    // the empty field, says what typing does (empty: it searches values, labels and keys).
    virtual FindChoice find(const FindSearch& search, const QString& text, const QString& hint) = 0;
    // Asks for a new name and which of the places to change with it.
    virtual RenameAnswer rename(const RenameQuestion& question) = 0;
    // The find and replace dialog, open until the user closes it; it starts with `request`.
    virtual void replace(const ReplaceActions& actions, const ReplaceRequest& request) = 0;
    // A value too long for its field, to be edited whole: the text edited, or nothing when the user
    // cancelled or the text cannot be shown exactly as it is.
    virtual std::optional<QString> editLongText(const QString& text) = 0;
};

// Replaces the dialogs; passing nullptr goes back to the real ones.
void SetDialogProvider(std::unique_ptr<DialogProvider> provider);

void Notify(const QString& text, bool serious = false);
int Proceed(const QString& text, bool serious = false);
bool Confirm(const QString& text);
QString RequestFile(
    const QString& title, const QString& extensions, bool save = false, const QString& initialPath = {});
std::unique_ptr<Progress> ShowProgress(const QString& heading);
int PopupMenu(const std::vector<MenuEntry>& entries, QPoint at);
FindChoice Find(const FindSearch& search, const QString& text = {}, const QString& hint = {});
RenameAnswer AskRename(const RenameQuestion& question);
void Replace(const ReplaceActions& actions, const ReplaceRequest& request);
std::optional<QString> EditLongText(const QString& text);

} // namespace gui
