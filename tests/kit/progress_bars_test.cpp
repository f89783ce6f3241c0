// The progress bars: the steady fill that never goes back, the timed fill, the eased fill that
// keeps firing while full, their completion lists, activation resets and turning to the camera.
#include "kit_fixture.h"

#include "kit/ui/UI_AddProgressOnTrigger.h"
#include "kit/ui/UI_AddProgressbarTimer.h"
#include "kit/ui/UI_AddProgressbarValue.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"

#include <limits>

namespace seaside::kit::test {
namespace {

// Only the constant side is filled in; this works because a default-built reference reads its
// constant until useConstant is cleared.
template <class R> R constant(typename R::ValueType value) {
    R reference;
    reference.constantValue = value;
    return reference;
}

// Clears useConstant without naming a variable, which gives the reference nothing to read or
// write.
template <class R> R missingVariable() {
    R reference;
    reference.useConstant = false;
    return reference;
}

// One image and one probe serve every bar a test builds, so a test that loops over cases must
// reset both between them.
class ProgressBarsTest : public KitTest {
protected:
    // The image lives on its own object, so deactivating or destroying a bar's object does not
    // touch the image itself.
    Image& image = engine.createObject("Bar", &scene).addComponent<Image>();

    ProgressBarsTest() { image.setFillAmount(0); }

    // The bar comes back awake but not enabled. The fill target is current / max, and the probe
    // hears the completion list after the delay.
    UI_AddProgressOnTrigger& triggerBar(int32_t current, int32_t max, float delay = 0.5f) {
        auto& bar = build<UI_AddProgressOnTrigger>("TriggerBar");
        bar.progressImage = &image;
        bar.curentProgressValue = constant<Reference_Integer>(current);
        bar.maxProgressValue = constant<Reference_Integer>(max);
        bar.delayTime = constant<Reference_Float>(delay);
        callProbe(bar.triggerEvents);
        wake(bar);
        return bar;
    }
    UI_AddProgressbarTimer& timerBar(float seconds, float delay = 0.5f) {
        auto& bar = build<UI_AddProgressbarTimer>("TimerBar");
        bar.progressImage = &image;
        bar.progressTime = constant<Reference_Float>(seconds);
        bar.delayTime = constant<Reference_Float>(delay);
        callProbe(bar.triggerEvents);
        wake(bar);
        return bar;
    }
    // With the maximum fixed at 1, the current value is the ratio itself. Callers set the current
    // value after this returns, because waking the bar writes zero to it.
    UI_AddProgressbarValue& valueBar(float smooth, float delay = 0.5f) {
        auto& bar = build<UI_AddProgressbarValue>("ValueBar");
        bar.progressImage = &image;
        bar.progressSmooth = constant<Reference_Float>(smooth);
        bar.maxProgressValue = constant<Reference_Float>(1);
        bar.delayTime = constant<Reference_Float>(delay);
        callProbe(bar.triggerEvents);
        wake(bar);
        return bar;
    }
};

TEST_F(ProgressBarsTest, TypesShowTheirNamesFieldsAndEntryPoints) {
    // The names are spelled as registered, including curentProgressValue, so renaming a member
    // means changing its row too.
    const TypeShape shapes[] = {
        {&Registry::typeOf<UI_AddProgressOnTrigger>,
         "Tarvell.UI.UI_AddProgressOnTrigger",
         {"progressImage", "updateSmooth", "maxProgressValue", "minProgressValue", "curentProgressValue",
          "selectLookAt", "delayTime", "triggerEvents", "isEnableTimer", "mainCamera", "currentProgress"},
         {"OnTriggerEnableProgressbar", "OnTriggerSetCurrentProgressValue",
          "OnTriggerSetCurrentProgressValueIncrement", "OnTriggerSetMinProgressValue",
          "OnTriggerSetMaxProgressValue"},
         {"TriggerEvents"}},
        {&Registry::typeOf<UI_AddProgressbarTimer>,
         "Tarvell.UI.UI_AddProgressbarTimer",
         {"progressImage", "progressTime", "selectLookAt", "delayTime", "triggerEvents", "ActiveTime",
          "isEnableTimer", "mainCamera"},
         {"OnTriggerEnableProgressbarTimer"},
         {"TriggerEvents"}},
        {&Registry::typeOf<UI_AddProgressbarValue>,
         "Tarvell.UI.UI_AddProgressbarValue",
         {"progressImage", "progressSmooth", "maxProgressValue", "minProgressValue", "curentProgressValue",
          "selectLookAt", "delayTime", "triggerEvents", "startTime", "isEnableTimer", "mainCamera"},
         {"OnTriggerEnableProgressbar"},
         {"TriggerEvents"}},
    };
    for (const TypeShape& shape : shapes)
        expectShape(shape, "_Tarvell/UI/");
}

// The ratio goes 3/10, then 1/10, then 10/10, which shows in turn the hold, the refusal to go back
// and the completion.
TEST_F(ProgressBarsTest, TriggerBarHoldsPastItsRatioThenRunsToFullAndFiresOnce) {
    auto& bar = triggerBar(3, 10);
    run(1);
    EXPECT_EQ(image.fillAmount(), 0) << "disabled until its entry point";
    bar.OnTriggerEnableProgressbar(true);
    // The fill gains about one frame's time per frame, so 0.3 takes roughly 0.3 s and the rest of
    // the two seconds shows it holding.
    run(2);
    // It stops on the first step past 0.3.
    EXPECT_GT(image.fillAmount(), 0.3f);
    // The overshoot is at most one step, 1/60 s or about 0.0167, with 1e-5 added for rounding.
    EXPECT_LE(image.fillAmount(), 0.3f + kFrame + 1e-5);
    const float held = image.fillAmount();

    bar.OnTriggerSetCurrentProgressValue(1);
    run(1);
    EXPECT_EQ(image.fillAmount(), held) << "a lower value never takes the fill back";

    bar.OnTriggerSetCurrentProgressValue(10);
    // Stepping single frames leaves now() at the frame that filled the bar, and the 5 second limit
    // ends the loop if it never does.
    while (image.fillAmount() < 1 && now() < 5)
        engine.frame();
    const double full = now();
    EXPECT_EQ(image.fillAmount(), 1);
    EXPECT_FALSE(bar.isEnableTimer) << "full switches the bar off";
    run(1);
    ASSERT_EQ(probe.count(), 1);
    // The delay counts from the frame that reached full, not from the call that enabled the bar.
    expectDueAt(probe.times[0], full, 0.5);
}

TEST_F(ProgressBarsTest, TriggerBarRatioEdges) {
    struct Case {
        int32_t current, max;
        bool completes;
        float fill;
    };
    // These results match float division: 5/0 is infinity, 0/0 is NaN and fails every comparison,
    // and -2/4 is -0.5, below an empty fill. Integer division would be undefined for the first two
    // rows.
    const Case cases[] = {
        {5, 0, true, 1},  // infinite ratio fills up
        {0, 0, false, 0}, // no ratio, no movement
        {-2, 4, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << "/" << c.max);
        // The previous row may have left the shared image full and a time in the probe.
        image.setFillAmount(0);
        probe.times.clear();
        auto& bar = triggerBar(c.current, c.max);
        bar.OnTriggerEnableProgressbar(true);
        run(3);
        EXPECT_EQ(image.fillAmount(), c.fill);
        EXPECT_EQ(probe.count(), c.completes ? 1 : 0);
        // The old bar goes before the next row builds its own, so two bars never drive the same
        // image.
        engine.destroy(bar.object());
        engine.frame();
    }
}

TEST_F(ProgressBarsTest, TriggerBarEntryPointsWriteThroughTheirReferences) {
    Var_Integer& shared = engine.assets().create<Var_Integer>("I_Progress");
    shared.Value = 4;
    auto& bar = build<UI_AddProgressOnTrigger>("TriggerBar");
    bar.curentProgressValue.useConstant = false;
    bar.curentProgressValue.variable = &shared;
    wake(bar);
    // 4 + 3 = 7 also shows that waking this bar keeps the shared value, whereas the value bar
    // zeroes its own.
    bar.OnTriggerSetCurrentProgressValueIncrement(3);
    EXPECT_EQ(shared.Value, 7);
    // 7 + 2147483647 is 6 past 2^31, which wraps to the minimum plus 6.
    bar.OnTriggerSetCurrentProgressValueIncrement(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(shared.Value, std::numeric_limits<int32_t>::min() + 6) << "wraps instead of overflowing";
    bar.OnTriggerSetCurrentProgressValue(2);
    EXPECT_EQ(shared.Value, 2);
    // These two references were left on their constant side, so the entry points must write the
    // constant that Value() reads back.
    bar.OnTriggerSetMaxProgressValue(9);
    bar.OnTriggerSetMinProgressValue(1);
    EXPECT_EQ(bar.maxProgressValue.Value(), 9);
    EXPECT_EQ(bar.minProgressValue.Value(), 1);

    // References set to a variable that was never given: nothing is written, nothing breaks.
    bar.curentProgressValue = missingVariable<Reference_Integer>();
    bar.maxProgressValue = missingVariable<Reference_Integer>();
    bar.minProgressValue = missingVariable<Reference_Integer>();
    bar.OnTriggerSetCurrentProgressValue(1);
    bar.OnTriggerSetCurrentProgressValueIncrement(1);
    bar.OnTriggerSetMaxProgressValue(1);
    bar.OnTriggerSetMinProgressValue(1);
    // The image is assigned only now, so the zero fill below comes from the missing references and
    // not from a missing image.
    bar.progressImage = &image;
    bar.OnTriggerEnableProgressbar(true);
    run(1);
    EXPECT_EQ(image.fillAmount(), 0);
}

TEST_F(ProgressBarsTest, TriggerBarDeactivationRestartsTheCountButNotTheImage) {
    auto& bar = triggerBar(10, 10);
    bar.OnTriggerEnableProgressbar(true);
    // A ratio of 1 takes about one second to fill and the list waits another 0.5 s, so both fit
    // into two seconds.
    run(2);
    ASSERT_EQ(image.fillAmount(), 1);
    ASSERT_EQ(probe.count(), 1);

    // Enabled again while still full and counted full: completes on its first working frame.
    bar.OnTriggerEnableProgressbar(true);
    engine.frame();
    EXPECT_FALSE(bar.isEnableTimer);
    run(1);
    EXPECT_EQ(probe.count(), 2);

    // Deactivation clears the bar's own count, while the image sits on another object and is not
    // written.
    bar.object().setActive(false);
    EXPECT_EQ(bar.currentProgress, 0);
    EXPECT_EQ(image.fillAmount(), 1) << "the image keeps its fill";
    bar.object().setActive(true);
    bar.OnTriggerEnableProgressbar(true);
    engine.frame();
    // The first working frame writes the restarted count over the old fill, so the image drops
    // from 1 to at most one step.
    EXPECT_LE(image.fillAmount(), kFrame + 1e-5) << "fills again from near empty";
    EXPECT_TRUE(bar.isEnableTimer);
}

// Each bar is set up to progress at once if it had an image: a full ratio, a zero time and an
// easing factor of 60/60 = 1.
TEST_F(ProgressBarsTest, BarsWithoutImageDoNothing) {
    auto& trigger = triggerBar(10, 10);
    trigger.progressImage = nullptr;
    trigger.OnTriggerEnableProgressbar(true);
    auto& timer = timerBar(0);
    timer.progressImage = nullptr;
    timer.OnTriggerEnableProgressbarTimer();
    auto& value = valueBar(60);
    value.progressImage = nullptr;
    value.curentProgressValue = constant<Reference_Float>(2);
    value.OnTriggerEnableProgressbar(true);
    run(2);
    // The counts stay at 0 while the bars remain enabled, so a missing image stops the work before
    // counting and not just the write.
    EXPECT_EQ(trigger.currentProgress, 0);
    EXPECT_EQ(timer.ActiveTime, 0);
    EXPECT_TRUE(trigger.isEnableTimer);
    EXPECT_TRUE(timer.isEnableTimer);
    EXPECT_EQ(probe.count(), 0);
}

TEST_F(ProgressBarsTest, TimerBarFillsOverItsTimeAndRestartsFromEmpty) {
    auto& bar = timerBar(2);
    bar.OnTriggerEnableProgressbarTimer();
    const double start = now();
    run(1);
    // One second of two is half the fill. One frame is worth 1/120, about 0.0083, so the tolerance
    // allows for being a single frame off.
    EXPECT_NEAR(image.fillAmount(), 0.5f, 0.01f);
    while (image.fillAmount() < 1 && now() < 5)
        engine.frame();
    EXPECT_NEAR(now() - start, 2.0, kFrame + 1e-4);
    EXPECT_FALSE(bar.isEnableTimer);
    const double full = now();
    run(1);
    ASSERT_EQ(probe.count(), 1);
    expectDueAt(probe.times[0], full, 0.5);

    // Calling the entry point again is enough to restart this bar; unlike the trigger bar, it
    // needs no deactivation in between.
    bar.OnTriggerEnableProgressbarTimer();
    engine.frame();
    EXPECT_LT(image.fillAmount(), 0.05f) << "starts again from empty";
    EXPECT_TRUE(bar.isEnableTimer);
}

TEST_F(ProgressBarsTest, TimerBarWithZeroTimeCompletesOnItsFirstWorkingFrame) {
    auto& bar = timerBar(0, 0);
    bar.OnTriggerEnableProgressbarTimer();
    engine.frame();
    EXPECT_EQ(image.fillAmount(), 1);
    EXPECT_FALSE(bar.isEnableTimer);
    // The delay is zero too, but the list is given two more frames to run, so its exact frame is
    // not fixed here.
    engine.runFrames(2);
    EXPECT_EQ(probe.count(), 1);
}

// Each frame closes a share k = smooth / 60 of the gap to the ratio. At k = 0.5 the gap halves
// until rounding lands on 1; at k = 0.1 the step becomes too small to change a float while the
// fill is still below 1. A ratio of 1.5 carries the fill past 1, where it is capped.
TEST_F(ProgressBarsTest, ValueBarReachesFullOnlyWhenTheStepOrRatioAllowsAndRepeatsWhileFull) {
    struct Case {
        float smooth; // per second; frames are 1/60 s
        float current;
        bool fires;
    };
    const Case cases[] = {
        {6, 1, false},   // k = 0.1: rounding leaves it short of 1
        {30, 1, true},   // k = 0.5
        {6, 1.5f, true}, // ratio above 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "smooth " << c.smooth << " current " << c.current);
        image.setFillAmount(0);
        probe.times.clear();
        auto& bar = valueBar(c.smooth, 0.5f);
        // Set after waking, since activation would have replaced it with zero.
        bar.curentProgressValue = constant<Reference_Float>(c.current);
        bar.OnTriggerEnableProgressbar(true);
        run(5);
        EXPECT_EQ(image.fillAmount() == 1, c.fires) << image.fillAmount();
        // Five seconds hold at most ten delays of 0.5 s. The time to fill and the extra frame per
        // firing take some away, hence 7 to 10.
        if (c.fires) {
            // Once per delay (plus the frame it falls due in) while it stays full and enabled.
            EXPECT_GE(probe.count(), 7);
            EXPECT_LE(probe.count(), 10);
            EXPECT_TRUE(bar.isEnableTimer);
        } else {
            EXPECT_EQ(probe.count(), 0);
        }
        bar.OnTriggerEnableProgressbar(false);
        // A list scheduled before the bar was disabled may still run, so this second lets it land
        // before the count is taken.
        run(1);
        const int afterDisable = probe.count();
        run(2);
        EXPECT_EQ(probe.count(), afterDisable) << "a disabled bar schedules nothing";
        engine.destroy(bar.object());
        engine.frame();
    }
}

TEST_F(ProgressBarsTest, ValueBarActivationZeroesTheSharedValueAndEnablingStampsTheTime) {
    Var_Float& shared = engine.assets().create<Var_Float>("F_Progress");
    shared.Value = 7;
    auto& bar = build<UI_AddProgressbarValue>("ValueBar");
    bar.curentProgressValue.useConstant = false;
    bar.curentProgressValue.variable = &shared;
    wake(bar);
    EXPECT_EQ(shared.Value, 0);
    // Moves the clock on, so the stamp can be told apart from the time of waking.
    run(1);
    bar.OnTriggerEnableProgressbar(true);
    EXPECT_FLOAT_EQ(bar.startTime, static_cast<float>(now()));
    // A non-zero value is put back so that the second zero can only come from the reactivation.
    shared.Value = 7;
    bar.object().setActive(false);
    bar.object().setActive(true);
    EXPECT_EQ(shared.Value, 0);
}

TEST_F(ProgressBarsTest, LookAtCameraFacesAwayFromTheCameraWhateverWayItTurns) {
    SceneObject& cameraObject = engine.createObject("Camera", &scene);
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<Camera>();
    // A fill time of 100 s keeps the bar working through all four turns, one frame each.
    auto& bar = timerBar(100);
    bar.selectLookAt = UI_AddProgressbarTimer::LookingType::LookAtCamera;
    // The bar was already awake when the mode was chosen, so it needs a new activation to pick up
    // the tagged camera.
    bar.object().setActive(false);
    bar.object().setActive(true); // takes the camera
    bar.transform().setPosition({3, 1, -2});
    bar.OnTriggerEnableProgressbarTimer();

    const Vector3 turns[] = {{0, 0, 0}, {0, 90, 0}, {30, -45, 10}, {80, 170, -60}};
    for (const Vector3& turn : turns) {
        SCOPED_TRACE(testing::Message() << turn.x << "," << turn.y << "," << turn.z);
        const Quaternion rotation = Quaternion::euler(turn);
        cameraObject.transform().setRotation(rotation);
        engine.frame();
        // Forward matches the camera's backward and up matches its down, which is a half turn
        // about the camera's right axis. Directions are compared because a quaternion and its
        // negative describe the same rotation.
        const Vector3 backward = rotation * Vector3{0, 0, -1};
        const Vector3 down = rotation * Vector3{0, -1, 0};
        EXPECT_LT((bar.transform().forward() - backward).length(), 1e-4f);
        EXPECT_LT((bar.transform().up() - down).length(), 1e-4f);
        EXPECT_LT((bar.transform().position() - Vector3{3, 1, -2}).length(), 1e-5f);
    }
}

TEST_F(ProgressBarsTest, LookAtCameraWithoutCameraStillFills) {
    auto& bar = triggerBar(10, 10);
    bar.selectLookAt = UI_AddProgressOnTrigger::LookingType::LookAtCamera;
    const Quaternion before = bar.transform().rotation();
    bar.OnTriggerEnableProgressbar(true);
    run(2);
    EXPECT_EQ(image.fillAmount(), 1);
    EXPECT_EQ(probe.count(), 1);
    // With no camera to follow, the bar keeps its rotation and the fill runs as usual.
    EXPECT_LT((bar.transform().forward() - before * Vector3::forward()).length(), 1e-6f);
}

} // namespace
} // namespace seaside::kit::test
