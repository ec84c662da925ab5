/*
 * Puts a visible and total amount onto a QScrollBar, which itself holds the value. Its
 * valueChanged signal becomes GadgetAction. The setters for range and value block the bar's
 * signals while they run, so only other changes get through.
 */
#include "gui/SliderGadget.h"

#include <QScrollBar>
#include <QSignalBlocker>

namespace gui {

SliderGadget::SliderGadget(Gadget* parent, int style, Qt::Orientation orientation)
    : Gadget(GadgetKind::Slider, style, new QScrollBar(orientation, parent->clientWidget()), parent)
{
    SetRange(visible_, total_);
    connect(
        scrollBar(), &QScrollBar::valueChanged, this, [this](int value) { emitEvent(GadgetAction, value); });
}

void SliderGadget::SetRange(int visible, int total)
{
    visible_ = std::max(0, visible);
    total_ = std::max(0, total);
    const QSignalBlocker quiet(scrollBar());
    // With 30 visible of 100 the range is 0 to 70; with 100 visible of 30 it is 0 to 0.
    scrollBar()->setRange(0, std::max(0, total_ - visible_));
    scrollBar()->setPageStep(std::max(1, visible_));
}

void SliderGadget::SetSliderStep(int step)
{
    scrollBar()->setSingleStep(std::max(1, step));
}

int SliderGadget::SliderValue() const
{
    return scrollBar()->value();
}

void SliderGadget::SetSliderValue(int value)
{
    const QSignalBlocker quiet(scrollBar());
    scrollBar()->setValue(value);
}

QScrollBar* SliderGadget::scrollBar() const
{
    return static_cast<QScrollBar*>(widget());
}

} // namespace gui
