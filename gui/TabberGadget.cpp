/*
 * Connects a gadget's items to the strip that draws them. Item changes go down through the hooks,
 * where shownTab builds the tab the strip gets; the user's actions come back as strip signals and
 * leave as gadget events. Gadget and strip each hold a selected index, so selected_ is copied from
 * the strip after inserts, removals and menu requests.
 */
#include "gui/TabberGadget.h"

#include <algorithm>

#include "gui/GadgetFactory.h"

namespace gui {

TabberGadget::TabberGadget(Gadget* parent, int style)
    : Gadget(GadgetKind::Tabber, style, new QWidget(parent->clientWidget()), parent)
    , tabs_(new TabStrip(widget()))
{
    setClientWidget(new QWidget(widget()));
    tabs_->setMovable((style & TabberMovable) != 0);
    if (style & TabberClickLeavesFocus)
        tabs_->setFocusPolicy(Qt::TabFocus);
    connect(tabs_, &TabStrip::picked, this, [this](int index) {
        // Stored before the event goes out, so a handler already finds the new selection.
        selected_ = index;
        emitEvent(GadgetAction, index);
    });
    connect(tabs_, &TabStrip::keyCommand, this, [this](int command) { emitEvent(HotKeyHit, command); });
    // The event's data is the old place; the new one travels as the point's x.
    connect(tabs_, &TabStrip::moveRequested, this,
        [this](int from, int to) { emitEvent(GadgetItemMoved, from, {}, QPoint(to, 0)); });
    connect(tabs_, &TabStrip::menuRequested, this, [this](int index, QPoint at) {
        // A right click changes the current tab without sending picked, so the selection is
        // fetched here.
        selected_ = tabs_->currentIndex();
        emitEvent(GadgetMenu, index, {}, at);
    });
}

void TabberGadget::SetAccessibleName(const QString& name)
{
    // The strip is what a screen reader meets; the panel around it stays unnamed, or it would be read twice.
    tabs_->setAccessibleName(name);
}

void TabberGadget::placeClient()
{
    const QSize size = widget()->size();
    // Capped so the client height stays at zero or above: 20 pixels with a hint of 30 give 20 and
    // 0.
    const int strip = std::min(tabs_->sizeHint().height(), size.height());
    tabs_->setGeometry(0, 0, size.width(), strip);
    clientWidget()->setGeometry(0, strip, size.width(), size.height() - strip);
}

void TabberGadget::itemInserted(int index)
{
    tabs_->insertTab(index, shownTab(index));
    selected_ = tabs_->currentIndex();
}

void TabberGadget::itemChanged(int index)
{
    tabs_->setTab(index, shownTab(index));
}

void TabberGadget::itemRemoved(int index)
{
    tabs_->removeTab(index);
    selected_ = tabs_->currentIndex();
}

void TabberGadget::itemSelected(int index)
{
    tabs_->setCurrentIndex(index);
}

void TabberGadget::itemEnabledChanged(int index)
{
    tabs_->setTabEnabled(index, Item(index).enabled);
}

void TabberGadget::iconStripChanged()
{
    for (int index = 0; index < CountItems(); ++index)
        tabs_->setTab(index, shownTab(index));
    tabs_->setIconRoom(strip_ != nullptr);
    updateClient();
}

TabStrip::Tab TabberGadget::shownTab(int index) const
{
    const GadgetItem& item = Item(index);
    return {item.text, displayTip(item.tip), itemIcon(index), item.enabled,
        (item.flags & GadgetItemClickOnly) != 0};
}

} // namespace gui
