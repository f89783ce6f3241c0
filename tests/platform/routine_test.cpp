// Resumable routines: waits in scaled and real seconds and for the next frame, stopping with the
// object (the coroutine frame and its locals go), and routines that stop, deactivate or destroy
// their own object while they run.
#include "engine_fixture.h"

#include "platform/core/scheduler.h"

namespace seaside::test {
namespace {

// Lives in a routine's coroutine frame, so its note appears both when the body runs to its end and
// when a waiting routine is thrown away. The tests tell the two apart by the notes around it.
struct Sentinel {
    ~Sentinel() { note("locals destroyed"); }
};

std::string at(const Engine& engine) {
    std::string text = "@";
    text += std::to_string(engine.time().frameCount);
    return text;
}

class Runner : public Component {
public:
    bool startZeroWaitInFrame = false;
    void onFrame() override {
        // The exchange clears the flag as it reads it, so one request starts one routine even
        // though this hook runs again in later frames.
        if (!std::exchange(startZeroWaitInFrame, false)) return;
        note("start" + at(engine()));
        startRoutine(wait(seconds(0)));
    }

    // The wait is taken by value and so is copied into the coroutine frame, where it outlives the
    // call that created the routine.
    Routine wait(WaitSeconds how) {
        Sentinel sentinel;
        co_await how;
        note("woke" + at(engine()));
    }
    // There is a wait after the last tick too, so the locals go one frame after it: ticks(3)
    // started at frame 1 ticks at 1, 2 and 3 and ends at frame 4.
    Routine ticks(int count) {
        Sentinel sentinel;
        for (int i = 0; i < count; ++i) {
            note("tick" + at(engine()));
            co_await nextFrame();
        }
    }
    // Runs `act` after one frame, then notes whether it got past its next wait.
    Routine actThenWait(std::function<void(Runner&)> act) {
        Sentinel sentinel;
        co_await nextFrame();
        // The act may stop the very routine that is running it. The coroutine frame has to survive
        // until the next co_await, since the lines after this one still run in it.
        act(*this);
        note("after the act");
        co_await nextFrame();
        note("past the next wait");
    }
    // Waits without a trace, then ends.
    Routine idle(int frames) {
        for (int i = 0; i < frames; ++i)
            co_await nextFrame();
    }
    // Has no Sentinel of its own, so a "locals destroyed" in the trace can come only from the
    // inner ticks routine.
    Routine startsAnother() {
        note("outer begins");
        startRoutine(ticks(2));
        note("outer goes on");
        co_await nextFrame();
        note("outer ends");
    }
    static void reflect(TypeBuilder<Runner>& type) { type.name("Test.Routine.Runner"); }
};

// Starts three ticks on the Runner beside it from the frame hook or the after-frame hook, once.
class HookStarter : public Component {
public:
    bool inFrame = false, inLateFrame = false;
    void onFrame() override {
        if (std::exchange(inFrame, false)) start();
    }
    void onLateFrame() override {
        if (std::exchange(inLateFrame, false)) start();
    }
    // Needs a Runner on the same object, as the result of the lookup is dereferenced unchecked.
    void start() {
        Runner& runner = *object().getComponent<Runner>();
        runner.startRoutine(runner.ticks(3));
    }
    static void reflect(TypeBuilder<HookStarter>& type) { type.name("Test.Routine.HookStarter"); }
};

class RoutineTest : public EngineTest {
public:
    // Runs one frame of zero length and drops its trace, so each test begins at frame 1 with an
    // empty trace. The frame numbers expected below count from there.
    RoutineTest() : runner(engine.createObject("R").addComponent<Runner>()) {
        engine.frame(0);
        takeTrace();
    }
    Runner& runner;
};

TEST_F(RoutineTest, RoutineRunsAtOnceUpToItsFirstWait) {
    runner.startRoutine(runner.ticks(3));
    EXPECT_EQ(takeTrace(), (Events{"tick@1"}));
    engine.runFrames(3);
    EXPECT_EQ(takeTrace(), (Events{"tick@2", "tick@3", "locals destroyed"}));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, SecondsAreScaledRealSecondsAreNot) {
    struct Case {
        const char* name;
        WaitSeconds wait;
        float timeScale;
        // For example, 0.045 s is not reached after four frames (0.04 s) but is after five (0.05
        // s). With a time scale of 0 the scaled clock stands still and the wait never ends.
        int framesToWake; // frames of 0.01 s; 0: not within 100 frames
    };
    const Case cases[] = {
        {"scaled", seconds(0.045f), 1, 5},
        {"scaled at half speed", seconds(0.045f), 0.5f, 10},
        {"scaled while paused", seconds(0.045f), 0, 0},
        {"real while paused", realSeconds(0.045f), 0, 5},
        {"real at double speed", realSeconds(0.045f), 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.time().timeScale = c.timeScale;
        runner.startRoutine(runner.wait(c.wait));
        int frames = 0;
        // Starting the wait notes nothing, so the first non-empty trace is the waking. Each check
        // also empties the trace, and the count of 100 stands for no waking at all.
        while (frames < 100 && takeTrace().empty()) {
            engine.frame(0.01f);
            ++frames;
        }
        EXPECT_EQ(frames == 100 ? 0 : frames, c.framesToWake);
        // The paused case leaves its routine waiting, and it would wake during a later case.
        // Deactivation stops it, and the object must be active again before the next case can
        // start a routine.
        runner.object().setActive(false);
        runner.object().setActive(true);
        takeTrace();
    }
}

TEST_F(RoutineTest, AZeroWaitResumesAtTheNextFrameNotInTheSameOne) {
    // The routine starts in the frame hook of frame 2 with a wait that is due at once. Waking at 3
    // shows that it is not resumed again later in frame 2.
    runner.startZeroWaitInFrame = true;
    engine.frame();
    engine.frame();
    EXPECT_EQ(takeTrace(), (Events{"start@2", "woke@3", "locals destroyed"}));
}

TEST_F(RoutineTest, ARoutineRunsOnceAFrameWhereverInTheFrameItWasStarted) {
    struct Case {
        const char* name;
        void (*arrange)(HookStarter&);
        int64_t framesUntilStart; // 0: arrange starts it
    };
    const Case cases[] = {
        {"from a frame hook", [](HookStarter& s) { s.inFrame = true; }, 1},
        {"from an after-frame hook", [](HookStarter& s) { s.inLateFrame = true; }, 1},
        {"between frames", [](HookStarter& s) { s.start(); }, 0},
    };
    HookStarter& starter = runner.object().addComponent<HookStarter>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Routines that end a frame before, so the finished records are cleared out in the pass
        // of the frame the new one starts in.
        for (int i = 0; i < 40; ++i)
            runner.startRoutine(runner.idle(1));
        engine.frame();
        c.arrange(starter);
        // A hook start has its first tick in the coming frame, while a start between frames ticks
        // at once under the current frame number. Three more frames cover the other two ticks and
        // the end; a routine resumed twice in its first frame would show a repeated number.
        const int64_t first = engine.time().frameCount + c.framesUntilStart;
        engine.runFrames(static_cast<int>(c.framesUntilStart) + 3);
        const auto tick = [&](int64_t frame) { return "tick@" + std::to_string(frame); };
        EXPECT_EQ(takeTrace(), (Events{tick(first), tick(first + 1), tick(first + 2), "locals destroyed"}));
        EXPECT_EQ(engine.routines().count(), 0u);
    }
}

TEST_F(RoutineTest, DeactivationOrDestructionStopsTheRoutineAndDestroysItsLocals) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Runner&)> stop;
    };
    const Case cases[] = {
        {"object deactivated", [](Engine&, Runner& r) { r.object().setActive(false); }},
        {"parent deactivated", [](Engine&, Runner& r) { r.transform().parent()->object().setActive(false); }},
        {"object destroyed", [](Engine& e, Runner& r) { e.destroy(r.object()); }},
        {"component destroyed", [](Engine& e, Runner& r) { e.destroy(r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& parent = engine.createObject("Parent");
        SceneObject& child = engine.createObject("Child");
        child.transform().setParent(&parent.transform());
        // One case destroys the child, after which the plain reference must not be used. The Ref
        // reads null then, so the later reactivation can skip it.
        Ref<SceneObject> childRef(&child);
        Runner& r = child.addComponent<Runner>();
        // A hundred ticks cannot run out within this test, so the locals can go only because the
        // routine was stopped.
        r.startRoutine(r.ticks(100));
        engine.frame();
        c.stop(engine, r);
        engine.frame();
        Events events = takeTrace();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "locals destroyed");
        // Exactly one note means that the coroutine frame was destroyed, and not twice, whichever
        // way it was stopped.
        EXPECT_EQ(std::count(events.begin(), events.end(), "locals destroyed"), 1);
        engine.runFrames(3);
        EXPECT_TRUE(takeTrace().empty()) << "stopped for good";
        // Both the parent and the child are switched on, since the cases deactivate one or the
        // other. A routine that was merely paused would tick again now.
        parent.setActive(true);
        if (SceneObject* alive = childRef.get()) alive->setActive(true);
        engine.runFrames(2);
        EXPECT_TRUE(takeTrace().empty()) << "activation does not bring it back";
        EXPECT_EQ(engine.routines().count(), 0u);
        engine.destroy(parent);
        engine.frame();
    }
}

// Enabling belongs to the component and activity to its object; only the latter ends routines. The
// routine goes on to its normal end at frame 3.
TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    runner.startRoutine(runner.ticks(2));
    runner.setEnabled(false);
    engine.runFrames(2);
    EXPECT_EQ(takeTrace(), (Events{"tick@1", "tick@2", "locals destroyed"}));
}

TEST_F(RoutineTest, RoutineMayStopDeactivateOrDestroyItsOwnObjectWhileRunning) {
    struct Case {
        const char* name;
        std::function<void(Runner&)> act;
    };
    const Case cases[] = {
        {"stops its own routines", [](Runner& r) { r.stopRoutines(); }},
        {"deactivates its object", [](Runner& r) { r.object().setActive(false); }},
        {"deactivates and reactivates its object",
         [](Runner& r) {
             r.object().setActive(false);
             r.object().setActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runner& r = engine.createObject("Self").addComponent<Runner>();
        r.startRoutine(r.actThenWait(c.act));
        // The first frame runs the act and the second would note "past the next wait" if the
        // routine had lived on. The third leaves room for a late resumption to show.
        engine.runFrames(3);
        EXPECT_EQ(takeTrace(), (Events{"after the act", "locals destroyed"}))
            << "it runs on to its next wait, then it is gone";
        EXPECT_EQ(engine.routines().count(), 0u);
        engine.destroy(r.object());
        engine.frame();
    }

    // Destruction waits for the end of the frame, so the routine ends at its next wait.
    Runner& doomed = engine.createObject("Doomed").addComponent<Runner>();
    doomed.startRoutine(doomed.actThenWait([](Runner& r) { r.engine().destroy(r.object()); }));
    engine.runFrames(3);
    EXPECT_EQ(takeTrace(), (Events{"after the act", "locals destroyed"}));
}

TEST_F(RoutineTest, RoutineMayStartAnotherWhileItRuns) {
    runner.startRoutine(runner.startsAnother());
    // startRoutine runs the inner routine up to its first wait before it returns, so its tick
    // falls between the two notes of the outer one.
    EXPECT_EQ(takeTrace(), (Events{"outer begins", "tick@1", "outer goes on"}));
    engine.runFrames(2);
    // The outer routine is resumed first, in the order of starting, although the inner one reached
    // its wait earlier.
    EXPECT_EQ(takeTrace(), (Events{"outer ends", "tick@2", "locals destroyed"}));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, StartingARoutineOnAnInactiveObjectIsRefused) {
    runner.object().setActive(false);
    runner.startRoutine(runner.ticks(3));
    // Not even "locals destroyed" is noted: the body was never entered, so its Sentinel was never
    // built. Activating the object afterwards does not start the refused routine late.
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "Runner on 'R' cannot start a routine while its object is inactive"));
    runner.object().setActive(true);
    engine.runFrames(2);
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_EQ(engine.routines().count(), 0u);
}

} // namespace
} // namespace seaside::test

namespace seaside::test {
namespace {

TEST_F(RoutineTest, TheWaitsOfAComponentsRoutinesAreListed) {
    Runner& other = engine.createObject("Other").addComponent<Runner>();
    runner.startRoutine(runner.wait(seconds(2)));
    runner.startRoutine(runner.ticks(3));
    other.startRoutine(other.wait(realSeconds(1)));
    const std::vector<RoutineRunner::Waiting> waits = engine.routines().waitingFor(runner);
    // The wait of the other Runner is left out, and the two that remain come in the order they
    // were started.
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0].wait, RoutineWait::Seconds);
    // The wake time is a point on the scaled clock, the time at the start plus 2 s, and not a
    // remaining duration.
    EXPECT_NEAR(waits[0].wakeTime, engine.time().time + 2, 1e-6);
    EXPECT_EQ(waits[1].wait, RoutineWait::NextFrame);
    const std::vector<RoutineRunner::Waiting> others = engine.routines().waitingFor(other);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].wait, RoutineWait::RealSeconds);
}

} // namespace
} // namespace seaside::test
