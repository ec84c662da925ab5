/*
 * Builds the page that shows the help document: Create makes the panel first, because generate
 * takes its size from it and puts the HTML view on it.
 */
#include "app/THelpTab.h"

#include "app/TApplet.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"

std::shared_ptr<THelpTab> THelpTab::Create(TApplet* owner)
{
    auto page = std::make_shared<THelpTab>();
    page->allocPanel(owner);
    page->generate();
    return page;
}

int THelpTab::generate()
{
    const int width = panel->GetWidth();
    const int height = panel->GetHeight();
    // Leaves 2 pixels free on each side: a panel 800 wide gets a view 796 wide.
    htmlView = gui::CreateHTMLView(2, 2, width - 4, height - 4, panel, 0);
    htmlView->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned);
    htmlView->SetAccessibleName(GetName());
    // The address is read once, here, so TApplet::helpFile has to be set before Create runs.
    htmlView->HtmlViewGo(TApplet::helpFile);
    return 0;
}

int THelpTab::getIcon() const
{
    return helpIcon;
}

QString THelpTab::GetName() const
{
    return QStringLiteral("Hilfe");
}

QString THelpTab::getTip() const
{
    return QStringLiteral("Das ist die Dokumentation zu diesem Programm welche wichtige Informationen zu "
                          "dessen Nutzung und Verbreitung enthält");
}

ToolbarConfig THelpTab::getToolbarConfig() const
{
    // Enables the first, second and sixth button.
    return {1, 1, 0, 0, 0, 1};
}

int THelpTab::OnEvent(const gui::Event&)
{
    return 0;
}

int THelpTab::OnResize()
{
    return 0;
}

void THelpTab::takeFocus()
{
    // The keys that scroll the document reach it.
    htmlView->ActivateGadget();
}
