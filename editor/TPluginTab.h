#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/TTab.h"
#include "gui/ShareStep.h"

class BlockValues;
class FieldValues;
class PluginValues;
namespace gui {
class Progress;
}
class TPluginReader;
class TPluginTabGroup;
class TTextField;

// The page of one plugin file: a framed header form with one row per top-level parameter above an inner
// tabber with one type group page per block and a last item that adds a block. Loads itself from a file
// and writes itself into one. Its values live in a model (`values`); the forms show them.
class TPluginTab : public TTab
{
public:
    static constexpr const char* emptyFilename = "<unknown>";
    static constexpr int fieldHeight = 20;
    static constexpr int fieldSpace = 5;
    static constexpr int fieldLabelWidth = 100;
    // The title of the header box.
    static constexpr const char* headerTitle = "Plugininformationen";

    // Form rows: the distance of a row to its parent's edges, and from one row's top to the next one's.
    static constexpr int margin = 2;
    static constexpr int rowPitch = fieldHeight + fieldSpace;
    static constexpr int rowTop(int index) { return margin + rowPitch * index; }

    // A column of rows, one per value, laid out across the client width of `parent`.
    static std::vector<std::unique_ptr<TTextField>> createFieldColumn(
        gui::Gadget* parent, FieldValues& values);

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
    // Gives the keyboard to the first field of the block shown.
    void focusCurrentBlock();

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
    bool cancelled() const { return workCancelled; }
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

    // True while the page holds edits that are not in its file: set by every change the user makes,
    // cleared by loading and by a successful save; and while its file is gone. A change of state relabels
    // the page's main tab.
    bool isModified() const { return modified || fileGone; }
    void setModified(bool value);
    // The page's file was deleted, moved away or replaced by something that is not a file: the page holds
    // the only copy of its content.
    bool isFileGone() const { return fileGone; }
    void setFileGone(bool value);

    std::unique_ptr<PluginValues> values;
    // What of the file the page was loaded from a save would not write back, as the lines of the load
    // report's message (see LoadReport); emptied by the first successful save.
    QStringList unknownContent;
    // What of that file the definitions do not read and a save writes back unchanged, as lines of the
    // same message.
    QStringList carriedContent;
    // The line (from 0) at which the markers of that file are out of order, so that no block of it was
    // read: a save into it would replace its blocks. -1 when they are in order.
    int markerFault = -1;
    std::vector<std::unique_ptr<TTextField>> headerInformations;
    gui::Gadget* tabber = nullptr;
    QString fileName;
    int currentItem = 0;

private:
    bool modified = false;
    bool fileGone = false;
    bool workCancelled = false;

    bool load(const QString& path);
    // One step of a long load or save; false, noted in cancelled(), once the user has cancelled.
    // `permille`: the share of the work done.
    bool goOn(gui::Progress& progress, const QString& text, int permille);
    // False when the step stopped the work.
    bool noteUnknownContent(const TPluginReader& reader, int firstBlock, const gui::ShareStep& step);

    // A type group page for `block`, its item put before the add item.
    std::shared_ptr<TPluginTabGroup> insertGroupItem(std::shared_ptr<BlockValues> block);
};
