// Tweens driven by the engine's frames: every property kind, delays that read the start value
// late, zero length, loops and ping-pong, cancelling, destroyed targets and owners, float tweens
// and their last value, callbacks and their faults, paths at constant speed, scaled time, and the
// kinds of interface elements, which need their component on the object.
#include "engine_fixture.h"

#include "platform/core/fault.h"
#include "platform/services/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace seaside::test {
namespace {

// Frames of 1/8 s: sums of them are exact, so positions at whole and half seconds are too.
constexpr float kFrame = 0.125f;
// Lies on none of the axes, so a turn about x, y or z moves it. Comparing turned vectors avoids
// comparing quaternions, where q and -q are the same rotation.
constexpr Vector3 kProbe{1, 2, 3};

// The box stands at the origin with scale 1, and the engine has run one frame before the test
// begins. Tweens move when a frame is run, so a test starts some and then advances time with run
// or engine.frame.
class TweenTest : public EngineTest {
public:
    TweenTest() : box(engine.createObject("Box")) { engine.frame(kFrame); }
    void run(float seconds) {
        // The number of frames is rounded to the nearest, so lengths should be multiples of 1/8 s:
        // 0.375 runs 3 frames, while 0.3 would run only 2.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i)
            engine.frame(kFrame);
    }
    float x() const { return box.transform().localPosition().x; }
    TweenService& tweens() { return engine.tweens(); }

    SceneObject& box;
};

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Each child starts at its parent's origin with the parent's turn, so world values do not begin at
// zero. World position runs from 10 to 14 and passes 12; world rotation runs from 90 to 180 and
// passes 135. Writing such values as local ones would miss both checks.
TEST_F(TweenTest, EachPropertyKindMovesHalfwayThenRestsOnItsEnd) {
    struct Case {
        const char* name;
        TweenProperty property;
        Vector3 end;
        Vector3 (*read)(const SceneObject&); // rotations: what they make of a probe vector
        Vector3 halfway;
        bool rotation;
    };
    // The box sits under a parent at (10, 0, 0), turned 90 degrees about y, scaled 2.
    const Case cases[] = {
        {"world position",
         TweenProperty::Position,
         {14, 0, 0},
         [](const SceneObject& o) { return o.transform().position(); },
         {12, 0, 0},
         false},
        {"local position",
         TweenProperty::LocalPosition,
         {0, 4, 0},
         [](const SceneObject& o) { return o.transform().localPosition(); },
         {0, 2, 0},
         false},
        {"local rotation",
         TweenProperty::LocalEulerAngles,
         {0, 0, 90},
         [](const SceneObject& o) { return o.transform().localRotation() * kProbe; },
         {0, 0, 45},
         true},
        {"world rotation",
         TweenProperty::EulerAngles,
         {0, 180, 0},
         [](const SceneObject& o) { return o.transform().rotation() * kProbe; },
         {0, 135, 0},
         true},
        {"local scale",
         TweenProperty::LocalScale,
         {3, 3, 3},
         [](const SceneObject& o) { return o.transform().localScale(); },
         {2, 2, 2},
         false},
    };
    SceneObject& parent = engine.createObject("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& child = engine.createObject(std::string("Child ") + c.name);
        // Passing false keeps the child's own local values at their defaults, which puts it
        // exactly on its parent. The expected halfway values rely on that.
        child.transform().setParent(&parent.transform(), false);
        // A rotation case gives angles as its expected values, but `read` returns the turned
        // probe. The angles are turned into a probe result here, so that both kinds of case can
        // use the same comparison.
        auto expected = [&](const Vector3& v) { return c.rotation ? Quaternion::euler(v) * kProbe : v; };
        tweens().to(c.property, child, c.end, 1.0f);
        run(0.5f);
        expectNear(c.read(child), expected(c.halfway));
        run(0.5f);
        expectNear(c.read(child), expected(c.end));
        // A finished tween leaves the list in the same pass that sets its end value. A leftover
        // here would also write to the scene during the following cases.
        EXPECT_EQ(tweens().count(), 0u);
    }
}

// An interface element: a rectangle, a label and an image, tilted so a z turn must keep x and y.
SceneObject& makeElement(Engine& engine) {
    // Each component added here is needed by some tween kind: the rectangle for position, turn and
    // scale, the label and the image for their alphas. The three colour channels differ, so an
    // alpha tween that writes into the wrong one shows up.
    SceneObject& element = engine.createObject("Element");
    element.addComponent<RectTransform>();
    element.addComponent<Text>().color = {0.25f, 0.5f, 0.75f, 1};
    element.addComponent<Image>().color = {0.25f, 0.5f, 0.75f, 1};
    element.transform().setLocalEulerAngles({10, 20, 0});
    return element;
}

// Takes each interface kind through the same three stages: a delay during which the value is
// changed from outside, the run to the end, and a second tween back that is cancelled on the way.
TEST_F(TweenTest, InterfaceKindsStartWhenTheDelayEndsRestOnTheirEndAndStopWhereCancelled) {
    struct Case {
        const char* name;
        TweenProperty property;
        bool relative;  // `by`: `target` is an offset
        Vector3 target; // end or offset
        Vector3 start;  // set during the delay, so the tween must read it late
        Vector3 end;
        // The value as the element shows it; alphas carry the colour's red and green beside them,
        // which must stay, and the turn carries all three angles.
        Vector3 (*get)(const SceneObject&);
        // For the alpha kinds only x is written, so red and green keep what makeElement gave them
        // and can be compared as they were.
        void (*set)(SceneObject&, const Vector3&);
        float tolerance; // turns are read back from a rotation
    };
    // The start and end values are what `get` returns. For the relative turn the target is an
    // offset of 90, so from a z of 30 the end is 120 and halfway is 75, while x and y stay at 10
    // and 20. The anchored position runs from (40, -20, 3) to (80, 20, 7) and passes (60, 0, 5).
    const Case cases[] = {
        {"anchored position",
         TweenProperty::AnchoredPosition,
         false,
         {80, 20, 7},
         {40, -20, 3},
         {80, 20, 7},
         [](const SceneObject& o) { return o.getComponent<RectTransform>()->anchoredPosition3D(); },
         [](SceneObject& o, const Vector3& v) { o.getComponent<RectTransform>()->setAnchoredPosition3D(v); },
         0},
        {"relative z turn",
         TweenProperty::ElementZAngle,
         true,
         {90, 0, 0},
         {10, 20, 30},
         {10, 20, 120},
         [](const SceneObject& o) { return o.transform().localEulerAngles(); },
         [](SceneObject& o, const Vector3& v) { o.transform().setLocalEulerAngles(v); },
         1e-3f},
        {"element scale",
         TweenProperty::ElementScale,
         false,
         {2, 3, 1},
         {1, 1, 1},
         {2, 3, 1},
         [](const SceneObject& o) { return o.transform().localScale(); },
         [](SceneObject& o, const Vector3& v) { o.transform().setLocalScale(v); },
         0},
        {"text alpha",
         TweenProperty::TextAlpha,
         false,
         {0, 0, 0},
         {1, 0.25f, 0.5f},
         {0, 0.25f, 0.5f},
         [](const SceneObject& o) {
             // Alpha goes first because the tween works on x. With red and green in y and z, the
             // start, halfway and end sums also check that the colour beside it is untouched.
             const Color c = o.getComponent<Text>()->color;
             return Vector3{c.a, c.r, c.g};
         },
         [](SceneObject& o, const Vector3& v) { o.getComponent<Text>()->color.a = v.x; },
         0},
        {"image alpha",
         TweenProperty::ImageAlpha,
         false,
         {1, 0, 0},
         {0, 0.25f, 0.5f},
         {1, 0.25f, 0.5f},
         [](const SceneObject& o) {
             const Color c = o.getComponent<Image>()->color;
             return Vector3{c.a, c.r, c.g};
         },
         [](SceneObject& o, const Vector3& v) { o.getComponent<Image>()->color.a = v.x; },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& element = makeElement(engine);
        const Vector3 before = c.get(element);
        const TweenSettings delayed{.delay = 0.5f};
        // Both calls take the same settings, but `by` reads its target as an offset and `to` as
        // the end value.
        const TweenId id = c.relative ? tweens().by(c.property, element, c.target, 1.0f, delayed)
                                      : tweens().to(c.property, element, c.target, 1.0f, delayed);
        ASSERT_NE(id, 0);
        // Half of the delay has passed. The tween exists but must not have written anything, so
        // the element still shows its first value.
        run(0.25f);
        expectNear(c.get(element), before, c.tolerance);
        // The value changes while the tween is still waiting. A tween that had stored its start
        // when it was made would run from `before` and miss the halfway check wherever the two
        // differ.
        c.set(element, c.start);
        // One second has now passed since the call: 0.5 of delay and 0.5 of the one-second run.
        run(0.75f);
        expectNear(c.get(element), (c.start + c.end) * 0.5f, c.tolerance);
        run(0.5f);
        // The end is set as given and not summed up from steps, so plain values match exactly.
        // Turns are read back out of a rotation and need a little room.
        if (c.tolerance == 0)
            EXPECT_EQ(c.get(element), c.end);
        else
            expectNear(c.get(element), c.end, c.tolerance);
        EXPECT_FALSE(tweens().isRunning(id));

        // Back towards the start, cancelled a quarter of the way.
        const Vector3 back = c.relative ? c.target * -1 : c.start;
        const TweenId cancelled = c.relative ? tweens().by(c.property, element, back, 1.0f)
                                             : tweens().to(c.property, element, back, 1.0f);
        run(0.25f);
        tweens().cancel(cancelled);
        // A full second after the cancel is longer than the rest of the tween, so one that was
        // still running would have reached the start. The value stays a quarter of the way back:
        // for the anchored x, 80 + (40 - 80) * 0.25 = 70.
        run(1);
        expectNear(c.get(element), c.end + (c.start - c.end) * 0.25f, c.tolerance);
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(TweenTest, InterfaceKindsRefuseAnObjectWithoutTheirComponent) {
    // The box is a plain object without interface components. Each kind is paired with the
    // component that its error message has to name.
    const std::pair<TweenProperty, const char*> kinds[] = {
        {TweenProperty::AnchoredPosition, "RectTransform"},
        {TweenProperty::ElementZAngle, "RectTransform"},
        {TweenProperty::ElementScale, "RectTransform"},
        {TweenProperty::TextAlpha, "Text"},
        {TweenProperty::ImageAlpha, "Image"},
    };
    for (const auto& [property, component] : kinds) {
        SCOPED_TRACE(component);
        log.clear();
        // A zero-length tween sets its end inside the call, so the check for the component has to
        // come before that. The delayed one in the next line must be refused at the call too, and
        // not when its delay ends. An id of 0 means that no tween was started.
        EXPECT_EQ(tweens().to(property, box, {5, 5, 5}, 0.0f), 0);
        EXPECT_EQ(tweens().by(property, box, {5, 5, 5}, 1.0f, {.delay = 1}), 0);
        EXPECT_EQ(log.count(LogLevel::Error), 2);
        EXPECT_TRUE(log.contains(LogLevel::Error, "'Box'"));
        EXPECT_TRUE(log.contains(LogLevel::Error, component));
    }
    EXPECT_EQ(tweens().count(), 0u);
    // Element scale works on the object's own scale, which the box does have. It still being one
    // shows that the refused zero-length tween wrote nothing.
    EXPECT_EQ(box.transform().localScale(), Vector3::one());
}

// Covers both states in which a component can disappear: one tween is still in its delay, the
// other is already moving. Losing the component counts neither as completing nor as an error.
TEST_F(TweenTest, AnInterfaceTweenEndsSilentlyWhenItsComponentGoes) {
    SceneObject& waiting = makeElement(engine);
    SceneObject& running = makeElement(engine);
    int completions = 0;
    tweens().to(TweenProperty::TextAlpha, waiting, {0, 0, 0}, 1.0f,
                {.delay = 0.5f, .onComplete = [&] { ++completions; }});
    tweens().to(TweenProperty::AnchoredPosition, running, {8, 0, 0}, 1.0f,
                {.onComplete = [&] { ++completions; }});
    run(0.25f);
    // Only the components are destroyed and the objects live on, so the tween has to notice the
    // missing component itself. A check for a destroyed target would not be enough.
    engine.destroy(*waiting.getComponent<Text>());
    engine.destroy(*running.getComponent<RectTransform>());
    run(2);
    EXPECT_EQ(tweens().count(), 0u);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// Notes the box's x in its frame hook and in a scheduled call.
class Watcher : public Component {
public:
    // std::to_string writes six decimals, which is why the expected trace reads 0.000000 and
    // 1.000000.
    void onFrame() override { note("frame " + std::to_string(transform().localPosition().x)); }
    void TriggerLook() { note("scheduled " + std::to_string(transform().localPosition().x)); }
    static void reflect(TypeBuilder<Watcher>& type) {
        type.name("Test.Tween.Watcher");
        // The name under which the test schedules the call; the two strings must match.
        type.action("TriggerLook", &Watcher::TriggerLook);
    }
};

TEST_F(TweenTest, TweensMoveAfterTheFrameHooksAndBeforeTheScheduledCalls) {
    Watcher& watcher = box.addComponent<Watcher>();
    // Runs one frame with the new component first. takeTrace then throws away what that frame
    // noted, so the trace compared below is from a single frame.
    engine.frame(kFrame);
    takeTrace();
    tweens().to(TweenProperty::LocalPosition, box, {8, 0, 0}, 1.0f);
    watcher.schedule("TriggerLook", 0);
    // In this one frame the hook still sees 0. The tween pass then moves the box by 8 * 0.125 = 1,
    // and the scheduled call sees the new position.
    engine.frame(kFrame);
    EXPECT_EQ(takeTrace(), (Events{"frame 0.000000", "scheduled 1.000000"}));
}

// Frames of 1/8 s make the sums exact, so the positions are compared without a tolerance: after a
// quarter of a second, 8 * 0.25 = 2.
TEST_F(TweenTest, ALinearMoveAdvancesWithScaledTimeAndCompletesOnce) {
    int completions = 0;
    const TweenId id = tweens().to(TweenProperty::LocalPosition, box, {8, 0, 0}, 1.0f,
                                   {.onComplete = [&] { ++completions; }});
    EXPECT_NE(id, 0);
    EXPECT_TRUE(tweens().isRunning(id));
    run(0.25f);
    EXPECT_EQ(x(), 2.0f);
    run(0.75f);
    EXPECT_EQ(x(), 8.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens().isRunning(id));
    // Another second after the end shows that the completion is not called again. The last line
    // then checks that a finished tween's id is not given to the next one.
    run(1);
    EXPECT_EQ(completions, 1);
    EXPECT_NE(tweens().to(TweenProperty::LocalPosition, box, {}, 1.0f), id) << "ids are unique";
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayRunsOut) {
    tweens().to(TweenProperty::LocalPosition, box, {10, 0, 0}, 1.0f, {.delay = 0.5f});
    run(0.25f);
    EXPECT_EQ(x(), 0.0f) << "nothing moves during the delay";
    // Moved while the tween waits. The start becomes 2 instead of 0, so halfway is (2 + 10) / 2 =
    // 6, where an early read would give 5.
    box.transform().setLocalPosition({2, 0, 0});
    // The delay ends exactly with this frame, so no time is left over for moving and the box stays
    // on its start.
    run(0.25f);
    EXPECT_EQ(x(), 2.0f);
    run(0.5f);
    EXPECT_EQ(x(), 6.0f) << "halfway from where it stood when the delay ran out";
    run(0.5f);
    EXPECT_EQ(x(), 10.0f);
}

// The value and the callback come at different times. The value is there when the call returns, so
// following code can build on it, but the completion waits for the next pass so that the caller
// has received the id before its callback runs.
TEST_F(TweenTest, ZeroLengthSetsTheEndAtOnceAndCompletesAtTheNextPass) {
    int completions = 0;
    tweens().to(TweenProperty::LocalPosition, box, {5, 0, 0}, 0.0f, {.onComplete = [&] { ++completions; }});
    EXPECT_EQ(x(), 5.0f) << "set inside the call";
    EXPECT_EQ(completions, 0) << "no callback inside the call that started it";
    engine.frame(kFrame);
    EXPECT_EQ(completions, 1);

    // With a delay, a zero-length tween does not set its value in the call. It waits for two
    // frames of 1/8 s and then jumps.
    tweens().to(TweenProperty::LocalPosition, box, {-1, 0, 0}, 0.0f, {.delay = 0.25f});
    engine.frame(kFrame);
    EXPECT_EQ(x(), 5.0f);
    engine.frame(kFrame);
    EXPECT_EQ(x(), -1.0f) << "when its delay has run out";
}

TEST_F(TweenTest, AMoveJumpsToItsStartThenRunsFromThere) {
    // The pair the kit's linear move starts: a zero-length tween to the start point, then the move.
    box.transform().setLocalPosition({100, 0, 0});
    // The order of these two calls matters less than their timing: the first sets x to 1 at once,
    // and the second reads its start two seconds later and finds that 1. It then runs from 1 to 3,
    // and not from 100.
    tweens().to(TweenProperty::LocalPosition, box, {1, 0, 0}, 0.0f);
    tweens().to(TweenProperty::LocalPosition, box, {3, 0, 0}, 1.0f, {.delay = 2, .loops = 2});
    EXPECT_EQ(x(), 1.0f);
    // Two seconds of delay and half a second of movement put x at (1 + 3) / 2 = 2. A second later
    // it is there again, since the second pass goes back to 1 and does not wait out the delay
    // again.
    run(2.5f);
    EXPECT_EQ(x(), 2.0f);
    run(1.0f);
    EXPECT_EQ(x(), 2.0f) << "the second pass starts again from the start point";
    run(0.5f);
    EXPECT_EQ(x(), 3.0f);
}

TEST_F(TweenTest, LoopsAndPingPong) {
    struct Case {
        int loops;
        bool pingPong;
        float at[6]; // x at 0.25, 0.75, 1.25, 1.75, 2.25 and 3.5 seconds
        bool finished;
    };
    // From 0 to 4 in one-second passes.
    const Case cases[] = {
        {1, false, {1, 3, 4, 4, 4, 4}, true},  {3, false, {1, 3, 1, 3, 1, 4}, true},
        {0, false, {1, 3, 1, 3, 1, 2}, false}, {-1, false, {1, 3, 1, 3, 1, 2}, false},
        {1, true, {1, 3, 4, 4, 4, 4}, true},   {2, true, {1, 3, 3, 1, 0, 0}, true},
        {3, true, {1, 3, 3, 1, 1, 4}, true},   {0, true, {1, 3, 3, 1, 1, 2}, false},
    };
    const float times[6] = {0.25f, 0.75f, 1.25f, 1.75f, 2.25f, 3.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << (c.pingPong ? " ping-pong" : ""));
        // The previous case left the box wherever it stopped. It has to be back at zero before the
        // tween starts, because the expected values count from there.
        box.transform().setLocalPosition({});
        int completions = 0;
        const TweenId id =
            tweens().to(TweenProperty::LocalPosition, box, {4, 0, 0}, 1.0f,
                        {.loops = c.loops, .pingPong = c.pingPong, .onComplete = [&] { ++completions; }});
        float elapsed = 0;
        for (int i = 0; i < 6; ++i) {
            // `times` counts from the start of the tween, while run takes a length, so only the
            // difference to the last check is run.
            run(times[i] - elapsed);
            elapsed = times[i];
            EXPECT_EQ(x(), c.at[i]) << "at " << times[i] << " s";
        }
        // An endless loop is still running at 3.5 s and has not completed, however many passes it
        // has made; completion belongs to the end of the whole tween and not to each pass.
        EXPECT_EQ(tweens().isRunning(id), !c.finished);
        EXPECT_EQ(completions, c.finished ? 1 : 0);
        // Stops the endless cases, which would otherwise keep moving the box during the next one.
        // For those already finished this changes nothing.
        tweens().cancel(id);
    }
}

// One frame of 1/8 s spans more than 1e29 passes of 1e-30 s. Stepping through them singly would
// never end, and their number does not fit an integer, so the place within the pass has to be
// computed directly. What it comes to is left open, as long as it lies between the two ends.
TEST_F(TweenTest, ShortPassesOfAnEndlessLoopCostOneStepAFrame) {
    tweens().to(TweenProperty::LocalPosition, box, {1, 0, 0}, 1e-30f, {.loops = 0});
    run(1);
    EXPECT_EQ(tweens().count(), 1u);
    EXPECT_GE(x(), 0.0f);
    EXPECT_LE(x(), 1.0f);
}

// Tells apart three ways a tween can be affected: cancelled by its id, cancelled with everything
// on its target, and left alone because it moves another object.
TEST_F(TweenTest, CancelledTweensKeepTheirCurrentValue) {
    SceneObject& other = engine.createObject("Other");
    int completions = 0;
    const TweenId move = tweens().to(TweenProperty::LocalPosition, box, {4, 0, 0}, 1.0f,
                                     {.onComplete = [&] { ++completions; }});
    const TweenId grow = tweens().to(TweenProperty::LocalScale, box, {5, 5, 5}, 1.0f);
    const TweenId away = tweens().to(TweenProperty::LocalPosition, other, {4, 0, 0}, 1.0f);
    run(0.25f);

    tweens().cancel(move);
    EXPECT_FALSE(tweens().isRunning(move));
    EXPECT_TRUE(tweens().isRunning(grow));
    // The cancelled move stays at 4 * 0.25 = 1, while the scale tween on the same box goes on to
    // halfway between 1 and 5, which is 3.
    run(0.25f);
    EXPECT_EQ(x(), 1.0f) << "stays where the cancel found it";
    EXPECT_EQ(box.transform().localScale().x, 3.0f);

    tweens().cancelAll(box);
    EXPECT_FALSE(tweens().isRunning(grow));
    EXPECT_TRUE(tweens().isRunning(away)) << "another object's tween goes on";
    run(1);
    EXPECT_EQ(box.transform().localScale().x, 3.0f);
    EXPECT_EQ(other.transform().localPosition().x, 4.0f);
    EXPECT_EQ(completions, 0);
    // Cancelling an id that is no longer running, or 0, which stands for no tween, is allowed and
    // does nothing. Callers need not check first.
    tweens().cancel(move);
    tweens().cancel(0);
}

// A tween is tied to its target and, if one is given, to its owner. The third tween's target lives
// on and only its owner goes, so it must stop although the object it moves is still there.
TEST_F(TweenTest, TweensOfDestroyedTargetsOrOwnersEndSilently) {
    SceneObject& owner = engine.createObject("Owner");
    Probe& probe = owner.addComponent<Probe>();
    SceneObject& other = engine.createObject("Other");
    int calls = 0;
    tweens().to(TweenProperty::LocalPosition, box, {4, 0, 0}, 1.0f, {.onComplete = [&] { ++calls; }});
    tweens().value(&box, 0, 1, 1.0f, [&](float) { ++calls; });
    tweens().to(TweenProperty::LocalPosition, other, {4, 0, 0}, 1.0f,
                {.owner = &probe, .onComplete = [&] { ++calls; }});
    engine.frame(kFrame);
    calls = 0;
    engine.destroy(box);
    engine.destroy(probe);
    // Destroying takes effect after this frame's tween pass, so the tweens still move once more
    // here and may call back. The counter is therefore reset again after the frame.
    engine.frame(kFrame);
    calls = 0;
    run(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens().count(), 0u);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    // Two frames moved the object before its tween ended: 4 * 0.25 = 1.
    EXPECT_EQ(other.transform().localPosition().x, 1.0f) << "the owner's tween stopped where it was";
}

TEST_F(TweenTest, TweensRunOnInactiveObjects) {
    tweens().to(TweenProperty::LocalPosition, box, {4, 0, 0}, 1.0f);
    // Being inactive is not being destroyed: the tween keeps moving its target, so the object is
    // already in place when it is activated again.
    box.setActive(false);
    run(1);
    EXPECT_EQ(x(), 4.0f);
}

TEST_F(TweenTest, AFloatTweensLastUpdateIsExactlyItsEnd) {
    // Two of the curves overshoot or swing around the end, and 0.3 s is not a whole number of
    // frames, so the tween ends inside the third one. In each case the last value must be the
    // given end itself and not the result of the formula.
    for (AnimEaseType ease :
         {AnimEaseType::linear, AnimEaseType::easeOutBack, AnimEaseType::easeInOutElastic}) {
        SCOPED_TRACE(kAnimEaseTypeNames[static_cast<int>(ease)]);
        std::vector<float> seen;
        bool completedAfterLast = false;
        // Without a target or owner the tween depends on no object. The completion looks at the
        // last recorded value, which shows that the final update comes before it.
        tweens().value(nullptr, 2.2f, -3.1f, 0.3f, [&](float v) { seen.push_back(v); },
                       {.ease = ease,
                        .onComplete = [&] { completedAfterLast = !seen.empty() && seen.back() == -3.1f; }});
        run(1);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), -3.1f) << "2.2 + (-3.1 - 2.2) is not -3.1 in floats";
        EXPECT_TRUE(completedAfterLast);
    }
    std::vector<float> seen;
    // For a float tween there is nothing to set inside the call, since the value is only handed to
    // the callback. At the next pass the callback gets the end alone, without a first update at
    // the start value.
    tweens().value(nullptr, 2, -3, 0.0f, [&](float v) { seen.push_back(v); });
    EXPECT_TRUE(seen.empty()) << "no callback inside the call that started it";
    engine.frame(kFrame);
    EXPECT_EQ(seen, (std::vector<float>{-3}));
}

TEST_F(TweenTest, RelativeTweensAddToTheValueTheyBeginAt) {
    box.transform().setLocalPosition({1, 2, 3});
    // The offset is added to the start, so y goes from 2 to 9 while x and z, with an offset of 0,
    // keep their values. The curve shapes only the way there and has no effect on the end.
    tweens().by(TweenProperty::LocalPosition, box, {0, 7, 0}, 0.5f, {.ease = AnimEaseType::easeInSine});
    run(0.5f);
    EXPECT_EQ(box.transform().localPosition(), (Vector3{1, 9, 3}));
    // The second turn begins at the 90 degrees the first one left, so together they make 180.
    for (int turn = 0; turn < 2; ++turn) {
        tweens().by(TweenProperty::LocalEulerAngles, box, {0, 0, 90}, 0.5f);
        run(0.5f);
    }
    EXPECT_NEAR(box.transform().localEulerAngles().z, 180.0f, 1e-3f);
}

// Both tweens write in every pass, and the one started later writes last, so its value is what
// remains: 8 * 0.5 = 4. The older one alone would put x at -4.
TEST_F(TweenTest, TheNewerOfTwoTweensOnOnePropertyWins) {
    tweens().to(TweenProperty::LocalPosition, box, {-8, 0, 0}, 1.0f);
    tweens().to(TweenProperty::LocalPosition, box, {8, 0, 0}, 1.0f);
    run(0.5f);
    EXPECT_EQ(x(), 4.0f);
}

TEST_F(TweenTest, CallbacksCanChainTweensWhileThePassRuns) {
    // A move, then a scale started from its completion, then many more tweens started at once so
    // the list has to grow under the running pass.
    tweens().to(TweenProperty::LocalPosition, box, {0, 7, 0}, 0.25f, {.onComplete = [&] {
                    // These start while the tween pass is still running, from a completion it has
                    // just called. The pass must not lose its place when the list grows, nor keep
                    // references into the old storage.
                    tweens().to(TweenProperty::LocalScale, box, {0, 0, 0}, 0.25f, {.delay = 0.125f});
                    for (int i = 0; i < 100; ++i)
                        tweens().value(&box, 0, 1, 1.0f, [](float) {});
                }});
    // The move ends with this frame and its completion starts the rest. The scale is still 1,
    // because its delay has only just begun.
    run(0.25f);
    EXPECT_EQ(box.transform().localPosition().y, 7.0f);
    EXPECT_EQ(box.transform().localScale().x, 1.0f);
    // 0.125 s of delay and 0.25 s of run are exactly enough for the scale. The float tweens last a
    // full second, so those 100 are what is left.
    run(0.375f);
    EXPECT_EQ(box.transform().localScale().x, 0.0f);
    EXPECT_EQ(tweens().count(), 100u);
}

TEST_F(TweenTest, AnUpdateThatStartsManyTweensRunsOnWithWhatItCaptured) {
    // Held on the heap, so a callback moved or freed under its own call would show.
    const std::string label(64, 'x');
    std::vector<std::string> seen;
    bool startedThem = false;
    // The label is captured by value, so it lives inside the callback. The list grows while that
    // callback is still running, and the label is read only afterwards, when a callback moved to
    // new storage would have lost it.
    tweens().value(nullptr, 0, 1, 0.5f, [&, label](float) {
        // std::exchange returns the old value, so only the first update starts the 300 tweens;
        // without this every update would add another 300.
        if (!std::exchange(startedThem, true))
            for (int i = 0; i < 300; ++i)
                tweens().value(&box, 0, 1, 1.0f, [](float) {}, {.onComplete = [] {}});
        seen.push_back(label);
    });
    run(0.5f);
    // Half a second is four frames, so there are four updates, each with the whole label. By then
    // the first tween is finished and the 300 others are still running.
    EXPECT_EQ(seen, std::vector<std::string>(4, label));
    EXPECT_EQ(tweens().count(), 300u);
}

// Two tweens share the pointer and end in different ways: one is cancelled and the other, one
// frame long, completes. Both must let go of their callbacks, or objects held by a callback would
// stay alive as long as the service does.
TEST_F(TweenTest, WhatTheCallbacksOfARemovedTweenHoldIsReleasedWithIt) {
    const auto held = std::make_shared<int>(0);
    const TweenId cancelled =
        tweens().to(TweenProperty::LocalPosition, box, {1, 0, 0}, 1.0f, {.onComplete = [held] {}});
    tweens().value(nullptr, 0, 1, kFrame, [held](float) {});
    engine.frame(kFrame);
    tweens().cancel(cancelled);
    EXPECT_EQ(tweens().count(), 0u);
    // A cancelled tween no longer counts at once, but its callback may be kept until the next
    // pass. The use count is therefore read only after one more frame, when the test's own pointer
    // must be the last.
    engine.frame(kFrame);
    EXPECT_EQ(held.use_count(), 1);
}

// An exception from a callback is caught by the service and becomes one log line. With an owner
// the line names its component type and object; without one it names the target object.
TEST_F(TweenTest, ACallbackFaultIsOneErrorLineNamingItsOwner) {
    Probe& owner = box.addComponent<Probe>();
    tweens().to(
        TweenProperty::LocalPosition, box, {1, 0, 0}, 0.25f,
        {.owner = &owner, .onComplete = [] { throw AuthoringFault("no variable behind the reference"); }});
    int updates = 0;
    // This update would be called eight times in its second. It throws at the first call, which
    // ends the tween, so there is one error and not one per frame.
    tweens().value(&box, 0, 1, 1.0f, [&](float) {
        ++updates;
        throw AuthoringFault("update failed");
    });
    run(1);
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Fault in Probe on 'Box': no variable behind the reference"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Fault in 'Box': update failed"));
    EXPECT_EQ(updates, 1) << "a failing update ends its tween";
}

TEST_F(TweenTest, AFailingUpdateEndsOnlyItsTweenAndThePassGoesOn) {
    // Its neighbours in the list move in the same pass, before and after it, and every callback
    // runs as component code, before the failure and after it.
    std::vector<float> before, after;
    // insideDispatch returns whether component code is being run at that moment; added as a
    // number, it counts the callbacks for which that was true.
    int dispatching = 0;
    // Makes an update callback for one of the two lists. The callback refers to the vector and
    // does not copy it, so `before` and `after` have to outlive the tweens.
    const auto record = [&](std::vector<float>& seen) {
        return [&](float v) {
            seen.push_back(v);
            dispatching += insideDispatch();
        };
    };
    tweens().value(nullptr, 0, 1, 1.0f, record(before));
    // This exception is not the engine's own fault type, and the tween has neither target nor
    // owner. It is caught all the same, and the log line names the engine in place of an object.
    const TweenId failing = tweens().value(nullptr, 0, 1, 1.0f, [](float) { throw std::runtime_error("out of range"); });
    const TweenId moving = tweens().to(TweenProperty::LocalPosition, box, {4, 0, 0}, 1.0f);
    tweens().value(nullptr, 0, 1, 1.0f, record(after));
    engine.frame(kFrame);
    EXPECT_EQ(before, (std::vector<float>{0.125f}));
    EXPECT_EQ(after, (std::vector<float>{0.125f}));
    EXPECT_EQ(x(), 0.5f);
    EXPECT_FALSE(tweens().isRunning(failing));
    EXPECT_TRUE(tweens().isRunning(moving));
    // Four tweens were started and only the failing one is gone. The two recording callbacks each
    // ran inside a dispatch, also the one after the failure.
    EXPECT_EQ(tweens().count(), 3u);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Fault in the engine: out of range"));
    EXPECT_EQ(dispatching, 2);
    EXPECT_FALSE(insideDispatch()) << "the pass left no dispatch depth behind";
    // The rest of the run brings no further error, and the tween behind the failing one reaches
    // its end as usual.
    run(1);
    EXPECT_EQ(after.back(), 1.0f);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// These three names in the ease list have no formula to compute a value with. The tween is refused
// at the call with one error that names the target. The length is zero here, so a check that came
// too late would already have moved the box to 4.
TEST_F(TweenTest, SelectionsWithoutACurveStartNothing) {
    for (AnimEaseType ease : {AnimEaseType::notUsed, AnimEaseType::once, AnimEaseType::customCurve}) {
        log.clear();
        EXPECT_EQ(tweens().to(TweenProperty::LocalPosition, box, {4, 0, 0}, 0.0f, {.ease = ease}), 0);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(log.contains(LogLevel::Error, "Box"));
    }
    EXPECT_EQ(x(), 0.0f);
    EXPECT_EQ(tweens().count(), 0u);
}

// The delay and the run both use scaled time. After the pause, 0.5 s covers the delay of 0.25 and
// a quarter of the run, so x is 1. A second at half speed adds half of the run, which makes three
// quarters: 3.
TEST_F(TweenTest, ScaledTimeStretchesAndPausesTweens) {
    tweens().to(TweenProperty::LocalPosition, box, {4, 0, 0}, 1.0f, {.delay = 0.25f});
    engine.time().timeScale = 0;
    run(5);
    EXPECT_EQ(x(), 0.0f) << "the delay does not run either";
    engine.time().timeScale = 1;
    run(0.5f);
    EXPECT_EQ(x(), 1.0f);
    engine.time().timeScale = 0;
    run(5);
    EXPECT_EQ(x(), 1.0f);
    engine.time().timeScale = 0.5f;
    run(1);
    EXPECT_EQ(x(), 3.0f) << "one real second moves half a second along";
}

// The first and the last point are not visited. The path runs from points[1] to points[4], and the
// outer two only give it a direction at its ends.
class TweenPathTest : public TweenTest {
public:
    // Uneven spacing and a bend, so a parameter-uniform walk would change speed.
    const std::vector<Vector3> points{{-2, 0, 0}, {0, 0, 0}, {1, 0, 0}, {4, 0, 2}, {4, 0, 8}, {6, 0, 9}};
};

TEST_F(TweenPathTest, RunsFromTheSecondPointToTheSecondToLastAtEvenSpeed) {
    // Far from the path on purpose: unlike the other kinds, a path does not begin at the object's
    // current position but puts the object on its own start.
    box.transform().setLocalPosition({50, 50, 50});
    tweens().alongPath(box, points, 3.0f, {.delay = 0.5f});
    // Covers exactly the delay, so the box must already stand on the second point although no time
    // of the run has passed. That makes the first entry of the trail a true starting position for
    // measuring steps.
    run(0.5f);
    EXPECT_EQ(box.transform().localPosition(), points[1]) << "placed at the start when the delay runs out";
    std::vector<Vector3> trail{points[1]};
    float nearest2 = 1e9f, nearest3 = 1e9f;
    // Three seconds are 24 frames. The box need not stop exactly on an inner point, so the
    // smallest distance to each is kept; if it is below one step, the path passes by that point
    // and does not cut the corner.
    for (int i = 0; i < 24; ++i) {
        engine.frame(kFrame);
        trail.push_back(box.transform().localPosition());
        nearest2 = std::min(nearest2, Vector3::distance(trail.back(), points[2]));
        nearest3 = std::min(nearest3, Vector3::distance(trail.back(), points[3]));
    }
    EXPECT_EQ(trail.back(), points[4]);
    const float firstStep = Vector3::distance(trail[0], trail[1]);
    // Equal frames must cover equal distances, within two percent of the first step. Without a
    // correction for length, the short stretch between points[1] and points[2] would be crossed
    // much more slowly than the long one after points[3].
    for (size_t i = 1; i < trail.size(); ++i)
        EXPECT_NEAR(Vector3::distance(trail[i - 1], trail[i]), firstStep, firstStep * 0.02f) << "step " << i;
    EXPECT_LT(nearest2, firstStep);
    EXPECT_LT(nearest3, firstStep);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenPathTest, EveryPassStartsAgainAtTheSecondPoint) {
    tweens().alongPath(box, points, 1.0f, {.loops = 2});
    // An eighth of a second into the second pass the box should have just left the start again, so
    // it must be nearer to the second point than to the end of the path.
    run(1.125f);
    EXPECT_LT(Vector3::distance(box.transform().localPosition(), points[1]),
              Vector3::distance(box.transform().localPosition(), points[4]));
    run(0.875f);
    EXPECT_EQ(box.transform().localPosition(), points[4]);
}

// A path needs its two outer points and two more to run between, so three are refused at the call:
// the id is 0, one error gives the number of points found, and the box stays where it was.
TEST_F(TweenPathTest, FewerThanFourPointsIsOneErrorAndNothingMoves) {
    const std::vector<Vector3> three(points.begin(), points.begin() + 3);
    EXPECT_EQ(tweens().alongPath(box, three, 1.0f), 0);
    run(1);
    EXPECT_EQ(box.transform().localPosition(), Vector3::zero());
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Path tween of 'Box' refused: a path needs at least 4 points, it has 3"));
}

// The same tweens over the same frames give the same bits.
TEST(TweenDeterminism, SameInputsGiveTheSameValues) {
    // Each run builds its own engine, so no clock, id or tween is carried over. The two tweens
    // move different properties of one object, and their lengths of 0.7 and 1.3 s do not fit the
    // frame length, so rounding takes part in the comparison.
    auto runOnce = [] {
        // The quiet setting is not tied to an engine, so it has to be switched off again before
        // the lambda returns, or later tests would run without log output.
        Log::setQuiet(true);
        Engine engine{EngineConfig{.memoryPrefs = true}};
        SceneObject& a = engine.createObject("A");
        engine.tweens().to(TweenProperty::LocalEulerAngles, a, {30, 200, -45}, 0.7f,
                           {.ease = AnimEaseType::easeOutElastic, .loops = 0, .pingPong = true});
        engine.tweens().alongPath(a,
                                  std::vector<Vector3>{{0, 0, 0}, {1, 2, 3}, {4, 0, 1}, {2, 2, 2}, {5, 5, 5}},
                                  1.3f, {.ease = AnimEaseType::easeSpring, .loops = 0});
        std::vector<float> values;
        // 200 frames of 1/60 s are about 3.3 s. That takes in several passes of both endless
        // tweens, including turns of the ping-pong, and stores seven floats per frame.
        for (int i = 0; i < 200; ++i) {
            engine.frame(1.0f / 60);
            const Quaternion r = a.transform().localRotation();
            const Vector3 p = a.transform().localPosition();
            values.insert(values.end(), {r.x, r.y, r.z, r.w, p.x, p.y, p.z});
        }
        Log::setQuiet(false);
        return values;
    };
    const std::vector<float> first = runOnce(), second = runOnce();
    ASSERT_EQ(first.size(), second.size());
    // Compares the bytes, which is stricter than comparing floats: 0 and -0 would be equal as
    // numbers but differ here. The sizes are checked first, since memcmp reads the first run's
    // length from both.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

} // namespace
} // namespace seaside::test
