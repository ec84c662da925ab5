/*
 * Builds one of three widgets by style and gives the bordered and the titled one an inner client
 * widget, which placeClient fits inside the border or below the title. Wheel turns over the client
 * pass through eventFilter to the slider that wheelTarget finds. Focus changes arrive through one
 * connection for the whole application; revealFocus then walks up from the focused widget and lets
 * the panels around it scroll it into view.
 */
#include "gui/PanelGadget.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWheelEvent>

#include "gui/GadgetFactory.h"

namespace gui {

PanelGadget::PanelGadget(Gadget* parent, int style, const QString& title)
    : Gadget(GadgetKind::Panel, style, makeWidget(parent, style, title), parent)
    , title_(title)
{
    // makeWidget has made only the outer widget; without an inner one, children would be laid over
    // the border or the title.
    if (style == PanelBorder || style == PanelGroup)
        setClientWidget(new QWidget(widget()));
    if (style == PanelBorder) {
        // The lighter line colour is for the border only, not for the labels inside.
        QPalette inner = clientWidget()->palette();
        inner.setColor(QPalette::WindowText, parent->clientWidget()->palette().color(QPalette::WindowText));
        clientWidget()->setPalette(inner);
    }
    clientWidget()->installEventFilter(this);
    watchFocus();
}

void PanelGadget::watchFocus()
{
    // One watcher for all panels: focus changes are few, panels many.
    static QPointer<QApplication> watched;
    // The QPointer clears itself when the application is destroyed, so a later application is
    // watched anew, while further panels under the same one return early.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || watched == application)
        return;
    watched = application;
    QObject::connect(application, &QApplication::focusChanged, application,
        [](QWidget*, QWidget* now) { revealFocus(now); });
}

void PanelGadget::revealFocus(QWidget* focused)
{
    // The walk goes on past the first panel found, so that nested views can each scroll, the inner
    // one before the outer.
    for (QWidget* ancestor = focused; ancestor; ancestor = ancestor->parentWidget()) {
        // A gadget is a child object of its own widget.
        if (auto* panel = ancestor->findChild<PanelGadget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (panel->clientWidget()->isAncestorOf(focused))
                panel->reveal(focused);
        }
    }
}

void PanelGadget::reveal(QWidget* focused)
{
    Gadget* const slider = firstChild(GadgetKind::Slider);
    auto* const bar = slider ? qobject_cast<QScrollBar*>(slider->widget()) : nullptr;
    if (!bar || !bar->isEnabled() || bar->orientation() != Qt::Vertical || bar->isAncestorOf(focused)
        || bar == focused)
        return;
    // The position is taken in the client as it is scrolled now, so it serves as an offset to the
    // bar's value: with top at -30 and the bar at 200, the bar goes to 170.
    const int top = focused->mapTo(clientWidget(), QPoint(0, 0)).y();
    const int bottom = top + focused->height();
    // In a client 300 high, a widget from 290 to 320 moves the bar on by 20. One from 50 to 400 is
    // too tall to fit, and min limits the move to 50 instead of 100, so its upper edge stays in
    // view.
    if (top < 0)
        bar->setValue(bar->value() + top);
    else if (bottom > clientWidget()->height())
        bar->setValue(bar->value() + std::min(top, bottom - clientWidget()->height()));
}

QWidget* PanelGadget::makeWidget(Gadget* parent, int style, const QString& title)
{
    QWidget* const into = parent->clientWidget();
    if (style == PanelGroup)
        return new QGroupBox(title, into);
    if (style == PanelBorder) {
        auto* frame = new QFrame(into);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(borderWidth);
        QPalette palette = frame->palette();
        // A plain frame is drawn in the WindowText colour. Child widgets inherit the palette,
        // which is why the constructor sets the parent's colour again on the client.
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Mid));
        frame->setPalette(palette);
        return frame;
    }
    return new QWidget(into);
}

void PanelGadget::SetText(const QString& text)
{
    title_ = text;
    if (auto* group = qobject_cast<QGroupBox*>(widget())) {
        group->setTitle(text);
        // groupTitleHeight depends on the title, so the client's place can change with it.
        updateClient();
    }
}

QString PanelGadget::GetText() const
{
    return title_;
}

bool PanelGadget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != clientWidget() || event->type() != QEvent::Wheel)
        return false;
    Gadget* const slider = wheelTarget();
    if (!slider)
        return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    QWidget* const bar = slider->widget();
    // Only the local position is converted, as the bar expects its own coordinates; the rest is
    // passed on as it came.
    QWheelEvent forwarded(bar->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
        wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
        wheel->inverted(), wheel->source());
    QApplication::sendEvent(bar, &forwarded);
    // The turn counts as handled whatever the bar did with it, so it does not travel on to outer
    // widgets.
    event->accept();
    return true;
}

Gadget* PanelGadget::wheelTarget() const
{
    // A slider of the panel's own settles the matter: if it is disabled the answer is null, and
    // inner panels are not tried.
    if (Gadget* const slider = firstChild(GadgetKind::Slider))
        return slider->widget()->isEnabled() ? slider : nullptr;
    for (const QPointer<Gadget>& child : childGadgets()) {
        if (child && child->kind() == GadgetKind::Panel && child->IsShown()) {
            if (Gadget* const slider = static_cast<PanelGadget*>(child.data())->wheelTarget())
                return slider;
        }
    }
    return nullptr;
}

void PanelGadget::placeClient()
{
    const QSize size = widget()->size();
    if (style() == PanelBorder) {
        clientWidget()->setGeometry(borderWidth, borderWidth, std::max(0, size.width() - 2 * borderWidth),
            std::max(0, size.height() - 2 * borderWidth));
    } else if (style() == PanelGroup) {
        // With a title height of 18, a group of 100 by 60 gets a client of 92 by 38; max keeps a
        // very small group from giving negative sizes.
        const int top = groupTitleHeight();
        clientWidget()->setGeometry(groupMargin, top, std::max(0, size.width() - 2 * groupMargin),
            std::max(0, size.height() - top - groupMargin));
    }
}

int PanelGadget::groupTitleHeight() const
{
    // Where the style puts the contents below the title, but never closer to the edge than the margin.
    auto* group = static_cast<QGroupBox*>(widget());
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    // A fixed box, so the answer does not depend on the current (maybe zero) height.
    option.rect = QRect(0, 0, 100, 100);
    const QRect contents
        = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group);
    return std::max(groupMargin, contents.top());
}

} // namespace gui
