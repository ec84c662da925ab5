#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/support/UserTyping.h"

#include "app/TApplet.h"

#include "gui/Event.h"

namespace gui {
class Gadget;
} // namespace gui

class TPluginTab;
class TPluginTabGroup;

// The application as it runs (window, main tabber, help page, event hook), with definitions of the test's
// choosing, and a temporary folder for files.
class EditorFixture : public ::testing::Test
{
public:
    static gui::Event event(int id, gui::Gadget* source, int data);
    // Emits an event as a gadget would: it runs through the application's event hook.
    static void emitEvent(int id, gui::Gadget* source, int data);

protected:
    EditorFixture();
    ~EditorFixture() override;

    // Definitions from the lines of a definition file. Pages made with the definitions before keep them.
    void define(const QStringList& lines);
    // The definitions of tests/data/editor/plugin_parameter.def: "Titel"; "Park" (Name, Breite); "Haus"
    // (Name, Etagen without defaults).
    void defineStandard();
    // A new plugin page, added to the main tabber as the new-file command adds it.
    std::shared_ptr<TPluginTab> newPage();
    // A new page that has loaded a file with these bytes.
    std::shared_ptr<TPluginTab> openPage(const QByteArray& bytes);

    QString tempPath(const QString& name) const;
    static QString dataPath(const QString& name);
    // Lines joined with CR LF after each.
    static QByteArray crlf(const QStringList& lines);
    // Changes the window's size by (dx, dy) as the user would, and lets the application react.
    void resizeWindow(int dx, int dy);
    // The texts of the inner tabber's items.
    static QStringList itemTexts(const TPluginTab& page);
    static std::shared_ptr<TPluginTabGroup> groupAt(const TPluginTab& page, int index);
    // The user picks item `index` of a page's inner tabber.
    static void pick(const TPluginTab& page, int index);
    // The user clicks the "X" of block `index`, which is shown first.
    static void clickRemove(const TPluginTab& page, int index);
    // The framed header box of a page.
    static gui::Gadget* headerBox(const TPluginTab& page);

    QTemporaryDir dir;
    // Definitions replaced by define while pages made with them are still open: the program never replaces
    // its definitions, and every page may look at every other one's.
    std::vector<std::unique_ptr<TPlugin>> replaced;
    TApplet applet;
};
