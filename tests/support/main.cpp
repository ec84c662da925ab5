#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gui/GuiApplication.h"
#include "tests/support/ScriptedDialogsListener.h"

int main(int argc, char** argv)
{
    // Headless unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // The user's data and settings folders are the test run's own: no test finds the recovery copies or
    // the last session of the user's runs or of another test run.
    const QTemporaryDir dataFolder;
    qputenv("XDG_DATA_HOME", dataFolder.path().toLocal8Bit());
    const QTemporaryDir configFolder;
    qputenv("XDG_CONFIG_HOME", configFolder.path().toLocal8Bit());
    gui::GuiApplication app(argc, argv);
    // gtest owns its listeners.
    testing::UnitTest::GetInstance()->listeners().Append(new ScriptedDialogsListener);
    return RUN_ALL_TESTS();
}
