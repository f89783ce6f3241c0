// Timers and time control: the one-shot and the repeating timer (including a rate of 0 or less),
// slow motion's hold on the time scale and the physics step, the target frame rate and the
// clock hour.
#include "kit_fixture.h"

#include "kit/getset/G_AddGetRealTime.h"
#include "kit/getset/G_AddGetSystemTime.h"
#include "kit/getset/G_AddSetSlowMotion.h"
#include "kit/getset/G_AddSetTargetFPS.h"
#include "kit/getset/G_AddSetTimer.h"
#include "kit/getset/G_AddSetTimerRepeat.h"
#include "platform/core/time.h"

#include <cmath>
#include <limits>
#include <string>

namespace seaside::kit::test {
namespace {

// Each enumerator's value serves as a bit index, so values 1 and 2 combine to 2 | 4 = 6. The
// result is cast back to E although it may match no enumerator, because the mask field has the
// enum's type. Values must lie between 0 and 31 for the shift to be valid.
template <class E> E maskOf(std::initializer_list<E> moments) {
    uint32_t bits = 0;
    for (E m : moments) bits |= 1u << static_cast<int32_t>(m);
    return static_cast<E>(bits);
}


// The last list of a row holds methods that are scheduled by name, such as TriggerTimer, which the
// repeating timer tests pass to isPending. Renaming one breaks that lookup as well as this table.
TEST(TimerShapes, AreRegisteredUnderTheirNamesWithTheirFieldsInOrder) {
    const TypeShape shapes[] = {
        {&Registry::typeOf<G_AddSetTimerRepeat>, "Tarvell.GetSet.G_AddSetTimerRepeat",
         {"selectTimerType", "triggerDelay", "repeatRate", "targetEvents"},
         {"OnTriggerStartRepeatTimer", "OnTriggerStopRepeatTimer"}, {"TriggerTimer"}},
        {&Registry::typeOf<G_AddSetSlowMotion>, "Tarvell.GetSet.G_AddSetSlowMotion",
         {"startScale", "slowdownSmooth", "slowdownLength", "minTimeScale", "maxTimeScale"},
         {"OnTrigerEnableSlowMotion"}, {}},
        {&Registry::typeOf<G_AddSetTargetFPS>, "Tarvell.GetSet.G_AddSetTargetFPS",
         {"selectTriggerEvent", "targetFPS"}, {"OnTriggerSetTargetFPS"}, {}},
        {&Registry::typeOf<G_AddGetRealTime>, "Tarvell.GetSet.G_AddGetRealTime", {"ReatTime"}, {}, {}},
        {&Registry::typeOf<G_AddGetSystemTime>, "Tarvell.GetSet.G_AddGetSystemTime", {}, {}, {}},
    };
    for (const TypeShape& shape : shapes) expectShape(shape, "_Tarvell/GetSet/");
    // The order matters, since the names are compared as a sequence. Both fields hold one plain
    // value, unlike the one-shot timer's field, which takes a mask from maskOf.
    const std::vector<std::string> starts = {"Nothing", "OnActivate", "OnTrigger"};
    for (const FieldInfo* choice : {Registry::typeOf<G_AddSetTimerRepeat>().field("selectTimerType"),
                                    Registry::typeOf<G_AddSetTargetFPS>().field("selectTriggerEvent")}) {
        EXPECT_FALSE(choice->mask) << choice->name << " is a single choice";
        EXPECT_EQ(choice->enumNames, starts);
    }

    // A type is given by its accessor function rather than by a reference, so the registry is
    // asked only when the row is used.
    struct Range {
        const TypeInfo& (*type)();
        const char* field;
        float min, max;
    };
    const Range ranges[] = {
        {&Registry::typeOf<G_AddSetTimerRepeat>, "triggerDelay", 0, 1000},
        {&Registry::typeOf<G_AddSetSlowMotion>, "startScale", 0, 10},
        {&Registry::typeOf<G_AddSetSlowMotion>, "slowdownSmooth", 0, 1},
        {&Registry::typeOf<G_AddSetSlowMotion>, "slowdownLength", 0, 50},
        {&Registry::typeOf<G_AddSetSlowMotion>, "minTimeScale", 0, 10},
        {&Registry::typeOf<G_AddSetSlowMotion>, "maxTimeScale", 0, 10},
    };
    for (const Range& r : ranges) {
        const FieldInfo* field = r.type().field(r.field);
        // This has to be an ASSERT: an unknown field name gives null, and the lines below
        // dereference it.
        ASSERT_NE(field, nullptr) << r.field;
        EXPECT_TRUE(field->hasRange) << r.field;
        EXPECT_EQ(field->rangeMin, r.min) << r.field;
        EXPECT_EQ(field->rangeMax, r.max) << r.field;
    }
}

// ---- One-shot timer ----------------------------------------------------------------------------

class TimerTest : public KitTest {
protected:
    // The timer is returned still dormant, so a test can choose when to wake it and note the time
    // its delay is counted from.
    G_AddSetTimer& timer(std::initializer_list<G_AddSetTimer::TimerEvent> moments, float seconds) {
        G_AddSetTimer& t = build<G_AddSetTimer>("Timer");
        t.selectTriggerEvent = maskOf(moments);
        t.triggerTime = seconds;
        callProbe(t.targetEvents);
        return t;
    }
};

using Tmr = G_AddSetTimer::TimerEvent;

// The timer is stopped with one of its three seconds left. The two inactive seconds would have
// covered that remainder, so a count of 0 shows it was cancelled and not just hidden.
TEST_F(TimerTest, DeactivationStopsTheTimerAndReactivationStartsAFullDelay) {
    G_AddSetTimer& t = timer({Tmr::OnActivate}, 3);
    wake(t);
    run(2);
    t.object().setActive(false);
    run(2);
    EXPECT_EQ(probe.count(), 0);
    const double reactivatedAt = now();
    t.object().setActive(true);
    run(4);
    ASSERT_EQ(probe.count(), 1);
    // A resumed timer would fire one second after reactivation; a full delay puts it at three.
    expectDueAt(probe.times[0], reactivatedAt, 3);
}

// The second start comes one second into a three second delay. Restarting the timer would move the
// event to 4 seconds, and running both would give two events; the single event at 3 rules out
// either.
TEST_F(TimerTest, AStartWhileRunningIsDroppedAndTheTimerFiresAtTheFirstDelay) {
    G_AddSetTimer& t = timer({Tmr::OnTrigger}, 3);
    wake(t);
    const double startedAt = now();
    t.OnTriggerActivateTimer();
    run(1);
    t.OnTriggerActivateTimer();
    run(4);
    ASSERT_EQ(probe.count(), 1);
    expectDueAt(probe.times[0], startedAt, 3);
}

TEST_F(TimerTest, TheCancellingEntryPointStopsARunningTimer) {
    G_AddSetTimer& t = timer({Tmr::OnTrigger}, 1);
    wake(t);
    t.OnTriggerDeactivateTimer();  // nothing running: no effect
    t.OnTriggerActivateTimer();
    run(0.5);
    t.OnTriggerDeactivateTimer();
    // The total is now 1.5 seconds after the start, past the one second delay, so the cancelled
    // event would have shown up.
    run(1);
    EXPECT_EQ(probe.count(), 0);
    // Cancelling must not leave the timer marked as running, or this start would be dropped like a
    // repeated one.
    t.OnTriggerActivateTimer();
    run(1.1);
    EXPECT_EQ(probe.count(), 1);
}

// ---- Repeating timer ---------------------------------------------------------------------------

class TimerRepeatTest : public KitTest {
protected:
    using Type = G_AddSetTimerRepeat::TimerType;

    // With Type::OnActivate the series begins inside this call, so a test must read now() before
    // calling it. Pass start as false when more fields have to be set before waking.
    G_AddSetTimerRepeat& repeater(Type type, float delay, float rate, bool start = true) {
        G_AddSetTimerRepeat& t = build<G_AddSetTimerRepeat>("Repeater");
        t.selectTimerType = type;
        t.triggerDelay = delay;
        t.repeatRate.constantValue = rate;
        callProbe(t.targetEvents);
        if (start) wake(t);
        return t;
    }
    // Each tick fell due `delay` after `from` and then every `rate`.
    void expectTicks(double from, double delay, double rate, int count) {
        // A failed ASSERT returns from this helper only, not from the calling test. It also keeps
        // the loop from indexing past the recorded times.
        ASSERT_EQ(probe.count(), count);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            // With a delay of 0.5 and a rate of 1 the ticks are due at 0.5, 1.5 and 2.5. Each is
            // measured from the start and not from the previous tick, so drift between ticks would
            // be noticed.
            expectDueAt(probe.times[i], from, delay + i * rate);
        }
    }
};

TEST_F(TimerRepeatTest, ActivationStartsASeriesAtTheFirstDelayThenAtTheRate) {
    // Read before the component is woken, because waking it starts the series.
    const double activatedAt = now();
    repeater(Type::OnActivate, 0.5f, 1);
    run(3);
    expectTicks(activatedAt, 0.5, 1, 3);
}

TEST_F(TimerRepeatTest, StartingTwiceGivesOneSeries) {
    G_AddSetTimerRepeat& t = repeater(Type::OnTrigger, 0.5f, 1);
    const double startedAt = now();
    t.OnTriggerStartRepeatTimer();
    run(0.2);
    t.OnTriggerStartRepeatTimer();
    run(2);
    expectTicks(startedAt, 0.5, 1, 2);
}

TEST_F(TimerRepeatTest, StopThenStartBeginsWithTheFirstDelayAgain) {
    G_AddSetTimerRepeat& t = repeater(Type::OnTrigger, 0.5f, 1);
    t.OnTriggerStopRepeatTimer();  // nothing running: no effect
    t.OnTriggerStartRepeatTimer();
    run(0.7);
    ASSERT_EQ(probe.count(), 1);
    t.OnTriggerStopRepeatTimer();
    run(2);
    EXPECT_EQ(probe.count(), 1);
    // count() follows this list, so clearing it lets expectTicks judge the new series alone.
    probe.times.clear();
    const double restartedAt = now();
    t.OnTriggerStartRepeatTimer();
    run(1.7);
    expectTicks(restartedAt, 0.5, 1, 2);
}

// The rate drops to 0.1 after the first tick. The later ticks still come at 1.5 and 2.5, so a
// running series keeps the rate it started with, and a new rate needs a stop and a start.
TEST_F(TimerRepeatTest, TheRateIsReadWhenTheSeriesStarts) {
    Var_Float& rate = engine.assets().create<Var_Float>("F_Rate");
    rate.Value = 1;
    // The rate of 0 passed here is never used: the reference is switched to the variable before
    // the component wakes.
    G_AddSetTimerRepeat& t = repeater(Type::OnTrigger, 0.5f, 0, false);
    t.repeatRate.useConstant = false;
    t.repeatRate.variable = &rate;
    wake(t);
    const double startedAt = now();
    t.OnTriggerStartRepeatTimer();
    run(0.6);
    rate.Value = 0.1f;
    run(2);
    expectTicks(startedAt, 0.5, 1, 3);
}

// Deactivation comes one second in, after the tick at 0.5 and before the one at 1.5. The new
// series begins with the first delay again, without the tick that was still owed.
TEST_F(TimerRepeatTest, DeactivationStopsTheSeriesAndReactivationStartsItAfresh) {
    G_AddSetTimerRepeat& t = repeater(Type::OnActivate, 0.5f, 1);
    run(1);
    t.object().setActive(false);
    run(3);
    ASSERT_EQ(probe.count(), 1);
    probe.times.clear();
    const double reactivatedAt = now();
    t.object().setActive(true);
    run(1.7);
    expectTicks(reactivatedAt, 0.5, 1, 2);
}

TEST_F(TimerRepeatTest, EachStartMomentWorksOnlyForItsOwnType) {
    struct Case {
        Type type;
        bool activationStarts, entryStarts;
    };
    for (const Case& c : {Case{Type::OnActivate, true, false}, Case{Type::OnTrigger, false, true},
                          Case{Type::Nothing, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        G_AddSetTimerRepeat& t = repeater(c.type, 0.1f, 1);
        // This passes the first tick at 0.1, but with a rate of 1 the next one is outstanding, so
        // a started series still reports as pending.
        run(0.2);
        EXPECT_EQ(t.isPending("TriggerTimer"), c.activationStarts);
        // Stopping first removes a series begun by activation. Otherwise the check after the start
        // call could not tell which of the two moments had begun it.
        t.OnTriggerStopRepeatTimer();
        t.OnTriggerStartRepeatTimer();
        EXPECT_EQ(t.isPending("TriggerTimer"), c.entryStarts);
        t.object().setActive(false);
    }
}

// A rate of 0 or less ticks once in every frame in which game time moves on: never more than
// once a frame, never while the game is paused, and stopping ends it.
TEST_F(TimerRepeatTest, ARateOfZeroOrLessTicksOnceAFrame) {
    // NaN is included because it fails every ordered comparison: a test for rate > 0 sends it down
    // the same path as zero, while a test for rate <= 0 would miss it.
    for (float rate : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(rate);
        probe.times.clear();
        G_AddSetTimerRepeat& t = repeater(Type::OnTrigger, 0.1f, rate);
        const double startedAt = now();
        t.OnTriggerStartRepeatTimer();
        int ticksBefore = 0;
        int frames = 0;
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // let the loop run one frame too many.
        while (now() < startedAt + 1 - 1e-9) {
            engine.frame();
            ++frames;
            const int ticks = probe.count() - ticksBefore;
            EXPECT_LE(ticks, 1) << "frame " << frames;
            // Around the first due moment a frame may have no tick or one. From one frame after
            // the delay onwards, exactly one is required.
            if (now() >= startedAt + 0.1 + kFrame) {
                EXPECT_EQ(ticks, 1) << "frame " << frames;
            }
            ticksBefore = probe.count();
        }
        ASSERT_GT(probe.count(), 0);
        expectDueAt(probe.times[0], startedAt, 0.1);

        // Frames keep running with the scale at 0, but game time does not advance. After the scale
        // is restored, a single frame gives a single tick, so the paused frames are not made up
        // for.
        engine.time().timeScale = 0;
        engine.runFrames(10);
        EXPECT_EQ(probe.count(), ticksBefore) << "no ticks while game time stands still";
        engine.time().timeScale = 1;
        engine.frame();
        EXPECT_EQ(probe.count(), ticksBefore + 1);

        t.OnTriggerStopRepeatTimer();
        engine.runFrames(10);
        EXPECT_EQ(probe.count(), ticksBefore + 1);
        // The probe is shared by all three rates, so each repeater is switched off before the next
        // one is built.
        t.object().setActive(false);
    }
}

// ---- Slow motion --------------------------------------------------------------------------------

class SlowMotionTest : public KitTest {
protected:
    G_AddSetSlowMotion& slowMotion() {
        G_AddSetSlowMotion& s = build<G_AddSetSlowMotion>("SlowMotion");
        wake(s);
        return s;
    }
    float scale() { return engine.time().timeScale; }
    float physicsStep() { return engine.time().fixedDeltaTime; }
};

// The climb is measured in real seconds, because game seconds shrink along with the scale. After
// one second it is 0.05 + 0.5 = 0.55; after two it would be 1.05 and is cut to 1.
TEST_F(SlowMotionTest, TheDefaultsDropTheScaleAndClimbBackAtHalfAPerRealSecond) {
    G_AddSetSlowMotion& s = slowMotion();
    s.OnTrigerEnableSlowMotion();
    EXPECT_EQ(scale(), 0.05f);
    EXPECT_FLOAT_EQ(physicsStep(), 0.001f);
    run(1);
    EXPECT_NEAR(scale(), 0.55f, 1e-5f);
    run(1);
    EXPECT_EQ(scale(), 1.0f) << "held at the upper bound";
    EXPECT_FLOAT_EQ(physicsStep(), 0.001f) << "the shortened step stays";
}

TEST_F(SlowMotionTest, ATriggerWhileTheScaleIsBelowStartScaleIsIgnored) {
    G_AddSetSlowMotion& s = slowMotion();
    s.OnTrigerEnableSlowMotion();
    // Half a real second lifts the scale from 0.05 to about 0.3, well short of the bound, so a
    // second trigger that took effect would visibly drop it again.
    run(0.5);
    const float climbing = scale();
    // The step still holds the shortened value from the first trigger. Setting another one makes
    // it possible to see whether the ignored trigger writes it again.
    engine.time().fixedDeltaTime = 0.02f;
    s.OnTrigerEnableSlowMotion();
    EXPECT_EQ(scale(), climbing);
    EXPECT_EQ(physicsStep(), 0.02f);

    s.startScale = 2;
    // The scale is back at its upper bound of 1 after this, so the next trigger is refused because
    // of startScale alone and not because a climb is under way.
    run(2);
    s.OnTrigerEnableSlowMotion();
    EXPECT_EQ(scale(), 1.0f) << "the scale is below a start scale of 2";
}

// Whoever else sets the scale, an active slow motion pulls it into its bounds and raises it.
TEST_F(SlowMotionTest, WhileActiveItOwnsTheTimeScale) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float length, min, max, before, after;
    };
    // The first row adds one frame of 1/60 second at a rate of 1/2, about 0.0083. In the length 0
    // row the rate has no finite value, so the result has to come from the upper bound. NaN would
    // spread through the sum and stay in the time scale if the bounds did not catch it.
    const Case cases[] = {
        {"a pause climbs at 1 / length per real second", 2, 0, 1, 0, 0.5f / 60},
        {"above the upper bound gives the upper bound", 2, 0, 1, 5, 1},
        {"below the lower bound gives the lower bound", 2, 0.2f, 1, 0, 0.2f},
        {"a length of 0 climbs to the upper bound at once", 0, 0, 0.8f, 0.05f, 0.8f},
        {"not a number gives the lower bound", 2, 0.1f, 1, kNaN, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G_AddSetSlowMotion& s = slowMotion();
        s.slowdownLength = c.length;
        s.minTimeScale = c.min;
        s.maxTimeScale = c.max;
        engine.time().timeScale = c.before;
        // One frame is enough, and no trigger is called: being active is all it takes for the
        // component to write the scale.
        engine.frame();
        EXPECT_NEAR(scale(), c.after, 1e-6f);
        // An earlier instance left active would go on writing the same global scale with its own
        // bounds and spoil the next case.
        s.object().setActive(false);
    }
}

TEST_F(SlowMotionTest, AnInactiveSlowMotionLeavesTheScaleAlone) {
    G_AddSetSlowMotion& s = slowMotion();
    s.object().setActive(false);
    engine.time().timeScale = 0.3f;
    run(1);
    EXPECT_EQ(scale(), 0.3f);
}

// ---- Frame rate and clock -----------------------------------------------------------------------

TEST_F(KitTest, TargetFPSSetsSixtyForAnyNonZeroValueAtItsChosenMoment) {
    using Moment = G_AddSetTargetFPS::TimerEvent;
    // The starting rate of 25 serves as a marker: a case that expects 25 expects the component to
    // have written nothing at that moment.
    struct Case {
        Moment moment;
        float targetFPS;
        int afterActivation, afterEntry;
    };
    const Case cases[] = {
        {Moment::OnActivate, 30, 60, 25},
        {Moment::OnActivate, 0, 25, 25},
        {Moment::OnTrigger, 30, 25, 60},
        {Moment::OnTrigger, 0, 25, 25},
        {Moment::OnTrigger, -1, 25, 60},
        {Moment::Nothing, 30, 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "moment " << static_cast<int>(c.moment) << ", " << c.targetFPS);
        engine.time().targetFrameRate = 25;
        G_AddSetTargetFPS& fps = build<G_AddSetTargetFPS>("FPS");
        fps.selectTriggerEvent = c.moment;
        fps.targetFPS.constantValue = c.targetFPS;
        wake(fps);
        EXPECT_EQ(engine.time().targetFrameRate, c.afterActivation) << "at once, not scheduled";
        // The marker is put back so that the entry point is judged on its own, whatever activation
        // has already written.
        engine.time().targetFrameRate = 25;
        fps.OnTriggerSetTargetFPS();
        EXPECT_EQ(engine.time().targetFrameRate, c.afterEntry);
    }
}

TEST_F(KitTest, RealTimeKeepsAndLogsTheClockHourBeforeItsFirstFrame) {
    // Capturing starts before the component is built, so a line logged during building or
    // activation would be caught too.
    LogCapture log;
    G_AddGetRealTime& clock = build<G_AddGetRealTime>("Clock");
    wake(clock);
    EXPECT_TRUE(log.lines().empty()) << "read before the first frame, not on activation";
    // The hour is read on both sides of the frame, since it may change in between: with 10 before
    // and 11 after, either value is accepted.
    const int hourBefore = localDateTimeNow().hour;
    engine.frame();
    const int hourAfter = localDateTimeNow().hour;
    EXPECT_TRUE(clock.ReatTime == hourBefore || clock.ReatTime == hourAfter) << clock.ReatTime;
    EXPECT_GE(clock.ReatTime, 0);
    EXPECT_LE(clock.ReatTime, 23);
    // The extra frames would bring out a component that logs on every frame; exactly one line may
    // be there afterwards.
    engine.runFrames(5);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, "ReatTime: " + std::to_string(clock.ReatTime));
}

} // namespace
} // namespace seaside::kit::test
