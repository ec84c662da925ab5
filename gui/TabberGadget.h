#pragma once

#include "gui/Gadget.h"

class QTabBar;

namespace gui {

// A tab strip along the top of a client area. The strip keeps the height of a strip with tabs also while
// it has none, so the client area does not jump when the first item arrives; with an icon strip it is as
// high as a tab with an icon.
class TabberGadget : public Gadget
{
    Q_OBJECT
public:
    TabberGadget(Gadget* parent, int style);

    QTabBar* tabBar() const { return tabBar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void placeClient() override;
    void itemInserted(int index) override;
    void itemChanged(int index) override;
    void itemRemoved(int index) override;
    void itemSelected(int index) override;
    void itemEnabledChanged(int index) override;
    void iconStripChanged() override;

private:
    void showItem(int index);
    void userPicked(int index);
    int stripHeight() const;

    QTabBar* const tabBar_;
    int plainStripHeight_ = 0;
    int iconStripHeight_ = 0;
};

} // namespace gui
