#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include "document/FileFacts.h"
#include "document/ValueChange.h"
#include "document/ValuesChangeCommand.h"
#include "gui/files/FileError.h"
#include "gui/files/ShareStep.h"
#include "plugin/LoadReport.h"

class BlockNames;
class BlockValues;
class FieldValues;
class PluginValues;
class QUndoCommand;
class TPlugin;
class TPluginReader;

// What one plugin page is about: the values of its file, the file they belong to with everything known of
// it (FileFacts, gone, the last failure), and the history of the user's changes. Every change the user
// makes is a command on the history; the views follow the signals and never write the values themselves.
// "Modified" is one question: not at the state last loaded or saved, or the file no longer holds that
// state (it is gone, or it was changed outside and the user kept the page).
class PluginDocument : public QObject
{
    Q_OBJECT

public:
    // Steps kept for undoing; older ones are dropped.
    static constexpr int historyLimit = 1000;

    explicit PluginDocument(const TPlugin& definitions);
    ~PluginDocument() override;

    const TPlugin& definitions() const { return *definitions_; }
    // The values are changed only by the document's commands and by reading a file into them.
    const PluginValues& values() const { return *values_; }
    // Reads a file into the values, after the blocks held so far (see PluginValues::read). Not a step of
    // the history: what a file holds is where the history begins.
    std::optional<LoadReport> read(const TPluginReader& reader,
        const std::function<bool(int)>& blockStep = {}, const gui::files::ShareStep& checkStep = {});
    // A block of the first type at its defaults at the end, as a new page begins; not a step either.
    std::shared_ptr<BlockValues> addFirstBlock();
    const QString& fileName() const { return fileName_; }
    const FileFacts& file() const { return file_; }
    // The lines of the load report: what of the file a save would not write back.
    const QStringList& unknownContent() const { return file_.unknownContent; }
    // The lines of the load report about what of the file a save writes back unchanged.
    const QStringList& carriedContent() const { return file_.carriedContent; }
    // The line (from 0) at which the markers of the file are out of order; -1 when they are in order.
    int markerFault() const { return file_.markerFault; }
    // The file read does not look like text (NUL bytes, control characters): a save would replace
    // something that is no plugin file.
    bool looksBinary() const { return file_.looksBinary; }
    // The file as the last load read it or the last save wrote it; Missing before either.
    const gui::files::FileStatus& fileStatus() const { return file_.stamp; }
    // The file was deleted, moved away or replaced by something that is not a file: the document holds
    // the only copy of its content.
    bool isFileGone() const { return fileGone_; }
    void setFileGone(bool gone);
    // Another program changed the file and the user kept the document as it is: it differs from the file.
    void keepDespiteFile();
    // False when the last save could not give the file its owner, permissions, access lists or extended
    // attributes again; the bytes were saved all the same.
    bool accessKept() const { return accessKept_; }
    // Why the last load or save failed; None after a success or a cancel.
    const gui::files::FileError& lastFailure() const { return lastFailure_; }
    // The last load or save stopped because the user cancelled it.
    bool cancelled() const { return cancelled_; }
    // A load or save begins: the last one's failure is forgotten.
    void beginFileWork();
    void failed(const gui::files::FileError& reason);
    void cancel();
    QUndoStack& history() { return history_; }
    bool isModified() const { return !history_.isClean() || fileGone_ || keptDespiteFile_; }

    // The values were just read from `path`: the document starts its history there.
    void loaded(const QString& path, const FileFacts& facts);
    // The values were just written into a file, which is now as `stamp` says; `accessKept` as accessKept().
    void wrote(const gui::files::FileStatus& stamp, bool accessKept);
    // The values last written went into `path`, which the document belongs to from now on: the state saved
    // is the one a later undo returns to unmodified.
    void saved(const QString& path);
    // The values were just read from a recovery copy of unsaved work on `path` ("" for work never saved):
    // the document belongs to that file again, knows of it what the page before the crash knew, and holds
    // changes not saved into it.
    void recovered(const QString& path, const FileFacts& facts);

    // The user's changes; each is one step of the history. A null block stands for the header. A text
    // that is the field's own already is no change.
    void editField(const std::shared_ptr<BlockValues>& block, int type, int parameter, const QString& text);
    // The keyboard left a field: typing on in it, or in it again, is a step of its own.
    void endTyping();
    void chooseType(int block, int type);
    // `what` names the step ("Block duplizieren").
    void insertBlocks(int index, std::vector<std::shared_ptr<BlockValues>> blocks, const QString& what);
    void removeBlock(int index);
    void moveBlock(int from, int to);
    // Block `index` gives way to `block`, as one step named `what`.
    void replaceBlock(int index, std::shared_ptr<BlockValues> block, const QString& what);
    // Sets many values as one step named `what` ("Umbenennen", "Alle ersetzen"); values that would not
    // change are left out, and no step is made when none would. Returns the number of values changed.
    int changeValues(const std::vector<ValueChange>& changes, const QString& what);
    // Block `index` becomes as a block of type `type` with the values `read` (a column of that type), as one
    // step "Block einlesen"; no step when it already is so.
    void readIntoBlock(int index, int type, const FieldValues& read);
    void undo();
    void redo();

    // Edits of one field made in the same round of typing merge into one step.
    int typingRound() const { return typingRound_; }
    // Grows with every change of the values and with every load: what was worked out from them holds
    // while it stays the same.
    quint64 revision() const { return revision_; }
    // A block of the page is named exactly `name` (ValueReferences). Told from the names of the blocks,
    // which the document keeps while it changes: no block is looked at.
    bool namesBlock(QStringView name) const;

signals:
    // Block -1 is the header; its type is -1 too.
    void fieldChanged(int block, int type, int parameter);
    void typeChanged(int block);
    void blocksInserted(int index, int count);
    void blocksRemoved(int index, int count);
    void blockMoved(int from, int to);
    void modifiedChanged(bool modified);
    // After an undo or redo: where the change lies, to be shown. Parameter -1: the block as a whole.
    void changeShown(int block, int type, int parameter);
    // After a step or a load that may have changed the names of blocks: once, however many changed.
    void blockNamesChanged();

private:
    // The changes as such, told to the views: only the commands make them, and only from the history.
    friend class BlockInsertCommand;
    friend class BlockMoveCommand;
    friend class BlockRemoveCommand;
    friend class BlockReplaceCommand;
    friend class FieldEditCommand;
    friend class TypeChoiceCommand;
    friend class ValuesChangeCommand;
    // For the commands: the changes as such, told to the views.
    void setText(BlockValues* block, int type, int parameter, const QString& text);
    // The value at `place` (block -1: the header), found by its index.
    void setTextAt(const SearchHit& place, const QString& text);
    void setType(BlockValues* block, int type);
    void putBlocks(int index, const std::vector<std::shared_ptr<BlockValues>>& blocks);
    std::vector<std::shared_ptr<BlockValues>> takeBlocks(int index, int count);
    // Block `index` gives way to `block`, which is shown; the block it replaced is handed back.
    std::shared_ptr<BlockValues> swapBlock(int index, std::shared_ptr<BlockValues> block);
    void shiftBlock(int from, int to);

    struct Place
    {
        int block = -1;
        int type = -1;
        int parameter = -1;
    };

    // The changes that would change a value, each with the text it replaces.
    std::vector<ValuesChangeCommand::Change> changesMade(const std::vector<ValueChange>& changes) const;
    void noteChange(int block, int type, int parameter);
    // A step of the history, done; the views hear of changed names once it is whole.
    void push(QUndoCommand* command);
    // A change that may give `block` another name; the names follow it.
    template <typename Change> void renaming(const BlockValues* block, Change change);
    void tellNames();
    // After a load or a recovery.
    void readAnew();
    void showChange();
    // Tells the views when a change of the file's state changes whether the document counts as modified.
    template <typename Change> void changeFileState(Change change);
    void tellModified();

    const TPlugin* definitions_;
    std::unique_ptr<PluginValues> values_;
    QString fileName_;
    FileFacts file_;
    bool fileGone_ = false;
    bool keptDespiteFile_ = false;
    bool accessKept_ = true;
    gui::files::FileStatus written_;
    bool cancelled_ = false;
    gui::files::FileError lastFailure_;
    bool changingFileState_ = false;
    bool toldModified_ = false;
    QUndoStack history_;
    int typingRound_ = 0;
    quint64 revision_ = 0;
    Place lastChange_;
    // Made when first asked for, and again after a load.
    mutable std::unique_ptr<BlockNames> names_;
    bool namesChanged_ = false;
};
