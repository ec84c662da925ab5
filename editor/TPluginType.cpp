#include "editor/TPluginType.h"

#include <algorithm>

#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TTextField.h"
#include "gui/Event.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "plugin/TPluginGroup.h"

namespace {

// Rows are made at least this far above and below the view; at least a view's height.
constexpr int rowsBeyondView = 40;
// Rows made stay while they are within this many times the rows made around the view.
constexpr int keptStretches = 3;

} // namespace

TPluginType::TPluginType() = default;
TPluginType::~TPluginType() = default;

std::shared_ptr<TPluginType> TPluginType::Create(
    TPluginTabGroup* tab, const TPluginGroup* group, const FieldValues& values, int top)
{
    auto form = std::make_shared<TPluginType>();
    form->generate(tab, group, values, top);
    return form;
}

int TPluginType::generate(TPluginTabGroup* tab, const TPluginGroup* group, const FieldValues& values, int top)
{
    this->tab = tab;
    this->group = group;
    this->values = &values;
    const int margin = TPluginTab::margin;
    gui::Gadget* page = tab->panel;
    viewPanel = gui::CreatePanel(margin, top, page->ClientWidth() - 2 * margin,
        page->ClientHeight() - 2 * margin - top, page, gui::PanelBorder, QStringLiteral("Parameter"));
    viewPanel->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned);

    const int viewWidth = viewPanel->ClientWidth();
    slider
        = gui::CreateSlider(viewWidth - sliderWidth, 0, sliderWidth, viewPanel->ClientHeight(), viewPanel, 0);
    slider->SetLayout(gui::EdgeFree, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned);
    slider->SetAccessibleName(QStringLiteral("Felder blättern"));

    const int rows = static_cast<int>(group->parameters.size());
    // Room for every row and a gap below the last one.
    const int fieldsHeight = rows * TPluginTab::rowPitch + TPluginTab::fieldSpace;
    panel = gui::CreatePanel(
        0, 0, viewWidth - sliderWidth, fieldsHeight, viewPanel, gui::PanelPlain, QString());
    panel->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeFree);

    textfields.resize(static_cast<size_t>(rows));
    makeRowsNearView();
    // The page's name follows this row: it is made wherever it stands.
    if (values.nameIndex() >= 0)
        nameTF = row(values.nameIndex());
    return 0;
}

QString TPluginType::GetName() const
{
    return values->name();
}

int TPluginType::OnEvent(const gui::Event& event)
{
    if (event.source == slider) {
        panel->SetShape(panel->GetXPos(), -event.data, panel->GetWidth(), panel->GetHeight());
        makeRowsNearView();
    }
    return 0;
}

int TPluginType::OnResize()
{
    const int fieldsHeight = panel->GetHeight();
    const int viewHeight = viewPanel->GetHeight();
    if (fieldsHeight > viewHeight) {
        slider->SetEnabled(true);
        slider->SetRange(viewHeight, fieldsHeight);
    } else {
        slider->SetEnabled(false);
        slider->SetRange(1, 1);
    }
    // An arrow click moves one row, a wheel notch three.
    slider->SetSliderStep(TPluginTab::rowPitch);
    // A changed range must not leave rows out of reach: the offset stays inside it, and the bar shows it.
    const int offset = std::clamp(-panel->GetYPos(), 0, std::max(0, fieldsHeight - viewHeight));
    slider->SetSliderValue(offset);
    if (panel->GetYPos() != -offset)
        panel->SetShape(panel->GetXPos(), -offset, panel->GetWidth(), fieldsHeight);
    makeRowsNearView();
    // Runs after every event; the rows need laying out only when the width changed.
    if (panel->ClientWidth() != rowsWidth) {
        rowsWidth = panel->ClientWidth();
        for (const auto& made : textfields) {
            if (made)
                made->OnResize();
        }
    }
    return 0;
}

int TPluginType::SHOW()
{
    viewPanel->SetShow(true);
    return 0;
}

int TPluginType::HIDE()
{
    viewPanel->SetShow(false);
    return 0;
}

TTextField* TPluginType::row(int index)
{
    std::unique_ptr<TTextField>& slot = textfields[static_cast<size_t>(index)];
    if (!slot) {
        slot = TTextField::Create(TPluginTab::margin, TPluginTab::rowTop(index), TPluginTab::fieldLabelWidth,
            panel->ClientWidth() - 2 * TPluginTab::margin, TPluginTab::fieldHeight, panel, *values, index,
            [group = tab](
                int parameter, const QString& text) { group->tab->editField(group, parameter, text); });
        placeInTabOrder(index);
        tab->tab->showLink(*slot, index == values->nameIndex());
    }
    return slot.get();
}

// Scrolled as little as the focus would scroll it (PanelGadget), so that giving the row the keyboard
// afterwards moves nothing; done here because a window without focus does not follow the focus.
TTextField* TPluginType::revealRow(int index)
{
    const int top = TPluginTab::rowTop(index);
    const int bottom = top + TPluginTab::fieldHeight;
    const int viewHeight = viewPanel->ClientHeight();
    const int offset = -panel->GetYPos();
    if (top < offset)
        scrollTo(top);
    else if (bottom > offset + viewHeight)
        scrollTo(std::min(top, bottom - viewHeight));
    return row(index);
}

void TPluginType::showTexts()
{
    for (const auto& made : textfields) {
        if (made)
            made->showText();
    }
}

void TPluginType::showText(int index)
{
    if (const auto& made = textfields[static_cast<size_t>(index)])
        made->showChange();
}

void TPluginType::scrollTo(int offset)
{
    const int reachable = std::clamp(offset, 0, std::max(0, panel->GetHeight() - viewPanel->GetHeight()));
    slider->SetSliderValue(reachable);
    panel->SetShape(panel->GetXPos(), -reachable, panel->GetWidth(), panel->GetHeight());
    makeRowsNearView();
}

void TPluginType::makeRowsNearView()
{
    const int reach = std::max(viewPanel->ClientHeight(), rowsBeyondView * TPluginTab::rowPitch);
    const int offset = -panel->GetYPos();
    const int count = static_cast<int>(textfields.size());
    const int first = std::max(0, (offset - reach) / TPluginTab::rowPitch);
    const int last = std::min(count - 1, (offset + viewPanel->ClientHeight() + reach) / TPluginTab::rowPitch);
    for (int index = first; index <= last; ++index)
        row(index);
    releaseRowsFarFrom(first, last);
}

// A form scrolled from end to end holds no more rows than one never scrolled: painting and laying out
// cost what a panel's children cost. The row with the keyboard and the name row stay.
void TPluginType::releaseRowsFarFrom(int first, int last)
{
    const int kept = keptStretches * (last - first + 1);
    for (int index = 0; index < static_cast<int>(textfields.size()); ++index) {
        std::unique_ptr<TTextField>& made = textfields[static_cast<size_t>(index)];
        if (!made || (index >= first - kept && index <= last + kept) || made.get() == nameTF
            || made->txtField->HasFocus())
            continue;
        made->release();
        made.reset();
    }
}

void TPluginType::placeInTabOrder(int index)
{
    gui::Gadget* const field = textfields[static_cast<size_t>(index)]->txtField;
    for (int before = index - 1; before >= 0; --before) {
        if (const auto& made = textfields[static_cast<size_t>(before)]) {
            field->PlaceAfterInTabOrder(made->txtField);
            return;
        }
    }
    for (size_t after = static_cast<size_t>(index) + 1; after < textfields.size(); ++after) {
        if (const auto& made = textfields[after]) {
            field->PlaceBeforeInTabOrder(made->txtField);
            return;
        }
    }
}
