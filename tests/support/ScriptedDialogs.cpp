/*
 * Plays the user's part in dialogs: tests queue answers, and the overrides record what would be
 * shown and take the answer at the front of the queue. An empty queue or a front answer of another
 * kind fails the test, so the order of the queued answers has to match the order of the dialogs.
 * Long work is kept apart, with its own queue of cancel steps and a single step action, and needs
 * no script.
 */
#include "tests/support/ScriptedDialogs.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>

namespace {

constexpr int answerCancel = -1;

} // namespace

// The dialog provider takes ownership, so the pointer returned is only borrowed and ends with the
// next provider. It is fetched before the move, which empties `script`.
ScriptedDialogs* ScriptedDialogs::install()
{
    auto script = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* const installed = script.get();
    gui::SetDialogProvider(std::move(script));
    return installed;
}

// Leftovers mean that a dialog or a long work the test counted on never came.
ScriptedDialogs::~ScriptedDialogs()
{
    for (const Answer& answer : answers_)
        ADD_FAILURE() << "scripted answer never used: " << kindName(answer.kind).toStdString();
    for (const int step : cancelSteps_)
        ADD_FAILURE() << "scripted cancel at step " << step << " never used: no long work began";
}

void ScriptedDialogs::expectNotify()
{
    answers_.push_back(Answer {Kind::Notify});
}

void ScriptedDialogs::answerProceed(int answer)
{
    answers_.push_back(Answer {Kind::Proceed, answer});
}

void ScriptedDialogs::answerConfirm(bool yes)
{
    answers_.push_back(Answer {Kind::Confirm, yes ? 1 : 0});
}

void ScriptedDialogs::answerFile(const QString& path)
{
    answers_.push_back(Answer {Kind::RequestFile, 0, path});
}

void ScriptedDialogs::cancelProgressAt(int step)
{
    // Each long work takes one step from the front, so several calls cancel several works in turn.
    cancelSteps_.push_back(step);
}

void ScriptedDialogs::duringProgress(int step, std::function<void()> action)
{
    // There is room for one action only; a second call before the next long work replaces the
    // first.
    stepAction_ = {step, std::move(action)};
}

void ScriptedDialogs::answerMenu(int entry)
{
    answers_.push_back(Answer {Kind::Menu, entry});
}

void ScriptedDialogs::answerFind(const QString& text, int line)
{
    // Find has no fields of its own in Answer: the line goes into `answer` and the text to search
    // into `path`.
    answers_.push_back(Answer {Kind::Find, line, text});
}

void ScriptedDialogs::answerRename(const gui::RenameAnswer& answer)
{
    answers_.push_back(Answer {Kind::Rename, 0, {}, answer});
}

void ScriptedDialogs::answerReplace(std::function<void(const gui::ReplaceActions&)> script)
{
    answers_.push_back(Answer {Kind::Replace, 0, {}, {}, std::move(script)});
}

void ScriptedDialogs::answerEditLongText(std::function<std::optional<QString>(const QString&)> edit)
{
    answers_.push_back(Answer {Kind::EditLongText, 0, {}, {}, {}, std::move(edit)});
}

// Records the length and the first characters only: the text is long.
std::optional<QString> ScriptedDialogs::editLongText(const QString& text)
{
    // A value of 5000 characters is recorded as "5000: " and its first 20 characters.
    const QString shown = QStringLiteral("%1: %2").arg(text.size()).arg(text.left(20));
    record(Shown {Kind::EditLongText, shown});
    Answer answer;
    if (!take(Kind::EditLongText, shown, &answer))
        return std::nullopt;
    return answer.editLongText(text);
}

gui::RenameAnswer ScriptedDialogs::rename(const gui::RenameQuestion& question)
{
    const QString text = question.title + u'\n' + question.lines.join(u'\n');
    record(Shown {Kind::Rename, text});
    Answer answer;
    if (!take(Kind::Rename, text, &answer))
        return {};
    gui::RenameAnswer given = answer.rename;
    qsizetype lines = question.lines.size();
    // The extra lines are asked for only when the answer ticks the option and the question offers
    // one.
    if (given.option && question.optionLines) {
        // Cancelled, the option is off again, as the dialog leaves it.
        const std::optional<QStringList> added = question.optionLines();
        given.option = added.has_value();
        if (added) {
            // The question is already recorded, so the added lines are appended to that record; an
            // onShow action has seen the text without them. This relies on optionLines recording
            // no dialog of its own, as back() would then be another one.
            shown_.back().text += u'\n' + added->join(u'\n');
            lines += added->size();
        }
    }
    // Keeps the boxes the answer gave and ticks the rest: with 3 lines, 2 added ones and an answer
    // of one cleared box, the result is one cleared and four ticked.
    given.checked.resize(static_cast<size_t>(lines), true);
    return given;
}

void ScriptedDialogs::replace(const gui::ReplaceActions& actions, const gui::ReplaceRequest& request)
{
    record(Shown {Kind::Replace, request.text});
    Answer answer;
    if (take(Kind::Replace, request.text, &answer))
        answer.replace(actions);
}

int ScriptedDialogs::popupMenu(const std::vector<gui::MenuEntry>& entries, QPoint at)
{
    QStringList lines;
    for (const gui::MenuEntry& entry : entries) {
        lines.append(entry.text + QStringLiteral("\t") + entry.key.toString()
            + (entry.enabled ? QString() : QStringLiteral(" (aus)")));
    }
    Shown shown {Kind::Menu, lines.join(u'\n')};
    shown.at = at;
    record(shown);
    Answer answer;
    if (!take(Kind::Menu, lines.join(u'\n'), &answer))
        return -1;
    // The sign is tested before the cast, since -1, which closes the menu, would become a huge
    // index.
    if (answer.answer >= 0 && static_cast<size_t>(answer.answer) < entries.size()
        && !entries[static_cast<size_t>(answer.answer)].enabled) {
        ADD_FAILURE() << "a greyed entry cannot be chosen: "
                      << entries[static_cast<size_t>(answer.answer)].text.toStdString();
        return -1;
    }
    return answer.answer;
}

gui::FindChoice ScriptedDialogs::find(const gui::FindSearch& search, const QString& text, const QString& hint)
{
    Answer answer;
    // Does not start with take(), because what gets recorded here are the lines found, and these
    // need the scripted text first. Without a fitting answer the field's initial text is recorded,
    // take() reports the failure and no line is chosen.
    if (answers_.empty() || answers_.front().kind != Kind::Find) {
        record(Shown {Kind::Find, text});
        take(Kind::Find, text, &answer);
        return gui::FindChoice {text, -1};
    }
    answer = answers_.front();
    answers_.pop_front();
    // The field is given the time a search of a big page takes.
    gui::FoundLines found = search(answer.path);
    // Asks again with the same text until the search says it is complete; a search that never does
    // would hang the test here.
    while (!found.complete)
        found = search(answer.path);
    // Two lines "a" and "b" with a total of 2 are recorded as "a", "b" and "(2)", one below the
    // other.
    Shown shown {Kind::Find, found.lines.join(u'\n') + QStringLiteral("\n(%1)").arg(found.total)};
    shown.hint = hint;
    record(shown);
    return gui::FindChoice {answer.path, answer.answer};
}

void ScriptedDialogs::notify(const QString& text, bool serious)
{
    record(Shown {Kind::Notify, text, serious});
    Answer answer;
    // A message has nothing to return, but it still uses up its expectation, and fails the test
    // without one.
    take(Kind::Notify, text, &answer);
}

int ScriptedDialogs::proceed(const QString& text, bool serious)
{
    record(Shown {Kind::Proceed, text, serious});
    Answer answer;
    return take(Kind::Proceed, text, &answer) ? answer.answer : answerCancel;
}

bool ScriptedDialogs::confirm(const QString& text)
{
    record(Shown {Kind::Confirm, text});
    Answer answer;
    return take(Kind::Confirm, text, &answer) && answer.answer == 1;
}

QString ScriptedDialogs::requestFile(
    const QString& title, const QString& extensions, bool save, const QString& initialPath)
{
    record(Shown {Kind::RequestFile, title, false, extensions, save, initialPath});
    Answer answer;
    return take(Kind::RequestFile, title, &answer) ? answer.path : QString();
}

std::unique_ptr<gui::Progress> ScriptedDialogs::progress(const QString& heading)
{
    progress_.push_back(ScriptedProgress::Record {heading});
    // Steps count from 1, so 0 stands for no cancel.
    int cancelAt = 0;
    if (!cancelSteps_.empty()) {
        cancelAt = cancelSteps_.front();
        cancelSteps_.pop_front();
    }
    // The exchange leaves stepAction_ empty, so the action belongs to this work alone and not to
    // the next.
    return std::make_unique<ScriptedProgress>(progress_.back(), cancelAt, std::exchange(stepAction_, {}));
}

QString ScriptedDialogs::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Notify:
        return QStringLiteral("message");
    case Kind::Proceed:
        return QStringLiteral("question");
    case Kind::Confirm:
        return QStringLiteral("yes/no question");
    case Kind::RequestFile:
        return QStringLiteral("file requester");
    case Kind::Menu:
        return QStringLiteral("pop-up menu");
    case Kind::Find:
        return QStringLiteral("find field");
    case Kind::Rename:
        return QStringLiteral("rename question");
    case Kind::Replace:
        return QStringLiteral("replace dialog");
    case Kind::EditLongText:
        return QStringLiteral("long value editor");
    }
    return {};
}

void ScriptedDialogs::record(Shown shown)
{
    shown_.push_back(std::move(shown));
    // The action gets a reference into the vector, which holds only until another dialog is
    // recorded.
    if (onShow_)
        onShow_(shown_.back());
}

bool ScriptedDialogs::take(Kind kind, const QString& text, Answer* answer)
{
    // On a mismatch the front answer stays queued, so it can still serve a later dialog or is
    // reported as unused at the end.
    if (answers_.empty() || answers_.front().kind != kind) {
        ADD_FAILURE() << "unexpected " << kindName(kind).toStdString() << ": " << text.toStdString();
        return false;
    }
    *answer = answers_.front();
    answers_.pop_front();
    return true;
}
