/*
 * Puts each test into a throwaway application folder and drives a real TApplet there through the
 * event hook. The constructor fills the folder, enters it and clears the static file queue;
 * start() then creates the applet that the click, drop and tab helpers work on. The destructor
 * takes the applet down before it leaves the folder.
 */
#include "AppFixture.h"

#include <QDir>
#include <QFile>

#include "app/Session.h"
#include "editor/TPluginTab.h"
#include "gui/Dialogs.h"
#include "gui/EventQueue.h"
#include "gui/Gadget.h"
#include "tests/support/ScriptedDialogs.h"

AppFixture::AppFixture()
    : script(ScriptedDialogs::install())
    , previousFolder(QDir::currentPath())
{
    QFile::copy(APP_TEST_DEFINITIONS, folder.filePath("plugin_parameter.def"));
    QFile::copy(APP_SOURCE_DIR "/icons.png", folder.filePath("icons.png"));
    QDir(folder.path()).mkdir("help");
    writeBytes(folder.filePath("help/index.htm"), "<html><body><h1>Hilfe</h1></body></html>");
    QDir::setCurrent(folder.path());
    // Recovery copies of the test's own.
    qputenv("XDG_DATA_HOME", folder.filePath("data").toLocal8Bit());
    // Settings and the last session of the test's own.
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toLocal8Bit());
    TApplet::helpFile = "file://" + folder.path() + "/help/index.htm";
    TApplet::openThisQueue.clear();
}

AppFixture::~AppFixture()
{
    // Reset by hand, because the member destructors run only after this body, when the working
    // directory has already been switched back.
    applet.reset();
    gui::FlushEvents();
    TApplet::openThisQueue.clear();
    QDir::setCurrent(previousFolder);
}

void AppFixture::start()
{
    // The new applet is built before the assignment frees an old one, so a test that starts twice
    // calls applet.reset() first.
    applet = std::make_unique<TApplet>();
    applet->start();
}

void AppFixture::forgetSession()
{
    QFile::remove(Session::defaultFile());
}

void AppFixture::send(int id, gui::Gadget* source, int data, const QString& extra)
{
    gui::Event event;
    event.id = id;
    event.source = source;
    event.data = data;
    event.extra = extra;
    gui::EmitEvent(event);
}

void AppFixture::clickToolbar(int button)
{
    send(gui::GadgetAction, applet->toolbar, button);
}

void AppFixture::drop(const QString& file)
{
    send(gui::WindowAccept, applet->Window, 0, file);
}

QString AppFixture::path(const QString& name) const
{
    return folder.filePath(name);
}

QString AppFixture::writePlugin(const QString& name, const QString& title)
{
    const QString file = path(name);
    writeBytes(file,
        "- title\r\n" + title.toLatin1()
            + "\r\n>\r\n- plugintyp\r\nPark\r\n- name\r\nNeuer Park\r\n- breite\r\n3\r\n<\r\n");
    return file;
}

QStringList AppFixture::tabNames() const
{
    QStringList names;
    for (int i = 0; i < applet->tabber->CountItems(); ++i)
        names.append(applet->tabber->Item(i).text);
    return names;
}

QList<int> AppFixture::toolbarStates() const
{
    QList<int> states;
    // One entry per toolbar item in index order: {1, 1, 0, 1, 1, 1} means that item 2 alone is
    // disabled.
    for (int i = 0; i < applet->toolbar->CountItems(); ++i)
        states.append(applet->toolbar->GadgetItemEnabled(i) ? 1 : 0);
    return states;
}

TPluginTab* AppFixture::pluginPage(int index) const
{
    // Null when the tab at this index is no plugin page.
    return dynamic_cast<TPluginTab*>(applet->tabs.at(static_cast<size_t>(index)).get());
}
