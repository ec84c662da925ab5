#include <QDir>

#include "app/TApplet.h"
#include "gui/EventQueue.h"
#include "gui/GuiApplication.h"

int main(int argc, char** argv)
{
    // Every argument after the program path is a plugin file, also one that reads like an option of Qt's
    // ("-style", "-reverse"): Qt gets the program path only. Relative paths mean the folder the program
    // was started in, so they are taken before the working directory changes.
    const QStringList args = TApplet::commandLine(argc, argv, QDir::currentPath());
    int qtArgc = 1;
    gui::GuiApplication application(qtArgc, argv);
    // Wayland desktops find the desktop entry, and with it the icon, by this name.
    gui::GuiApplication::setDesktopFileName(QStringLiteral("io.github.modbench.ModBench"));
    QDir::setCurrent(gui::GuiApplication::applicationFolder());
    TApplet::helpFile = TApplet::helpAddress(QDir::currentPath());

    TApplet::useAppArgs(args);
    // Files the desktop hands over while an application bundle launches take the place of arguments.
    QCoreApplication::processEvents();
    for (gui::Event event; gui::PollEvent(&event);) {
        if (event.id == gui::AppOpenFile)
            TApplet::regFileToOpen(event.extra);
    }

    TApplet applet;
    return applet.New();
}
