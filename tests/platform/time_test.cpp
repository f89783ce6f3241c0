// Time: scaled and unscaled deltas, the time scale, the cut of long frames, fixed physics steps,
// the clocks each phase sees, time since the scene loaded and the headless frame length.
#include "engine_fixture.h"

namespace seaside::test {
namespace {

// The clock as one hook saw it. The values are copied because the engine changes its clock between
// phases, so a reference would show only the last state.
struct Seen {
    std::string phase;
    double time;
    float deltaTime;
    bool inPhysicsStep;
};

// One list shared by all witnesses, engines and tests in the process. It has to be cleared before
// a stretch of frames is measured, or older records are counted again.
std::vector<Seen>& seen() {
    static std::vector<Seen> records;
    return records;
}

// Records the clock in each phase of a frame. onFrame also schedules a call with no delay, which
// runs in the same frame, after the frame hooks and before the late ones.
class TimeWitness : public Component {
public:
    void onPhysicsStep() override { record("physics"); }
    void onFrame() override {
        record("frame");
        schedule("TriggerRecord", 0);
    }
    void onLateFrame() override { record("late"); }
    void TriggerRecord() { record("scheduled"); }
    static void reflect(TypeBuilder<TimeWitness>& type) {
        type.name("Test.Time.TimeWitness");
        // schedule finds the method by this string, so it must match the one that onFrame passes.
        type.action("TriggerRecord", &TimeWitness::TriggerRecord);
    }

private:
    void record(std::string phase) {
        const Time& t = engine().time();
        seen().push_back({std::move(phase), t.time, t.deltaTime, t.inPhysicsStep});
    }
};

// Counts since the last clear, one record per witness and step. With two witnesses in an engine,
// each step would count twice.
int physicsSteps() {
    return static_cast<int>(
        std::count_if(seen().begin(), seen().end(), [](const Seen& s) { return s.phase == "physics"; }));
}

// Physics steps in each of `frames` frames of `delta` seconds.
std::vector<int> stepsPerFrame(Engine& engine, float delta, int frames) {
    // Adds its own witness, so call it once per engine. The frame of zero length gets the first
    // frame out of the way without moving the clock; after it the list is cleared before each
    // frame, so each entry is that frame's count alone.
    engine.createObject("Witness").addComponent<TimeWitness>();
    engine.frame(0); // first frame
    std::vector<int> steps;
    for (int i = 0; i < frames; ++i) {
        seen().clear();
        engine.frame(delta);
        steps.push_back(physicsSteps());
    }
    return steps;
}

class TimeTest : public EngineTest {
public:
    TimeTest() { seen().clear(); }
};

TEST_F(TimeTest, ScaledDeltaFollowsTheTimeScaleAndUnscaledDoesNot) {
    struct Case {
        float scale;
        float expectedDelta;
    };
    // At scale 0.5, two frames of 0.1 s give a delta of 0.05 and a time of 0.1, while the unscaled
    // clock reads 0.2. A negative scale acts like 0: time stands still and does not run backwards.
    // Each case has its own engine, so its clock starts at zero.
    for (const Case& c : {Case{1, 0.1f}, Case{0.5f, 0.05f}, Case{2, 0.2f}, Case{0, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.scale);
        Engine local(EngineConfig{.memoryPrefs = true});
        Time& time = local.time();
        time.timeScale = c.scale;
        local.frame(0.1f);
        local.frame(0.1f);
        EXPECT_FLOAT_EQ(time.deltaTime, c.expectedDelta);
        EXPECT_FLOAT_EQ(time.unscaledDeltaTime, 0.1f);
        EXPECT_NEAR(time.time, 2 * c.expectedDelta, 1e-6);
        EXPECT_NEAR(time.unscaledTime, 0.2, 1e-6);
        EXPECT_EQ(time.frameCount, 2);
    }
}

TEST_F(TimeTest, LongFramesAreCutAtTheMaximumDeltaBeforeScaling) {
    struct Case {
        float frame, maximum, scale, expectedDelta;
    };
    // The third case fixes the order: 0.5 is cut to 0.1 and then halved to 0.05. Scaling first
    // would give 0.25, cut to 0.1.
    const Case cases[] = {
        {0.5f, 1.0f / 3.0f, 1, 1.0f / 3.0f},
        {0.2f, 1.0f / 3.0f, 1, 0.2f},
        {0.5f, 0.1f, 0.5f, 0.05f},
        {0.5f, 0, 1, 0.5f}, // no positive maximum: no cut
    };
    for (const Case& c : cases) {
        Engine local(EngineConfig{.memoryPrefs = true});
        local.time().maximumDeltaTime = c.maximum;
        local.time().timeScale = c.scale;
        local.frame(c.frame);
        EXPECT_FLOAT_EQ(local.time().deltaTime, c.expectedDelta) << c.frame << " cut at " << c.maximum;
        EXPECT_FLOAT_EQ(local.time().unscaledDeltaTime, c.frame) << "the real length is not cut";
    }
}

TEST_F(TimeTest, NegativeOrNaNFrameLengthsCountAsZero) {
    // NaN compares false with everything, so a plain test for negative lengths would let it
    // through and spoil every later sum. The frame itself still counts.
    for (float bad : {-1.0f, std::nanf("")}) {
        Engine local(EngineConfig{.memoryPrefs = true});
        local.frame(bad);
        EXPECT_EQ(local.time().unscaledTime, 0);
        EXPECT_EQ(local.time().time, 0);
        EXPECT_EQ(local.time().frameCount, 1);
    }
}

TEST_F(TimeTest, PhysicsStepsAtTheFixedStepAsOftenAsScaledTimeAllows) {
    struct Case {
        const char* name;
        float delta;
        float scale;
        std::vector<int> steps;
    };
    // Steps run whenever scaled time has passed another multiple of 0.02 s, and the rest is
    // carried over. At 60 frames a second, 0.0167 is not enough for a step, 0.0333 reaches the
    // first and 0.05 the second. Frames of 0.5 s are cut to 1/3 s, so after one, two and three of
    // them 16, 33 and 50 steps are due: 16, 17 and 17.
    const Case cases[] = {
        {"frame = step", 0.02f, 1, {1, 1, 1, 1}},
        {"60 frames a second", 1.0f / 60.0f, 1, {0, 1, 1, 1, 1, 1, 0, 1}},
        {"20 frames a second", 0.05f, 1, {2, 3, 2, 3}},
        {"cut long frames", 0.5f, 1, {16, 17, 17}},
        {"half speed", 0.02f, 0.5f, {0, 1, 0, 1}},
        {"paused", 0.02f, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local(EngineConfig{.memoryPrefs = true});
        local.time().timeScale = c.scale;
        EXPECT_EQ(stepsPerFrame(local, c.delta, static_cast<int>(c.steps.size())), c.steps);
    }
}

// In a physics step the clock shows the time and length of that step; in the other phases it shows
// the frame's. A frame of 0.05 s holds steps at 0.02 and 0.04, which both run before the frame
// hooks see 0.05.
TEST_F(TimeTest, EachPhaseSeesItsOwnClock) {
    engine.createObject("Witness").addComponent<TimeWitness>();
    engine.frame(0);
    seen().clear();
    engine.frame(0.05f);
    ASSERT_EQ(seen().size(), 5u);
    const struct {
        const char* phase;
        double time;
        float deltaTime;
        bool inPhysicsStep;
    } expected[] = {
        {"physics", 0.02, 0.02f, true},    {"physics", 0.04, 0.02f, true}, {"frame", 0.05, 0.05f, false},
        {"scheduled", 0.05, 0.05f, false}, {"late", 0.05, 0.05f, false},
    };
    for (size_t i = 0; i < seen().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen()[i].phase, expected[i].phase);
        EXPECT_NEAR(seen()[i].time, expected[i].time, 1e-6);
        EXPECT_FLOAT_EQ(seen()[i].deltaTime, expected[i].deltaTime);
        EXPECT_EQ(seen()[i].inPhysicsStep, expected[i].inPhysicsStep);
    }
    // The fixed clock stays at the last whole step, and the 0.01 s left over goes towards the next
    // one.
    EXPECT_NEAR(engine.time().fixedTime, 0.04, 1e-6);
}

// Runs 120 frames of lengths that do not divide evenly into steps, so that rounding errors would
// have time to build up. Step n must still fall at n * 0.02, and not later than the frame that ran
// it.
TEST_F(TimeTest, PhysicsStepTimesAreWholeStepsAndNeverAheadOfTheirFrame) {
    for (float delta : {1.0f / 60, 0.015f, 0.033f, 0.07f}) {
        SCOPED_TRACE(delta);
        Engine local(EngineConfig{.memoryPrefs = true});
        local.createObject("Witness").addComponent<TimeWitness>();
        local.frame(0);
        seen().clear();
        int steps = 0;
        for (int frame = 0; frame < 120; ++frame) {
            local.frame(delta);
            for (const Seen& s : seen())
                if (s.phase == "physics") {
                    ++steps;
                    ASSERT_NEAR(s.time, steps * 0.02, 1e-6);
                    ASSERT_LE(s.time, local.time().time + 1e-9);
                }
            seen().clear();
        }
        // Counts how many whole steps fit into the time reached; 120 frames of 0.07 s make 8.4 s,
        // so 420. The small addition keeps a quotient just under a whole number from being rounded
        // down. The divisor is the float 0.02 widened to double, as the step length is a float.
        EXPECT_EQ(steps, static_cast<int>(std::floor(local.time().time / double{0.02f} + 1e-9)))
            << "every step that scaled time has reached ran";
    }
}

// A frame of 0.02 s holds four steps of 0.005. With a step of 0 none run, and the time that passes
// meanwhile is not saved up: once the step is 0.02 again, a frame of 0.02 s runs one step and no
// backlog.
TEST_F(TimeTest, ChangingTheStepLengthTakesEffectNextFrameAndAZeroStepStopsPhysicsWithoutABurst) {
    EXPECT_EQ(stepsPerFrame(engine, 0.02f, 1), (std::vector<int>{1}));
    engine.time().fixedDeltaTime = 0.005f;
    seen().clear();
    engine.frame(0.02f);
    EXPECT_EQ(physicsSteps(), 4);
    engine.time().fixedDeltaTime = 0;
    seen().clear();
    engine.runFrames(2);
    EXPECT_EQ(physicsSteps(), 0);
    engine.time().fixedDeltaTime = 0.02f;
    seen().clear();
    engine.frame(0.02f);
    EXPECT_EQ(physicsSteps(), 1);
}

TEST_F(TimeTest, TimeSinceLevelLoadRestartsAtSingleLoadsOnly) {
    // Both scenes load successfully and build nothing. The 30 frames before the first load put the
    // clock well past zero, so a time of 0 after it shows a restart. Six frames at the default
    // 1/60 s then make 0.1 s.
    engine.setBuild(
        {{"A", "a", [](Engine&, Scene&) { return true; }}, {"B", "b", [](Engine&, Scene&) { return true; }}});
    engine.runFrames(30);
    ASSERT_TRUE(engine.loadSceneNow(0));
    EXPECT_EQ(engine.time().timeSinceLevelLoad(), 0);
    engine.runFrames(6);
    EXPECT_NEAR(engine.time().timeSinceLevelLoad(), 0.1, 1e-5);
    ASSERT_TRUE(engine.loadSceneNow(1, LoadMode::Additive));
    engine.runFrames(6);
    EXPECT_NEAR(engine.time().timeSinceLevelLoad(), 0.2, 1e-5) << "additive loads do not restart it";
    ASSERT_TRUE(engine.loadSceneNow(1));
    engine.frame(0.25f);
    EXPECT_NEAR(engine.time().timeSinceLevelLoad(), 0.25, 1e-6);
}

TEST_F(TimeTest, TargetFrameRateSetsTheHeadlessFrameLength) {
    struct Case {
        int rate;
        float frameLength;
    };
    // The rate matters when frame is called without a length. Zero and negative rates fall back to
    // 60 frames a second. runSeconds uses the same length, so two seconds at a rate of 30 are 60
    // frames.
    for (const Case& c : {Case{60, 1.0f / 60}, Case{30, 1.0f / 30}, Case{120, 1.0f / 120}, Case{0, 1.0f / 60},
                          Case{-1, 1.0f / 60}}) {
        Engine local(EngineConfig{.memoryPrefs = true});
        local.time().targetFrameRate = c.rate;
        local.frame();
        EXPECT_FLOAT_EQ(local.time().unscaledDeltaTime, c.frameLength) << c.rate;
    }
    engine.time().targetFrameRate = 30;
    engine.runSeconds(2);
    EXPECT_EQ(engine.time().frameCount, 60);
}

} // namespace
} // namespace seaside::test
