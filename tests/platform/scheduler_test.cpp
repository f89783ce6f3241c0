// Scheduled calls by method name: never inside the scheduling call, scheduling order for equal
// due times, deactivation and destruction, pending tests and cancels, repeating calls, scaled time.
#include "engine_fixture.h"

#include "platform/core/scheduler.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace seaside::test {
namespace {

// Writes to the shared trace whenever one of its Trigger methods runs, so tests read from
// takeTrace() what ran and in which order. The object's name leads the A, B and C entries, which
// keeps the calls of several callers apart.
class Caller : public Component {
public:
    float againDelay = -1; // TriggerAgain schedules itself with this delay when not negative
    bool scheduleInFrame = false;
    // The flag is cleared before scheduling, so one request leads to one call. The two notes
    // bracket schedule(): a call run from inside it would land between them in the trace.
    void onFrame() override {
        if (!scheduleInFrame) return;
        scheduleInFrame = false;
        note("scheduling");
        schedule("TriggerA", 0);
        note("scheduled");
    }
    void TriggerA() { note(object().name() + ".A"); }
    void TriggerB() { note(object().name() + ".B"); }
    void TriggerC() { note(object().name() + ".C"); }
    // Schedules its own name while it is running. With a delay of 0, a scheduler that also ran
    // newly added calls in the same pass would not come to an end.
    void TriggerAgain() {
        note("again@" + std::to_string(engine().time().frameCount));
        if (againDelay >= 0) schedule("TriggerAgain", againDelay);
    }
    void TriggerPendingInside() {
        note(std::string("pending inside: ") + (isPending("TriggerPendingInside") ? "yes" : "no"));
    }
    // Calls are scheduled by these registered names. A method left out here cannot be scheduled;
    // the attempt logs an error instead.
    static void reflect(TypeBuilder<Caller>& type) {
        type.name("Test.Scheduler.Caller");
        type.action("TriggerA", &Caller::TriggerA);
        type.action("TriggerB", &Caller::TriggerB);
        type.action("TriggerC", &Caller::TriggerC);
        type.action("TriggerAgain", &Caller::TriggerAgain);
        type.action("TriggerPendingInside", &Caller::TriggerPendingInside);
    }
};

class SchedulerTest : public EngineTest {
public:
    // The engine belongs to the base fixture, so it exists before this reference is bound. The
    // reference is good until a test destroys the object.
    SchedulerTest() : caller(engine.createObject("X").addComponent<Caller>()) {
        engine.frame(0); // first frame
    }
    // Frames of 0.01 s until `seconds` of scaled time have passed.
    void runUntil(double seconds) {
        // The target is a point on the engine's clock, not a duration, so a time already reached
        // runs no frame. With timeScale 0 the clock stands still and this loop would not end.
        while (engine.time().time < seconds - 1e-9)
            engine.frame(0.01f);
    }
    Caller& caller;
};

TEST_F(SchedulerTest, ZeroDelayRunsLaterNeverInsideTheSchedulingCall) {
    caller.schedule("TriggerA", 0);
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_TRUE(caller.isPending("TriggerA"));
    engine.frame();
    EXPECT_EQ(takeTrace(), (Events{"X.A"}));

    // Here the call is scheduled from onFrame and runs in that same frame, but after onFrame has
    // returned: one frame() yields all three entries.
    caller.scheduleInFrame = true;
    engine.frame();
    EXPECT_EQ(takeTrace(), (Events{"scheduling", "scheduled", "X.A"}))
        << "runs in the frame's scheduler phase";
}

TEST_F(SchedulerTest, ACallThatSchedulesItselfRunsOncePerPass) {
    struct Case {
        float delay;
        int frames;
        Events expected;
    };
    // The next delay counts from the time the call runs, not from when it was due. With 0.025 and
    // frames of 0.01 s, the call runs at 0.01, is next due at 0.035 and so runs in frame 4 (0.04),
    // then is due at 0.065 and runs in frame 7. Counted from the first due time, the second run
    // would come in frame 3.
    const Case cases[] = {
        {0, 3, {"again@1", "again@2", "again@3"}},
        {0.025f, 8, {"again@1", "again@4", "again@7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        caller.againDelay = c.delay;
        caller.schedule("TriggerAgain", 0);
        const int64_t start = engine.time().frameCount;
        for (int i = 0; i < c.frames; ++i)
            engine.frame(0.01f);
        Events events = takeTrace();
        // Frames counted from this case's start.
        for (std::string& e : events)
            e = "again@" + std::to_string(std::stoll(e.substr(6)) - start);
        EXPECT_EQ(events, c.expected);
        // The last run has scheduled another one. Without this cancel it would still be waiting
        // when the next case starts.
        caller.cancel("TriggerAgain");
        engine.frame(0.01f);
        EXPECT_TRUE(takeTrace().empty());
    }
}

TEST_F(SchedulerTest, CallsDueTogetherRunInSchedulingOrder) {
    SceneObject& other = engine.createObject("Y");
    Caller& second = other.addComponent<Caller>();
    engine.frame(0);
    caller.schedule("TriggerC", 0.1f);
    second.schedule("TriggerA", 0.1f);
    caller.schedule("TriggerA", 0.1f);
    caller.schedule("TriggerB", 0.05f);
    second.schedule("TriggerB", 0.1f);
    // One long frame passes all five due times at once. B goes first because it is due at 0.05;
    // the four due at 0.1 follow in scheduling order, with the two components interleaved rather
    // than grouped.
    engine.frame(0.2f);
    EXPECT_EQ(takeTrace(), (Events{"X.B", "X.C", "Y.A", "X.A", "Y.B"}));
}

TEST_F(SchedulerTest, CallSurvivesDeactivationAndDisabling) {
    caller.schedule("TriggerA", 0.05f);
    caller.schedule("TriggerB", 0.05f);
    caller.object().setActive(false);
    caller.setEnabled(false);
    runUntil(0.1);
    EXPECT_EQ(takeTrace(), (Events{"X.A", "X.B"}));
}

TEST_F(SchedulerTest, CallDiesWithItsComponentAlsoWhenTheSlotIsReused) {
    caller.schedule("TriggerA", 0.05f);
    caller.scheduleRepeating("TriggerB", 0.02f, 0.01f);
    // Read before the destroy, because the component is gone after the next frame.
    const uint32_t oldSlot = caller.liveId().slot;
    engine.destroy(caller.object());
    engine.frame(0.01f);
    EXPECT_TRUE(takeTrace().empty()) << "destroyed at the end of the frame before the calls fell due";

    Caller& successor = engine.createObject("X").addComponent<Caller>();
    ASSERT_EQ(successor.liveId().slot, oldSlot) << "the test needs the slot to be reused";
    // The successor has the same slot, object name and type, so calls matched by slot alone would
    // pass to it.
    EXPECT_FALSE(successor.isPending("TriggerA"));
    EXPECT_FALSE(successor.isPending("TriggerB"));
    runUntil(0.2);
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

TEST_F(SchedulerTest, PendingAndCancelByName) {
    caller.schedule("TriggerA", 1);
    EXPECT_TRUE(caller.isPending("TriggerA"));
    EXPECT_FALSE(caller.isPending("TriggerB"));
    caller.cancel("TriggerB");
    // Unlike schedule(), cancel() accepts a name the type does not register and does nothing.
    caller.cancel("TriggerNeverRegistered");
    EXPECT_TRUE(caller.isPending("TriggerA"));
    caller.cancel("TriggerA");
    EXPECT_FALSE(caller.isPending("TriggerA"));
    runUntil(1.5);
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_EQ(log.count(LogLevel::Error), 0) << "asking about and cancelling unknown names is quiet";
}

TEST_F(SchedulerTest, CancelThenRescheduleRunsOnlyTheNewCall) {
    caller.schedule("TriggerA", 0.05f);
    caller.cancel("TriggerA");
    // Same component and same name as the cancelled call. The check at 0.15 lies between the two
    // due times and shows that the new call does not revive the old one; the run to 0.5 shows that
    // it runs once.
    caller.schedule("TriggerA", 0.2f);
    EXPECT_TRUE(caller.isPending("TriggerA"));
    runUntil(0.15);
    EXPECT_TRUE(takeTrace().empty());
    runUntil(0.25);
    EXPECT_EQ(takeTrace(), (Events{"X.A"}));
    EXPECT_FALSE(caller.isPending("TriggerA"));
    runUntil(0.5);
    EXPECT_TRUE(takeTrace().empty());
}

TEST_F(SchedulerTest, CancelAllCancelsEveryName) {
    caller.schedule("TriggerA", 0.05f);
    caller.scheduleRepeating("TriggerB", 0, 0.02f);
    caller.cancelAll();
    EXPECT_FALSE(caller.isPending("TriggerA"));
    EXPECT_FALSE(caller.isPending("TriggerB"));
    runUntil(0.2);
    EXPECT_TRUE(takeTrace().empty());
}

TEST_F(SchedulerTest, RepeatingCallRunsAtItsIntervalUntilCancelled) {
    caller.scheduleRepeating("TriggerA", 0.1f, 0.25f);
    runUntil(1.0);
    EXPECT_EQ(takeTrace().size(), 4u) << "at 0.1, 0.35, 0.6 and 0.85";
    EXPECT_TRUE(caller.isPending("TriggerA"));
    caller.cancel("TriggerA");
    // Without the cancel, further runs would fall at 1.1, 1.35, 1.6 and 1.85.
    runUntil(2.0);
    EXPECT_TRUE(takeTrace().empty());
}

TEST_F(SchedulerTest, RepeatingCallWithoutAPositiveIntervalRunsOncePerFrame) {
    // NaN compares false with any number, so a plain check for an interval at or below zero would
    // let it through.
    for (float interval : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(interval);
        caller.scheduleRepeating("TriggerA", 0, interval);
        engine.runFrames(5);
        EXPECT_EQ(takeTrace().size(), 5u);
        // A frame longer than many intervals still runs it once.
        engine.frame(1.0f);
        EXPECT_EQ(takeTrace().size(), 1u);
        // Scaled time stands still: the series waits with it.
        engine.time().timeScale = 0;
        engine.runFrames(3);
        EXPECT_TRUE(takeTrace().empty());
        engine.time().timeScale = 1;
        engine.frame();
        EXPECT_EQ(takeTrace().size(), 1u);
        caller.cancel("TriggerA");
    }
}

TEST_F(SchedulerTest, ScaledDelaysWaitWhileTimeIsPaused) {
    caller.schedule("TriggerA", 0.05f);
    engine.time().timeScale = 0;
    // Counts frames instead of using runUntil(), which cannot reach a target while time is paused.
    // The loop covers 1 s of real time, twenty times the delay.
    for (int i = 0; i < 100; ++i)
        engine.frame(0.01f);
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_TRUE(caller.isPending("TriggerA"));
    engine.time().timeScale = 0.5f;
    runUntil(0.04);
    EXPECT_TRUE(takeTrace().empty()) << "half speed: 0.08 s of real time reach 0.04";
    runUntil(0.06);
    EXPECT_EQ(takeTrace(), (Events{"X.A"}));
}

TEST_F(SchedulerTest, OneShotIsNoLongerPendingInsideItsOwnCallARepeatingOneIs) {
    caller.schedule("TriggerPendingInside", 0);
    engine.frame();
    // A one-shot stops being pending before its method is invoked, while a repeating call stays
    // pending during its run. The interval of 1 s is far longer than the frame, so the series adds
    // one entry.
    caller.scheduleRepeating("TriggerPendingInside", 0, 1);
    engine.frame();
    EXPECT_EQ(takeTrace(), (Events{"pending inside: no", "pending inside: yes"}));
}

TEST_F(SchedulerTest, NegativeOrNaNDelayRunsAtTheNextPass) {
    caller.schedule("TriggerA", -5);
    // A NaN due time has no place in an order by time, so it must not reach the waiting calls as
    // it is. All three run in one pass, in scheduling order.
    caller.schedule("TriggerB", std::nanf(""));
    caller.schedule("TriggerC", 0);
    engine.frame();
    EXPECT_EQ(takeTrace(), (Events{"X.A", "X.B", "X.C"}));
}

TEST_F(SchedulerTest, SchedulingANameTheTypeDidNotRegisterLogsAnError) {
    caller.schedule("TriggerNope", 0);
    caller.scheduleRepeating("TriggerNope", 0, 1);
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Caller on 'X' has no scheduled method \"TriggerNope\""));
    EXPECT_FALSE(caller.isPending("TriggerNope"));
    engine.frame();
    EXPECT_TRUE(takeTrace().empty());
}

} // namespace
} // namespace seaside::test

namespace seaside::test {
namespace {

// What tools list: the component's waiting calls soonest first, cancelled ones and other
// components' left out, repeating calls with their interval.
TEST_F(SchedulerTest, PendingCallsOfAComponentAreListedSoonestFirst) {
    Caller& other = engine.createObject("Y").addComponent<Caller>();
    caller.schedule("TriggerB", 2);
    caller.scheduleRepeating("TriggerC", 0.5f, 0.25f);
    caller.schedule("TriggerA", 1);
    // Due before all of the first caller's calls, so it would show up at index 0 if the list mixed
    // components.
    other.schedule("TriggerA", 0.1f);
    caller.schedule("TriggerAgain", 3);
    caller.cancel("TriggerAgain");
    const double now = engine.time().time;
    const std::vector<Scheduler::PendingCall> calls = engine.scheduler().pendingFor(caller);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method->name, "TriggerC");
    EXPECT_TRUE(calls[0].repeating);
    EXPECT_FLOAT_EQ(calls[0].interval, 0.25f);
    // The listed due time is a point on the clock, so the current time is subtracted to get the
    // delay back.
    EXPECT_NEAR(calls[0].due - now, 0.5, 1e-6);
    EXPECT_EQ(calls[1].method->name, "TriggerA");
    EXPECT_EQ(calls[2].method->name, "TriggerB");
    EXPECT_FALSE(calls[2].repeating);
    // TriggerC has run several times by now and is next due at now + 1.75 at the latest, still
    // ahead of TriggerB at now + 2.
    runUntil(now + 1.5);
    const std::vector<Scheduler::PendingCall> later = engine.scheduler().pendingFor(caller);
    ASSERT_EQ(later.size(), 2u) << "TriggerA ran; TriggerC repeats";
    EXPECT_EQ(later[0].method->name, "TriggerC");
    EXPECT_EQ(later[1].method->name, "TriggerB");
}

// The waiting calls' wheel, driven directly at any time: calls due from milliseconds to years
// ahead cross its levels as time passes, in big and small steps.
class SchedulerWheelTest : public EngineTest {
public:
    SchedulerWheelTest() {
        for (int i = 0; i < 12; ++i) callers.push_back(&engine.createObject("c" + std::to_string(i)).addComponent<Caller>());
        engine.frame(0);
        takeTrace();
    }
    // The lookup result is dereferenced unchecked, so the name must be one that Caller::reflect
    // registers.
    const MethodInfo& action(const char* name) { return *Registry::typeOf<Caller>().action(methodId(name)); }
    // Takes an absolute due time where Component::schedule takes a delay. The last two arguments
    // make it a one-shot without an interval.
    void schedule(int caller, double due, const char* name = "TriggerA") {
        wheel.schedule(*callers[caller], action(name), due, false, 0);
    }
    // Separate from the engine's own scheduler: frames do not advance it, only runDue() does. As a
    // member of the derived fixture it is destroyed before the engine that holds the callers.
    Scheduler wheel;
    std::vector<Caller*> callers;
};

TEST_F(SchedulerWheelTest, CallsRunAtTheirTimeInDueThenSchedulingOrderAcrossLevels) {
    struct Call {
        int caller;
        double due;
    };
    // Scheduled in this order; equal due times at 32 s and 1e6 s.
    const Call calls[] = {{0, 1e6},  {1, 32},     {2, 0.004}, {3, 2048.25}, {4, 32}, {5, 0.5078125},
                          {6, 1e6},  {7, 3.1e7},  {8, 31.99}, {9, 1e9},     {10, 0.5}, {11, 131072}};
    for (const Call& call : calls) schedule(call.caller, call.due);
    struct Step {
        double now;
        Events expected;
    };
    // A call runs once now equals its due time, so 0.5 releases c10 but not c5, due 1/128 s later.
    // At 32, c8 leads although it was scheduled last of the three, because 31.99 is earlier. The
    // step to 5e5 passes 2048.25 and 131072 in one go and must still keep them in order.
    const Step steps[] = {
        {0.001, {}},
        {0.5, {"c2.A", "c10.A"}},
        {0.5078125, {"c5.A"}},
        {31.98, {}},
        {32, {"c8.A", "c1.A", "c4.A"}},
        {2048.2, {}},
        {5e5, {"c3.A", "c11.A"}},
        {1e6, {"c0.A", "c6.A"}},
        {3.1e7 - 0.001, {}},
        {2e9, {"c7.A", "c9.A"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now);
        wheel.runDue(step.now);
        EXPECT_EQ(takeTrace(), step.expected);
    }
    EXPECT_EQ(wheel.pendingCount(), 0u);
}

TEST_F(SchedulerWheelTest, EqualDueTimesKeepSchedulingOrderWhenScheduledFromDifferentTimes) {
    // The first two wait high in the wheel and move down; the last is scheduled close to the
    // time, straight into a low level, and still runs last.
    schedule(0, 1000);
    schedule(1, 1000);
    // Brings the wheel's time close to 1000 without releasing anything, so the calls added next
    // start from a different position than the first two.
    wheel.runDue(999.9);
    schedule(2, 1000);
    schedule(3, 999.95);
    wheel.runDue(1000);
    EXPECT_EQ(takeTrace(), (Events{"c3.A", "c0.A", "c1.A", "c2.A"}));
}

TEST_F(SchedulerWheelTest, CancelledFarCallsStayInertAndANewOneRuns) {
    Caller& caller = *callers[0];
    schedule(0, 5e4, "TriggerA");
    schedule(0, 7e4, "TriggerB");
    EXPECT_TRUE(wheel.isPending(caller, methodId("TriggerA")));
    wheel.cancel(caller, methodId("TriggerA"));
    EXPECT_FALSE(wheel.isPending(caller, methodId("TriggerA")));
    // A new call under the cancelled name. Together with TriggerB it makes the count of 2; the
    // cancelled one is neither counted nor listed.
    schedule(0, 6e4, "TriggerA");
    EXPECT_EQ(wheel.pendingCount(), 2u);
    ASSERT_EQ(wheel.pendingFor(caller).size(), 2u);
    EXPECT_EQ(wheel.pendingFor(caller)[0].due, 6e4);
    // Lies between the cancelled call's due time of 5e4 and the new one's of 6e4, so any entry
    // here would come from the cancelled call.
    wheel.runDue(5.5e4);
    EXPECT_EQ(takeTrace(), Events{}) << "the cancelled call fell due inert";
    wheel.runDue(8e4);
    EXPECT_EQ(takeTrace(), (Events{"c0.A", "c0.B"}));
    EXPECT_EQ(wheel.pendingCount(), 0u);
}

TEST_F(SchedulerWheelTest, CallsBeyondTheWheelWaitForever) {
    schedule(0, std::numeric_limits<double>::infinity());
    schedule(1, 1e300);
    wheel.runDue(1e15);
    EXPECT_EQ(takeTrace(), Events{});
    EXPECT_EQ(wheel.pendingCount(), 2u);
    // Even these calls are kept rather than dropped: an infinite now releases both. The one at
    // 1e300 runs first because it is due earlier, although it was scheduled second.
    wheel.runDue(std::numeric_limits<double>::infinity());
    EXPECT_EQ(takeTrace(), (Events{"c1.A", "c0.A"}));
}

} // namespace
} // namespace seaside::test
