#pragma once

#include <QString>

namespace gui {

// Long work done on the one thread, step by step. Once the work has taken long enough a progress dialog
// with "Abbrechen" shows the text of the last step, and the platform's events are handled between steps,
// so the window stays responsive; the program's event hook sees those events only after the step.
class Progress
{
public:
    virtual ~Progress() = default;

    // Called between two steps of the work with the text for what is done so far. False once the user has
    // cancelled: the work then stops and undoes what it did.
    virtual bool step(const QString& text) = 0;
    // How much of the work is done, in thousandths; shown from the next step on.
    virtual void setShare(int permille) { (void)permille; }
    // Whether the next step shows its text. Steps come by the thousand, the text only now and then: work
    // whose text costs something to make asks first, and passes an empty text when it would not be shown.
    virtual bool showsNextText() const { return true; }
};

} // namespace gui
