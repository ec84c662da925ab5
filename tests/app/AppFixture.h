#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"

#include "app/TApplet.h"
#include "gui/Event.h"

class ScriptedDialogs;
class TPluginTab;

// An application folder of its own (definitions, help page, icons) as the working directory, and the
// application started in it the way the program starts, without entering the event loop.
class AppFixture : public ::testing::Test
{
protected:
    AppFixture();
    ~AppFixture() override;

    // Runs the start-up; queue files with TApplet::regFileToOpen before.
    void start();
    // The next start finds no session of an earlier run, as a first start does.
    static void forgetSession();
    // Emits an event as a gadget would, through the event hook.
    static void send(int id, gui::Gadget* source, int data = 0, const QString& extra = {});
    void clickToolbar(int button);
    // Drops a file onto the main window.
    void drop(const QString& file);

    QString path(const QString& name) const;
    // Writes a small plugin file (CR LF) holding `title` in the header and one "Park" block; every line
    // of it is read, so opening it reports nothing.
    QString writePlugin(const QString& name, const QString& title);

    QStringList tabNames() const;
    QList<int> toolbarStates() const;
    TPluginTab* pluginPage(int index) const;

    QTemporaryDir folder;
    ScriptedDialogs* const script;
    QString previousFolder;
    std::unique_ptr<TApplet> applet;
};
