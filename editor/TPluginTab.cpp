#include "editor/TPluginTab.h"

#include <algorithm>
#include <new>

#include <QFileInfo>

#include "app/TApplet.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Dialogs.h"
#include "gui/Event.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "gui/TextWriter.h"
#include "plugin/LoadReport.h"
#include "plugin/PluginValues.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginParameter.h"
#include "plugin/TPluginReader.h"

namespace {

constexpr int pageIcon = 7;

// A character as the value warning names it: „–“ (U+2013); one that cannot be shown by its code only.
QString characterText(char32_t character)
{
    const QString code
        = QStringLiteral("U+%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper();
    if (!QChar::isPrint(character))
        return code;
    return QStringLiteral("„") + QString::fromUcs4(&character, 1) + QStringLiteral("“ (") + code
        + QStringLiteral(")");
}

} // namespace

std::vector<std::unique_ptr<TTextField>> TPluginTab::createFieldColumn(
    gui::Gadget* parent, FieldValues& values)
{
    const int rowWidth = parent->ClientWidth() - 2 * margin;
    std::vector<std::unique_ptr<TTextField>> rows;
    rows.reserve(static_cast<size_t>(values.count()));
    for (int index = 0; index < values.count(); ++index) {
        rows.push_back(TTextField::Create(
            margin, rowTop(index), fieldLabelWidth, rowWidth, fieldHeight, parent, values, index));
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
    return isModified() ? GetName() + QStringLiteral(" *") : GetName();
}

void TPluginTab::setModified(bool value)
{
    if (modified == value)
        return;
    modified = value;
    if (app)
        app->rebuildTabber();
}

void TPluginTab::setFileGone(bool value)
{
    if (fileGone == value)
        return;
    fileGone = value;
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
            // The add item chosen: updateTabber adds a block.
            if (!CurrentTabGroup())
                setModified(true);
            updateTabber();
        }
        return 0;
    }
    if (TTextField::takeEdit(headerInformations, event))
        setModified(true);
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

void TPluginTab::takeFocus()
{
    if (!headerInformations.empty())
        headerInformations.front()->txtField->ActivateGadget();
}

void TPluginTab::focusCurrentBlock()
{
    const std::shared_ptr<TPluginTabGroup> group = CurrentTabGroup();
    TPluginType* const form = group ? group->currentPluginType() : nullptr;
    if (form && !form->textfields.empty())
        form->textfields.front()->txtField->ActivateGadget();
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
    values = std::make_unique<PluginValues>(*app->plugin);

    gui::Gadget* box = gui::CreatePanel(
        margin, margin, width, 0, panel, gui::PanelGroup, QString::fromLatin1(headerTitle));
    headerInformations = createFieldColumn(box, values->header);
    const int rows = values->header.count();
    box->SetShape(margin, margin, width - 2 * margin, rowTop(rows) + fieldHeight);
    box->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeFree);

    const int boxBottom = box->GetYPos() + box->GetHeight();
    tabber = gui::CreateTabber(
        margin, boxBottom + margin, width - 2 * margin, height - boxBottom - 2 * margin, panel, 0);
    tabber->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned);
    addTab();
}

// A file that can be read but whose blocks do not fit into memory is one that cannot be loaded: the caller
// discards the page with what was built of it.
bool TPluginTab::useFile(const QString& path)
{
    workCancelled = false;
    try {
        return load(path);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TPluginTab::load(const QString& path)
{
    const std::unique_ptr<gui::Progress> progress = gui::ShowProgress(QStringLiteral("Datei wird geladen …"));
    const QString name = QFileInfo(path).fileName() + QStringLiteral("\n");
    // The share of the whole load each phase ends at, in thousandths.
    constexpr int readEnd = 400, blocksReadEnd = 600, blocksAddedEnd = 800, checkedEnd = 1000;
    const std::unique_ptr<TPluginReader> reader = TPluginReader::read(path, [&](int permille) {
        return goOn(*progress, name + QStringLiteral("Datei gelesen: %1 %").arg(permille / 10),
            permille * readEnd / 1000);
    });
    if (!reader)
        return false;
    const int first = values->blockCount();
    const int total = std::max(reader->CountScopes(), 1);
    const int blocks = values->readBlocks(*reader, [&](int done) {
        return goOn(*progress, name + QStringLiteral("Blöcke gelesen: %1").arg(done),
            readEnd + (blocksReadEnd - readEnd) * done / total);
    });
    if (workCancelled)
        return false;
    values->header.read(*reader, 0);
    for (const auto& row : headerInformations)
        row->showText();
    const std::shared_ptr<TPluginTabGroup> blank = CurrentTabGroup();
    // The pages are chosen and shown once, when the blank page goes, not once per block; the strip is
    // hidden meanwhile so it does not repaint for each new item. A page builds its gadgets when it is
    // first shown.
    tabber->SetShow(false);
    for (int index = first; index < first + blocks && !workCancelled; ++index) {
        insertGroupItem(values->block(index));
        const int added = index - first + 1;
        goOn(*progress, name + QStringLiteral("Blöcke angelegt: %1 von %2").arg(added).arg(blocks),
            blocksReadEnd + (blocksAddedEnd - blocksReadEnd) * added / blocks);
    }
    tabber->SetShow(true);
    // A page cancelled half-way is discarded by the caller, as one whose file could not be read.
    if (workCancelled)
        return false;
    // Before the blank page goes: the blocks of the file are still where `first` says.
    if (!noteUnknownContent(*reader, first, [&](int permille) {
            return goOn(*progress, name + QStringLiteral("Inhalt geprüft: %1 %").arg(permille / 10),
                blocksAddedEnd + (checkedEnd - blocksAddedEnd) * permille / 1000);
        }))
        return false;
    // Refused while the blank page is the only one, i.e. when the file has no readable block.
    blank->remove();
    fileName = path;
    return true;
}

bool TPluginTab::goOn(gui::Progress& progress, const QString& text, int permille)
{
    progress.setShare(permille);
    workCancelled = !progress.step(text);
    return !workCancelled;
}

bool TPluginTab::noteUnknownContent(const TPluginReader& reader, int firstBlock, const gui::ShareStep& step)
{
    const std::optional<LoadReport> report = values->carryUnread(reader, firstBlock, step);
    if (!report)
        return false;
    const auto blockTitle = [&](int block) { return values->block(firstBlock + block - 1)->name(); };
    unknownContent = report->describe(QString::fromLatin1(headerTitle), blockTitle);
    carriedContent = report->describeCarried(QString::fromLatin1(headerTitle), blockTitle);
    markerFault = report->markerFault();
    return true;
}

bool TPluginTab::saveIn(const QString& path)
{
    workCancelled = false;
    const QString target = path.isEmpty() ? fileName : path;
    const std::unique_ptr<gui::TextWriter> stream = gui::TextWriter::WriteFile(target);
    if (!stream)
        return false;
    const std::unique_ptr<gui::Progress> progress
        = gui::ShowProgress(QStringLiteral("Datei wird gespeichert …"));
    const QString name = QFileInfo(target).fileName() + QStringLiteral("\n");
    const int total = std::max(values->blockCount(), 1);
    const bool written = values->write(*stream, [&](int done) {
        if (goOn(*progress, name + QStringLiteral("Blöcke geschrieben: %1").arg(done), 1000 * done / total))
            return true;
        // A file written in place has lost its old bytes already: it is finished rather than left cut.
        workCancelled = stream->keepsOldFileUntilClose();
        return !workCancelled;
    });
    // A save that did not reach the file in full must not count as done; a cancelled one leaves the old
    // file as it was, since the writer goes without being closed.
    if (!written || !stream->Close())
        return false;
    unknownContent.clear();
    return true;
}

void TPluginTab::addAddTab()
{
    // Choosing it adds a block, so only a deliberate click or key does.
    tabber->InsertItem(0, QStringLiteral("Hinzufügen"), QString(), -1, nullptr, gui::GadgetItemClickOnly);
}

std::shared_ptr<TPluginTabGroup> TPluginTab::addTab()
{
    if (tabber->CountItems() <= 0)
        addAddTab();
    std::shared_ptr<TPluginTabGroup> group = insertGroupItem(values->insertBlock(values->blockCount()));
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
            values->removeBlock(i);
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
        // An unchanged item is left alone: rewriting it would repaint the strip for nothing.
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
    QStringList lines;
    for (const UnreadableValue& found : values->notReadBack()) {
        const FieldValues& column
            = found.block < 0 ? values->header : values->block(found.block)->chosenValues();
        const QString place = found.block < 0
            ? QString::fromLatin1(headerTitle)
            : QStringLiteral("Block „") + values->block(found.block)->name() + QStringLiteral("“");
        QString line = place + QStringLiteral(", ") + column.parameter(found.parameter).edtName
            + QStringLiteral(": ") + column.value(found.parameter);
        QStringList characters;
        for (const char32_t character : found.characters)
            characters << characterText(character);
        if (!characters.isEmpty())
            line += QStringLiteral(" – Zeichen ") + characters.join(QStringLiteral(", "));
        lines.append(line);
    }
    return lines;
}

std::shared_ptr<TPluginTabGroup> TPluginTab::insertGroupItem(std::shared_ptr<BlockValues> block)
{
    std::shared_ptr<TPluginTabGroup> group = TPluginTabGroup::Create(this, std::move(block));
    // Labelled now, so that updateTabber finds the item as it wants it and need not rewrite it.
    tabber->InsertItem(
        tabber->CountItems() - 1, group->GetName(), group->GetTip(), group->getIcon(), group, 0);
    return group;
}
