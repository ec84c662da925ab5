#include "gui/PanelGadget.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWheelEvent>

#include "gui/GadgetFactory.h"

namespace gui {

PanelGadget::PanelGadget(Gadget* parent, int style, const QString& title)
    : Gadget(GadgetKind::Panel, style, makeWidget(parent, style, title), parent)
    , title_(title)
{
    if (style == PanelBorder || style == PanelGroup)
        setClientWidget(new QWidget(widget()));
    if (style == PanelBorder) {
        // The lighter line colour is for the border only, not for the labels inside.
        QPalette inner = clientWidget()->palette();
        inner.setColor(QPalette::WindowText, parent->clientWidget()->palette().color(QPalette::WindowText));
        clientWidget()->setPalette(inner);
    }
    clientWidget()->installEventFilter(this);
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
    Gadget* const slider = firstChild(GadgetKind::Slider);
    if (!slider || !slider->widget()->isEnabled())
        return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    QWidget* const bar = slider->widget();
    QWheelEvent forwarded(bar->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
        wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
        wheel->inverted(), wheel->source());
    QApplication::sendEvent(bar, &forwarded);
    event->accept();
    return true;
}

void PanelGadget::placeClient()
{
    const QSize size = widget()->size();
    if (style() == PanelBorder) {
        clientWidget()->setGeometry(borderWidth, borderWidth, std::max(0, size.width() - 2 * borderWidth),
            std::max(0, size.height() - 2 * borderWidth));
    } else if (style() == PanelGroup) {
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
