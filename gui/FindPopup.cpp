/*
 * Runs a search for what is typed in a popup and blocks its caller in a nested event loop until
 * the popup hides. A change of the text calls the search function, which returns the lines to
 * list, a total and whether it is complete. While it is not, a timer calls the same function again
 * between events, so typing stays possible during a long search. Closing goes through the hide
 * event, which stops the timer and ends the loop, and the caller then gets the text and the chosen
 * row, or -1 if none was chosen.
 */
#include "gui/FindPopup.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace gui {

namespace {

constexpr int popupWidth = 480;
constexpr int popupHeight = 360;
// A part of a search: well under a frame, with the list and the count to show after it.
constexpr qint64 partMs = 6;

} // namespace

FindPopup::FindPopup(FindSearch search, const QString& hint, QWidget* window)
    : QFrame(window, Qt::Popup)
    , search_(std::move(search))
    , field_(new QLineEdit(this))
    , count_(new QLabel(this))
    , list_(new QListWidget(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(field_);
    layout->addWidget(count_);
    layout->addWidget(list_);
    field_->setPlaceholderText(
        hint.isEmpty() ? QStringLiteral("Suchen in Werten, Beschriftungen und Schlüsseln") : hint);
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::textChanged, this, &FindPopup::searchNow);
    connect(list_, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { choose(list_->row(item)); });
    connect(
        list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(list_->row(item)); });
    more_.setSingleShot(true);
    more_.setInterval(0);
    connect(&more_, &QTimer::timeout, this, &FindPopup::searchNow);
    resize(popupWidth, popupHeight);
    if (window) {
        const QRect area = window->geometry();
        // For a window at 0, 0 of 1200 x 900 the popup goes to 359, 150: the centre column is 599,
        // less half of 480, and a sixth of the height is 150.
        move(area.center().x() - popupWidth / 2, area.top() + area.height() / 6);
    }
}

FindChoice FindPopup::exec(const QString& text)
{
    field_->setText(text);
    field_->selectAll();
    // setText sends no textChanged when the field already holds `text`, such as an empty text in a
    // new popup, so the search is started here as well.
    searchNow();
    show();
    field_->setFocus(Qt::PopupFocusReason);
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    return FindChoice {field_->text(), chosen_};
}

bool FindPopup::eventFilter(QObject* watched, QEvent* event)
{
    // Up and down walk the list while the keyboard stays in the field; Enter takes the line marked.
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // With no line marked the row is -1 and becomes 0; choose refuses 0 when the list is
            // empty, so Enter without hits leaves the popup open.
            choose(std::max(list_->currentRow(), 0));
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int row = list_->currentRow() + (key == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < list_->count())
                list_->setCurrentRow(row);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void FindPopup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    more_.stop();
    if (loop_)
        loop_->quit();
}

void FindPopup::searchNow()
{
    const FoundLines found = search_(field_->text());
    // The lines stay while a search goes on without finding one more: the line marked stays marked.
    QStringList listed;
    for (int row = 0; row < list_->count(); ++row)
        listed.append(list_->item(row)->text());
    if (listed != found.lines) {
        list_->clear();
        list_->addItems(found.lines);
        if (!found.lines.isEmpty())
            list_->setCurrentRow(0);
    }
    // Starting a running timer restarts it, so at most one next part is waiting even if a
    // keystroke searched in between.
    if (found.complete)
        more_.stop();
    else
        more_.start();
    if (field_->text().isEmpty())
        count_->clear();
    else if (!found.complete)
        count_->setText(QStringLiteral("%1 Treffer bisher, die Suche geht weiter …").arg(found.total));
    else if (found.total == found.lines.size())
        count_->setText(QStringLiteral("%1 Treffer").arg(found.total));
    else
        count_->setText(QStringLiteral("%1 Treffer, die ersten %2 sind aufgeführt")
                            .arg(found.total)
                            .arg(found.lines.size()));
}

std::function<bool()> FindPopup::searchPart()
{
    QElapsedTimer clock;
    clock.start();
    // The clock is copied with its start time, so the 6 ms count from the call of searchPart and
    // not from the first test.
    return [clock] { return clock.elapsed() < partMs; };
}

void FindPopup::choose(int line)
{
    if (line >= list_->count())
        return;
    chosen_ = line;
    hide();
}

} // namespace gui
