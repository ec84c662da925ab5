#include "editor/TPluginType.h"

#include <algorithm>

#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TTextField.h"
#include "gui/Event.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "plugin/TPluginGroup.h"

TPluginType::TPluginType() = default;
TPluginType::~TPluginType() = default;

std::shared_ptr<TPluginType> TPluginType::Create(
    TPluginTabGroup* tab, const TPluginGroup* group, FieldValues& values, int top)
{
    auto form = std::make_shared<TPluginType>();
    form->generate(tab, group, values, top);
    return form;
}

int TPluginType::generate(TPluginTabGroup* tab, const TPluginGroup* group, FieldValues& values, int top)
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

    const int rows = static_cast<int>(group->parameters.size());
    // Room for every row and a gap below the last one.
    const int fieldsHeight = rows * TPluginTab::rowPitch + TPluginTab::fieldSpace;
    panel = gui::CreatePanel(
        0, 0, viewWidth - sliderWidth, fieldsHeight, viewPanel, gui::PanelPlain, QString());
    panel->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeFree);

    textfields = TPluginTab::createFieldColumn(panel, values);
    if (values.nameIndex() >= 0)
        nameTF = textfields[static_cast<size_t>(values.nameIndex())].get();
    return 0;
}

QString TPluginType::GetName() const
{
    return values->name();
}

int TPluginType::OnEvent(const gui::Event& event)
{
    if (event.source == slider)
        panel->SetShape(panel->GetXPos(), -event.data, panel->GetWidth(), panel->GetHeight());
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
    for (const auto& row : textfields)
        row->OnResize();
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
