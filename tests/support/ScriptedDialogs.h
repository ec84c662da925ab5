#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "gui/Dialogs.h"
#include "tests/support/ScriptedProgress.h"

// Dialogs with answers queued by the test. Every dialog shown is recorded; a dialog for which no answer of
// its kind is next in the queue fails the test (and gets the answer that changes least: cancel). Answers
// still queued when the script is replaced fail the test too.
class ScriptedDialogs : public gui::DialogProvider
{
public:
    enum class Kind { Notify, Proceed, Confirm, RequestFile, Menu, Find, Rename, Replace, EditLongText };

    struct Shown
    {
        Kind kind;
        // The message, the title of a file requester, a menu's entries (one line each, with their keys and
        // " (aus)" when greyed), the lines a find field listed for the text scripted, or the title and the
        // lines of a rename question (then, when its option was checked, the lines the option added).
        QString text {};
        bool serious = false;
        QString extensions {};
        bool save = false;
        // Where a file requester starts.
        QString initialPath {};
        // Where a menu opens, on the screen.
        QPoint at {};
        // What a find field's empty line says typing does.
        QString hint {};
    };

    // Puts a new, empty script in place of the dialogs. It lives until the next SetDialogProvider; the
    // test support installs one before and removes it after every test.
    static ScriptedDialogs* install();

    ~ScriptedDialogs() override;

    void expectNotify();
    // 1 yes, 0 no, -1 cancel.
    void answerProceed(int answer);
    void answerConfirm(bool yes);
    // "" cancels the requester.
    void answerFile(const QString& path);
    // The next long work is cancelled at its step `step` (from 1). Work that is not scripted runs to its
    // end; progress is never an unexpected dialog, since whether it shows depends on the time taken.
    void cancelProgressAt(int step);
    // At step `step` (from 1) of the next long work, `action` runs with the program's events held, as the
    // real progress dialog handles the platform's events.
    void duringProgress(int step, std::function<void()> action);
    // The entry chosen from the next pop-up menu; -1 closes it. Choosing a greyed entry fails the test.
    void answerMenu(int entry);
    // The next find field is given `text` to search and then line `line` is chosen (-1 closes it).
    void answerFind(const QString& text, int line);
    // The next rename question is answered so (accepted or not, the name, the boxes checked, the option);
    // boxes not given stay checked. With the option, the lines it adds are shown (after a line break)
    // and have boxes after the question's own; when finding them was cancelled, the option is off.
    void answerRename(const gui::RenameAnswer& answer);
    // The next replace dialog runs `script` with its actions and is closed after it.
    void answerReplace(std::function<void(const gui::ReplaceActions&)> script);
    // The next long value to be edited whole is given `edit`, which returns the text edited or nothing
    // for a cancel.
    void answerEditLongText(std::function<std::optional<QString>(const QString&)> edit);

    const std::vector<Shown>& shown() const { return shown_; }
    // Runs whenever a dialog is shown, before it is answered.
    void onShow(std::function<void(const Shown&)> action) { onShow_ = std::move(action); }
    int pending() const { return static_cast<int>(answers_.size()); }
    // Every long work begun, in order.
    const std::deque<ScriptedProgress::Record>& progress() const { return progress_; }

    void notify(const QString& text, bool serious) override;
    int proceed(const QString& text, bool serious) override;
    bool confirm(const QString& text) override;
    QString requestFile(
        const QString& title, const QString& extensions, bool save, const QString& initialPath) override;
    std::unique_ptr<gui::Progress> progress(const QString& heading) override;
    int popupMenu(const std::vector<gui::MenuEntry>& entries, QPoint at) override;
    gui::FindChoice find(const gui::FindSearch& search, const QString& text, const QString& hint) override;
    gui::RenameAnswer rename(const gui::RenameQuestion& question) override;
    void replace(const gui::ReplaceActions& actions, const gui::ReplaceRequest& request) override;
    std::optional<QString> editLongText(const QString& text) override;

    static QString kindName(Kind kind);

private:
    struct Answer
    {
        Kind kind;
        int answer = 0;
        QString path {};
        gui::RenameAnswer rename {};
        std::function<void(const gui::ReplaceActions&)> replace {};
        std::function<std::optional<QString>(const QString&)> editLongText {};
    };

    // The next answer when it is of `kind`; a failure otherwise.
    bool take(Kind kind, const QString& text, Answer* answer);
    void record(Shown shown);

    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
    std::function<void(const Shown&)> onShow_;
    std::deque<int> cancelSteps_;
    ScriptedProgress::Action stepAction_;
    // A deque: the records stay where they are while the progress objects refer to them.
    std::deque<ScriptedProgress::Record> progress_;
};
