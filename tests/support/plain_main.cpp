/*
 * Runs tests without a GUI application, with folders isolated first.
 */
#include <gtest/gtest.h>

#include "tests/support/TestFolders.h"

int main(int argc, char** argv)
{
    TestFolders::isolate();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
