#pragma once

#include <functional>

#include <QFrame>
#include <QTimer>

#include "gui/Dialogs.h"

class QEventLoop;
class QLabel;
class QLineEdit;
class QListWidget;

namespace gui {

// A find field over the active window: a line to type into, the count of what is found and a list of the
// first hits, updated as the user types. Enter or a click chooses a line; Escape or a click outside closes
// it without a choice. A search that is not complete goes on between events until it is, or until the text
// changes.
class FindPopup : public QFrame
{
    Q_OBJECT
public:
    // `hint` is shown in the empty field; empty, it says that typing searches values, labels and keys.
    FindPopup(FindSearch search, const QString& hint, QWidget* window);

    // Shows the field with `text` in it and waits until it closes.
    FindChoice exec(const QString& text);

    QLineEdit* field() const { return field_; }
    QListWidget* list() const { return list_; }
    // A search goes on between events.
    bool searching() const { return more_.isActive(); }
    // For the search behind the field: holds for the first milliseconds after it is made, so that a
    // keystroke that hits a million values is taken and shown at once however busy the machine, and the
    // count goes on in the next part.
    static std::function<bool()> searchPart();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void searchNow();
    void choose(int line);

    const FindSearch search_;
    QLineEdit* const field_;
    QLabel* const count_;
    QListWidget* const list_;
    // The next part of a search not complete yet.
    QTimer more_;
    QEventLoop* loop_ = nullptr;
    int chosen_ = -1;
};

} // namespace gui
