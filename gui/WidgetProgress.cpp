#include "gui/WidgetProgress.h"

#include <QApplication>
#include <QProgressDialog>

#include "gui/EventQueue.h"

namespace gui {

namespace {

// Often enough for the dialog to follow the pointer and repaint smoothly, seldom enough to cost nothing.
constexpr qint64 eventIntervalMs = 30;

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
    if (!shown) {
        if (started.elapsed() < showAfter.count())
            return true;
        show();
    } else if (sinceEvents.elapsed() < eventIntervalMs) {
        return !shown->wasCanceled();
    }
    shown->setLabelText(heading + QStringLiteral("\n") + text);
    handleEvents();
    return !shown->wasCanceled();
}

// No range: a busy bar, since the work does not know its end in advance.
void WidgetProgress::show()
{
    shown = std::make_unique<QProgressDialog>(
        heading, QStringLiteral("Abbrechen"), 0, 0, QApplication::activeWindow());
    shown->setWindowModality(Qt::ApplicationModal);
    shown->setAutoClose(false);
    shown->setAutoReset(false);
    shown->setMinimumDuration(0);
    shown->setMinimumWidth(360);
    shown->show();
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
