#include "app/TApplet.h"

#include <algorithm>
#include <cstdlib>

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QUrl>

#include "app/AcrossPages.h"
#include "app/InterruptedSaves.h"
#include "app/OutsideChanges.h"
#include "app/PluginDocuments.h"
#include "app/RecoveredWork.h"
#include "app/Recovery.h"
#include "app/Session.h"
#include "app/THelpTab.h"
#include "app/TTab.h"
#include "app/WindowIcon.h"
#include "document/PluginDocument.h"
#include "editor/TPluginTab.h"
#include "gui/Dialogs.h"
#include "gui/Event.h"
#include "gui/EventHook.h"
#include "gui/EventQueue.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "gui/IconStrip.h"
#include "gui/KeyList.h"
#include "gui/Pixmap.h"
#include "gui/TerminationSignals.h"
#include "gui/ToolbarGadget.h"
#include "gui/files/NativePath.h"
#include "plugin/LoadReport.h"
#include "plugin/TPlugin.h"

QString TApplet::helpFile;
QStringList TApplet::openThisQueue;

namespace {

constexpr int windowWidth = 600;
constexpr int windowHeight = 500;
constexpr int windowMinWidth = 400;
constexpr int windowMinHeight = 300;
constexpr int windowStyle = gui::WindowTitleBar | gui::WindowResizable | gui::WindowHidden
    | gui::WindowAcceptFiles | gui::WindowCenter;

constexpr const char* iconFile = "icons.png";
// The same strip at twice the size, for screens with a device pixel ratio above 1; optional.
constexpr const char* doubledIconFile = "icons@2x.png";
constexpr const char* definitionFile = "plugin_parameter.def";
constexpr const char* pluginExtension = "ini";

// Qt maps Qt::CTRL to the Command key on macOS and Qt::META to the Control key, so every Ctrl key here is
// a Command key there, as macOS programs have them: Cmd+N, O, S, Shift+S, W, Shift+W, Q, Z, Shift+Z, Y,
// D, F, Shift+Delete, Shift+Page Up/Down. The system claims none of these, but it claims Cmd+Tab and
// Cmd+Shift+Tab (the application switcher) and Cmd+` (the next window): the keys that step through the
// pages take the real Control key there, as browsers do.
#ifdef Q_OS_MACOS
constexpr Qt::Modifier pageStepModifier = Qt::META;
#else
constexpr Qt::Modifier pageStepModifier = Qt::CTRL;
#endif

enum ToolbarButton : int { NewButton, OpenButton, SaveButton, SaveAsButton, CloseButton, CloseAllButton };

using gui::KeysFor;

struct ToolbarEntry
{
    const char* tooltip;
    QList<QKeySequence> keys;
};

const ToolbarEntry& toolbarEntry(int index)
{
    static const ToolbarEntry entries[] = {
        {"Neu\r\nErstellt ein neues, leeres und unbenanntes Plugin",
            KeysFor({Qt::CTRL | Qt::Key_N}, QKeySequence::New)},
        {"Öffnen\r\nStartet den Dateibrowser für die Auswahl einer Plugindatei",
            KeysFor({Qt::CTRL | Qt::Key_O}, QKeySequence::Open)},
        {"Speichern\r\nSpeichert das Plugin in die Datei aus der es geladen wurde",
            KeysFor({Qt::CTRL | Qt::Key_S}, QKeySequence::Save)},
        {"Speichern unter...\r\nStartet den Dateibrowser für eine spezifische Dateiabspeicherung",
            KeysFor({Qt::CTRL | Qt::SHIFT | Qt::Key_S}, QKeySequence::SaveAs)},
        {"Tab schließen\r\nSchließt das Plugin des aktuell geöffneten Tabs",
            KeysFor({Qt::CTRL | Qt::Key_W}, QKeySequence::Close)},
        {"Alle Tabs schließen\r\nSchließt alle geöffneten Plugins sowie deren Tabs",
            KeysFor({Qt::CTRL | Qt::SHIFT | Qt::Key_W}, QKeySequence::UnknownKey)},
    };
    return entries[index];
}
constexpr int toolbarButtons = 6;

// Keys of the window that belong to no toolbar button; a plugin page's commands follow the last of them.
enum HotKey : int {
    HelpKey,
    NextPageKey,
    PreviousPageKey,
    NextBlockKey,
    PreviousBlockKey,
    SaveUnnamedKey,
    GoToBlockKey,
    GoBackKey,
    UsagesKey,
    RenameKey,
    FindAllKey,
    ReplaceKey
};
constexpr int pageKeys = ReplaceKey + 1;

constexpr TPluginTab::Command pageCommands[]
    = {TPluginTab::Command::Undo, TPluginTab::Command::Redo, TPluginTab::Command::Duplicate,
        TPluginTab::Command::MoveLeft, TPluginTab::Command::MoveRight, TPluginTab::Command::Remove,
        TPluginTab::Command::Find, TPluginTab::Command::FindNext, TPluginTab::Command::FindPrevious};

int hotKeyOf(TPluginTab::Command command)
{
    return pageKeys + static_cast<int>(command);
}

QList<QKeySequence> hotKeys(HotKey key)
{
    switch (key) {
    case HelpKey:
        return KeysFor({Qt::Key_F1}, QKeySequence::HelpContents);
    case NextPageKey:
        return KeysFor(
            {pageStepModifier | Qt::Key_Tab, pageStepModifier | Qt::Key_PageDown}, QKeySequence::NextChild);
    case PreviousPageKey:
        // X11 reports Shift+Tab as Backtab.
        return KeysFor({pageStepModifier | Qt::SHIFT | Qt::Key_Tab,
                           pageStepModifier | Qt::SHIFT | Qt::Key_Backtab, pageStepModifier | Qt::Key_PageUp},
            QKeySequence::PreviousChild);
    case NextBlockKey:
        return KeysFor({Qt::ALT | Qt::Key_PageDown}, QKeySequence::UnknownKey);
    case PreviousBlockKey:
        return KeysFor({Qt::ALT | Qt::Key_PageUp}, QKeySequence::UnknownKey);
    case SaveUnnamedKey:
        // Saving a page without a file means choosing one: the save button's keys run "Speichern unter...".
        return toolbarEntry(SaveButton).keys;
    case GoToBlockKey:
        return KeysFor({Qt::Key_F12}, QKeySequence::UnknownKey);
    case GoBackKey:
        return KeysFor({Qt::ALT | Qt::Key_Left}, QKeySequence::Back);
    case UsagesKey:
        return KeysFor({Qt::SHIFT | Qt::Key_F12}, QKeySequence::UnknownKey);
    case RenameKey:
        return KeysFor({Qt::Key_F2}, QKeySequence::UnknownKey);
    case FindAllKey:
        return KeysFor({Qt::CTRL | Qt::SHIFT | Qt::Key_F}, QKeySequence::UnknownKey);
    case ReplaceKey:
        return KeysFor({Qt::CTRL | Qt::Key_H}, QKeySequence::Replace);
    }
    return {};
}

// The question before a page is closed; "" when the page can go without one.
QString closeQuestion(const TPluginTab& page)
{
    if (page.fileName().isEmpty()) {
        return QStringLiteral("Dieses Plugin (") + page.GetName()
            + QStringLiteral(") wurde noch nicht abgespeichert, wollen Sie es jetzt abspeichern?\r\n"
                             "Wenn Sie es nicht speichern könnte es zu ungewolltem Datenverlust kommen!");
    }
    if (page.isFileGone()) {
        return OutsideChanges::goneMessage(page.fileName())
            + QStringLiteral("\r\nWollen Sie ihn jetzt wieder in die Datei speichern?");
    }
    if (page.isModified()) {
        return QStringLiteral("Die Änderungen an diesem Plugin (") + page.GetName()
            + QStringLiteral(") wurden noch nicht gespeichert. Wollen Sie sie jetzt speichern?\r\n"
                             "Wenn Sie sie nicht speichern, gehen sie verloren.");
    }
    return {};
}

} // namespace

TApplet::TApplet()
    : documents(std::make_unique<PluginDocuments>(*this))
    , acrossPages(std::make_unique<AcrossPages>(*this))
    , session(std::make_unique<Session>(*this, Session::defaultFile()))
{ }

TApplet::~TApplet()
{
    gui::EmitEventHook().RemoveHook(&TApplet::MyHook, this);
    if (Window)
        Window->Free();
}

int TApplet::New()
{
    const gui::TerminationSignals endRequests;
    QObject::connect(&endRequests, &gui::TerminationSignals::received, [this] { endAtRequest(); });
    start();
    Main();
    return 0;
}

void TApplet::endAtRequest()
{
    documents->recovery().keepAll();
    // Without unwinding: the request may come while a dialog waits for an answer, and the work is on the
    // disk already.
    std::_Exit(0);
}

int TApplet::start()
{
    loadResources();
    Window = gui::CreateWindow(appName, 0, 0, windowWidth, windowHeight, nullptr, windowStyle);
    Window->SetMinWindowSize(windowMinWidth, windowMinHeight);
    Window->SetWindowIcon(gui::Pixmap(WindowIcon::image()));
    lastFolder = session->lastFolder();
    prepareToolbar();
    prepareTabber();
    prepareHotKeys();
    tabs = {THelpTab::Create(this)};
    rebuildTabber();
    Window->SetShow(true);
    // Once shown: the window takes its frame then, and the place kept includes it.
    session->placeWindow();
    prepareHook();
    waitForFirstFrame();
    // Before the unsaved work: that work was copied from the file as it was before the save.
    InterruptedSaves::offer();
    // Before the queued files: a file with unsaved work left opens as that work.
    RecoveredWork(*this, documents->recovery()).offer();
    // Files named at the start open without the last session.
    if (openThisQueue.isEmpty())
        session->reopen();
    openFileQueue();
    return 0;
}

void TApplet::waitForFirstFrame() const
{
    // Opening the queued files can take a while; the window is painted first.
    constexpr int longestWaitMs = 2000;
    if (!openThisQueue.isEmpty())
        gui::WaitForFirstFrame(Window, longestWaitMs);
}

int TApplet::_loadError(const QString& path, const gui::files::FileError& reason)
{
    gui::Notify(
        reason.explain(QStringLiteral("Die Datei ") + path + QStringLiteral(" konnte nicht geladen werden!")),
        true);
    return 0;
}

int TApplet::_saveError(const QString& path, const gui::files::FileError& reason)
{
    gui::Notify(reason.explain(QStringLiteral("Die Datei ") + path
                    + QStringLiteral(" konnte nicht abgespeichert werden!")),
        true);
    return 0;
}

int TApplet::openFileQueue()
{
    const QStringList queue = openThisQueue;
    for (const QString& path : queue)
        LoadFile(path);
    openThisQueue.clear();
    return 0;
}

int TApplet::loadResources()
{
    if (const auto picture = gui::Pixmap::LoadPixmap(iconFile)) {
        // Read only when a screen needs the sharp icons; the application folder is taken now.
        iconStrip = gui::IconStrip::LoadIconStrip(
            *picture, [path = QDir::current().absoluteFilePath(doubledIconFile)] {
                return gui::Pixmap::LoadPixmap(path);
            });
    }
    plugin = TPlugin::Load(definitionFile);
    return 0;
}

int TApplet::prepareToolbar()
{
    toolbar = gui::CreateToolbar({}, 0, 0, 193, 32, Window, 0);
    toolbar->SetIconStrip(iconStrip);
    toolbar->SetAccessibleName(QStringLiteral("Werkzeugleiste"));
    for (int i = 0; i < toolbarButtons; ++i) {
        toolbar->InsertItem(i, "", toolbarEntry(i).tooltip, i, nullptr, 0);
        toolbar->SetItemShortcut(i, toolbarEntry(i).keys);
    }
    // "Zuletzt geöffnet": the files opened last, the full path as tooltip.
    static_cast<gui::ToolbarGadget*>(toolbar)->SetItemMenu(
        OpenButton,
        [this] {
            std::vector<gui::ToolbarGadget::MenuLine> lines;
            for (const QString& path : session->recentFiles())
                lines.push_back({QFileInfo(path).fileName(), QDir::toNativeSeparators(path)});
            return lines;
        },
        [this](int line) {
            const QStringList recent = session->recentFiles();
            if (line < recent.size())
                LoadFile(recent[line]);
        });
    return 0;
}

void TApplet::prepareHotKeys()
{
    for (const HotKey key : {HelpKey, NextPageKey, PreviousPageKey, NextBlockKey, PreviousBlockKey,
             SaveUnnamedKey, GoToBlockKey, GoBackKey, UsagesKey, RenameKey, FindAllKey, ReplaceKey})
        Window->SetHotKey(key, hotKeys(key));
    for (const TPluginTab::Command command : pageCommands)
        Window->SetHotKey(hotKeyOf(command), TPluginTab::keysOf(command));
}

int TApplet::prepareTabber()
{
    tabber = gui::CreateTabber(
        1, 1, Window->ClientWidth() - 2, Window->ClientHeight() - 2, Window, gui::TabberClickLeavesFocus);
    tabber->SetLayout(gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned, gui::EdgeAligned);
    tabber->SetIconStrip(iconStrip);
    tabber->SetAccessibleName(QStringLiteral("Plugins"));
    return 0;
}

int TApplet::Main()
{
    while (!mustClose)
        gui::WaitEvent();
    return 0;
}

int TApplet::Close()
{
    Window->Free();
    Window = nullptr;
    toolbar = nullptr;
    tabber = nullptr;
    mustClose = 1;
    return 0;
}

bool TApplet::refuseWithoutDefinitions() const
{
    if (plugin && !plugin->groups.empty())
        return false;
    gui::Notify(
        QStringLiteral("Die Parameterdefinitionen \"plugin_parameter.def\" konnten nicht geladen werden "
                       "oder enthalten keinen Plugintyp."),
        true);
    return true;
}

int TApplet::LoadFile(const QString& path)
{
    if (refuseWithoutDefinitions())
        return 0;
    QString chosen = path;
    if (chosen.isEmpty()) {
        chosen = requestPluginFile(QStringLiteral("Wählen Sie eine Pluginkonfigurationsdatei aus"), false);
        if (chosen.isEmpty())
            return 0;
    }
    if (TPluginTab* open = documents->pageWithFile(chosen)) {
        // A second page of the same file would overwrite the first one's saves.
        showPage(open);
        return 0;
    }
    const std::shared_ptr<TPluginTab> page = crateFile();
    if (!page)
        return 0;
    if (!documents->open(*page, chosen)) {
        // The message comes once the page that failed is gone.
        removeTab(page.get());
        documents->tellFailure(*page, chosen);
        return 0;
    }
    lastFolder = QFileInfo(chosen).absolutePath();
    session->noteRecent(chosen);
    rebuildTabber();
    updateTabber();
    documents->report(*page);
    return 0;
}

QString TApplet::requestPluginFile(const QString& title, bool save)
{
    const QString path = gui::RequestFile(title, pluginExtension, save, requesterFolder());
    if (!path.isEmpty())
        lastFolder = QFileInfo(path).absolutePath();
    return path;
}

QString TApplet::requesterFolder() const
{
    const auto* page = dynamic_cast<const TPluginTab*>(currentTab());
    if (page && !page->fileName().isEmpty())
        return QFileInfo(page->fileName()).absolutePath();
    return lastFolder.isEmpty() ? QDir::homePath() : lastFolder;
}

std::shared_ptr<TPluginTab> TApplet::crateFile()
{
    if (refuseWithoutDefinitions())
        return nullptr;
    std::shared_ptr<TPluginTab> page = TPluginTab::Create(this);
    if (!page)
        return nullptr;
    tabs.push_back(page);
    documents->follow(*page);
    rebuildTabber();
    SelectItem(tabber->CountItems() - 1, nullptr);
    updateTabber();
    page->takeFocus();
    return page;
}

int TApplet::saveFile(TPluginTab* page)
{
    if (page->fileName().isEmpty())
        return saveFileAs(page);
    return documents->save(*page, page->fileName());
}

int TApplet::saveFileAs(TPluginTab* page)
{
    // The overwrite question comes after the check for a page of that file: there is no use asking it
    // about a file that is refused anyway.
    const QString path = requestPluginFile(QStringLiteral("Wählen Sie bitte einen Speicherort aus"), true);
    if (path.isEmpty())
        return 0;
    const int saved = documents->save(*page, path);
    if (saved)
        session->noteRecent(path);
    return saved;
}

int TApplet::CloseFile(TPluginTab* page)
{
    // The page asked about is the one on screen.
    SelectItem(-1, page);
    updateTabber();
    documents->closing(*page);
    if (keptByCloseQuestion(page))
        return 1;
    removeTab(page);
    return 0;
}

bool TApplet::keptByCloseQuestion(TPluginTab* page)
{
    const QString question = closeQuestion(*page);
    if (question.isEmpty())
        return false;
    switch (gui::Proceed(question, true)) {
    case 1:
        // A page whose work could not be saved stays open: closing it would lose that work.
        return !saveFile(page);
    case 0:
        return false;
    default:
        return true;
    }
}

int TApplet::closeAllFiles()
{
    const std::vector<std::shared_ptr<TTab>> pages = tabs;
    for (const std::shared_ptr<TTab>& page : pages) {
        auto* pluginPage = dynamic_cast<TPluginTab*>(page.get());
        if (pluginPage && CloseFile(pluginPage) == 1)
            return 1;
    }
    return 0;
}

TTab* TApplet::currentTab() const
{
    if (!tabber || currentItem < 0 || currentItem >= tabber->CountItems())
        return nullptr;
    return dynamic_cast<TTab*>(tabber->ItemExtra(currentItem));
}

int TApplet::rebuildTabber()
{
    for (size_t i = 0; i < tabs.size(); ++i) {
        const std::shared_ptr<TTab>& page = tabs[i];
        const int index = static_cast<int>(i);
        if (tabber->CountItems() > index)
            tabber->SetItem(index, page->tabText(), page->getTip(), page->getIcon(), page, 0);
        else
            tabber->InsertItem(index, page->tabText(), page->getTip(), page->getIcon(), page, 0);
    }
    updateToolbar();
    return 0;
}

int TApplet::removeTab(TTab* page)
{
    const int count = tabber->CountItems();
    for (int i = 0; i < count; ++i) {
        if (tabber->ItemExtra(i) != page)
            continue;
        // Keeps the page alive until its panel is freed: the item and `tabs` may hold its last references.
        const std::shared_ptr<gui::Object> keep = tabber->ItemExtraShared(i);
        tabber->RemoveItem(i);
        tabs.clear();
        for (int j = 0; j < tabber->CountItems(); ++j)
            tabs.push_back(std::dynamic_pointer_cast<TTab>(tabber->ItemExtraShared(j)));
        page->freePanel();
        documents->close(page);
        SelectItem(std::max(i - 1, 0), nullptr);
        rebuildTabber();
        updateTabber();
        return 1;
    }
    return 0;
}

int TApplet::updateTabber()
{
    TTab* current = currentTab();
    for (const std::shared_ptr<TTab>& page : tabs) {
        if (page && page.get() != current)
            page->HIDE();
    }
    if (current) {
        current->SHOW();
        current->OnResize();
    }
    updateToolbar();
    if (auto* page = dynamic_cast<TPluginTab*>(current))
        page->followLinks();
    documents->outsideChanges().shown(PluginDocuments::documentOf(currentTab()));
    return 0;
}

int TApplet::updateToolbar()
{
    const TTab* current = currentTab();
    if (!current || !toolbar)
        return 0;
    const ToolbarConfig config = current->getToolbarConfig();
    for (int i = 0; i < toolbar->CountItems() && i < static_cast<int>(config.size()); ++i) {
        if (config[static_cast<size_t>(i)] != 0)
            toolbar->EnableGadgetItem(i);
        else
            toolbar->DisableGadgetItem(i);
    }
    // The save keys choose a file for a page that has none: exactly while its save button is off.
    Window->EnableHotKey(SaveUnnamedKey, config[SaveButton] == 0 && config[SaveAsButton] != 0);
    // On the help page the back key is the help view's own, back to the page read before, as in a browser.
    Window->EnableHotKey(GoBackKey, dynamic_cast<const THelpTab*>(current) == nullptr);
    return 0;
}

int TApplet::SelectItem(int index, TTab* page)
{
    if (page) {
        for (int j = 0; j < tabber->CountItems(); ++j) {
            if (tabber->ItemExtra(j) == page)
                return SelectItem(j, nullptr);
        }
    }
    if (index >= 0) {
        tabber->SelectGadgetItem(index);
        currentItem = index;
    }
    return 0;
}

int TApplet::prepareHook()
{
    gui::EmitEventHook().AddHook(&TApplet::MyHook, this, 0);
    return 0;
}

int TApplet::OnEvent(const gui::Event& event)
{
    if (mustClose)
        return 0;
    if (event.id == gui::AppTerminate)
        return onWindowEvent(gui::WindowClose, event);
    if (event.id == gui::AppOpenFile)
        return onWindowEvent(gui::WindowAccept, event);
    if (event.source && event.source == Window)
        return onWindowEvent(event.id, event);
    if (event.source && event.source == toolbar)
        return onToolbarEvent(event);
    if (event.source && event.source == tabber)
        return onTabberEvent(event);
    if (TTab* page = currentTab())
        page->OnEvent(event);
    return 0;
}

int TApplet::onWindowEvent(int id, const gui::Event& event)
{
    switch (id) {
    case gui::WindowClose:
        // What is open now comes back at the next start, whatever the questions of closing leave.
        session->record();
        if (closeAllFiles() == 0)
            Close();
        break;
    case gui::WindowSize:
        if (TTab* page = currentTab())
            page->OnResize();
        break;
    case gui::WindowAccept:
        if (!event.extra.isEmpty())
            LoadFile(event.extra);
        break;
    case gui::WindowActivate:
        // Asked once the activation is over: a question shown meanwhile would take the activation away.
        QMetaObject::invokeMethod(
            &documents->outsideChanges(),
            [this] { documents->outsideChanges().activated(PluginDocuments::documentOf(currentTab())); },
            Qt::QueuedConnection);
        break;
    case gui::HotKeyHit:
        onHotKey(event.data);
        break;
    default:
        break;
    }
    return 0;
}

void TApplet::onHotKey(int key)
{
    auto* page = dynamic_cast<TPluginTab*>(currentTab());
    switch (key) {
    case HelpKey:
        showPage(tabs.front().get());
        break;
    case NextPageKey:
        stepPage(1);
        break;
    case PreviousPageKey:
        stepPage(-1);
        break;
    case NextBlockKey:
        if (page)
            page->stepBlock(1);
        break;
    case PreviousBlockKey:
        if (page)
            page->stepBlock(-1);
        break;
    case SaveUnnamedKey:
        if (page)
            saveFileAs(page);
        break;
    case GoToBlockKey:
        acrossPages->goToBlock();
        break;
    case GoBackKey:
        acrossPages->goBack();
        break;
    case UsagesKey:
        acrossPages->showUsages();
        break;
    case RenameKey:
        acrossPages->renameBlock();
        break;
    case FindAllKey:
        acrossPages->findInAllPages();
        break;
    case ReplaceKey:
        acrossPages->replace();
        break;
    default:
        if (page && key >= pageKeys)
            runPageCommand(*page, key - pageKeys);
        break;
    }
}

void TApplet::runPageCommand(TPluginTab& page, int index)
{
    const auto command = static_cast<TPluginTab::Command>(index);
    // F3 walks on where the last search was made: in all pages or in this one.
    if (command == TPluginTab::Command::Find)
        acrossPages->forgetSearch();
    if ((command == TPluginTab::Command::FindNext || command == TPluginTab::Command::FindPrevious)
        && acrossPages->findNext(command == TPluginTab::Command::FindNext ? 1 : -1))
        return;
    page.run(command);
}

void TApplet::showPage(TTab* page)
{
    SelectItem(-1, page);
    updateTabber();
    page->takeFocusAsLeft();
}

void TApplet::stepPage(int step)
{
    // Round the strip, as in a browser.
    const int count = static_cast<int>(tabs.size());
    showPage(tabs[static_cast<size_t>(((currentItem + step) % count + count) % count)].get());
}

int TApplet::onToolbarEvent(const gui::Event& event)
{
    if (event.id != gui::GadgetAction)
        return 0;
    auto* page = dynamic_cast<TPluginTab*>(currentTab());
    switch (event.data) {
    case NewButton:
        crateFile();
        break;
    case OpenButton:
        LoadFile("");
        break;
    case SaveButton:
        if (page)
            saveFile(page);
        break;
    case SaveAsButton:
        if (page)
            saveFileAs(page);
        break;
    case CloseButton:
        if (page)
            CloseFile(page);
        break;
    case CloseAllButton:
        closeAllFiles();
        break;
    default:
        break;
    }
    return 0;
}

int TApplet::onTabberEvent(const gui::Event& event)
{
    // The strip's copy and paste keys mean nothing for the pages themselves.
    if (event.id == gui::HotKeyHit || event.id == gui::GadgetItemMoved || event.data < 0
        || event.data >= tabber->CountItems())
        return 0;
    // The keyboard goes along from page to page, but stays on the strip while the user walks it.
    const TTab* left = currentTab();
    const bool keyboardInPage = left && left->panel->HasFocus();
    currentItem = event.data;
    updateTabber();
    updateToolbar();
    if (TTab* shown = currentTab(); shown && keyboardInPage)
        shown->takeFocusAsLeft();
    return 0;
}

const gui::Event* TApplet::MyHook(int, const gui::Event* data, gui::Object* context)
{
    if (auto* applet = dynamic_cast<TApplet*>(context))
        applet->OnEvent(*data);
    return data;
}

int TApplet::regFileToOpen(const QString& path)
{
    openThisQueue.append(path);
    return 0;
}

int TApplet::useAppArgs(const QStringList& args)
{
    for (qsizetype i = 1; i < args.size(); ++i)
        regFileToOpen(args[i]);
    return 0;
}

QStringList TApplet::commandLine(int argc, const char* const* argv, const QString& startFolder)
{
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        const QString arg = gui::files::NativePath::decode(argv[i]);
        args.append(i == 0 || arg.isEmpty() ? arg : QDir(startFolder).absoluteFilePath(arg));
    }
    return args;
}

QString TApplet::helpAddress(const QString& folder)
{
    // Every character that an address cannot carry as it is ("#", "?", "%", blanks, umlauts) is encoded.
    return QUrl::fromLocalFile(folder + QStringLiteral("/help/index.htm")).toString(QUrl::FullyEncoded);
}
