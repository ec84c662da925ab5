#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "gui/Object.h"
#include "gui/files/FileError.h"

namespace gui {
class Gadget;
class IconStrip;
struct Event;
} // namespace gui

class AcrossPages;
class PluginDocuments;
class Session;
class TPlugin;
class TPluginTab;
class TTab;

// The one application object: its main window with toolbar and main tabber, the pages, the definitions.
class TApplet : public gui::Object
{
public:
    static constexpr const char* version = "0.0.1";
    static constexpr const char* appName = "modBench for Veldmoor, v0.0.1";

    // The address the help page shows; set once at start-up.
    static QString helpFile;
    // Paths waiting to be opened, in arrival order.
    static QStringList openThisQueue;

    TApplet();
    ~TApplet() override;

    // Builds the application and runs it until it is closed.
    int New();
    // Everything New does before the event loop: resources, window, toolbar, main tabber, help page,
    // hook, queued files. Tests stop here and drive events themselves.
    int start();

    // The reason, when known, goes on a second line.
    int _loadError(const QString& path, const gui::files::FileError& reason = {});
    int _saveError(const QString& path, const gui::files::FileError& reason = {});
    int openFileQueue();
    int loadResources();
    int prepareToolbar();
    int prepareTabber();
    int Main();
    int Close();
    int LoadFile(const QString& path);
    std::shared_ptr<TPluginTab> crateFile();
    // 1 when the page was written, 0 when the user cancelled or the save failed (and was reported).
    int saveFile(TPluginTab* page);
    int saveFileAs(TPluginTab* page);
    int CloseFile(TPluginTab* page);
    int closeAllFiles();
    TTab* currentTab() const;
    int rebuildTabber();
    int removeTab(TTab* page);
    int updateTabber();
    int updateToolbar();
    int SelectItem(int index, TTab* page);
    int prepareHook();
    int OnEvent(const gui::Event& event);

    static const gui::Event* MyHook(int hookId, const gui::Event* data, gui::Object* context);
    static int regFileToOpen(const QString& path);
    static int useAppArgs(const QStringList& args);
    // The program's arguments for useAppArgs: element 0 the program path, every later element a plugin
    // file, a relative one taken from `startFolder` (an empty one stays empty: it asks for a file).
    static QStringList commandLine(int argc, const char* const* argv, const QString& startFolder);
    // The file address of the help document in the application folder `folder`.
    static QString helpAddress(const QString& folder);

    std::shared_ptr<const gui::IconStrip> iconStrip;
    std::unique_ptr<TPlugin> plugin;
    gui::Gadget* Window = nullptr;
    gui::Gadget* toolbar = nullptr;
    gui::Gadget* tabber = nullptr;
    std::vector<std::shared_ptr<TTab>> tabs;
    // Opens, reloads, restores and saves the pages' documents; watches their files and keeps recovery
    // copies of their unsaved work.
    const std::unique_ptr<PluginDocuments> documents;
    // Going to blocks, their references, renaming, finding and replacing across the pages.
    const std::unique_ptr<AcrossPages> acrossPages;
    // The files, pages and window of the last normal exit, and the files opened last.
    const std::unique_ptr<Session> session;
    int mustClose = 0;
    int currentItem = 0;

private:
    // The folder of the file last opened or chosen in a requester; the next run starts there too.
    QString lastFolder;

    // Before the queued files are opened: the window's first frame does not need them.
    void waitForFirstFrame() const;
    // Without definitions that name a plugin type no plugin page can be built: tells the user so.
    bool refuseWithoutDefinitions() const;
    // Asks before closing a page that was never saved or holds unsaved edits; true keeps the page (the
    // user cancelled, or the save he asked for did not happen).
    bool keptByCloseQuestion(TPluginTab* page);
    // The open or save requester for plugin files, started in requesterFolder; "" when cancelled.
    QString requestPluginFile(const QString& title, bool save);
    // The folder of the current page's file, else the folder last used (also in an earlier run), else the
    // home folder.
    QString requesterFolder() const;
    // Keys of the window: the help page, the next or previous page or block, saving a page without file.
    void prepareHotKeys();
    void onHotKey(int key);
    // Command `index` of TPluginTab::Command on the page.
    void runPageCommand(TPluginTab& page, int index);
    // Makes a page current and gives it the keyboard.
    void showPage(TTab* page);
    // The page `step` places to the right (left when negative), round the strip.
    void stepPage(int step);
    int onWindowEvent(int id, const gui::Event& event);
    int onToolbarEvent(const gui::Event& event);
    int onTabberEvent(const gui::Event& event);
    // The system asks the program to end (logout, shutdown, Ctrl+C): the unsaved work is kept in
    // recovery copies and the program ends at once, asking nothing.
    [[noreturn]] void endAtRequest();
};
