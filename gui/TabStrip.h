#pragma once

#include <QAccessible>
#include <QIcon>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

#include "gui/AccessibleTabs.h"

class QStyleOptionTab;
class QToolButton;

namespace gui {

// A row of tabs painted with the style's tab elements. Taking or changing a tab costs the same whatever
// the number of tabs: tabs are measured and placed only when they come into view, starting from the first
// one shown. When the tabs do not fit, buttons at the end of the row scroll it and list every tab.
//
// The user's choices arrive as signals; changes made by the program send nothing. A tab that acts only on
// click is chosen only by a left click (pressed and released on it) or by Enter/Space while it has the
// keyboard focus: the wheel, the arrow keys, a right click and a drag pass it by. A click gives the strip
// the keyboard focus; the menu key and Shift+F10 then ask for the menu of the tab with the focus ring.
//
// Assistive technology sees a page tab list (TabListAccessible); its press action chooses a tab as a
// click does.
class TabStrip : public QWidget, public AccessibleTabs
{
    Q_OBJECT
public:
    struct Tab
    {
        QString text;
        QString tip;
        QIcon icon;
        bool enabled = true;
        bool clickOnly = false;
    };

    explicit TabStrip(QWidget* parent);

    int count() const { return static_cast<int>(tabs_.size()); }
    const Tab& tab(int index) const { return tabs_[static_cast<size_t>(index)].tab; }
    void insertTab(int index, Tab tab);
    void setTab(int index, Tab tab);
    void removeTab(int index);
    void setTabEnabled(int index, bool enabled);
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    // Room for an icon in the strip's height.
    void setIconRoom(bool room);
    // Whether a tab may be dragged onto another (moveRequested); a strip whose tabs stay in place shows
    // no drag either.
    void setMovable(bool movable) { movable_ = movable; }

    // Where a tab is drawn; empty while it is scrolled out of view.
    QRect tabRect(int index) const;
    int tabAt(QPoint at) const;
    QToolButton* listButton() const { return list_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    int accessibleCount() const override { return count(); }
    AccessibleTabs::Tab accessibleTab(int index) const override;
    void accessiblePress(int index) override;

signals:
    // The user chose a tab (left click, keys, wheel, the list).
    void picked(int index);
    // A right click on a tab, which it makes the current one, or beside the tabs (-1); or the menu key.
    // `at` is in the strip's coordinates.
    void menuRequested(int index, QPoint at);
    // The platform's copy or paste key while the strip has the keyboard, or a double click on the current
    // tab (StripKey).
    void keyCommand(int command);
    // A tab dragged onto another one in a movable strip: it should take that one's place. Tabs that act
    // only on click are neither dragged nor passed: dropped onto one, or past the last tab, a tab takes the
    // last place before it.
    void moveRequested(int from, int to);

protected:
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Entry
    {
        Tab tab;
        int width = -1; // measured when first needed
    };

    // The tab shown in a row of text and icon; a longer text is cut short with "…".
    static constexpr int maxTextWidth = 250;

    void choose(int index);
    // Where a tab dragged from `from` and dropped at `at` goes; -1 for nowhere.
    int dropPlace(int from, QPoint at) const;
    // Tells assistive technology about a change of the tab at `index`.
    void announce(QAccessible::Event change, int index);
    // The next tab from `from` in `step` direction that the wheel or keys may reach; -1 when none.
    int nextReachable(int from, int step, bool clickOnlyToo) const;
    void showList();
    void scrollBy(int tabs);
    void changed();
    int tabWidth(int index) const;
    int stripHeight() const;
    int buttonWidth() const;
    // Places the tabs in view and the buttons; cheap when nothing changed since the last time.
    void layoutTabs() const;
    void placeButtons() const;
    void initTabOption(QStyleOptionTab* option, int index, QRect rect) const;
    QString shownText(const QString& text) const;
    static QString cutShort(const QString& text);

    std::vector<Entry> tabs_;
    int current_ = -1;
    // The tab with the keyboard focus ring, when it is not the current one (a click-only tab).
    int focusTab_ = -1;
    int hovered_ = -1;
    // The tab pressed with the left button, where, and whether it is being dragged.
    int pressed_ = -1;
    QPoint pressedAt_;
    bool dragging_ = false;
    bool movable_ = false;
    int wheelRest_ = 0;
    bool iconRoom_ = false;
    bool layoutPosted_ = false;

    QToolButton* const left_;
    QToolButton* const right_;
    QToolButton* const list_;

    // Layout, redone lazily.
    mutable bool dirty_ = true;
    mutable bool revealCurrent_ = true;
    mutable int first_ = 0;
    mutable int room_ = 0;
    mutable bool overflow_ = false;
    mutable std::vector<QRect> shown_; // rects of the tabs first_, first_ + 1, ... in view
    mutable int plainHeight_ = -1;
    mutable int iconHeight_ = -1;
};

} // namespace gui
