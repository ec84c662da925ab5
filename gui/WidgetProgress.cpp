#include "gui/WidgetProgress.h"

#include <algorithm>

#include <QApplication>
#include <QProgressDialog>

#include "gui/EventQueue.h"

namespace gui {

namespace {

// Often enough for the dialog to follow the pointer and repaint smoothly, seldom enough to cost nothing.
constexpr qint64 eventIntervalMs = 30;
constexpr int permilleDone = 1000;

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
    shown = std::make_unique<QProgressDialog>(
        heading, QStringLiteral("Abbrechen"), 0, permilleDone, QApplication::activeWindow());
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
