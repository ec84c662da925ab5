#pragma once

#include <chrono>
#include <memory>

#include <QElapsedTimer>

#include "gui/Progress.h"

class QProgressDialog;

namespace gui {

// The real progress dialog: application modal, shown only when the work takes longer than `showAfter`;
// until then a step costs a clock reading. Once it is shown, steps handle events a few dozen times a second.
class WidgetProgress : public Progress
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

private:
    void show();
    void handleEvents();

    const QString heading;
    const std::chrono::milliseconds showAfter;
    QElapsedTimer started;
    QElapsedTimer sinceEvents;
    int share = 0;
    std::unique_ptr<QProgressDialog> shown;
};

} // namespace gui
