#include "gui/GuiApplication.h"

#include <QDir>
#include <QFileOpenEvent>
#include <QLibraryInfo>
#include <QTranslator>

#include "gui/EventQueue.h"

namespace gui {

GuiApplication::GuiApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setQuitOnLastWindowClosed(false);
    // The program speaks German; so do Qt's own buttons when the translation is installed.
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

QString GuiApplication::applicationFolder()
{
    QDir folder(applicationDirPath());
#ifdef Q_OS_MACOS
    // The executable lies in Name.app/Contents/MacOS; the program's folder is the one holding Name.app.
    if (folder.dirName() == QLatin1String("MacOS") && folder.cdUp()
        && folder.dirName() == QLatin1String("Contents") && folder.cdUp()
        && folder.dirName().endsWith(QLatin1String(".app")))
        folder.cdUp();
#endif
    return folder.absolutePath();
}

bool GuiApplication::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Quit:
        // The program asks about unsaved work and ends itself; the desktop's request does not end it.
        event->ignore();
        EmitEvent(Event {.id = AppTerminate, .extra = {}});
        return true;
    case QEvent::FileOpen:
        EmitEvent(Event {.id = AppOpenFile, .extra = static_cast<QFileOpenEvent*>(event)->file()});
        return true;
    default:
        return QApplication::event(event);
    }
}

} // namespace gui
