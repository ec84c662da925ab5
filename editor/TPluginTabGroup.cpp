/*
 * Ties one block's model to the gadgets that show and change it. User input passes through OnEvent
 * to the owning page as a type choice, an edit, a removal or a replacement, and showType and
 * showField then bring the gadgets up to date. A null panel means that no gadgets exist, as before
 * the first showing and after release, so methods test for it or build them at once. A block kept
 * whole gets a text view and no type chooser, so comboBox stays null on a built page too. Forms
 * are kept by type index, and currentItem says which one is in view.
 */
#include "editor/TPluginTabGroup.h"

#include <algorithm>

#include <QStringList>

#include "document/PluginDocument.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Dialogs.h"
#include "gui/Event.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "plugin/BlockValues.h"
#include "plugin/LoadReport.h"
#include "plugin/PluginValues.h"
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
    // Read before the move below, which leaves the parameter `block` empty.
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
    const int chooserWidth = width - labelWidth - margin - rowHeight;
    // With a width of 400, a margin of 5, a label of 100 and a row height of 20, the chooser is
    // 275 wide and starts at 105, so the button stands right against it, from 380 to 400.
    cmdRemove = gui::CreateButton(QStringLiteral("X"), margin + labelWidth + chooserWidth, margin, rowHeight,
        rowHeight, panel, removeButtonStyle);
    cmdRemove->SetLayout(gui::EdgeFree, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeFree);
    cmdRemove->SetTooltip(QStringLiteral("Entfernen"));
    cmdRemove->SetAccessibleName(QStringLiteral("Block entfernen"));
    applyRemovable();
    // Leaves before the chooser is made. The null comboBox later stops choose from looking for a
    // form that such a block does not have.
    if (block->keptWhole()) {
        generateKept(width);
        return 0;
    }

    comboBox = gui::CreateComboBox(margin + labelWidth, margin, chooserWidth, rowHeight, panel, 0);
    comboBox->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeFree);
    comboBox->SetAccessibleName(QStringLiteral("Plugintyp"));
    // Made before the chooser (a block kept whole has only the button), yet reached after it, as it reads.
    cmdRemove->PlaceAfterInTabOrder(comboBox);
    comboBox->SetTooltip(
        QStringLiteral("Der Plugintyp gibt die Art des Plugins der der dazugehörigen Parameter an"));

    comboBox->ShowItemList(tab->document->definitions().typeList());
    // choose keeps currentItem up to date even while there are no gadgets, so a page built late
    // opens at the block's present type.
    comboBox->SelectGadgetItem(currentItem);
    return 0;
}

QString TPluginTabGroup::GetName() const
{
    return block->shownName();
}

int TPluginTabGroup::getIcon() const
{
    return -1;
}

QString TPluginTabGroup::GetTip() const
{
    return block->keptWhole() ? block->shownName() : block->group().groupName;
}

TPluginType* TPluginTabGroup::currentPluginType()
{
    // The form is built as a child of the panel, so the panel has to exist first. A block kept
    // whole gives null below, which callers must expect.
    if (!panel)
        generate();
    if (block->keptWhole())
        return nullptr;
    if (TPluginType* form = builtForm(currentItem))
        return form;
    // Built where it would stand had it been built with the page: the row below the type chooser.
    auto form = TPluginType::Create(this, groups()[static_cast<size_t>(currentItem)].get(),
        block->values(currentItem), TPluginTab::rowTop(1));
    // The returned pointer holds until release clears the list: growth of the vector moves the
    // shared pointers, not the forms they own.
    forms.emplace_back(currentItem, form);
    return form.get();
}

// The plugin page takes the page out of its tabber, and then releases it.
int TPluginTabGroup::remove()
{
    return tab->removeTab(this) ? 1 : 0;
}

void TPluginTabGroup::release()
{
    // The forms go while their gadgets still exist, since those are children of the panel freed
    // next.
    forms.clear();
    if (panel)
        panel->Free();
    // The other gadgets stood on the panel and went with it. With the pointers null, the page
    // counts as not built, and a later SHOW would build it anew.
    panel = lblCB = comboBox = cmdRemove = lblType = cmdReadAs = txtLines = nullptr;
}

int TPluginTabGroup::selectPluginTypeByText(const QString& text)
{
    // A negative index means that no type has this name: the block keeps its type and the caller
    // gets 0.
    const int type = tab->document->definitions().typeNamed(text);
    if (type < 0)
        return 0;
    tab->chooseType(this, type);
    return 1;
}

int TPluginTabGroup::updateTypes()
{
    // Fetched before the loop because it may add a form to the list being walked. It must not be
    // null, so this is not for a block kept whole; choose returns early for those.
    TPluginType* current = currentPluginType();
    for (const auto& [type, form] : forms) {
        if (form.get() != current)
            form->HIDE();
    }
    current->SHOW();
    // The form may be new or may have been hidden during a resize: this sets its scroll range and
    // offset and makes the rows near the view.
    current->OnResize();
    return 0;
}

int TPluginTabGroup::ReadIn(const TPluginReader& reader, int scope)
{
    return tab->readIntoBlock(this, reader, scope);
}

int TPluginTabGroup::WriteToStream(gui::files::TextWriter& stream) const
{
    // Written from the model, so a page whose gadgets were not built writes just the same.
    block->write(stream);
    return 0;
}

int TPluginTabGroup::SelectItem(int index)
{
    if (index >= 0 && index < static_cast<int>(groups().size()))
        tab->chooseType(this, index);
    return 0;
}

// Changes go to the page's document; the gadgets show them when the document tells of them.
int TPluginTabGroup::OnEvent(const gui::Event& event)
{
    // Gadgets that were not made are null, and a null source would equal them. On a block kept
    // whole, such an event with data 0 would pass for choosing type 0.
    if (!event.source)
        return 0;
    if (event.source == comboBox) {
        if (event.data >= 0 && event.data < static_cast<int>(groups().size()))
            tab->chooseType(this, event.data);
    } else if (event.source == cmdRemove) {
        // Held: the page's last reference but this one goes with its item.
        const std::shared_ptr<TPluginTabGroup> keepAlive = shared_from_this();
        // The button goes with the block: the keyboard goes into the block shown next.
        if (removable && remove())
            tab->focusCurrentBlock();
    } else if (event.source == cmdReadAs) {
        // Other events of this button end here and are not passed on to a form.
        if (event.id == gui::GadgetAction)
            readAsMatchingType();
    } else if (TPluginType* form = currentPluginType()) {
        // editedRow gives null unless the user edited one of this form's made rows, so a scroll
        // bar event goes straight on to the form, which moves its rows. Typed text passes through
        // fitTyped first, and the document receives the fitted result.
        if (const TTextField* row = TTextField::editedRow(form->textfields, event))
            tab->editField(this, row->parameterIndex(), row->fitTyped(event.extra));
        form->OnEvent(event);
    }
    return 0;
}

int TPluginTabGroup::OnResize()
{
    if (TPluginType* form = currentPluginType())
        form->OnResize();
    return 0;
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
    return tab->document->definitions().groups;
}

TPluginType* TPluginTabGroup::builtForm(int index) const
{
    const auto built
        = std::find_if(forms.begin(), forms.end(), [index](const auto& form) { return form.first == index; });
    return built == forms.end() ? nullptr : built->second.get();
}

void TPluginTabGroup::choose(int index)
{
    // Stored before the early return, so that generate can start from it if the gadgets come
    // later.
    currentItem = index;
    if (!panel || !comboBox)
        return;
    comboBox->SelectGadgetItem(index);
    updateTypes();
}

void TPluginTabGroup::showValues()
{
    for (const auto& [type, form] : forms)
        form->showTexts();
}

void TPluginTabGroup::showType()
{
    choose(block->type());
}

void TPluginTabGroup::showField(int type, int parameter)
{
    if (!panel)
        return;
    // Looks among the built forms without building one: a form made later reads the values as it
    // is made. Hidden forms are updated too, since showing them again does not reread the texts of
    // their rows.
    if (TPluginType* form = builtForm(type))
        form->showText(parameter);
}

void TPluginTabGroup::revealField(int parameter, int start, int length)
{
    TPluginType* form = currentPluginType();
    if (!form || parameter < 0 || parameter >= static_cast<int>(form->textfields.size()))
        return;
    // The slot in textfields may be null for a row far from the view; revealRow scrolls to it and
    // makes it, so the result can be used directly.
    TTextField* row = form->revealRow(parameter);
    if (start < 0) {
        row->focusAtCaret();
        return;
    }
    // Activated before selecting, so that nothing the focus does to the caret can undo the
    // selection; focusAtCaret keeps the same order.
    row->txtField->ActivateGadget();
    row->txtField->SelectText(start, length);
}

void TPluginTabGroup::applyRemovable()
{
    // The button is missing before generate and after release. The flag holds the state until
    // generate calls this for the new button.
    if (cmdRemove)
        cmdRemove->SetEnabled(removable);
}

void TPluginTabGroup::generateKept(int width)
{
    const int margin = TPluginTab::margin;
    const int rowHeight = TPluginTab::fieldHeight;
    const int labelWidth = TPluginTab::fieldLabelWidth;
    // Needs the remove button in place, as its left edge sets the width: at 380, with a margin of
    // 5 and a label of 100, that gives 275, the width the chooser would have had.
    lblType = gui::CreateLabel(block->shownName(), margin + labelWidth, margin,
        cmdRemove->GetXPos() - margin - labelWidth, rowHeight, panel, 0);
    lblType->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeFree);
    int top = TPluginTab::rowTop(1);
    // Negative when no type name matches. cmdReadAs then stays null and the lines move up into the
    // row the button would have taken.
    const int type = block->typeMatchingCase();
    if (type >= 0) {
        const QString text = QStringLiteral("Als „") + groups()[static_cast<size_t>(type)]->groupName
            + QStringLiteral("“ bearbeiten");
        cmdReadAs = gui::CreateButton(text, margin, top, width, rowHeight, panel, 0);
        cmdReadAs->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeFree);
        top = TPluginTab::rowTop(2);
    }
    // Fills what is left down to one margin above the bottom: a client height of 300, a top of 60
    // and a margin of 5 give 235.
    txtLines = gui::CreateTextView(margin, top, width, panel->ClientHeight() - top - margin, panel, 0);
    txtLines->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned);
    txtLines->SetAccessibleName(QStringLiteral("Zeilen des Blocks"));
    txtLines->SetTooltip(
        QStringLiteral("Diese Zeilen werden beim Speichern unverändert geschrieben: modBench kennt den "
                       "Plugintyp des Blocks nicht."));
    QStringList lines;
    for (const QString& line : block->carriedLines())
        lines << line;
    txtLines->SetText(lines.join(u'\n'));
}

void TPluginTabGroup::readAsMatchingType()
{
    // The page goes with its block, while it handles this.
    const std::shared_ptr<TPluginTabGroup> keepAlive = shared_from_this();
    const int type = block->typeMatchingCase();
    if (type < 0)
        return;
    auto [read, report] = block->readAs(type);
    const QString typeName = groups()[static_cast<size_t>(type)]->groupName;
    // An empty list means nothing would be dropped, and the block is replaced without a question.
    // If the user declines, the return comes before replaceBlock and this block stays. The capture
    // names `read` anew because C++17 does not let a lambda capture a structured binding directly.
    const QStringList dropped = report.describe(
        QString::fromLatin1(PluginValues::headerTitle), [&read = read](int) { return read->shownName(); });
    if (!dropped.isEmpty()
        && !gui::Confirm(QStringLiteral("Als „") + typeName
            + QStringLiteral(
                "“ gelesen würden diese Zeilen des Blocks (gezählt ab seiner Zeile „>“) beim Speichern "
                "nicht mitgeschrieben:\r\n")
            + dropped.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nTrotzdem als „") + typeName
            + QStringLiteral("“ bearbeiten?")))
        return;
    // A new block in its place, as one step: the page of this one goes, one for the new block comes.
    tab->replaceBlock(this, read, QStringLiteral("Als „") + typeName + QStringLiteral("“ bearbeiten"));
}
