/*
 * Shows one plugin document as a page: the header's fields on top, and below them a strip with one
 * item per block and a last item that adds one. Edits go to the document, and its signals come
 * back to the handlers at the end, which bring fields, items and the choice in line. `currentItem`
 * is the index of the strip's item and of the block alike, so both must keep the same order.
 * updateTabber shows the group page of that item. Loading and saving report to a progress whose
 * refusal stops them.
 */
#include "editor/TPluginTab.h"

#include <algorithm>
#include <new>

#include <QFileInfo>

#include "document/PluginDocument.h"
#include "editor/OtherPages.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Clipboard.h"
#include "gui/Dialogs.h"
#include "gui/Event.h"
#include "gui/FindPopup.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "gui/KeyList.h"
#include "gui/files/NativePath.h"
#include "gui/files/SaveFile.h"
#include "gui/files/TextWriter.h"
#include "plugin/BlockText.h"
#include "plugin/BlockValues.h"
#include "plugin/FileCharacters.h"
#include "plugin/LoadReport.h"
#include "plugin/PluginValues.h"
#include "plugin/ShownText.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginParameter.h"
#include "plugin/TPluginReader.h"
#include "plugin/ValueSearch.h"

namespace {

constexpr int pageIcon = 7;

} // namespace

std::vector<std::unique_ptr<TTextField>> TPluginTab::createFieldColumn(
    gui::Gadget* parent, const FieldValues& values, const std::function<void(int, const QString&)>& edit)
{
    // The width is taken from `parent` as it stands, so the parent needs its final width before
    // the call; its height can follow later, as in generate(). Row i belongs to parameter i, and
    // the handlers below index the rows that way.
    const int rowWidth = parent->ClientWidth() - 2 * margin;
    std::vector<std::unique_ptr<TTextField>> rows;
    rows.reserve(static_cast<size_t>(values.count()));
    for (int index = 0; index < values.count(); ++index) {
        rows.push_back(TTextField::Create(
            margin, rowTop(index), fieldLabelWidth, rowWidth, fieldHeight, parent, values, index, edit));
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
    const QString& file = fileName();
    if (file.isEmpty())
        return QString::fromLatin1(emptyFilename);
    // Whichever separator comes last counts: "a/b\c.txt" gives "c.txt". With neither, both
    // searches give -1 and the whole text is the name.
    const qsizetype separator = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
    return file.mid(separator + 1);
}

QString TPluginTab::tabText() const
{
    return isModified() ? GetName() + QStringLiteral(" *") : GetName();
}

bool TPluginTab::isFileGone() const
{
    return document->isFileGone();
}

bool TPluginTab::cancelled() const
{
    return document->cancelled();
}

gui::files::FileError TPluginTab::fileError() const
{
    return document->lastFailure();
}

gui::files::FileStatus TPluginTab::fileStatus() const
{
    return document->fileStatus();
}

bool TPluginTab::accessKept() const
{
    return document->accessKept();
}

QString TPluginTab::getTip() const
{
    if (fileName().isEmpty())
        return QStringLiteral("Dies ist eine ungespeicherte Plugindatei, kein Pfad vorhanden");
    return QStringLiteral("Speicherpfad: ") + fileName();
}

ToolbarConfig TPluginTab::getToolbarConfig() const
{
    return {1, 1, fileName().isEmpty() ? 0 : 1, 1, 1, 1};
}

const QString& TPluginTab::fileName() const
{
    return document->fileName();
}

const PluginValues& TPluginTab::values() const
{
    return document->values();
}

const QStringList& TPluginTab::unknownContent() const
{
    return document->unknownContent();
}

const QStringList& TPluginTab::carriedContent() const
{
    return document->carriedContent();
}

int TPluginTab::markerFault() const
{
    return document->markerFault();
}

bool TPluginTab::looksBinary() const
{
    return document->looksBinary();
}

bool TPluginTab::isModified() const
{
    return document->isModified();
}

int TPluginTab::OnEvent(const gui::Event& event)
{
    // Events of the strip are dealt with here and go no further. Those of the fields pass through
    // the link, the header rows and the current group page in turn, and a link that was followed
    // ends the handling.
    if (event.source == tabber) {
        if (event.id == gui::HotKeyHit) {
            // The double click renames only while a block is chosen; for the add item
            // CurrentTabGroup() is null.
            if (event.data == gui::StripCopy)
                copyBlock();
            else if (event.data == gui::StripPaste)
                pasteBlocks();
            else if (event.data == gui::StripDoubleClick && CurrentTabGroup())
                otherPagesOf(app).renameBlock();
            return 0;
        }
        if (event.id == gui::GadgetItemMoved) {
            // The add item stays last: blocks move among the blocks only.
            const int blocks = values().blockCount();
            // With 3 blocks the places 0 to 2 pass, while 3 is the add item and is refused both as
            // start and as target.
            if (event.data >= 0 && event.data < blocks && event.x >= 0 && event.x < blocks)
                document->moveBlock(event.data, event.x);
            return 0;
        }
        // A right click beside the items gives -1.
        if (event.data >= 0 && event.data < tabber->CountItems()) {
            currentItem = event.data;
            // Asked before updateTabber(), which turns the add item into a new block and chooses
            // it. Asked afterwards, it would be true for that item too, and the block menu would
            // open.
            const bool onBlock = CurrentTabGroup() != nullptr;
            // The add item chosen: updateTabber adds a block.
            updateTabber();
            if (event.id == gui::GadgetMenu && onBlock)
                showBlockMenu(tabber->ScreenPosition(event.x, event.y));
        }
        return 0;
    }
    if (event.id == gui::GadgetAction && followLink(event))
        return 0;
    if (event.id == gui::GadgetLostFocus)
        document->endTyping();
    if (const TTextField* row = TTextField::editedRow(headerInformations, event))
        editHeader(row->parameterIndex(), row->fitTyped(event.extra));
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
    // Nothing happens when no block is chosen or its form has no rows. A row away from the view
    // may not be made yet, so row 0 is taken from revealRow() and not from the list, where it can
    // be null.
    const std::shared_ptr<TPluginTabGroup> group = CurrentTabGroup();
    TPluginType* const form = group ? group->currentPluginType() : nullptr;
    if (form && !form->textfields.empty())
        form->revealRow(0)->txtField->ActivateGadget();
}

void TPluginTab::stepBlock(int step)
{
    // The last inner item adds a block when chosen; stepping stops before it.
    const int index = std::clamp(currentItem + step, 0, values().blockCount() - 1);
    // With 3 blocks a step of 1 from block 2 is held at 2, and the keyboard then stays where it
    // is.
    if (index == currentItem)
        return;
    SelectItem(index);
    updateTabber();
    focusCurrentBlock();
}

std::shared_ptr<TPluginTab> TPluginTab::Create(TApplet* app)
{
    // Every page holds at least one type group page, which needs a plugin type to show.
    const TPlugin* definitions = definitionsOf(app);
    if (!definitions || definitions->groups.empty())
        return nullptr;
    // allocPanel() comes before generate(), which measures `panel` and builds the gadgets in it.
    auto page = std::make_shared<TPluginTab>();
    page->allocPanel(app);
    page->generate();
    return page;
}

void TPluginTab::generate()
{
    const int width = panel->GetWidth();
    const int height = panel->ClientHeight();
    // Create() has checked that there are definitions, so they are dereferenced here without a
    // test. The document must exist before the gadgets: the header rows are built from its values,
    // and addTab() asks it for the first block.
    document = std::make_unique<PluginDocument>(*definitionsOf(app));
    followDocument();

    gui::Gadget* box = gui::CreatePanel(
        margin, margin, width, 0, panel, gui::PanelGroup, QString::fromLatin1(PluginValues::headerTitle));
    headerInformations = createFieldColumn(
        box, values().header, [this](int parameter, const QString& text) { editHeader(parameter, text); });
    const int rows = values().header.count();
    box->SetShape(margin, margin, width - 2 * margin, rowTop(rows) + fieldHeight);
    box->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeFree);

    // Read after SetShape(), because the box is created with height 0 and gets its real height
    // only from the number of rows. The strip takes what is left below it.
    const int boxBottom = box->GetYPos() + box->GetHeight();
    tabber = gui::CreateTabber(margin, boxBottom + margin, width - 2 * margin,
        height - boxBottom - 2 * margin, panel, gui::TabberMovable);
    tabber->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned);
    tabber->SetAccessibleName(QStringLiteral("Blöcke"));
    addTab();
}

// A file that can be read but whose blocks do not fit into memory is one that cannot be loaded: the caller
// discards the page with what was built of it.
template <typename Text> bool TPluginTab::goOn(gui::Progress& progress, int permille, const Text& text)
{
    progress.setShare(permille);
    // `text` is called only when the progress will show it, so most steps need not build a string.
    // A refused step is noted in the document as well as returned, because the loop in load() that
    // adds the items looks at cancelled() and not at the result.
    if (progress.step(progress.showsNextText() ? text() : QString()))
        return true;
    document->cancel();
    return false;
}

bool TPluginTab::useFile(const QString& path)
{
    document->beginFileWork();
    // What a save killed beside the file left goes before the file is worked on.
    gui::files::SaveFile::removeLeftovers(path);
    // Catches memory running out anywhere in load(), and turns it into an ordinary failure with
    // its own error. After a false result the page may hold just part of the file.
    try {
        return load(path);
    } catch (const std::bad_alloc&) {
        document->failed(gui::files::FileError::TooBigForMemory);
        return false;
    }
}

bool TPluginTab::load(const QString& path)
{
    const std::unique_ptr<gui::Progress> progress = gui::ShowProgress(QStringLiteral("Datei wird geladen …"));
    const QString name = QFileInfo(path).fileName() + QStringLiteral("\n");
    // Taken before reading: a change while the file is read is one the page does not hold.
    gui::files::FileStatus status;
    gui::files::FileCalls::current().status(gui::files::NativePath::encode(path).constData(), &status);
    // The share of the whole load each phase ends at, in thousandths.
    constexpr int readEnd = 400, blocksReadEnd = 600, checkedEnd = 800, blocksAddedEnd = 1000;
    gui::files::FileError error;
    std::unique_ptr<TPluginReader> reader = TPluginReader::read(
        path,
        [&](int permille) {
            // The phase's own share is scaled to its part of the whole: half the file read, 500,
            // gives 500 * 400 / 1000 = 200, while the text says 50 %.
            return goOn(*progress, permille * readEnd / 1000,
                [&] { return name + QStringLiteral("Datei gelesen: %1 %").arg(permille / 10); });
        },
        &error);
    if (!reader) {
        document->failed(error);
        return false;
    }
    // On a page fresh from Create() this is 1: the blank block stands at 0 and the blocks of the
    // file follow it.
    const int first = values().blockCount();
    // At least 1, since the share of the blocks read is divided by it.
    const int total = std::max(reader->CountScopes(), 1);
    // Before the blank page goes: the blocks of the file are still where `first` says.
    const std::optional<LoadReport> report = document->read(
        *reader,
        [&](int done) {
            // After 50 of 200 scopes the share is 400 + 200 * 50 / 200 = 450 thousandths.
            return goOn(*progress, readEnd + (blocksReadEnd - readEnd) * done / total,
                [&] { return name + QStringLiteral("Blöcke gelesen: %1").arg(done); });
        },
        [&](int permille) {
            return goOn(*progress, blocksReadEnd + (checkedEnd - blocksReadEnd) * permille / 1000,
                [&] { return name + QStringLiteral("Inhalt geprüft: %1 %").arg(permille / 10); });
        });
    if (!report)
        return false;
    const int blocks = values().blockCount() - first;
    // Taken out now, because the reader is released before the document is told of it at the end.
    const bool looksBinary = reader->looksBinary();
    // The file's text and its index go before the blocks' items come: a big file needs either, never both.
    reader.reset();
    const QString header = QString::fromLatin1(PluginValues::headerTitle);
    // The report's block numbers count from 1 within the file: with `first` at 1, its block 3 is
    // the value at 1 + 3 - 1 = 3.
    const auto blockTitle = [&](int block) { return values().block(first + block - 1)->shownName(); };
    const QStringList dropped = report->describe(header, blockTitle);
    const QStringList carried = report->describeCarried(header, blockTitle);
    // The header rows exist since generate() and were filled from the blank header, so they are
    // told to show what was read.
    for (const auto& row : headerInformations)
        row->showText();
    // Remembered while it is still the chosen item; it is taken out only after the blocks of the
    // file have their items, so the page is not left without a block.
    const std::shared_ptr<TPluginTabGroup> blank = CurrentTabGroup();
    // The pages are chosen and shown once, when the blank page goes, not once per block; the strip is
    // hidden meanwhile so it does not repaint for each new item. A page builds its gadgets when it is
    // first shown.
    tabber->SetShow(false);
    // The result of goOn() is not used here; a refusal reaches the loop through cancelled(). With
    // no blocks the body does not run, so the division by `blocks` is not reached either.
    for (int index = first; index < first + blocks && !cancelled(); ++index) {
        insertGroupItem(index, values().block(index));
        const int added = index - first + 1;
        goOn(*progress, checkedEnd + (blocksAddedEnd - checkedEnd) * added / blocks,
            [&] { return name + QStringLiteral("Blöcke angelegt: %1 von %2").arg(added).arg(blocks); });
    }
    // Done before the test for cancelling, so the strip becomes visible again on both ways out.
    tabber->SetShow(true);
    followBlockCount();
    // A page cancelled half-way is discarded by the caller, as one whose file could not be read.
    if (cancelled())
        return false;
    // Refused while the blank page is the only one, i.e. when the file has no readable block.
    blank->remove();
    // The history starts with the file as read.
    document->loaded(path, FileFacts {dropped, carried, report->markerFault(), looksBinary, status});
    return true;
}

bool TPluginTab::saveIn(const QString& path)
{
    document->beginFileWork();
    // An empty `path` stands for the file the page already has.
    const QString target = path.isEmpty() ? fileName() : path;
    gui::files::FileError error;
    const std::unique_ptr<gui::files::TextWriter> stream = gui::files::TextWriter::WriteFile(target, &error);
    if (!stream) {
        document->failed(error);
        return false;
    }
    const std::unique_ptr<gui::Progress> progress
        = gui::ShowProgress(QStringLiteral("Datei wird gespeichert …"));
    const QString name = QFileInfo(target).fileName() + QStringLiteral("\n");
    // At least 1 for the division below; 30 blocks written of 120 give a share of 250 thousandths.
    const int total = std::max(values().blockCount(), 1);
    const bool written = values().write(*stream, [&](int done) {
        return goOn(*progress, 1000 * done / total,
            [&] { return name + QStringLiteral("Blöcke geschrieben: %1").arg(done); });
    });
    // A save that did not reach the file in full must not count as done; a cancelled one leaves the old
    // file as it was, since the writer goes without being closed.
    if (!written || !stream->Close()) {
        // The writer's error is read while `stream` still exists; it is released when this method
        // returns.
        document->failed(stream->error());
        return false;
    }
    // Reached only after Close() has succeeded. What the document learns about the saved file
    // comes from the writer, so this must happen before the writer goes.
    document->wrote(stream->saveFile()->saved(), stream->saveFile()->keptAccess());
    return true;
}

void TPluginTab::addAddTab()
{
    // Choosing it adds a block, so only a deliberate click or key does.
    tabber->InsertItem(0, QStringLiteral("Hinzufügen"), QString(), -1, nullptr, gui::GadgetItemClickOnly);
}

// The first block of a new page; a block the user adds is a step of the history (updateTabber).
std::shared_ptr<TPluginTabGroup> TPluginTab::addTab()
{
    // The add item goes in first, so that each block inserted at its own index pushes it along and
    // it stays last.
    if (tabber->CountItems() <= 0)
        addAddTab();
    // Taken before addFirstBlock() adds to the document, so it is the index the new block will
    // have: 0 on an empty page.
    const int index = values().blockCount();
    std::shared_ptr<TPluginTabGroup> group = insertGroupItem(index, document->addFirstBlock());
    followBlockCount();
    SelectItem(index);
    updateTabber();
    return group;
}

std::shared_ptr<TPluginTabGroup> TPluginTab::CurrentTabGroup() const
{
    // Null means that no block is chosen: either the index lies outside the strip or it is that of
    // the add item, which carries no group page. Callers test for null before they act on a block.
    if (currentItem < 0 || currentItem >= tabber->CountItems())
        return nullptr;
    return std::dynamic_pointer_cast<TPluginTabGroup>(tabber->ItemExtraShared(currentItem));
}

std::vector<std::shared_ptr<TPluginTabGroup>> TPluginTab::getTabGroups() const
{
    std::vector<std::shared_ptr<TPluginTabGroup>> groups;
    // Entry i belongs to item i. The add item is included as a null entry, so callers must skip
    // nulls.
    groups.reserve(static_cast<size_t>(tabber->CountItems()));
    for (int i = 0; i < tabber->CountItems(); ++i)
        groups.push_back(std::dynamic_pointer_cast<TPluginTabGroup>(tabber->ItemExtraShared(i)));
    return groups;
}

// Taken out as a step of the history; the views follow the document (onBlocksRemoved).
bool TPluginTab::removeTab(TPluginTabGroup* group)
{
    // The last type group page and the add item stay.
    if (tabber->CountItems() <= 2)
        return false;
    // Looked up before anything changes: a group page whose block is no longer in the document has
    // no place and is refused.
    const int index = blockIndex(group);
    if (index < 0)
        return false;
    document->removeBlock(index);
    return true;
}

void TPluginTab::updateTabber()
{
    const std::shared_ptr<TPluginTabGroup> current = CurrentTabGroup();
    if (!current) {
        // The add item was chosen: the new block is inserted, chosen and shown (onBlocksInserted).
        document->insertBlocks(values().blockCount(),
            {std::make_shared<BlockValues>(document->definitions())}, QStringLiteral("Block hinzufügen"));
        // By now onBlocksInserted() has called this method again with the new block chosen, so
        // only the keyboard is left to be set.
        focusCurrentBlock();
        return;
    }
    // Only the page shown before can be visible: every other one was hidden when it went out of view, and
    // pages not shown yet have no gadgets. Items are relabelled where their block changes (relabel), and
    // the remove buttons where the block count passes one (followBlockCount), so this costs the same for
    // any number of blocks.
    if (const std::shared_ptr<TPluginTabGroup> before = shownGroup.lock(); before && before != current)
        before->HIDE();
    // Kept as a weak pointer, so a group page removed from the strip is not held alive by having
    // been shown, and lock() then gives null and nothing is hidden.
    shownGroup = current;
    // SHOW() must come first: a page builds its gadgets when it is first shown, and the calls
    // after it work on gadgets.
    current->SHOW();
    current->OnResize();
    followLinks();
}

void TPluginTab::followBlockCount()
{
    const bool removable = values().blockCount() > 1;
    // From 1 block to 2, or back, all group pages are gone through; from 2 to 3 the method ends
    // here. `blocksRemovable` is the state the existing pages have, which insertGroupItem() also
    // gives to a new one.
    if (removable == blocksRemovable)
        return;
    blocksRemovable = removable;
    for (const std::shared_ptr<TPluginTabGroup>& group : getTabGroups()) {
        if (!group)
            continue;
        if (removable)
            group->enableRemove();
        else
            group->disableRemove();
    }
}

void TPluginTab::SelectItem(int index)
{
    if (index < 0)
        return;
    // Chooses the item only. The group page comes into view when the caller runs updateTabber()
    // next, and leaving that out would keep the old page on show under the new choice.
    tabber->SelectGadgetItem(index);
    currentItem = index;
}

QStringList TPluginTab::valuesNotReadBack() const
{
    QStringList lines;
    for (const UnreadableValue& found : values().notReadBack())
        lines.append(values().describe(found));
    return lines;
}

std::shared_ptr<TPluginTabGroup> TPluginTab::insertGroupItem(int index, std::shared_ptr<BlockValues> block)
{
    std::shared_ptr<TPluginTabGroup> group = TPluginTabGroup::Create(this, std::move(block));
    // The new page starts in the state of the others. If its block is the one that makes removing
    // possible, the caller's followBlockCount() afterwards switches this page together with the
    // rest.
    if (blocksRemovable)
        group->enableRemove();
    // Labelled now, so that updateTabber finds the item as it wants it and need not rewrite it.
    tabber->InsertItem(index, group->GetName(), group->GetTip(), group->getIcon(), group, 0);
    return group;
}

void TPluginTab::followDocument()
{
    // The document is sender and context object at once, so Qt drops these connections when it is
    // destroyed. The page owns the document, which is what allows the lambdas to hold `this`.
    PluginDocument* const doc = document.get();
    QObject::connect(doc, &PluginDocument::fieldChanged, doc,
        [this](int block, int type, int parameter) { onFieldChanged(block, type, parameter); });
    QObject::connect(doc, &PluginDocument::typeChanged, doc, [this](int block) { onTypeChanged(block); });
    QObject::connect(doc, &PluginDocument::blocksInserted, doc,
        [this](int index, int count) { onBlocksInserted(index, count); });
    QObject::connect(doc, &PluginDocument::blocksRemoved, doc,
        [this](int index, int count) { onBlocksRemoved(index, count); });
    QObject::connect(
        doc, &PluginDocument::blockMoved, doc, [this](int from, int to) { onBlockMoved(from, to); });
    QObject::connect(doc, &PluginDocument::changeShown, doc,
        [this](int block, int, int parameter) { reveal(block, parameter); });
}

void TPluginTab::editHeader(int parameter, const QString& text)
{
    // A null block with type -1 stands for the header.
    document->editField(nullptr, -1, parameter, text);
}

void TPluginTab::editField(TPluginTabGroup* group, int parameter, const QString& text)
{
    // The block is passed itself and not by its index, so the edit does not depend on where the
    // block stands in the strip.
    document->editField(group->block, group->block->type(), parameter, text);
}

void TPluginTab::replaceBlock(TPluginTabGroup* group, std::shared_ptr<BlockValues> block, const QString& what)
{
    document->replaceBlock(blockIndex(group), std::move(block), what);
    focusCurrentBlock();
}

int TPluginTab::readIntoBlock(TPluginTabGroup* group, const TPluginReader& reader, int scope)
{
    const TPlugin& definitions = document->definitions();
    // A scope without a type, or with one the definitions do not know, gives a negative index. The
    // block then keeps its values and 0 is returned, against 1 when it was read.
    const int type
        = definitions.typeNamed(reader.GetField(QString::fromLatin1(BlockValues::typeKey), scope, {}));
    if (type < 0)
        return 0;
    // Read into a column of its own, built from the parameters of the scope's type and not of the
    // block's present one, and handed to the document in a single call.
    FieldValues read(definitions.groups[size_t(type)]->parameters);
    read.read(reader, scope);
    document->readIntoBlock(blockIndex(group), type, read);
    return 1;
}

void TPluginTab::chooseType(TPluginTabGroup* group, int type)
{
    document->chooseType(blockIndex(group), type);
}

void TPluginTab::undo()
{
    document->undo();
}

void TPluginTab::redo()
{
    document->redo();
}

void TPluginTab::duplicateBlock()
{
    const std::shared_ptr<TPluginTabGroup> group = CurrentTabGroup();
    if (!group)
        return;
    // The clone has values of its own, so editing the copy leaves the original alone. It goes
    // right behind the current block and is chosen by onBlocksInserted(), which is why the
    // keyboard then lands in the copy.
    document->insertBlocks(currentItem + 1, {group->block->clone()}, QStringLiteral("Block duplizieren"));
    focusCurrentBlock();
}

void TPluginTab::moveBlock(int step)
{
    // With 3 blocks a step of 1 from block 2 gives 3, the add item's place, and is dropped.
    // CurrentTabGroup() rules out the opposite case: from the add item a step of -1 would give a
    // valid target but no block to move.
    const int to = currentItem + step;
    if (CurrentTabGroup() && to >= 0 && to < values().blockCount())
        document->moveBlock(currentItem, to);
}

void TPluginTab::copyBlock()
{
    if (const std::shared_ptr<TPluginTabGroup> group = CurrentTabGroup())
        gui::SetClipboardText(BlockText::of(*group->block));
}

void TPluginTab::pasteBlocks()
{
    // Pasted text follows the rule of typed text: typographic characters in their plain forms, others
    // left out, and the user is told once what was changed.
    const FileCharacters::Fitted fitted = FileCharacters::fit(gui::ClipboardText());
    std::vector<std::shared_ptr<BlockValues>> blocks = BlockText::read(fitted.text, document->definitions());
    if (blocks.empty()) {
        gui::Notify(
            QStringLiteral("Die Zwischenablage enthält keinen Block einer Plugindatei (von „>“ bis „<“)."));
        return;
    }
    // Settled before the blocks are moved into the document, when their number can still be asked.
    const QString what
        = blocks.size() == 1 ? QStringLiteral("Block einfügen") : QStringLiteral("Blöcke einfügen");
    document->insertBlocks(currentItem + 1, std::move(blocks), what);
    focusCurrentBlock();
    const QString changed = FileCharacters::pasteMessage(fitted);
    if (!changed.isEmpty())
        gui::Notify(changed);
}

void TPluginTab::find()
{
    const gui::FindChoice choice
        = gui::Find([this](const QString& text) { return foundLines(text); }, searched);
    // Kept even when no line is chosen, so that findNext() and the next search start with this
    // text.
    searched = choice.text;
    if (choice.line < 0)
        return;
    // The lines listed are the first hits, kept for the text chosen.
    const PagesSearch::Found found = typing.search({document.get()}, {searched}, listedHits);
    if (static_cast<size_t>(choice.line) < found.first.size())
        showHit(found.first[static_cast<size_t>(choice.line)].place, searched);
}

gui::FoundLines TPluginTab::foundLines(const QString& text)
{
    // The field asks again between events until the count is complete.
    const PagesSearch::Found counted
        = typing.search({document.get()}, {text}, listedHits, gui::FindPopup::searchPart());
    gui::FoundLines found {{}, static_cast<int>(counted.total), counted.complete};
    // The lines follow the order of `first`, because find() uses the number of the chosen line as
    // an index into the same list of hits.
    for (const DocumentPlace& at : counted.first)
        found.lines.append(hitLine(at.place));
    return found;
}

void TPluginTab::findNext(int step)
{
    // Only this page is searched. `step` is 1 for the next hit and -1 for the previous one;
    // without a hit the choice and the keyboard stay as they are.
    const std::optional<DocumentPlace> hit
        = typing.next({document.get()}, {searched}, {document.get(), walkFrom()}, step);
    if (hit)
        showHit(hit->place, searched);
}

SearchHit TPluginTab::walkFrom()
{
    // The last hit is the start only while its block is still chosen and the keyboard has not gone
    // to another field since. If the user clicks into a different field after a hit, the search
    // goes on from there; with no field focused and no usable hit it starts at the current block.
    const std::optional<SearchHit> field = focusedField();
    if (shownHit && (!field || field == keyboardAtShown)
        && (shownHit->block < 0 || shownHit->block == currentItem))
        return *shownHit;
    if (field)
        return *field;
    // Before the block's plugin type, its first place.
    return SearchHit {currentItem, -1, SearchHit::typeParameter - 1};
}

bool TPluginTab::followLink(const gui::Event& event)
{
    // Collects the header rows and those of the form on show, the rows whose links can be clicked
    // at the moment. Entries of the form can be null, hence the test in the loop.
    std::vector<TTextField*> rows;
    for (const auto& row : headerInformations)
        rows.push_back(row.get());
    const std::shared_ptr<TPluginTabGroup> group = CurrentTabGroup();
    if (TPluginType* const form = group ? group->currentPluginType() : nullptr) {
        for (const auto& row : form->textfields)
            rows.push_back(row.get());
    }
    for (TTextField* row : rows) {
        if (row
            && (row->lblField == event.source
                || (row->txtField == event.source && event.data == gui::FieldLinkClicked))) {
            // Where F12 in the field goes.
            row->txtField->ActivateGadget();
            // goToBlock() goes by the field that has the keyboard. A click on the label does not
            // put it there, so the field has to be activated first.
            otherPagesOf(app).goToBlock();
            return true;
        }
    }
    return false;
}

void TPluginTab::showLink(TTextField& row, bool definesName)
{
    // The field that gives a block its name is no reference, so its value counts as empty here. An
    // empty text passed to the row means that it shows no link, which also clears one shown
    // earlier.
    const QString value = definesName ? QString() : row.getValue();
    row.showLink(!value.isEmpty() && otherPagesOf(app).namesBlock(value) ? value : QString());
}

void TPluginTab::followLinks()
{
    // The header and each form remember the revision they were last marked for. A form marked at 5
    // is gone through again when it is on show at revision 7, and after that not until the number
    // changes; forms out of view wait until they are shown.
    const quint64 names = otherPagesOf(app).namesRevision();
    if (headerLinksShown != names) {
        headerLinksShown = names;
        for (const auto& row : headerInformations)
            showLink(*row, false);
    }
    const std::shared_ptr<TPluginTabGroup> group = shownGroup.lock();
    TPluginType* const form = group ? group->builtForm(group->block->type()) : nullptr;
    if (!form || form->linksShown == names)
        return;
    form->linksShown = names;
    for (const auto& row : form->textfields) {
        if (row)
            showLink(*row, row->parameterIndex() == form->values->nameIndex());
    }
}

std::optional<SearchHit> TPluginTab::focusedField()
{
    for (const auto& row : headerInformations) {
        // Block and type are -1 for the header, the same form a search hit has, so that walkFrom()
        // can use either as its start.
        if (row->txtField->HasFocus())
            return SearchHit {-1, -1, row->parameterIndex()};
    }
    const std::shared_ptr<TPluginTabGroup> group = CurrentTabGroup();
    TPluginType* const form = group ? group->currentPluginType() : nullptr;
    if (!form)
        return std::nullopt;
    // Only the rows near the view are made; the keyboard is in one of them.
    for (const auto& row : form->textfields) {
        if (row && row->txtField->HasFocus())
            return SearchHit {currentItem, group->block->type(), row->parameterIndex()};
    }
    return std::nullopt;
}

void TPluginTab::showHit(const SearchHit& hit, const QString& text)
{
    // The order matters: revealing the hit moves the keyboard, and `keyboardAtShown` must be the
    // field it ended in. Read earlier, it would name the old field, and walkFrom() would take the
    // hit for one the user has already left.
    revealHit(hit, text);
    shownHit = hit;
    keyboardAtShown = focusedField();
}

void TPluginTab::revealHit(const SearchHit& hit, const QString& text)
{
    // The plugin type is not one of the fields, so its block is chosen and the keyboard goes to
    // the first row.
    if (hit.parameter == SearchHit::typeParameter) {
        reveal(hit.block, -1);
        return;
    }
    const FieldValues& column = hit.block < 0 ? values().header : values().block(hit.block)->chosenValues();
    // The text found is selected in the value; a hit in the label or key selects nothing.
    const qsizetype at = column.text(hit.parameter).indexOf(text, 0, Qt::CaseInsensitive);
    reveal(hit.block, hit.parameter, at < 0 ? 0 : static_cast<int>(at),
        at < 0 ? 0 : static_cast<int>(text.size()));
}

QString TPluginTab::hitLine(const SearchHit& hit) const
{
    return hitLine(values(), hit);
}

// Static, with the values passed in, so that a line can be made for any page's hit and not only
// for this one's.
QString TPluginTab::hitLine(const PluginValues& values, const SearchHit& hit)
{
    const bool header = hit.block < 0;
    const QString place
        = header ? QString::fromLatin1(PluginValues::headerTitle) : values.block(hit.block)->shownName();
    if (hit.parameter == SearchHit::typeParameter) {
        // The header has no plugin type, so a hit on the type must carry a block index that is not
        // negative.
        const BlockValues& block = *values.block(hit.block);
        return place + QStringLiteral(" – ") + QLatin1String(ValueSearch::typeLabel) + QStringLiteral(": ")
            + (block.keptWhole() ? ShownText::cut(block.keptTypeName()) : block.group().groupName);
    }
    const FieldValues& column = header ? values.header : values.block(hit.block)->chosenValues();
    return place + QStringLiteral(" – ") + column.parameter(hit.parameter).edtName + QStringLiteral(": ")
        + column.shownValue(hit.parameter);
}

void TPluginTab::reveal(int block, int parameter, int start, int length)
{
    if (block < 0) {
        // The header has no type to go to, so a parameter of -1, which in a block means its first
        // row, does nothing here.
        if (parameter < 0 || parameter >= static_cast<int>(headerInformations.size()))
            return;
        TTextField* row = headerInformations[static_cast<size_t>(parameter)].get();
        // A negative `start` asks for the field without a selection; 0 with length 0 is different
        // and goes through SelectText().
        if (start < 0) {
            row->focusAtCaret();
            return;
        }
        row->txtField->ActivateGadget();
        row->txtField->SelectText(start, length);
        return;
    }
    // The block must be the chosen one, with its page shown, before the field is looked for, since
    // CurrentTabGroup() below supplies the form.
    if (block != currentItem) {
        SelectItem(block);
        updateTabber();
    }
    if (parameter < 0)
        focusCurrentBlock();
    else
        CurrentTabGroup()->revealField(parameter, start, length);
}

void TPluginTab::onFieldChanged(int block, int type, int parameter)
{
    if (block < 0) {
        // Header row and parameter have the same index, as createFieldColumn() made them.
        TTextField& row = *headerInformations[static_cast<size_t>(parameter)];
        row.showChange();
        showLink(row, false);
        return;
    }
    const std::shared_ptr<TPluginTabGroup> group = groupAt(block);
    group->showField(type, parameter);
    // The change may belong to a type whose form was not built, or to a row not made yet. There is
    // then no gadget whose link needs marking.
    if (TPluginType* const form = group->builtForm(type)) {
        if (TTextField* row = form->textfields[static_cast<size_t>(parameter)].get())
            showLink(*row, parameter == form->values->nameIndex());
    }
    // The item's text comes from the group page's name and tip, which a changed value can alter.
    relabel(block);
}

void TPluginTab::onTypeChanged(int block)
{
    groupAt(block)->showType();
    relabel(block);
    // The form now on show may last have been marked for an older revision of the names, or not at
    // all.
    followLinks();
}

void TPluginTab::onBlocksInserted(int index, int count)
{
    // In rising order, so that each item lands at its block's index: two blocks inserted at 1
    // become items 1 and 2, and the former item 1 ends at 3.
    for (int i = index; i < index + count; ++i)
        insertGroupItem(i, values().block(i));
    followBlockCount();
    SelectItem(index);
    updateTabber();
}

void TPluginTab::onBlocksRemoved(int index, int count)
{
    for (int i = 0; i < count; ++i) {
        // The same index each time, because RemoveItem() closes the gap: removing 2 blocks at 1
        // takes item 1 twice. The pointer keeps the group page alive until release() has run,
        // after the strip has let go of it.
        const std::shared_ptr<TPluginTabGroup> group = groupAt(index);
        tabber->RemoveItem(index);
        group->release();
    }
    followBlockCount();
    // The block before the ones taken out is shown, or the new first one.
    SelectItem(std::max(index - 1, 0));
    updateTabber();
}

// The items between the two places take the next one's page: a move by one place changes two items,
// whatever the number of blocks.
void TPluginTab::onBlockMoved(int from, int to)
{
    // Held before its place is overwritten. From 1 to 3, item 1 takes the page of 2, item 2 that
    // of 3, and item 3 the page held here; from 3 to 1 the same runs with step -1.
    const std::shared_ptr<TPluginTabGroup> moved = groupAt(from);
    const int step = from < to ? 1 : -1;
    for (int index = from; index != to; index += step)
        setItemOf(index, groupAt(index + step));
    setItemOf(to, moved);
    SelectItem(to);
    updateTabber();
}

void TPluginTab::relabel(int block)
{
    // Writes the item anew with the group page it already has, so that name, tip and icon are
    // asked again.
    setItemOf(block, groupAt(block));
}

void TPluginTab::setItemOf(int index, const std::shared_ptr<TPluginTabGroup>& group)
{
    tabber->SetItem(index, group->GetName(), group->GetTip(), group->getIcon(), group, 0);
}

QList<QKeySequence> TPluginTab::keysOf(Command command)
{
    // The order within a list counts: the block menu shows the first key of each.
    switch (command) {
    case Command::Undo:
        return gui::KeysFor({Qt::CTRL | Qt::Key_Z}, QKeySequence::Undo);
    case Command::Redo:
        return gui::KeysFor({Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}, QKeySequence::Redo);
    case Command::Duplicate:
        return gui::KeysFor({Qt::CTRL | Qt::Key_D}, QKeySequence::UnknownKey);
    case Command::MoveLeft:
        return gui::KeysFor({Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp}, QKeySequence::UnknownKey);
    case Command::MoveRight:
        return gui::KeysFor({Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown}, QKeySequence::UnknownKey);
    case Command::Remove:
        return gui::KeysFor({Qt::CTRL | Qt::SHIFT | Qt::Key_Delete}, QKeySequence::UnknownKey);
    case Command::Find:
        return gui::KeysFor({Qt::CTRL | Qt::Key_F}, QKeySequence::Find);
    case Command::FindNext:
        return gui::KeysFor({Qt::Key_F3}, QKeySequence::FindNext);
    case Command::FindPrevious:
        return gui::KeysFor({Qt::SHIFT | Qt::Key_F3}, QKeySequence::FindPrevious);
    }
    return {};
}

void TPluginTab::run(Command command)
{
    switch (command) {
    case Command::Undo:
        undo();
        break;
    case Command::Redo:
        redo();
        break;
    case Command::Duplicate:
        duplicateBlock();
        break;
    case Command::MoveLeft:
        moveBlock(-1);
        break;
    case Command::MoveRight:
        moveBlock(1);
        break;
    case Command::Remove:
        // The local pointer keeps the group page alive while it is removed. The keyboard moves
        // only if removeTab() did take the block out, since it refuses the last one.
        if (const std::shared_ptr<TPluginTabGroup> group = CurrentTabGroup(); group && removeTab(group.get()))
            focusCurrentBlock();
        break;
    case Command::Find:
        find();
        break;
    case Command::FindNext:
        findNext(1);
        break;
    case Command::FindPrevious:
        findNext(-1);
        break;
    }
}

void TPluginTab::showBlockMenu(QPoint at)
{
    // The enumerators are the indices of `entries`, so a new entry must be put at the same place
    // in both. A result outside them does nothing.
    enum Entry { Duplicate, Left, Right, Copy, Paste, Remove, Rename, Usages };
    const int blocks = values().blockCount();
    // Only tells whether the entry can be chosen. The blocks read here are not kept; pasteBlocks()
    // reads the clipboard again when it runs.
    const bool pastable = !BlockText::read(gui::ClipboardText(), document->definitions()).empty();
    const std::vector<gui::MenuEntry> entries {
        {QStringLiteral("Duplizieren"), keysOf(Command::Duplicate).value(0)},
        {QStringLiteral("Nach links"), keysOf(Command::MoveLeft).value(0), currentItem > 0},
        {QStringLiteral("Nach rechts"), keysOf(Command::MoveRight).value(0), currentItem < blocks - 1},
        {QStringLiteral("Kopieren"), QKeySequence(QKeySequence::Copy)},
        {QStringLiteral("Einfügen"), QKeySequence(QKeySequence::Paste), pastable},
        {QStringLiteral("Entfernen"), keysOf(Command::Remove).value(0), blocks > 1},
        {QStringLiteral("Umbenennen…"), QKeySequence(Qt::Key_F2)},
        {QStringLiteral("Verwendungen"), QKeySequence(Qt::SHIFT | Qt::Key_F12)},
    };
    switch (gui::PopupMenu(entries, at)) {
    case Duplicate:
        run(Command::Duplicate);
        break;
    case Left:
        run(Command::MoveLeft);
        break;
    case Right:
        run(Command::MoveRight);
        break;
    case Copy:
        copyBlock();
        break;
    case Paste:
        pasteBlocks();
        break;
    case Remove:
        run(Command::Remove);
        break;
    case Rename:
        otherPagesOf(app).renameBlock();
        break;
    case Usages:
        otherPagesOf(app).showUsages();
        break;
    default:
        break;
    }
}

int TPluginTab::blockIndex(const TPluginTabGroup* group) const
{
    // The place is looked up from the block at each call, so it stays right after blocks were
    // inserted, removed or moved.
    return values().indexOf(group->block.get());
}

std::shared_ptr<TPluginTabGroup> TPluginTab::groupAt(int block) const
{
    // The cast is unchecked and the index is not tested, unlike in CurrentTabGroup(): `block` must
    // be the item of a block. The add item would give null, which the callers here dereference.
    return std::static_pointer_cast<TPluginTabGroup>(tabber->ItemExtraShared(block));
}
