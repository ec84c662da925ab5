#pragma once

#include <QSize>
#include <QWidget>

#include <vector>

class QAction;
class QMenu;
class QToolButton;

namespace gui {

// A row of flat buttons, one for each of the widget's actions, as a toolbar shows them. Buttons that a
// narrow row has no room for are offered in the menu of a button at its end ("Weitere Schaltflächen").
//
// Qt's QToolBar would do, but its constructor gives its own overflow button the style's icon, and reading
// that picture loads every image-format plugin installed: a few milliseconds of every start, for a button
// that a window of normal width never shows. Here that icon is fetched the first time the button shows.
class ButtonBar : public QWidget
{
    Q_OBJECT
public:
    explicit ButtonBar(QWidget* parent);

    void setIconSize(const QSize& size);
    QSize iconSize() const { return iconSize_; }
    // The button that shows `action`; null for an action the bar does not hold.
    QToolButton* widgetForAction(const QAction* action) const;
    QToolButton* moreButton() const { return more_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void actionEvent(QActionEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // An action and its button. The action is kept here too: a button forgets its action before the bar
    // hears that the action is gone.
    struct Shown
    {
        QAction* action;
        QToolButton* button;
    };

    struct Metrics
    {
        int margin;
        int spacing;
    };
    Metrics metrics() const;
    std::vector<Shown>::const_iterator find(const QAction* action) const;
    QToolButton* newButton();
    void placeButtons();
    void fillMoreMenu();

    QSize iconSize_;
    // In the order of actions().
    std::vector<Shown> shown_;
    QToolButton* more_;
    QMenu* moreMenu_;
};

} // namespace gui
