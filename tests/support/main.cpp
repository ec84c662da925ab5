#include <gtest/gtest.h>

#include "gui/GuiApplication.h"
#include "tests/support/ScriptedDialogsListener.h"
#include "tests/support/TestFolders.h"

int main(int argc, char** argv)
{
    // Headless unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // No test finds the recovery copies of the user's runs or of another test run.
    TestFolders::isolate();
    gui::GuiApplication app(argc, argv);
    // gtest owns its listeners.
    testing::UnitTest::GetInstance()->listeners().Append(new ScriptedDialogsListener);
    return RUN_ALL_TESTS();
}
