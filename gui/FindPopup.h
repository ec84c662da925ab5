#pragma once

#include <QFrame>

#include "gui/Dialogs.h"

class QEventLoop;
class QLabel;
class QLineEdit;
class QListWidget;

namespace gui {

// A find field over the active window: a line to type into, the count of what is found and a list of the
// first hits, updated as the user types. Enter or a click chooses a line; Escape or a click outside closes
// it without a choice.
class FindPopup : public QFrame
{
    Q_OBJECT
public:
    FindPopup(FindSearch search, QWidget* window);

    // Shows the field with `text` in it and waits until it closes.
    FindChoice exec(const QString& text);

    QLineEdit* field() const { return field_; }
    QListWidget* list() const { return list_; }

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
    QEventLoop* loop_ = nullptr;
    int chosen_ = -1;
};

} // namespace gui
