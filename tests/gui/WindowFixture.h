#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "tests/support/EventRecorder.h"
#include "tests/support/QtPrinters.h"

namespace gui {
class Gadget;
} // namespace gui

// A shown, active, resizable window of 400 x 300 whose events are recorded; freed after the test.
class WindowFixture : public testing::Test
{
protected:
    static constexpr int windowWidth = 400;
    static constexpr int windowHeight = 300;

    void SetUp() override;
    void TearDown() override;

    // The events recorded so far with their ids; clears the record.
    std::vector<gui::Event> takeEvents();

    gui::Gadget* window = nullptr;
    std::unique_ptr<EventRecorder> recorder;
};
