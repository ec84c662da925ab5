#pragma once

#include <QKeySequence>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "app/TTab.h"
#include "document/PagesSearch.h"
#include "gui/Dialogs.h"
#include "gui/files/FileError.h"
#include "gui/files/ShareStep.h"
#include "gui/files/platform/FileCalls.h"
#include "plugin/ValueSearch.h"

class BlockValues;
class FieldValues;
class PluginDocument;
class PluginValues;
namespace gui {
class Gadget;
class Progress;
} // namespace gui
class TPluginReader;
class TPluginTabGroup;
class TTextField;

// The page of one plugin file: a framed header form with one row per top-level parameter above an inner
// tabber with one type group page per block and a last item that adds a block. Loads itself from a file
// and writes itself into one. What it shows belongs to its document: the values, the file, the history
// of changes. The user's changes go to the document, and the forms follow what the document tells.
class TPluginTab : public TTab
{
public:
    static constexpr const char* emptyFilename = "<unknown>";
    static constexpr int fieldHeight = 20;
    static constexpr int fieldSpace = 5;
    static constexpr int fieldLabelWidth = 100;

    // Form rows: the distance of a row to its parent's edges, and from one row's top to the next one's.
    static constexpr int margin = 2;
    static constexpr int rowPitch = fieldHeight + fieldSpace;
    static constexpr int rowTop(int index) { return margin + rowPitch * index; }

    // The page's commands that have keys of their own.
    enum class Command { Undo, Redo, Duplicate, MoveLeft, MoveRight, Remove, Find, FindNext, FindPrevious };
    static QList<QKeySequence> keysOf(Command command);
    // Runs a command on the page.
    void run(Command command);

    // A column of rows, one per value, laid out across the client width of `parent`.
    static std::vector<std::unique_ptr<TTextField>> createFieldColumn(
        gui::Gadget* parent, const FieldValues& values, const std::function<void(int, const QString&)>& edit);

    TPluginTab();
    ~TPluginTab() override;

    int getIcon() const override;
    QString GetName() const override;
    QString tabText() const override;
    QString getTip() const override;
    ToolbarConfig getToolbarConfig() const override;
    int OnEvent(const gui::Event& event) override;
    int OnResize() override;
    void takeFocus() override;
    // Gives the keyboard to the first field of the block shown; block commands end with it, so that the
    // keyboard is where the user looks.
    void focusCurrentBlock();
    // The block `step` places to the right (left when negative), not past the ends, with the keyboard.
    void stepBlock(int step);

    // Null when the application has no definitions with at least one plugin type.
    static std::shared_ptr<TPluginTab> Create(TApplet* app);
    void generate();
    // Long loads and saves show their progress, and the user may cancel them: they return false then,
    // and cancelled() tells it. A cancelled load leaves a page to be discarded; a cancelled save leaves
    // the old file.
    bool useFile(const QString& path);
    // False when the file could not be opened or not every byte reached it.
    bool saveIn(const QString& path);
    // True when the last load or save stopped because the user cancelled it.
    bool cancelled() const;
    // Why the last load or save failed; None after a success or a cancel.
    gui::files::FileError fileError() const;
    // The file as the last load read it or the last save wrote it; Missing before either.
    gui::files::FileStatus fileStatus() const;
    // False when the last save could not give the file its owner, permissions, access lists or extended
    // attributes again (some network and FUSE file systems refuse them); the bytes were saved all the same.
    bool accessKept() const;
    void addAddTab();
    std::shared_ptr<TPluginTabGroup> addTab();
    std::shared_ptr<TPluginTabGroup> CurrentTabGroup() const;
    std::vector<std::shared_ptr<TPluginTabGroup>> getTabGroups() const;
    bool removeTab(TPluginTabGroup* group);
    void updateTabber();
    void SelectItem(int index);
    // One line for every value that the file format would not give back unchanged on reloading: where it
    // stands, its label and value, and the character that the format cannot carry.
    QStringList valuesNotReadBack() const;

    // The user's changes and commands, each one step of the document's history.
    void editHeader(int parameter, const QString& text);
    void editField(TPluginTabGroup* group, int parameter, const QString& text);
    void chooseType(TPluginTabGroup* group, int type);
    // The block of `group` as block `scope` of `reader` gives it, as one step; 0 when no type has the
    // name it gives.
    int readIntoBlock(TPluginTabGroup* group, const TPluginReader& reader, int scope);
    // The block of `group` gives way to `block`, as one step named `what`.
    void replaceBlock(TPluginTabGroup* group, std::shared_ptr<BlockValues> block, const QString& what);
    void undo();
    void redo();
    void duplicateBlock();
    // The shown block one place to the left (-1) or right (1); the add item stays last.
    void moveBlock(int step);
    // The shown block to the clipboard as the lines a save writes for it.
    void copyBlock();
    // The blocks of the clipboard's text after the shown block.
    void pasteBlocks();
    // Opens the find field; a hit chosen is shown.
    void find();
    // What the find field lists for `text` as the user types it: the first hits and the count of all.
    gui::FoundLines foundLines(const QString& text);
    // The next (1) or previous (-1) hit of the last search after the place walkFrom() gives; round the page.
    void findNext(int step);
    // Where the user is, for F3 to go on from: the place shown last (showHit) while the keyboard stays
    // where showing it put it, or in no field of the page; else the field with the keyboard; else the
    // start of the block shown.
    SearchHit walkFrom();
    // The value whose field has the keyboard; none when no field of the page has it.
    std::optional<SearchHit> focusedField();
    // Shows the value at `hit` with the keyboard in its field and `text` selected in it.
    void showHit(const SearchHit& hit, const QString& text);
    // "Block – Label: Wert" for the value at `hit`; the header's block is "Plugininformationen".
    QString hitLine(const SearchHit& hit) const;
    // The same for a hit in `values`, also those of a file that is not open.
    static QString hitLine(const PluginValues& values, const SearchHit& hit);
    // The page's file was deleted, moved away or replaced by something that is not a file: the page holds
    // the only copy of its content, and counts as modified until it is saved.
    bool isFileGone() const;

    // The link marker of `row` follows its value: shown while the value names a block of an open page.
    // The row of a block's own name has none (`definesName`): its value names, it does not refer.
    void showLink(TTextField& row, bool definesName);
    // The links of the rows shown follow the names of the blocks, when these changed since they were shown.
    void followLinks();

    // The path the page was loaded from or last saved into; empty for a page without file.
    const QString& fileName() const;
    const PluginValues& values() const;
    // What of the file the page was loaded from a save would not write back, as the lines of the load
    // report's message (see LoadReport); emptied by the first successful save.
    const QStringList& unknownContent() const;
    // What of that file the definitions do not read and a save writes back unchanged, as lines of the
    // same message.
    const QStringList& carriedContent() const;
    // The line (from 0) at which the markers of that file are out of order, so that no block of it was
    // read: a save into it would replace its blocks. -1 when they are in order.
    int markerFault() const;
    // That file does not look like text: a save into it replaces something that is no plugin file.
    bool looksBinary() const;
    // True while the page is not at the state last loaded or saved (undoing back to it clears it), and
    // while its file is gone.
    bool isModified() const;

    // Owns the values, the file and the history; the page's views follow it.
    std::unique_ptr<PluginDocument> document;
    std::vector<std::unique_ptr<TTextField>> headerInformations;
    gui::Gadget* tabber = nullptr;
    int currentItem = 0;

private:
    // The page shown last; the only one that may be visible.
    std::weak_ptr<TPluginTabGroup> shownGroup;
    // Whether the blocks' remove buttons are on: while there are two blocks or more.
    bool blocksRemovable = false;
    // The last text searched for.
    QString searched;
    // The place showHit showed last, and the field it gave the keyboard: a hit in a plugin type gives it
    // to the block's name.
    std::optional<SearchHit> shownHit;
    std::optional<SearchHit> keyboardAtShown;
    // The names of the blocks (AcrossPages::namesRevision) that the header rows' links were shown for.
    quint64 headerLinksShown = 0;
    // Lines the find field lists; its count tells how many hits there are in all.
    static constexpr size_t listedHits = 50;
    // What the find field's keystrokes found: each one's work serves the next, and F3's steps.
    PagesSearch typing;

    void followDocument();
    // A Ctrl+click on the label of a row, or a click on the link marker of its field: F12 from its field.
    // False for any other event.
    bool followLink(const gui::Event& event);
    void onFieldChanged(int block, int type, int parameter);
    void onTypeChanged(int block);
    void onBlocksInserted(int index, int count);
    void onBlocksRemoved(int index, int count);
    void onBlockMoved(int from, int to);
    // Shows a place of the page: its block, with the keyboard in its field, selecting `length` characters
    // from `start`; a negative `start` leaves the caret where the field has it.
    void reveal(int block, int parameter, int start = -1, int length = 0);
    // The value at `hit` shown with `text` selected in it; a hit in a plugin type shows the block's name.
    void revealHit(const SearchHit& hit, const QString& text);
    // The item of one block shows its name and type again.
    void relabel(int block);
    // Item `index` carries and shows `group`.
    void setItemOf(int index, const std::shared_ptr<TPluginTabGroup>& group);
    // The remove buttons follow the number of blocks: on from two blocks.
    void followBlockCount();
    // The block commands for the shown block, at `at` on the screen; those that cannot apply are greyed.
    void showBlockMenu(QPoint at);
    int blockIndex(const TPluginTabGroup* group) const;
    std::shared_ptr<TPluginTabGroup> groupAt(int block) const;

    bool load(const QString& path);
    // One step of a long load or save; false, noted in cancelled(), once the user has cancelled.
    // `permille`: the share of the work done.
    // `text()` makes the step's text, only when the progress shows it.
    template <typename Text> bool goOn(gui::Progress& progress, int permille, const Text& text);

    // A type group page for `block`, its item put at `index`.
    std::shared_ptr<TPluginTabGroup> insertGroupItem(int index, std::shared_ptr<BlockValues> block);
};
