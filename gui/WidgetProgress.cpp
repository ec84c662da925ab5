#include "gui/WidgetProgress.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QShortcut>

#include "gui/EventQueue.h"

namespace gui {

namespace {

// Often enough for the dialog to follow the pointer and repaint smoothly, seldom enough to cost nothing.
constexpr qint64 eventIntervalMs = 30;
constexpr int permilleDone = 1000;

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

WidgetProgress::WidgetProgress(const QString& heading, std::chrono::milliseconds showAfter)
    : heading(heading)
    , showAfter(showAfter)
{
    started.start();
}

WidgetProgress::~WidgetProgress() = default;

bool WidgetProgress::step(const QString& text)
{
    if (!showsNextText())
        return !shown || !shown->wasCanceled();
    if (!shown)
        show();
    shown->setLabelText(heading + QStringLiteral("\n") + text);
    shown->setValue(share);
    handleEvents();
    return !shown->wasCanceled();
}

void WidgetProgress::setShare(int permille)
{
    share = std::clamp(permille, 0, permilleDone);
}

bool WidgetProgress::showsNextText() const
{
    return shown ? sinceEvents.elapsed() >= eventIntervalMs : started.elapsed() >= showAfter.count();
}

void WidgetProgress::show()
{
    // Work asked for from a dialog (the rename question reading the folder) is shown over that dialog,
    // also while the window manager has not yet made it the active window.
    QWidget* over = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                      : QApplication::activeWindow();
    shown = std::make_unique<QProgressDialog>(heading, QStringLiteral("Abbrechen"), 0, permilleDone, over);
    shown->setWindowModality(Qt::NonModal);
    shown->setAutoClose(false);
    shown->setAutoReset(false);
    shown->setMinimumDuration(0);
    shown->setMinimumWidth(360);
    shown->show();
    QApplication::instance()->installEventFilter(this);
}

// Other windows take no input: their widgets would change what the work reads or writes. A shortcut of the
// window below still runs, as the program's event held until the work is done: Qt looks for shortcuts
// before it delivers a key, and a shortcut override left unaccepted lets it run.
bool WidgetProgress::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !shown || !isInput(event->type()))
        return false;
    if (widget->window() != shown.get())
        return true;
    if (event->type() == QEvent::KeyPress)
        passKey(*static_cast<QKeyEvent*>(event));
    return false;
}

// The dialog has the keyboard, so the window's shortcuts are not looked for: Ctrl+Q or Ctrl+W there would
// be lost. The window is the one the dialog was shown over; work begun before any window was active (files
// opened at start-up) was shown over none, and then the keys are those of the visible windows.
void WidgetProgress::passKey(const QKeyEvent& key) const
{
    QWidgetList windows;
    if (shown->parentWidget())
        windows.append(shown->parentWidget()->window());
    else
        windows = QApplication::topLevelWidgets();
    const QKeySequence pressed(key.keyCombination());
    for (QWidget* window : windows) {
        if (window == shown.get() || !window->isVisible())
            continue;
        for (QShortcut* shortcut : window->findChildren<QShortcut*>()) {
            if (shortcut->isEnabled() && shortcut->keys().contains(pressed)) {
                emit shortcut->activated();
                return;
            }
        }
        for (QAction* action : window->findChildren<QAction*>()) {
            if (action->isEnabled() && action->shortcuts().contains(pressed)) {
                action->trigger();
                return;
            }
        }
    }
}

// The program is in the middle of its work: what the events would make it do waits until the work is
// done.
void WidgetProgress::handleEvents()
{
    HoldEvents();
    QCoreApplication::processEvents();
    ReleaseEvents();
    sinceEvents.start();
}

} // namespace gui
