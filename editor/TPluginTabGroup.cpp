#include "editor/TPluginTabGroup.h"

#include "app/TApplet.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Event.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "plugin/BlockValues.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginGroup.h"

namespace {

// A plain push button: neither the default button nor the one the cancel key presses.
constexpr int removeButtonStyle = 8;

} // namespace

std::shared_ptr<TPluginTabGroup> TPluginTabGroup::Create(TPluginTab* tab, std::shared_ptr<BlockValues> block)
{
    auto group = std::make_shared<TPluginTabGroup>();
    group->tab = tab;
    group->currentItem = block->type();
    group->block = std::move(block);
    return group;
}

int TPluginTabGroup::generate()
{
    const int margin = TPluginTab::margin;
    const int rowHeight = TPluginTab::fieldHeight;
    const int labelWidth = TPluginTab::fieldLabelWidth;
    gui::Gadget* tabber = tab->tabber;
    panel = gui::CreatePanel(
        0, 0, tabber->ClientWidth(), tabber->ClientHeight(), tabber, gui::PanelPlain, QString());
    panel->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned);
    // Hidden until the plugin page shows it: gadgets built into a hidden panel are shown in one pass.
    HIDE();
    const int width = panel->GetWidth() - 2 * margin;

    lblCB = gui::CreateLabel(QStringLiteral("Plugintyp:"), margin, margin, labelWidth, rowHeight, panel, 0);
    lblCB->SetLayout(gui::EdgeAligned, gui::EdgeFree, gui::EdgeAligned, gui::EdgeFree);

    // The square remove button takes the row's height at the right end of the row.
    comboBox = gui::CreateComboBox(
        margin + labelWidth, margin, width - labelWidth - margin - rowHeight, rowHeight, panel, 0);
    comboBox->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeFree);
    comboBox->SetTooltip(
        QStringLiteral("Der Plugintyp gibt die Art des Plugins der der dazugehörigen Parameter an"));

    cmdRemove = gui::CreateButton(QStringLiteral("X"), comboBox->GetXPos() + comboBox->GetWidth(),
        comboBox->GetYPos(), rowHeight, rowHeight, panel, removeButtonStyle);
    cmdRemove->SetLayout(gui::EdgeFree, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeFree);
    cmdRemove->SetTooltip(QStringLiteral("Entfernen"));
    applyRemovable();

    // The forms are built on first use (currentPluginType); until then an item carries no form.
    const auto& types = groups();
    for (size_t i = 0; i < types.size(); ++i)
        comboBox->InsertItem(static_cast<int>(i), types[i]->groupName, QString(), -1, nullptr, 0);
    comboBox->SelectGadgetItem(currentItem);
    return 0;
}

QString TPluginTabGroup::GetName() const
{
    return block->name();
}

int TPluginTabGroup::getIcon() const
{
    return -1;
}

QString TPluginTabGroup::GetTip() const
{
    return block->group().groupName;
}

TPluginType* TPluginTabGroup::currentPluginType()
{
    if (!panel)
        generate();
    if (TPluginType* form = builtForm(currentItem))
        return form;
    // Built where it would stand had it been built with the page: the row below the type chooser.
    auto form = TPluginType::Create(this, groups()[static_cast<size_t>(currentItem)].get(),
        block->values(currentItem), TPluginTab::rowTop(1));
    const gui::GadgetItem item = comboBox->Item(currentItem);
    comboBox->SetItem(currentItem, item.text, item.tip, item.icon, form, item.flags);
    return form.get();
}

// The plugin page takes the page out of its tabber, and then releases it.
int TPluginTabGroup::remove()
{
    return tab->removeTab(this) ? 1 : 0;
}

void TPluginTabGroup::release()
{
    if (panel)
        panel->Free();
    panel = lblCB = comboBox = cmdRemove = nullptr;
}

int TPluginTabGroup::selectPluginTypeByText(const QString& text)
{
    if (!block->chooseByName(text))
        return 0;
    choose(block->type());
    return 1;
}

int TPluginTabGroup::updateTypes()
{
    TPluginType* current = currentPluginType();
    for (int i = 0; i < comboBox->CountItems(); ++i) {
        TPluginType* form = builtForm(i);
        if (form && form != current)
            form->HIDE();
    }
    current->SHOW();
    current->OnResize();
    return 0;
}

int TPluginTabGroup::ReadIn(const TPluginReader& reader, int scope)
{
    if (!block->read(reader, scope))
        return 0;
    choose(block->type());
    showValues();
    return 1;
}

int TPluginTabGroup::WriteToStream(gui::TextWriter& stream) const
{
    block->write(stream);
    return 0;
}

int TPluginTabGroup::SelectItem(int index)
{
    if (index >= 0 && index < static_cast<int>(groups().size()))
        choose(index);
    return 0;
}

// Changes go to the page's document; the gadgets show them when the document tells of them.
int TPluginTabGroup::OnEvent(const gui::Event& event)
{
    if (event.source == comboBox) {
        if (event.data >= 0 && event.data < comboBox->CountItems())
            tab->chooseType(this, event.data);
    } else if (event.source == cmdRemove) {
        // Held: the page's last reference but this one goes with its item.
        const std::shared_ptr<TPluginTabGroup> keepAlive = shared_from_this();
        if (removable)
            remove();
    } else {
        TPluginType* form = currentPluginType();
        if (const TTextField* row = TTextField::editedRow(form->textfields, event))
            tab->editField(this, row->parameterIndex(), event.extra);
        form->OnEvent(event);
    }
    return 0;
}

int TPluginTabGroup::OnResize()
{
    return currentPluginType()->OnResize();
}

int TPluginTabGroup::enableRemove()
{
    removable = true;
    applyRemovable();
    return 0;
}

int TPluginTabGroup::disableRemove()
{
    removable = false;
    applyRemovable();
    return 0;
}

int TPluginTabGroup::SHOW()
{
    if (!panel)
        generate();
    panel->SetShow(true);
    return 0;
}

int TPluginTabGroup::HIDE()
{
    if (panel)
        panel->SetShow(false);
    return 0;
}

const std::vector<std::unique_ptr<TPluginGroup>>& TPluginTabGroup::groups() const
{
    return tab->app->plugin->groups;
}

TPluginType* TPluginTabGroup::builtForm(int index) const
{
    return dynamic_cast<TPluginType*>(comboBox->ItemExtra(index));
}

void TPluginTabGroup::choose(int index)
{
    block->choose(index);
    currentItem = index;
    if (!panel)
        return;
    comboBox->SelectGadgetItem(index);
    updateTypes();
}

void TPluginTabGroup::showValues()
{
    if (!panel)
        return;
    for (int i = 0; i < comboBox->CountItems(); ++i) {
        if (TPluginType* form = builtForm(i)) {
            for (const auto& row : form->textfields)
                row->showText();
        }
    }
}

void TPluginTabGroup::showType()
{
    choose(block->type());
}

void TPluginTabGroup::showField(int type, int parameter)
{
    if (!panel)
        return;
    if (TPluginType* form = builtForm(type))
        form->textfields[static_cast<size_t>(parameter)]->showText();
}

void TPluginTabGroup::revealField(int parameter, int start, int length)
{
    TPluginType* form = currentPluginType();
    if (parameter < 0 || parameter >= static_cast<int>(form->textfields.size()))
        return;
    gui::Gadget* field = form->textfields[static_cast<size_t>(parameter)]->txtField;
    field->ActivateGadget();
    field->SelectText(start, length);
}

void TPluginTabGroup::applyRemovable()
{
    if (cmdRemove)
        cmdRemove->SetEnabled(removable);
}
