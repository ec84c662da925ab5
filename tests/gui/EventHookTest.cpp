/*
 * Checks the route of an emitted event: EmitEvent passes it through a shared chain of hooks, a
 * hook can stop it by returning null, and the queue that PollEvent and WaitEvent read is filled at
 * a point inside that chain. HoldEvents puts the whole run off until the Qt event loop turns after
 * the last release. Chain and queue outlive a test, so the fixture flushes the queue at both ends
 * and removes the hooks it added.
 */
#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "gui/Event.h"
#include "gui/EventHook.h"
#include "gui/EventQueue.h"
#include "gui/Object.h"

namespace {

// A hook context that notes its name when it runs and answers as it is told.
class Probe : public gui::Object
{
public:
    Probe(std::string name, std::vector<std::string>* log, bool consume = false, bool peek = false)
        : name(std::move(name))
        , log(log)
        , consume(consume)
        , peek(peek)
    { }

    // The context comes back as the base type and the cast is unchecked, so this function must be
    // registered with a Probe. Returning null ends the event's run; returning the event hands it
    // on to the next hook.
    static const gui::Event* run(int, const gui::Event* event, gui::Object* context)
    {
        auto* probe = static_cast<Probe*>(context);
        probe->log->push_back(probe->name);
        // Looking takes the event out of the queue; only probes that ask for it look.
        if (probe->peek)
            probe->queuedWhileRunning = gui::PollEvent(nullptr);
        return probe->consume ? nullptr : event;
    }

    std::string name;
    // Not owned. The probes of a test share one log, so its order is the order in which they ran.
    std::vector<std::string>* log;
    bool consume;
    bool peek;
    bool queuedWhileRunning = false;
};

class EventHookTest : public testing::Test
{
protected:
    void SetUp() override { gui::FlushEvents(); }
    void TearDown() override
    {
        // The probes are locals of the test, so a hook left behind would be called with a context
        // that no longer exists.
        for (Probe* probe : added)
            gui::EmitEventHook().RemoveHook(Probe::run, probe);
        gui::FlushEvents();
    }

    void add(Probe* probe, int priority)
    {
        gui::EmitEventHook().AddHook(Probe::run, probe, priority);
        added.push_back(probe);
    }

    std::vector<std::string> log;
    std::vector<Probe*> added;
};

TEST_F(EventHookTest, HooksRunByFallingPriorityThenInOrderAdded)
{
    Probe low("low", &log), first("first", &log), second("second", &log), middle("middle", &log);
    add(&low, -3);
    add(&first, 5);
    add(&middle, 0);
    add(&second, 5);

    // No event loop is needed: without a hold, the hooks have run by the time EmitEvent returns.
    gui::EmitEvent(gui::Event {.id = gui::GadgetAction, .extra = {}});

    EXPECT_EQ(log, (std::vector<std::string> {"first", "second", "middle", "low"}));
}

TEST_F(EventHookTest, QueueRunsAfterProgramHooksAndBeforeLowerOnes)
{
    Probe program("program", &log, false, true), later("later", &log, false, true);
    add(&program, 0);
    add(&later, -20000);

    // The first probe looks before the event is queued and finds nothing; the second, far lower,
    // finds it and takes it out. The queue's own step thus lies between the two.
    gui::EmitEvent(gui::Event {.id = gui::WindowSize, .data = 7, .extra = {}});

    EXPECT_FALSE(program.queuedWhileRunning);
    EXPECT_TRUE(later.queuedWhileRunning);
}

TEST_F(EventHookTest, ConsumedEventReachesNeitherLaterHooksNorTheQueue)
{
    Probe eater("eater", &log, true), after("after", &log);
    add(&eater, 1);
    add(&after, 0);

    gui::EmitEvent(gui::Event {.id = gui::GadgetAction, .extra = {}});

    EXPECT_EQ(log, (std::vector<std::string> {"eater"}));
    EXPECT_FALSE(gui::PollEvent(nullptr));
}

TEST_F(EventHookTest, QueueKeepsEveryEventInOrder)
{
    Probe program("program", &log);
    add(&program, 0);
    gui::EmitEvent(gui::Event {.id = gui::GadgetAction, .data = 1, .extra = {}});
    gui::EmitEvent(gui::Event {.id = gui::GadgetMenu, .data = 2, .extra = QStringLiteral("x")});

    gui::Event event;
    ASSERT_TRUE(gui::PollEvent(&event));
    EXPECT_EQ(event.id, gui::GadgetAction);
    EXPECT_EQ(event.data, 1);
    ASSERT_TRUE(gui::PollEvent(&event));
    EXPECT_EQ(event.id, gui::GadgetMenu);
    EXPECT_EQ(event.extra, QStringLiteral("x"));
    EXPECT_FALSE(gui::PollEvent(&event));
}

TEST_F(EventHookTest, RemovedHookNoLongerRuns)
{
    Probe gone("gone", &log), kept("kept", &log);
    add(&gone, 0);
    add(&kept, 0);
    // Both probes register the same function, so the context is what tells the two hooks apart.
    gui::EmitEventHook().RemoveHook(Probe::run, &gone);

    gui::EmitEvent(gui::Event {.id = gui::GadgetAction, .extra = {}});

    EXPECT_EQ(log, (std::vector<std::string> {"kept"}));
}

TEST_F(EventHookTest, HeldEventsRunTheHookInOrderOnlyWhenTheLoopRunsAfterTheLastRelease)
{
    Probe program("program", &log);
    add(&program, 0);
    gui::HoldEvents();
    gui::EmitEvent(gui::Event {.id = gui::WindowSize, .data = 1, .extra = {}});
    gui::HoldEvents();
    gui::EmitEvent(gui::Event {.id = gui::WindowClose, .data = 2, .extra = {}});
    gui::ReleaseEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.empty()) << "still held by the outer hold";
    // Holds are counted: two HoldEvents calls need two releases, and even the last one leaves
    // delivery to the next turn of the event loop.
    gui::ReleaseEvents();
    EXPECT_TRUE(log.empty()) << "the program is still inside the work that held them";

    QCoreApplication::processEvents();

    EXPECT_EQ(log, (std::vector<std::string> {"program", "program"}));
    gui::Event event;
    ASSERT_TRUE(gui::PollEvent(&event));
    EXPECT_EQ(event.data, 1);
    ASSERT_TRUE(gui::PollEvent(&event));
    EXPECT_EQ(event.data, 2);
    gui::EmitEvent(gui::Event {.id = gui::GadgetAction, .extra = {}});
    EXPECT_EQ(log.size(), 3u) << "after the hold, events run the hook at once again";
}

TEST_F(EventHookTest, WaitEventPumpsUntilAnEventIsQueued)
{
    // A zero timer fires only when Qt's event loop runs, so WaitEvent has to process Qt events
    // while it waits; otherwise the event it waits for would never be emitted.
    QTimer::singleShot(
        0, [] { gui::EmitEvent(gui::Event {.id = gui::WindowClose, .data = 3, .extra = {}}); });

    const gui::Event event = gui::WaitEvent();

    EXPECT_EQ(event.id, gui::WindowClose);
    EXPECT_EQ(event.data, 3);
    EXPECT_FALSE(gui::PollEvent(nullptr));
}

} // namespace
