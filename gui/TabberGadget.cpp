#include "gui/TabberGadget.h"

#include <algorithm>

#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTabBar>

namespace gui {

TabberGadget::TabberGadget(Gadget* parent, int style)
    : Gadget(GadgetKind::Tabber, style, new QWidget(parent->clientWidget()), parent)
    , tabBar_(new QTabBar(widget()))
{
    setClientWidget(new QWidget(widget()));
    tabBar_->setExpanding(false);
    tabBar_->setUsesScrollButtons(true);
    tabBar_->setElideMode(Qt::ElideNone);
    {
        // Every tab has the same font, so a strip is as high as one tab, with or without an icon: measured
        // once here, since asking the strip for its size walks all its tabs.
        const QSignalBlocker quiet(tabBar_);
        tabBar_->addTab(QStringLiteral("X"));
        plainStripHeight_ = tabBar_->sizeHint().height();
        QPixmap icon(tabBar_->iconSize());
        icon.fill(Qt::black);
        tabBar_->setTabIcon(0, QIcon(icon));
        iconStripHeight_ = std::max(plainStripHeight_, tabBar_->sizeHint().height());
        tabBar_->removeTab(0);
    }
    tabBar_->installEventFilter(this);
    connect(tabBar_, &QTabBar::currentChanged, this, &TabberGadget::userPicked);
}

bool TabberGadget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabBar_ && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QPoint at = mouse->position().toPoint();
            emitEvent(GadgetMenu, tabBar_->tabAt(at), {}, at);
        }
    }
    return false;
}

void TabberGadget::placeClient()
{
    const QSize size = widget()->size();
    const int strip = std::min(stripHeight(), size.height());
    tabBar_->setGeometry(0, 0, size.width(), strip);
    clientWidget()->setGeometry(0, strip, size.width(), size.height() - strip);
}

void TabberGadget::itemInserted(int index)
{
    {
        const QSignalBlocker quiet(tabBar_);
        tabBar_->insertTab(index, QString());
    }
    showItem(index);
}

void TabberGadget::itemChanged(int index)
{
    showItem(index);
}

void TabberGadget::itemRemoved(int index)
{
    {
        const QSignalBlocker quiet(tabBar_);
        tabBar_->removeTab(index);
        selected_ = tabBar_->currentIndex();
    }
}

void TabberGadget::itemSelected(int index)
{
    const QSignalBlocker quiet(tabBar_);
    tabBar_->setCurrentIndex(index);
}

void TabberGadget::itemEnabledChanged(int index)
{
    // Qt moves the current tab away from a disabled one; that is no choice of the user.
    const QSignalBlocker quiet(tabBar_);
    tabBar_->setTabEnabled(index, Item(index).enabled);
    selected_ = tabBar_->currentIndex();
}

void TabberGadget::iconStripChanged()
{
    for (int index = 0; index < CountItems(); ++index)
        tabBar_->setTabIcon(index, itemIcon(index));
    updateClient();
}

void TabberGadget::showItem(int index)
{
    const GadgetItem& item = Item(index);
    {
        const QSignalBlocker quiet(tabBar_);
        tabBar_->setTabText(index, item.text);
        tabBar_->setTabToolTip(index, displayTip(item.tip));
        tabBar_->setTabIcon(index, itemIcon(index));
        tabBar_->setTabEnabled(index, item.enabled);
        selected_ = tabBar_->currentIndex();
    }
}

void TabberGadget::userPicked(int index)
{
    selected_ = index;
    emitEvent(GadgetAction, index);
}

int TabberGadget::stripHeight() const
{
    return strip_ ? iconStripHeight_ : plainStripHeight_;
}

} // namespace gui
