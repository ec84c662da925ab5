#pragma once

#include "gui/Gadget.h"
#include "gui/TabStrip.h"

namespace gui {

// A tab strip along the top of a client area. The strip keeps the height of a strip with tabs also while
// it has none, so the client area does not jump when the first item arrives; with an icon strip it is as
// high as a tab with an icon. A right click on a tab makes it the selected one and sends GadgetMenu, as do
// the menu key and Shift+F10 for the selected tab. Its accessible name is the strip's and its tab list's.
class TabberGadget : public Gadget
{
    Q_OBJECT
public:
    TabberGadget(Gadget* parent, int style);

    void SetAccessibleName(const QString& name) override;

    TabStrip* tabStrip() const { return tabs_; }

protected:
    void placeClient() override;
    void itemInserted(int index) override;
    void itemChanged(int index) override;
    void itemRemoved(int index) override;
    void itemSelected(int index) override;
    void itemEnabledChanged(int index) override;
    void iconStripChanged() override;

private:
    TabStrip::Tab shownTab(int index) const;

    TabStrip* const tabs_;
};

} // namespace gui
