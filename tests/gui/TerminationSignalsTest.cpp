#include <csignal>

#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "gui/TerminationSignals.h"

namespace {

using Handler = void (*)(int);

Handler currentHandler(int number)
{
    struct sigaction action = {};
    sigaction(number, nullptr, &action);
    return action.sa_handler;
}

} // namespace

class TerminationSignalsTest : public testing::TestWithParam<int>
{
};

// The signal does not end the process: it arrives in the event loop, not in the middle of whatever ran.
TEST_P(TerminationSignalsTest, ArriveInTheEventLoop)
{
    const int number = GetParam();
    {
        const gui::TerminationSignals requests;
        QSignalSpy received(&requests, &gui::TerminationSignals::received);
        ASSERT_EQ(std::raise(number), 0);
        EXPECT_EQ(received.count(), 0);
        QTRY_COMPARE(received.count(), 1);
        EXPECT_EQ(received.at(0).at(0).toInt(), number);
    }
    // Without the object the signal ends the process again.
    EXPECT_EQ(currentHandler(number), SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Requests, TerminationSignalsTest, testing::Values(SIGTERM, SIGHUP, SIGINT));
