#pragma once

namespace gui::files {
class InterruptedSave;
} // namespace gui::files

// At start-up: the saves in place that a run which died left unfinished (gui::files::InterruptedSave). For
// each the user is asked whether the old bytes go back into the file; after Nein, whether to drop them or
// keep them for the next start. One that cannot be restored is told and its note removed; its copy stays.
class InterruptedSaves
{
public:
    static void offer();

private:
    static void offer(gui::files::InterruptedSave& save);
    static void restore(gui::files::InterruptedSave& save);
};
