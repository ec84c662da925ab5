#pragma once

#include <QFrame>
#include <QString>
#include <vector>

class QListWidget;

namespace gui {

// A pop-up list of every tab of a strip, the current one marked; choosing a line (click, Enter) closes it
// and names the tab. It deletes itself when it closes.
class TabListPopup : public QFrame
{
    Q_OBJECT
public:
    struct Line
    {
        QString text;
        QString tip;
        bool enabled = true;
    };

    TabListPopup(std::vector<Line> lines, int current, QWidget* parent);

    // Opens below `anchor`, its right edge at the anchor's, within the screen.
    void popUpBelow(QWidget* anchor);
    QListWidget* list() const { return list_; }

signals:
    void chosen(int index);

private:
    void finish(int row);

    QListWidget* const list_;
    bool finished_ = false;
};

} // namespace gui
