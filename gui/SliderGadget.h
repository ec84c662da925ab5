#pragma once

#include "gui/Gadget.h"

class QScrollBar;

namespace gui {

// A scroll bar, vertical when taller than wide. After SetRange(visible, total) its value runs from 0 to
// total - visible, a click into the track moves it by visible and an arrow by the step (1 unless set). A
// move by the user sends GadgetAction with the new value; changes made by the program send nothing.
class SliderGadget : public Gadget
{
    Q_OBJECT
public:
    SliderGadget(Gadget* parent, int style, Qt::Orientation orientation);

    void SetRange(int visible, int total) override;
    int SliderValue() const override;
    void SetSliderValue(int value) override;
    int SliderVisible() const override { return visible_; }
    int SliderTotal() const override { return total_; }
    void SetSliderStep(int step) override;

private:
    QScrollBar* scrollBar() const;

    int visible_ = 1;
    int total_ = 1;
};

} // namespace gui
