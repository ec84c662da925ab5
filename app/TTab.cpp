/*
 * Gives a page its panel in the main tabber, shows and hides it, and carries the keyboard focus
 * over from one visit to the next. allocPanel comes first, since the other steps work on the panel
 * it makes.
 */
#include "app/TTab.h"

#include "app/AcrossPages.h"
#include "app/TApplet.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"

void TTab::allocPanel(TApplet* owner)
{
    app = owner;
    gui::Gadget* tabber = owner->tabber;
    panel
        = gui::CreatePanel(0, 0, tabber->ClientWidth(), tabber->ClientHeight(), tabber, gui::PanelPlain, "");
    panel->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned);
}

const TPlugin* TTab::definitionsOf(const TApplet* owner)
{
    return owner ? owner->plugin.get() : nullptr;
}

OtherPages& TTab::otherPagesOf(TApplet* owner)
{
    return *owner->acrossPages;
}

void TTab::freePanel()
{
    panel->Free();
    panel = nullptr;
}

QString TTab::tabText() const
{
    return GetName();
}

void TTab::SHOW()
{
    panel->SetShow(true);
}

void TTab::HIDE()
{
    // Only a page being left knows where the keyboard was; the others keep what they know.
    if (panel->IsShown())
        panel->RememberFocus();
    panel->SetShow(false);
}

void TTab::takeFocus() { }

void TTab::takeFocusAsLeft()
{
    // Without a remembered place the page's own takeFocus decides; the base version leaves the
    // focus alone.
    if (!panel->RestoreFocus())
        takeFocus();
}
