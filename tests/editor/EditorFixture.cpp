/*
 * Drives the plugin editor for tests: it starts the applet, swaps in plugin definitions, opens
 * pages from bytes and acts on their gadgets. Input reaches the editor as emitted gadget events,
 * or as real Qt clicks and resizes. Definitions belong before the pages that are to use them.
 */
#include "EditorFixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QWidget>
#include <QtTest/QTest>

#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "gui/EventQueue.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "plugin/TPlugin.h"

EditorFixture::EditorFixture()
{
    applet.start();
}

EditorFixture::~EditorFixture()
{
    // Runs before the members are destroyed, so the applet still exists while the queue is
    // flushed.
    gui::FlushEvents();
}

void EditorFixture::define(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + '\n';
    QBuffer buffer(&bytes);
    // The old definition is kept rather than destroyed, so that whatever still points into it
    // stays valid.
    replaced.push_back(std::move(applet.plugin));
    applet.plugin = TPlugin::Load(&buffer);
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(applet.plugin);
}

void EditorFixture::defineStandard()
{
    replaced.push_back(std::move(applet.plugin));
    applet.plugin = TPlugin::Load(dataPath("plugin_parameter.def"));
    ASSERT_TRUE(applet.plugin);
}

std::shared_ptr<TPluginTab> EditorFixture::newPage()
{
    return applet.crateFile();
}

std::shared_ptr<TPluginTab> EditorFixture::openPage(const QByteArray& bytes)
{
    const QString path = tempPath("open.ini");
    // Every call writes to the same path, so a second page replaces the file behind the first.
    writeBytes(path, bytes);
    std::shared_ptr<TPluginTab> page = newPage();
    EXPECT_TRUE(page->useFile(path));
    return page;
}

QString EditorFixture::tempPath(const QString& name) const
{
    return dir.filePath(name);
}

QString EditorFixture::dataPath(const QString& name)
{
    return QStringLiteral(EDITOR_TEST_DATA "/") + name;
}

QByteArray EditorFixture::crlf(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

gui::Event EditorFixture::event(int id, gui::Gadget* source, int data)
{
    gui::Event made;
    made.id = id;
    made.source = source;
    made.data = data;
    return made;
}

void EditorFixture::emitEvent(int id, gui::Gadget* source, int data)
{
    gui::EmitEvent(event(id, source, data));
}

void EditorFixture::resizeWindow(int dx, int dy)
{
    QWidget* window = applet.Window->widget();
    window->resize(window->width() + dx, window->height() + dy);
    // Delivers the pending resize events, so that callers see the new layout on return.
    QCoreApplication::processEvents();
}

QStringList EditorFixture::itemTexts(const TPluginTab& page)
{
    QStringList texts;
    for (int i = 0; i < page.tabber->CountItems(); ++i)
        texts.append(page.tabber->Item(i).text);
    return texts;
}

std::shared_ptr<TPluginTabGroup> EditorFixture::groupAt(const TPluginTab& page, int index)
{
    return page.getTabGroups().at(static_cast<size_t>(index));
}

void EditorFixture::pick(const TPluginTab& page, int index)
{
    emitEvent(gui::GadgetAction, page.tabber, index);
}

void EditorFixture::clickRemove(const TPluginTab& page, int index)
{
    // Picked first, so that the click goes to the group chosen in the tabber; items and groups
    // must share their order.
    pick(page, index);
    auto* button = qobject_cast<QPushButton*>(groupAt(page, index)->cmdRemove->widget());
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

gui::Gadget* EditorFixture::headerBox(const TPluginTab& page)
{
    // The search also finds nested gadgets, hence the parent check; the result is null when no
    // direct child is a panel.
    for (gui::Gadget* gadget : page.panel->clientWidget()->findChildren<gui::Gadget*>()) {
        if (gadget->parentGadget() == page.panel && gadget->kind() == gui::GadgetKind::Panel)
            return gadget;
    }
    return nullptr;
}
