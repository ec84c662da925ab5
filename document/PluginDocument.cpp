/*
 * Turns requests for a change into commands on an undo stack, and carries out what those commands
 * ask for. A public call such as editField() first drops a change that would change nothing, then
 * pushes a command; QUndoStack runs its redo() at once, which calls back into a private function
 * such as setText(). That function alters values_, notes the place and a new revision, and then
 * signals the views. File events take another path: loaded(), saved() and recovered() set the file
 * state as a whole and report at most one flip of isModified().
 */
#include "document/PluginDocument.h"

#include "document/BlockDisposal.h"
#include "document/BlockInsertCommand.h"
#include "document/BlockMoveCommand.h"
#include "document/BlockRemoveCommand.h"
#include "document/BlockReplaceCommand.h"
#include "document/FieldEditCommand.h"
#include "document/TypeChoiceCommand.h"
#include "document/ValuesChangeCommand.h"
#include "plugin/BlockNames.h"
#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"
#include "plugin/ValueReferences.h"

PluginDocument::PluginDocument(const TPlugin& definitions)
    : definitions_(&definitions)
    , values_(std::make_unique<PluginValues>(definitions))
{
    // QUndoStack takes a limit only while it is empty, so it is set before the first step.
    history_.setUndoLimit(historyLimit);
    connect(&history_, &QUndoStack::cleanChanged, this, &PluginDocument::tellModified);
}

PluginDocument::~PluginDocument()
{
    // The commands hold blocks and refer to this document: they go first, without telling views that are
    // going too.
    history_.blockSignals(true);
    history_.clear();
    BlockDisposal::dispose(values_->takeBlocks(0, values_->blockCount()));
}

void PluginDocument::loaded(const QString& path, const FileFacts& facts)
{
    changeFileState([&] {
        fileName_ = path;
        file_ = facts;
        fileGone_ = false;
        keptDespiteFile_ = false;
        history_.clear();
        history_.setClean();
    });
    readAnew();
}

// The stamp waits in written_ until saved() moves it into file_, so this has to be called before
// saved(). Until then fileStatus() still tells of the file as it was.
void PluginDocument::wrote(const gui::files::FileStatus& stamp, bool accessKept)
{
    written_ = stamp;
    accessKept_ = accessKept;
}

void PluginDocument::saved(const QString& path)
{
    changeFileState([&] {
        fileName_ = path;
        // What the file held and the page did not read is gone from it now; it holds every block the page
        // shows.
        file_ = FileFacts {{}, file_.carriedContent, -1, false, written_};
        fileGone_ = false;
        keptDespiteFile_ = false;
        history_.setClean();
    });
}

void PluginDocument::recovered(const QString& path, const FileFacts& facts)
{
    // With no clean state in the history, isModified() stays true even after every step is undone,
    // until saved() or loaded() marks one.
    changeFileState([&] {
        fileName_ = path;
        file_ = facts;
        // No state of the history is the file's: only a save makes one.
        history_.resetClean();
    });
    readAnew();
}

// The values were read, not changed by steps: what was worked out from them, and the names, go.
void PluginDocument::readAnew()
{
    ++revision_;
    names_.reset();
    emit blockNamesChanged();
}

bool PluginDocument::namesBlock(QStringView name) const
{
    // Built from all blocks on the first question only; from then on renaming(), putBlocks() and
    // takeBlocks() keep it up to date, and readAnew() drops it.
    if (!names_)
        names_ = std::make_unique<BlockNames>(*values_);
    return names_->contains(name);
}

void PluginDocument::push(QUndoCommand* command)
{
    // The stack owns the command from here and has already run it when push() returns. It may also
    // have merged and deleted it, so the pointer must not be used afterwards.
    history_.push(command);
    tellNames();
}

void PluginDocument::tellNames()
{
    if (!namesChanged_)
        return;
    // Cleared before the signal, so that a change made by a listener sets it anew and is not lost.
    namesChanged_ = false;
    emit blockNamesChanged();
}

template <typename Change> void PluginDocument::renaming(const BlockValues* block, Change change)
{
    // The old name has to be taken out while the block still bears it; after the change it could
    // no longer be told from the block. Without names_ there is nothing to keep, but the flag is
    // set all the same.
    if (names_ && block)
        names_->remove(*block);
    change();
    if (names_ && block)
        names_->add(*block);
    namesChanged_ = true;
}

void PluginDocument::setFileGone(bool gone)
{
    changeFileState([&] { fileGone_ = gone; });
}

void PluginDocument::keepDespiteFile()
{
    changeFileState([&] { keptDespiteFile_ = true; });
}

void PluginDocument::beginFileWork()
{
    lastFailure_ = {};
    cancelled_ = false;
}

void PluginDocument::failed(const gui::files::FileError& reason)
{
    lastFailure_ = reason;
}

void PluginDocument::cancel()
{
    cancelled_ = true;
}

// Told once the whole change is made: the history's own signal may come half-way.
template <typename Change> void PluginDocument::changeFileState(Change change)
{
    changingFileState_ = true;
    change();
    changingFileState_ = false;
    tellModified();
}

void PluginDocument::tellModified()
{
    // Only a flip is told: when the file of an already edited page goes, the document was modified
    // before and no signal follows.
    if (changingFileState_ || isModified() == toldModified_)
        return;
    toldModified_ = isModified();
    emit modifiedChanged(toldModified_);
}

void PluginDocument::editField(
    const std::shared_ptr<BlockValues>& block, int type, int parameter, const QString& text)
{
    // Typing a selected text over itself changes nothing: no step, and the steps to redo stay.
    const QString held = block ? block->values(type).text(parameter) : values_->header.text(parameter);
    if (text != held)
        push(new FieldEditCommand(*this, block, type, parameter, text));
}

std::optional<LoadReport> PluginDocument::read(const TPluginReader& reader,
    const std::function<bool(int)>& blockStep, const gui::files::ShareStep& checkStep)
{
    // Raised even when the reading brings nothing. The names are not touched here; loaded() or
    // recovered() drops them afterwards.
    ++revision_;
    return values_->read(reader, blockStep, checkStep);
}

std::shared_ptr<BlockValues> PluginDocument::addFirstBlock()
{
    ++revision_;
    return values_->insertBlock(values_->blockCount());
}

void PluginDocument::endTyping()
{
    // FieldEditCommand keeps the round it was made in and merges only within it: an edit in round
    // 4 stays apart from one in round 3, even in the same field.
    ++typingRound_;
}

void PluginDocument::chooseType(int block, int type)
{
    const std::shared_ptr<BlockValues>& held = values_->block(block);
    if (held->type() != type)
        push(new TypeChoiceCommand(*this, held, type));
}

void PluginDocument::insertBlocks(
    int index, std::vector<std::shared_ptr<BlockValues>> blocks, const QString& what)
{
    if (!blocks.empty())
        push(new BlockInsertCommand(*this, index, std::move(blocks), what));
}

void PluginDocument::removeBlock(int index)
{
    push(new BlockRemoveCommand(*this, index));
}

void PluginDocument::moveBlock(int from, int to)
{
    if (from != to)
        push(new BlockMoveCommand(*this, from, to));
}

void PluginDocument::replaceBlock(int index, std::shared_ptr<BlockValues> block, const QString& what)
{
    push(new BlockReplaceCommand(*this, index, std::move(block), what));
}

// Compares by value() but records text(), so that undoing brings back an empty field as empty.
// Where an empty text stands for "5", a change to "5" is left out, and one to "7" is kept with ""
// as the text before. Nothing is written here; two changes of one place are both compared with
// what it holds now.
std::vector<ValuesChangeCommand::Change> PluginDocument::changesMade(
    const std::vector<ValueChange>& changes) const
{
    std::vector<ValuesChangeCommand::Change> made;
    for (const ValueChange& change : changes) {
        const FieldValues& column = change.place.block < 0
            ? values_->header
            : values_->block(change.place.block)->values(change.place.type);
        // A value that stays is left alone, also where an empty text stands for a default of that value.
        if (column.value(change.place.parameter) != change.text)
            made.push_back({change.place, column.text(change.place.parameter), change.text});
    }
    return made;
}

int PluginDocument::changeValues(const std::vector<ValueChange>& changes, const QString& what)
{
    std::vector<ValuesChangeCommand::Change> made = changesMade(changes);
    if (made.empty())
        return 0;
    // Counted first, because `made` is moved into the command below.
    const auto count = static_cast<int>(made.size());
    endTyping();
    push(new ValuesChangeCommand(*this, std::move(made), what));
    return count;
}

void PluginDocument::readIntoBlock(int index, int type, const FieldValues& read)
{
    std::vector<ValueChange> changes;
    for (int parameter = 0; parameter < read.count(); ++parameter)
        changes.push_back({{index, type, parameter}, read.value(parameter)});
    // Can be worked out before the type is chosen, because a block holds a column of values for
    // every type, not just for the chosen one.
    std::vector<ValuesChangeCommand::Change> made = changesMade(changes);
    const std::shared_ptr<BlockValues>& block = values_->block(index);
    const bool typeChanges = block->type() != type;
    if (!typeChanges && made.empty())
        return;
    const QString what = QStringLiteral("Block einlesen");
    endTyping();
    // The macro makes one step of up to two commands. Each runs as it is pushed; an undo takes
    // them back in reverse, the values before the type.
    history_.beginMacro(what);
    if (typeChanges)
        history_.push(new TypeChoiceCommand(*this, block, type));
    if (!made.empty())
        history_.push(new ValuesChangeCommand(*this, std::move(made), what));
    history_.endMacro();
}

void PluginDocument::undo()
{
    if (!history_.canUndo())
        return;
    // Otherwise typing could merge into an older step. After edits of field A and then field B in
    // one round, undoing B leaves A's step on top, and more typing in A would run into it.
    endTyping();
    history_.undo();
    tellNames();
    // Shows the place noted last, so after a step of several changes the views go to the last one
    // made.
    showChange();
}

void PluginDocument::redo()
{
    if (!history_.canRedo())
        return;
    endTyping();
    history_.redo();
    tellNames();
    showChange();
}

// The block is given by pointer, since its index may have shifted since the command was made; the
// index is looked up only for the signal.
void PluginDocument::setText(BlockValues* block, int type, int parameter, const QString& text)
{
    if (!block) {
        values_->header.setText(parameter, text);
        noteChange(-1, -1, parameter);
        emit fieldChanged(-1, -1, parameter);
        return;
    }
    // A block's name is a value of its chosen type, so the same parameter in another type's column
    // leaves the name alone.
    if (type == block->type() && parameter == ValueReferences::nameParameter(*block))
        renaming(block, [&] { block->values(type).setText(parameter, text); });
    else
        block->values(type).setText(parameter, text);
    const int index = values_->indexOf(block);
    noteChange(index, type, parameter);
    emit fieldChanged(index, type, parameter);
}

void PluginDocument::setTextAt(const SearchHit& place, const QString& text)
{
    BlockValues* const block = place.block < 0 ? nullptr : values_->block(place.block).get();
    FieldValues& column = block ? block->values(place.type) : values_->header;
    if (block && place.type == block->type() && place.parameter == ValueReferences::nameParameter(*block))
        renaming(block, [&] { column.setText(place.parameter, text); });
    else
        column.setText(place.parameter, text);
    noteChange(place.block, place.type, place.parameter);
    emit fieldChanged(place.block, place.type, place.parameter);
}

void PluginDocument::setType(BlockValues* block, int type)
{
    // Another type may keep its name in another parameter, so choosing one counts as a renaming
    // though no text changes.
    renaming(block, [&] { block->choose(type); });
    const int index = values_->indexOf(block);
    noteChange(index, type, -1);
    emit typeChanged(index);
}

// The blocks are in the page, and in names_ if that exists, before any view hears of them. The
// place noted is the first of them.
void PluginDocument::putBlocks(int index, const std::vector<std::shared_ptr<BlockValues>>& blocks)
{
    values_->insertBlocks(index, blocks);
    for (const std::shared_ptr<BlockValues>& block : blocks) {
        if (names_)
            names_->add(*block);
    }
    namesChanged_ = true;
    noteChange(index, -1, -1);
    emit blocksInserted(index, static_cast<int>(blocks.size()));
}

// The blocks go to the caller, which keeps them alive for a later undo.
std::vector<std::shared_ptr<BlockValues>> PluginDocument::takeBlocks(int index, int count)
{
    std::vector<std::shared_ptr<BlockValues>> taken = values_->takeBlocks(index, count);
    for (const std::shared_ptr<BlockValues>& block : taken) {
        if (names_)
            names_->remove(*block);
    }
    namesChanged_ = true;
    // What is shown after a block went is the one before it.
    noteChange(std::max(index - 1, 0), -1, -1);
    emit blocksRemoved(index, count);
    return taken;
}

std::shared_ptr<BlockValues> PluginDocument::swapBlock(int index, std::shared_ptr<BlockValues> block)
{
    // Put in before the old one goes: the page never stands without a block.
    putBlocks(index, {std::move(block)});
    // With index 2 the new block stands at 2 and has pushed the old one to 3, which is taken out.
    // Views hear of an insertion at 2, then of a removal at 3.
    std::shared_ptr<BlockValues> old = takeBlocks(index + 1, 1).front();
    // Either way the block shown is the one in that place, not the one before it.
    noteChange(index, -1, -1);
    return old;
}

void PluginDocument::shiftBlock(int from, int to)
{
    // The names do not depend on the order of the blocks, so neither names_ nor the flag is
    // touched.
    values_->moveBlock(from, to);
    noteChange(to, -1, -1);
    emit blockMoved(from, to);
}

// Called after the values changed and before the signal, so that a listener comparing revision()
// already sees the new one. The number may grow by more than one in a step: a swap raises it three
// times.
void PluginDocument::noteChange(int block, int type, int parameter)
{
    lastChange_ = Place {block, type, parameter};
    ++revision_;
}

void PluginDocument::showChange()
{
    emit changeShown(lastChange_.block, lastChange_.type, lastChange_.parameter);
}
