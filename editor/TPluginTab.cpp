#include "editor/TPluginTab.h"

#include <algorithm>

#include "app/TApplet.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TTextField.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "gui/TextWriter.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginParameter.h"
#include "plugin/TPluginReader.h"

namespace {

constexpr int pageIcon = 7;

} // namespace

std::vector<std::unique_ptr<TTextField>> TPluginTab::createFieldColumn(
    gui::Gadget* parent, const std::vector<std::unique_ptr<TPluginParameter>>& params)
{
    const int rowWidth = parent->ClientWidth() - 2 * margin;
    std::vector<std::unique_ptr<TTextField>> rows;
    rows.reserve(params.size());
    for (const auto& param : params) {
        const int index = static_cast<int>(rows.size());
        rows.push_back(TTextField::Create(
            margin, rowTop(index), fieldLabelWidth, rowWidth, fieldHeight, parent, param.get()));
    }
    return rows;
}

TPluginTab::TPluginTab() = default;
TPluginTab::~TPluginTab() = default;

int TPluginTab::getIcon() const
{
    return pageIcon;
}

QString TPluginTab::GetName() const
{
    if (fileName.isEmpty())
        return QString::fromLatin1(emptyFilename);
    const qsizetype separator = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    return fileName.mid(separator + 1);
}

QString TPluginTab::tabText() const
{
    return modified ? GetName() + QStringLiteral(" *") : GetName();
}

void TPluginTab::setModified(bool value)
{
    if (modified == value)
        return;
    modified = value;
    if (app)
        app->rebuildTabber();
}

QString TPluginTab::getTip() const
{
    if (fileName.isEmpty())
        return QStringLiteral("Dies ist eine ungespeicherte Plugindatei, kein Pfad vorhanden");
    return QStringLiteral("Speicherpfad: ") + fileName;
}

ToolbarConfig TPluginTab::getToolbarConfig() const
{
    return {1, 1, fileName.isEmpty() ? 0 : 1, 1, 1, 1};
}

int TPluginTab::OnEvent(const gui::Event& event)
{
    if (event.source == tabber) {
        // A right click beside the items gives -1.
        if (event.data >= 0 && event.data < tabber->CountItems()) {
            currentItem = event.data;
            updateTabber();
        }
        return 0;
    }
    // Held here: the page's remove button may take it out of the tabber while it handles the event.
    if (const std::shared_ptr<TPluginTabGroup> current = CurrentTabGroup())
        current->OnEvent(event);
    updateTabber();
    return 0;
}

int TPluginTab::OnResize()
{
    if (const std::shared_ptr<TPluginTabGroup> current = CurrentTabGroup())
        current->OnResize();
    return 0;
}

std::shared_ptr<TPluginTab> TPluginTab::Create(TApplet* app)
{
    // Every page holds at least one type group page, which needs a plugin type to show.
    if (!app || !app->plugin || app->plugin->groups.empty())
        return nullptr;
    auto page = std::make_shared<TPluginTab>();
    page->allocPanel(app);
    page->generate();
    return page;
}

void TPluginTab::generate()
{
    const int width = panel->GetWidth();
    const int height = panel->ClientHeight();
    const auto& params = app->plugin->parameters;

    gui::Gadget* box = gui::CreatePanel(
        margin, margin, width, 0, panel, gui::PanelGroup, QStringLiteral("Plugininformationen"));
    headerInformations = createFieldColumn(box, params);
    const int rows = static_cast<int>(params.size());
    box->SetShape(margin, margin, width - 2 * margin, rowTop(rows) + fieldHeight);
    box->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeFree);

    const int boxBottom = box->GetYPos() + box->GetHeight();
    tabber = gui::CreateTabber(
        margin, boxBottom + margin, width - 2 * margin, height - boxBottom - 2 * margin, panel, 0);
    tabber->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned);
    addTab();
}

bool TPluginTab::useFile(const QString& path)
{
    const std::unique_ptr<TPluginReader> reader = TPluginReader::read(path);
    if (!reader)
        return false;
    for (const auto& row : headerInformations)
        row->fromReader(*reader, 0);
    const std::shared_ptr<TPluginTabGroup> blank = CurrentTabGroup();
    const int blocks = reader->CountScopes();
    // The pages are chosen and shown once, when the blank page goes, not once per block. A visible tab
    // strip lays out all its tabs several times for every new item; a hidden one once.
    tabber->SetShow(false);
    for (int scope = 1; scope <= blocks; ++scope) {
        const std::shared_ptr<TPluginTabGroup> group = TPluginTabGroup::Create(this);
        group->ReadIn(*reader, scope);
        insertGroupItem(group);
    }
    tabber->SetShow(true);
    // Refused while the blank page is the only one, i.e. when the file has no readable block.
    blank->remove();
    fileName = path;
    return true;
}

bool TPluginTab::saveIn(const QString& path)
{
    const std::unique_ptr<gui::TextWriter> stream
        = gui::TextWriter::WriteFile(path.isEmpty() ? fileName : path);
    if (!stream)
        return false;
    for (const auto& row : headerInformations)
        row->WriteToStream(*stream);
    for (const auto& group : getTabGroups()) {
        if (group)
            group->WriteToStream(*stream);
    }
    // A save that did not reach the file in full must not count as done.
    return stream->Close();
}

void TPluginTab::addAddTab()
{
    tabber->InsertItem(0, QStringLiteral("Hinzufügen"), QString(), -1, nullptr, 0);
}

std::shared_ptr<TPluginTabGroup> TPluginTab::addTab()
{
    if (tabber->CountItems() <= 0)
        addAddTab();
    std::shared_ptr<TPluginTabGroup> group = TPluginTabGroup::Create(this);
    insertGroupItem(group);
    SelectItem(tabber->CountItems() - 2);
    updateTabber();
    return group;
}

std::shared_ptr<TPluginTabGroup> TPluginTab::CurrentTabGroup() const
{
    if (currentItem < 0 || currentItem >= tabber->CountItems())
        return nullptr;
    return std::dynamic_pointer_cast<TPluginTabGroup>(tabber->ItemExtraShared(currentItem));
}

std::vector<std::shared_ptr<TPluginTabGroup>> TPluginTab::getTabGroups() const
{
    std::vector<std::shared_ptr<TPluginTabGroup>> groups;
    groups.reserve(static_cast<size_t>(tabber->CountItems()));
    for (int i = 0; i < tabber->CountItems(); ++i)
        groups.push_back(std::dynamic_pointer_cast<TPluginTabGroup>(tabber->ItemExtraShared(i)));
    return groups;
}

bool TPluginTab::removeTab(TPluginTabGroup* group)
{
    const int count = tabber->CountItems();
    // The last type group page and the add item stay.
    if (count <= 2)
        return false;
    for (int i = 0; i < count; ++i) {
        if (tabber->ItemExtra(i) == group) {
            tabber->RemoveItem(i);
            SelectItem(std::max(i - 1, 0));
            updateTabber();
            return true;
        }
    }
    return false;
}

void TPluginTab::updateTabber()
{
    const std::shared_ptr<TPluginTabGroup> current = CurrentTabGroup();
    if (!current) {
        // The add item was chosen: addTab adds the page, chooses it and comes back here.
        addTab();
        return;
    }
    const std::vector<std::shared_ptr<TPluginTabGroup>> groups = getTabGroups();
    const bool removable = groups.size() > 2;
    int index = 0;
    for (const auto& group : groups) {
        if (!group)
            continue;
        if (group != current)
            group->HIDE();
        if (removable)
            group->enableRemove();
        else
            group->disableRemove();
        const QString name = group->GetName();
        const QString tip = group->GetTip();
        const gui::GadgetItem& item = tabber->Item(index);
        // Rewriting an unchanged item would make the tab strip lay out all its tabs again.
        if (item.text != name || item.tip != tip || item.icon != group->getIcon())
            tabber->SetItem(index, name, tip, group->getIcon(), group, 0);
        ++index;
    }
    current->SHOW();
    current->OnResize();
}

void TPluginTab::SelectItem(int index)
{
    if (index < 0)
        return;
    tabber->SelectGadgetItem(index);
    currentItem = index;
}

QStringList TPluginTab::valuesNotReadBack() const
{
    QStringList values = TTextField::valuesNotReadBack(headerInformations);
    for (const auto& group : getTabGroups()) {
        if (group)
            values += group->valuesNotReadBack();
    }
    return values;
}

void TPluginTab::insertGroupItem(const std::shared_ptr<TPluginTabGroup>& group)
{
    // Labelled now, so that updateTabber finds the item as it wants it: rewriting an item makes the tab
    // strip lay out every tab again.
    tabber->InsertItem(
        tabber->CountItems() - 1, group->GetName(), group->GetTip(), group->getIcon(), group, 0);
}
