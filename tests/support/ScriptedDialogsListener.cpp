#include "tests/support/ScriptedDialogsListener.h"

#include "gui/Dialogs.h"
#include "tests/support/ScriptedDialogs.h"

void ScriptedDialogsListener::OnTestStart(const testing::TestInfo&)
{
    ScriptedDialogs::install();
}

// End events reach this listener before gtest's printer, so a left-over answer still marks the test.
void ScriptedDialogsListener::OnTestEnd(const testing::TestInfo&)
{
    gui::SetDialogProvider(nullptr);
}
