#pragma once

#include <chrono>
#include <memory>

#include <QElapsedTimer>
#include <QObject>

#include "gui/Progress.h"

class QKeyEvent;
class QProgressDialog;

namespace gui {

// The real progress dialog, shown only when the work takes longer than `showAfter`; until then a step costs
// a clock reading. Once it is shown, steps handle events a few dozen times a second. The dialog is not
// modal, since the platform would drop a request to close a window that a modal dialog blocks; instead
// the input of every other window is eaten while it is shown. Requests to close a window, and the keys of
// the window it was shown over pressed in the dialog, become the program's events, held until the work is
// done (HoldEvents).
class WidgetProgress : public QObject, public Progress
{
public:
    static constexpr std::chrono::milliseconds defaultShowAfter {500};

    explicit WidgetProgress(const QString& heading, std::chrono::milliseconds showAfter = defaultShowAfter);
    ~WidgetProgress() override;

    bool step(const QString& text) override;
    void setShare(int permille) override;
    bool showsNextText() const override;

    // Null until the dialog is shown.
    QProgressDialog* dialog() const { return shown.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    void handleEvents();
    // Runs the shortcut or action of the window below the dialog that the key stands for.
    void passKey(const QKeyEvent& key) const;

    const QString heading;
    const std::chrono::milliseconds showAfter;
    QElapsedTimer started;
    QElapsedTimer sinceEvents;
    int share = 0;
    std::unique_ptr<QProgressDialog> shown;
};

} // namespace gui
