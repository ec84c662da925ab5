#include <QDir>

#include "app/TApplet.h"
#include "gui/EventQueue.h"
#include "gui/GuiApplication.h"

int main(int argc, char** argv)
{
    gui::GuiApplication application(argc, argv);
    QDir::setCurrent(gui::GuiApplication::applicationFolder());
    TApplet::helpFile = QStringLiteral("file://") + QDir::currentPath() + QStringLiteral("/help/index.htm");

    TApplet::useAppArgs(QCoreApplication::arguments());
    // Files the desktop hands over while an application bundle launches take the place of arguments.
    QCoreApplication::processEvents();
    for (gui::Event event; gui::PollEvent(&event);) {
        if (event.id == gui::AppOpenFile)
            TApplet::regFileToOpen(event.extra);
    }

    TApplet applet;
    return applet.New();
}
