// The interface element animations: the anchored move with its own ease list, the relative z
// turn, the factor scaling with its play-once flag, the image and label fades with their lists,
// and the state-machine trigger.
#include "kit_fixture.h"

#include "kit/animations/UI_AddAnimationFadingImage.h"
#include "kit/animations/UI_AddAnimationFadingText.h"
#include "kit/animations/UI_AddAnimationMoveLinear.h"
#include "kit/animations/UI_AddAnimationRotate.h"
#include "kit/animations/UI_AddAnimationScale.h"
#include "kit/animations/UI_AddAnimationTrigger.h"
#include "platform/services/animator.h"
#include "platform/services/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace seaside::kit::test {
namespace {

using Move = UI_AddAnimationMoveLinear;
using Ease = AnimEaseType;

// Holds one panel that the animations act on, while the components driving it mostly sit on
// objects of their own. That split lets the tests tell what belongs to the driver from what
// belongs to the element. The builders do not wake what they return, so a test can still change
// fields first.
class InterfaceAnimationsTest : public KitTest {
protected:
    // Declared before rect, which is initialised from it; members are initialised in the order of
    // their declaration.
    SceneObject& panel = engine.createObject("Panel", &scene);
    RectTransform& rect = panel.addComponent<RectTransform>();

    Move& moveOnActivate(Move::animType ease, const Vector3& from, const Vector3& to, float seconds) {
        Move& move = build<Move>("MoveDriver");
        move.selectTriggerEvent = Move::eventType::OnActivate;
        move.selectAnimType = ease;
        move.target = &panel;
        move.startPosition.constantValue = from;
        move.endPosition.constantValue = to;
        move.animTransitionTime = seconds;
        return move;
    }

    // Takes the host as a parameter because stopping a turn cancels the tweens of the component's
    // own object, so it matters whether that object is the panel.
    UI_AddAnimationRotate& rotateOnTrigger(float degrees, SceneObject& host) {
        UI_AddAnimationRotate& rotate = host.addComponent<UI_AddAnimationRotate>();
        rotate.selectAnimType = Ease::linear;
        rotate.selectTriggerEvent = UI_AddAnimationRotate::eventType::OnTrigger;
        rotate.target = &panel;
        rotate.targetRotation.constantValue = degrees;
        rotate.animTransitionTime = 1.0f;
        return rotate;
    }

    // The factor multiplies the start scale: from (1, 1, 1) with factor 2 the element ends at (2,
    // 2, 2).
    UI_AddAnimationScale& scale(Ease ease, UI_AddAnimationScale::eventType moment, float factor) {
        UI_AddAnimationScale& scale = build<UI_AddAnimationScale>("ScaleDriver");
        scale.selectAnimType = ease;
        scale.selectTriggerEvent = moment;
        scale.target = &panel;
        scale.startLocalScale.constantValue = Vector3::one();
        scale.targetScale.constantValue = factor;
        scale.animTransitionTime = 1.0f;
        return scale;
    }

    Vector3 anchored() const { return rect.anchoredPosition3D(); }
    float zAngle() const { return panel.transform().localEulerAngles().z; }
    // Stops at the first frame at or past the given time, so now() can lie a little beyond it.
    // Callers compute their expected values from now(), not from the time they asked for.
    void runUntil(double time) {
        while (now() < time)
            engine.frame();
    }
};

TEST_F(InterfaceAnimationsTest, BackEasedPanelJumpsBelowItsAnchorOvershootsAndSettles) {
    // Differs from both ends of the move, which shows that the positions are absolute and not
    // added to where the element stood.
    rect.setAnchoredPosition3D({50, 50, 0});
    Move& move = moveOnActivate(Move::animType::EaseOutBack, {0, -400, 0}, {0, 0, 0}, 0.5f);
    const double startedAt = now();
    wake(move);
    EXPECT_EQ(anchored(), (Vector3{0, -400, 0})) << "on the start inside the activation";
    float highest = -400;
    // Runs 0.1 seconds past the half-second move, so the loop sees the overshoot as well as the
    // final rest at 0.
    while (now() < startedAt + 0.6) {
        engine.frame();
        highest = std::max(highest, anchored().y);
    }
    EXPECT_GT(highest, 0.0f) << "slides up past the anchor";
    EXPECT_EQ(anchored(), Vector3::zero());
    EXPECT_EQ(move.rectTransform.get(), &rect);
    EXPECT_EQ(engine.tweens().count(), 0u) << "plays once";
}

// Each member names the shared curve whose name it spells with an "Ease" in front.
TEST_F(InterfaceAnimationsTest, EveryMoveMemberDrivesTheCurveItNames) {
    // The names come from the registered field, so the test follows the list that scenes see.
    const FieldInfo* field = Registry::typeOf<Move>().field("selectAnimType");
    ASSERT_NE(field, nullptr);
    // Member 0 has no curve to look up, so the loop starts at 1.
    for (int32_t member = 1; member < Move::kAnimTypeCount; ++member) {
        const std::string name = field->enumNames[member];
        SCOPED_TRACE(name);
        // EaseOutBack becomes outBack here and easeOutBack two lines below, while EaseLinear and
        // EasePunch end as plain linear and punch.
        std::string curveName = name.substr(4);
        curveName[0] = static_cast<char>(std::tolower(curveName[0]));
        if (curveName != "linear" && curveName != "punch") curveName = "ease" + name.substr(4);
        const auto found = std::find(std::begin(kAnimEaseTypeNames), std::end(kAnimEaseTypeNames), curveName);
        ASSERT_NE(found, std::end(kAnimEaseTypeNames));
        // The index in the name table is used as the enum value, so the table and the enum must
        // keep the same order.
        const Ease curve = static_cast<Ease>(found - std::begin(kAnimEaseTypeNames));

        // A distance of 100 over one second makes the elapsed seconds the curve's input and x a
        // hundred times its output.
        Move& move = moveOnActivate(static_cast<Move::animType>(member), {0, 0, 0}, {100, 0, 0}, 1.0f);
        const double startedAt = now();
        wake(move);
        runUntil(startedAt + 0.3);
        const float f = seaside::ease(curve, static_cast<float>(now() - startedAt));
        EXPECT_NEAR(anchored().x, 100 * f, 0.05f);
        // The tween belongs to the panel and has about 0.7 seconds left. Without the cancel it
        // would outlive its driver and disturb the next member's move.
        engine.tweens().cancelAll(panel);
        engine.destroy(move.object());
    }
}

TEST_F(InterfaceAnimationsTest, MovesThatStartNothingLeaveTheElementWhereItStands) {
    // Has no RectTransform. That is the only case expected to log an error; the others start
    // nothing silently.
    SceneObject& plain = engine.createObject("NoRectangle", &scene);
    struct Case {
        const char* name;
        Move::animType ease;
        SceneObject* target;
        bool inactiveTarget;
        bool logsError;
    };
    // The list has 35 entries, so the last valid index is 34, and 35 and -1 test the two sides
    // just outside it.
    const Case cases[] = {
        {"Nothing", Move::animType::Nothing, &panel, false, false},
        {"beyond the list", static_cast<Move::animType>(35), &panel, false, false},
        {"negative selection", static_cast<Move::animType>(-1), &panel, false, false},
        {"no target", Move::animType::EaseLinear, nullptr, false, false},
        {"inactive target", Move::animType::EaseLinear, &panel, true, false},
        {"target without a rectangle", Move::animType::EaseLinear, &plain, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Neither the start nor the end of the move, so even a jump without a tween would show.
        rect.setAnchoredPosition3D({7, 7, 0});
        panel.setActive(!c.inactiveTarget);
        Move& move = moveOnActivate(c.ease, {0, -400, 0}, {0, 0, 0}, 0.5f);
        move.target = c.target;
        wake(move);
        // The wake above tried the start on activation. Switching the moment lets the entry point
        // try a second one, which would otherwise be ignored for the wrong moment rather than for
        // the case's own reason.
        move.selectTriggerEvent = Move::eventType::OnTrigger;
        move.OnTriggerPlayAnim();
        run(0.6);
        EXPECT_EQ(anchored(), (Vector3{7, 7, 0})) << "not even the jump to the start";
        EXPECT_EQ(engine.tweens().count(), 0u);
        EXPECT_EQ(log.count(LogLevel::Error), c.logsError ? 2 : 0) << "one line for each of the two starts";
        engine.destroy(move.object());
        engine.frame();
    }
}

TEST_F(InterfaceAnimationsTest, MoveStartsAtItsMomentAndItsStopCancelsEveryTweenOfTheElement) {
    Move& move = moveOnActivate(Move::animType::EaseLinear, {0, -400, 0}, {0, 0, 0}, 1.0f);
    // Changed before the wake, or the activation would already start the move.
    move.selectTriggerEvent = Move::eventType::OnTrigger;
    wake(move);
    EXPECT_EQ(anchored(), Vector3::zero()) << "set to its entry point, activation does nothing";
    move.OnTriggerPlayAnim();
    EXPECT_EQ(anchored(), (Vector3{0, -400, 0}));
    // A second component puts another tween on the same panel, so the stop below has something to
    // cancel that the move did not start.
    UI_AddAnimationScale& other = scale(Ease::linear, UI_AddAnimationScale::eventType::OnActivate, 2);
    wake(other);
    run(0.5);

    // Both tweens last one second and are half way, so the count of 2 means the stop was ignored,
    // not that they were still to begin.
    move.object().setActive(false);
    move.OnTriggerStopAnimation();
    EXPECT_EQ(engine.tweens().count(), 2u) << "ignored while its own object is inactive";
    move.object().setActive(true);
    move.OnTriggerStopAnimation();
    EXPECT_EQ(engine.tweens().count(), 0u) << "the scaling of the same element too";
    const Vector3 stoppedAt = anchored();
    // Together with the half second before, this passes the planned end of both tweens, so a
    // surviving one would have moved the element.
    run(0.7);
    EXPECT_EQ(anchored(), stoppedAt);
}

TEST_F(InterfaceAnimationsTest, TurnIsRelativeSoTwoRunsEndHalfATurnAway) {
    panel.transform().setLocalEulerAngles({0, 0, 10});
    UI_AddAnimationRotate& rotate = rotateOnTrigger(90, panel);
    // The component was added directly to its host and not woken by hand, so one frame runs before
    // its entry point is called.
    engine.frame();
    rotate.OnTriggerPlayAnimation();
    run(1.2);
    // 10 + 90 = 100, and the second run adds another 90. A turn to an absolute angle would end at
    // the same place both times.
    EXPECT_NEAR(zAngle(), 100, 1e-3);
    rotate.OnTriggerPlayAnimation();
    run(1.2);
    EXPECT_NEAR(zAngle(), 190, 1e-3);

    rotate.selectTriggerEvent = UI_AddAnimationRotate::eventType::Nothing;
    rotate.OnTriggerPlayAnimation();
    EXPECT_EQ(engine.tweens().count(), 0u) << "only set to its entry point does it start";
}

TEST_F(InterfaceAnimationsTest, TurnStopCancelsTheTweensOfItsOwnObjectNotOfTheTarget) {
    SceneObject& driver = engine.createObject("Driver", &scene);
    UI_AddAnimationRotate& remote = rotateOnTrigger(90, driver);
    UI_AddAnimationRotate& own = rotateOnTrigger(90, panel);
    engine.frame();
    remote.OnTriggerPlayAnimation();
    // The tween is held under the panel, which it turns, while remote sits on Driver. Its stop
    // looks under Driver and finds nothing to cancel.
    remote.OnTriggerStopAnimation();
    EXPECT_EQ(engine.tweens().count(), 1u) << "the target's turn goes on";
    // This component sits on the panel, so its stop removes the turn that remote started.
    own.OnTriggerStopAnimation();
    EXPECT_EQ(engine.tweens().count(), 0u);

    own.OnTriggerPlayAnimation();
    own.setEnabled(false);
    EXPECT_EQ(engine.tweens().count(), 0u) << "switching the component off stops it";
    own.setEnabled(true);
    own.OnTriggerPlayAnimation();
    // Only switching the component off cancels the turn; an inactive object keeps its tween in the
    // list.
    panel.setActive(false);
    EXPECT_EQ(engine.tweens().count(), 1u) << "deactivating its object does not";
}

TEST_F(InterfaceAnimationsTest, PingPongScalePulsesWithoutEndUntilStopped) {
    panel.transform().setLocalScale({3, 3, 3});
    UI_AddAnimationScale& pulse = scale(Ease::pingPong, UI_AddAnimationScale::eventType::OnTrigger, 1.2f);
    // Zero means no end to the repeats, not zero repeats.
    pulse.loopCount = 0;
    wake(pulse);
    pulse.OnTriggerPlayAnimation();
    EXPECT_TRUE(pulse.isPlayingAnim);
    EXPECT_EQ(panel.transform().localScale(), Vector3::one()) << "set to the start scale at once";
    // Both begin outside the expected range of 1 to 1.2 on the far side, so the first frame
    // replaces them.
    float smallest = 2, largest = 0;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        engine.frame();
        smallest = std::min(smallest, panel.transform().localScale().x);
        largest = std::max(largest, panel.transform().localScale().x);
    }
    // The tolerance is needed because a frame rarely falls exactly on a turning point of the
    // pulse.
    EXPECT_NEAR(smallest, 1.0f, 0.01f);
    EXPECT_NEAR(largest, 1.2f, 0.01f);
    EXPECT_TRUE(engine.tweens().isRunning(pulse.tween_ID));
    pulse.OnTriggerStopAnimation();
    EXPECT_FALSE(pulse.isPlayingAnim);
    EXPECT_FALSE(engine.tweens().isRunning(pulse.tween_ID));
}

TEST_F(InterfaceAnimationsTest, ScaleEntryPointPlaysOnceUntilStopped) {
    UI_AddAnimationScale& grow = scale(Ease::linear, UI_AddAnimationScale::eventType::OnTrigger, 2);
    grow.startLocalScale.constantValue = {1, 2, 3};
    wake(grow);
    grow.OnTriggerPlayAnimation();
    run(1.2);
    EXPECT_EQ(panel.transform().localScale(), (Vector3{2, 4, 6}));
    const TweenId first = grow.tween_ID;
    // The playing flag is cleared by the stop, not by the end of the tween. The call is therefore
    // ignored, and the scale does not jump back to the start.
    grow.OnTriggerPlayAnimation();
    EXPECT_EQ(grow.tween_ID, first) << "still counts as playing after its tween ended";
    EXPECT_EQ(panel.transform().localScale(), (Vector3{2, 4, 6}));
    grow.OnTriggerStopAnimation();
    // With the flag cleared by the stop, this call gets a new tween and sets the start scale at
    // once.
    grow.OnTriggerPlayAnimation();
    EXPECT_NE(grow.tween_ID, first);
    EXPECT_EQ(panel.transform().localScale(), (Vector3{1, 2, 3}));
}

TEST_F(InterfaceAnimationsTest, ScaleStartedOnActivationIsNotCancelledByTheStop) {
    UI_AddAnimationScale& grow = scale(Ease::linear, UI_AddAnimationScale::eventType::OnActivate, 2);
    wake(grow);
    EXPECT_EQ(grow.rectTransform.get(), &rect) << "found on creation";
    EXPECT_FALSE(grow.isPlayingAnim);
    // The flag is set only by a start through the entry point. For a tween started on activation
    // it stays false, so the stop passes over it.
    grow.OnTriggerStopAnimation();
    EXPECT_TRUE(engine.tweens().isRunning(grow.tween_ID));
    grow.OnTriggerPlayAnimation();
    EXPECT_FALSE(grow.isPlayingAnim) << "set to activation, the entry point does nothing";

    // These selections start no tween: four named values that are not used as curves here, and a
    // number cast into the enum.
    for (Ease ease : {Ease::notUsed, Ease::once, Ease::clamp, Ease::customCurve, static_cast<Ease>(39)}) {
        SCOPED_TRACE(static_cast<int>(ease));
        // The tween from the first part or an earlier pass would otherwise keep changing the scale
        // set on the next line.
        engine.tweens().cancelAll(panel);
        panel.transform().setLocalScale({5, 5, 5});
        UI_AddAnimationScale& idle = scale(ease, UI_AddAnimationScale::eventType::OnActivate, 2);
        wake(idle);
        EXPECT_EQ(panel.transform().localScale(), (Vector3{5, 5, 5})) << "no jump to the start scale";
        EXPECT_EQ(idle.tween_ID, 0);
        engine.destroy(idle.object());
    }
}

// Puts an image and a label on the same panel. Each fade is given the one it changes directly, not
// the panel.
class InterfaceFadesTest : public InterfaceAnimationsTest {
protected:
    Image& image = panel.addComponent<Image>();
    Text& label = panel.addComponent<Text>();

    // Wakes the component and runs a frame before returning, because the fade takes the image's
    // colour in that time. The colour is therefore set first, and changes made after the return do
    // not alter the remembered red, green and blue.
    UI_AddAnimationFadingImage& imageFade(UI_AddAnimationFadingImage::FadingType kind, float seconds) {
        image.color = {0.2f, 0.4f, 0.6f, 1};
        UI_AddAnimationFadingImage& fade = build<UI_AddAnimationFadingImage>("ImageFade");
        fade.selectFadingType = kind;
        fade.targetImage = &image;
        fade.time.constantValue = seconds;
        callProbe(fade.targetEvents);
        wake(fade);
        engine.frame();
        return fade;
    }
};

TEST_F(InterfaceFadesTest, ImageFadesOutInASecondAndItsListFiresAfterTheDelay) {
    UI_AddAnimationFadingImage& fade = imageFade(UI_AddAnimationFadingImage::FadingType::FadeOut, 1);
    // Set after the wake and still honoured, since the delay matters only once the fade has ended.
    fade.delayTime = 0.5f;
    // The fade writes back the whole remembered colour, so this black is replaced by the 0.2, 0.4,
    // 0.6 given in imageFade.
    image.color = {0, 0, 0, 1};
    const double startedAt = now();
    fade.OnTriggerFadingImage();
    runUntil(startedAt + 0.5);
    // With a fade time of one second the alpha is 1 minus the elapsed seconds, about 0.5 here.
    EXPECT_NEAR(image.color.a, 1 - (now() - startedAt), 1e-3);
    EXPECT_EQ(image.color.r, 0.2f) << "colour taken before the first frame";
    EXPECT_EQ(image.color.b, 0.6f);
    while (image.color.a > 0)
        engine.frame();
    expectDueAt(now(), startedAt, 1.0);
    EXPECT_FALSE(fade.isEnableTimer);
    const double fadedAt = now();
    // The list waits half a second after the end of the fade, so 0.6 seconds is enough for exactly
    // one call.
    run(0.6);
    ASSERT_EQ(probe.count(), 1);
    expectDueAt(probe.times[0], fadedAt, 0.5);

    fade.OnTriggerFadingImage();
    engine.frame();
    EXPECT_GT(image.color.a, 0.95f) << "starts again from full alpha";
}

TEST_F(InterfaceFadesTest, FadeEdgeCases) {
    struct Case {
        const char* name;
        UI_AddAnimationFadingImage::FadingType kind;
        float seconds;
        float alphaAfterFirstFrame;
        bool runningAfterwards;
        int listCalls;
    };
    using F = UI_AddAnimationFadingImage::FadingType;
    // Only a finished fade-out calls the list. With Nothing the timer starts but neither changes
    // the alpha nor ends, so it is still on afterwards.
    const Case cases[] = {
        {"zero time jumps to the end", F::FadeOut, 0, 0, false, 1},
        {"fade-in ends at full alpha without the list", F::FadeIn, 0, 1, false, 0},
        {"Nothing leaves the image alone", F::Nothing, 1, 0.3f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UI_AddAnimationFadingImage& fade = imageFade(c.kind, c.seconds);
        fade.delayTime = 0;
        // Neither 0 nor 1, so a fade that writes an end value differs from one that leaves the
        // image alone.
        image.color.a = 0.3f;
        // The probe counts across all cases, so each one compares with the count before its own
        // start.
        const int before = probe.count();
        fade.OnTriggerFadingImage();
        engine.frame();
        EXPECT_EQ(image.color.a, c.alphaAfterFirstFrame);
        run(0.2);
        EXPECT_EQ(fade.isEnableTimer, c.runningAfterwards);
        EXPECT_EQ(probe.count() - before, c.listCalls);
        engine.destroy(fade.object());
    }

    UI_AddAnimationFadingImage& fadeIn = imageFade(F::FadeIn, 1);
    const double startedAt = now();
    fadeIn.OnTriggerFadingImage();
    runUntil(startedAt + 0.25);
    // The fade-in starts from 0 whatever the image shows; imageFade had just set the alpha to 1.
    EXPECT_NEAR(image.color.a, now() - startedAt, 1e-3) << "from 0 towards 1";
}

TEST_F(InterfaceFadesTest, TextShowsItsMessageAtFullAlphaAndFiresInTheFrameItFadesOut) {
    // Starts transparent, so the high alpha after the first frame must come from the fade and not
    // from the label.
    label.color = {1, 0, 0, 0};
    label.text = "old";
    UI_AddAnimationFadingText& fade = build<UI_AddAnimationFadingText>("TextFade");
    fade.selectFadingType = UI_AddAnimationFadingText::FadingType::FadeOut;
    fade.targetText = &label;
    fade.textMessage.constantValue = "GO!";
    fade.time.constantValue = 0.5f;
    callProbe(fade.targetEvents);
    wake(fade);
    engine.frame();

    fade.OnTriggerFadingText();
    EXPECT_EQ(label.text, "GO!");
    engine.frame();
    // With a fade of half a second a frame of 0.02 seconds takes off 0.04, leaving 0.96.
    EXPECT_GT(label.color.a, 0.95f);
    EXPECT_EQ(label.color.r, 1.0f);
    while (label.color.a > 0)
        engine.frame();
    ASSERT_EQ(probe.count(), 1);
    // The image fade waits for its delay before calling the list; the text fade has no such field
    // and calls it in the frame where the alpha reaches 0.
    EXPECT_EQ(probe.times[0], now()) << "in the same frame";
    run(0.3);
    EXPECT_EQ(probe.count(), 1);
}

TEST_F(InterfaceFadesTest, FadeWithAFaultyReferenceStartsNothingAndReportsOnce) {
    LogCapture log;
    UI_AddAnimationFadingText& fade = build<UI_AddAnimationFadingText>("TextFade");
    fade.selectFadingType = UI_AddAnimationFadingText::FadingType::FadeOut;
    fade.targetText = &label;
    // Makes the time come from a variable, but none is assigned, so reading it fails.
    fade.time.useConstant = false;
    label.text = "kept";
    wake(fade);
    ResponseList start;
    // Started through a response list, the way an event calls an entry point by name.
    ASSERT_TRUE(start.add(fade, "OnTriggerFadingText"));
    start.invoke();
    run(0.3);
    EXPECT_FALSE(fade.isEnableTimer);
    // The time has to be read before the message is written and the timer switched on, or the
    // failed start would leave half its effects behind.
    EXPECT_EQ(label.text, "kept");
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST_F(InterfaceAnimationsTest, TriggerFiresTheNamedParameterOfTheTargetsStateMachine) {
    Animator& machine = panel.addComponent<Animator>();
    UI_AddAnimationTrigger& trigger = build<UI_AddAnimationTrigger>("TriggerDriver");
    trigger.target = &panel;
    trigger.triggerName.constantValue = "Show";
    wake(trigger);
    trigger.OnTriggerTargetAnimation();
    EXPECT_TRUE(machine.isTriggerSet("Show"));

    SceneObject& bare = engine.createObject("Bare", &scene);
    // The cast gives both list elements the type SceneObject*; with a bare nullptr the type of the
    // list could not be deduced.
    for (SceneObject* target : {&bare, static_cast<SceneObject*>(nullptr)}) {
        UI_AddAnimationTrigger& idle = build<UI_AddAnimationTrigger>("IdleTrigger");
        idle.target = target;
        // Differs from the Show trigger, which is still set on the machine and would hide a wrong
        // result.
        idle.triggerName.constantValue = "Hide";
        wake(idle);
        idle.OnTriggerTargetAnimation();
        EXPECT_FALSE(machine.isTriggerSet("Hide"));
    }
}

// Runs without the fixture, so it registers the platform and kit types itself before looking any
// of them up.
TEST(InterfaceAnimationsShape, ScenesFindTheComponentsByTheirNames) {
    registerPlatformTypes();
    registerKitTypes();
    const TypeShape shapes[] = {
        {&Registry::typeOf<UI_AddAnimationMoveLinear>,
         "Tarvell.Animations.UI_AddAnimationMoveLinear",
         {"selectTriggerEvent", "selectAnimType", "target", "animDelayTime", "startPosition", "endPosition",
          "animTransitionTime", "rectTransform"},
         {"OnTriggerPlayAnim", "OnTriggerStopAnimation"},
         {}},
        {&Registry::typeOf<UI_AddAnimationRotate>,
         "Tarvell.Animations.UI_AddAnimationRotate",
         {"selectAnimType", "selectTriggerEvent", "target", "targetRotation", "loopCount",
          "animTransitionTime", "animDelayTime"},
         {"OnTriggerPlayAnimation", "OnTriggerStopAnimation"},
         {}},
        {&Registry::typeOf<UI_AddAnimationScale>,
         "Tarvell.Animations.UI_AddAnimationScale",
         {"selectAnimType", "selectTriggerEvent", "target", "startLocalScale", "targetScale", "loopCount",
          "animTransitionTime", "animDelayTime", "isPlayingAnim", "rectTransform", "tween_ID"},
         {"OnTriggerPlayAnimation", "OnTriggerStopAnimation"},
         {}},
        {&Registry::typeOf<UI_AddAnimationFadingImage>,
         "Tarvell.Animations.UI_AddAnimationFadingImage",
         {"selectFadingType", "targetImage", "time", "delayTime", "targetEvents", "alpha", "ActiveTime",
          "isEnableTimer", "tempColor"},
         {"OnTriggerFadingImage"},
         {"TriggerEvents"}},
        {&Registry::typeOf<UI_AddAnimationFadingText>,
         "Tarvell.Animations.UI_AddAnimationFadingText",
         {"selectFadingType", "targetText", "textMessage", "time", "targetEvents", "alpha", "ActiveTime",
          "isEnableTimer", "tempColor"},
         {"OnTriggerFadingText"},
         {}},
        {&Registry::typeOf<UI_AddAnimationTrigger>,
         "Tarvell.Animations.UI_AddAnimationTrigger",
         {"target", "triggerName", "animator"},
         {"OnTriggerTargetAnimation"},
         {}},
    };
    for (const TypeShape& shape : shapes)
        expectShape(shape, "_Tarvell/Animations/");
    const TypeInfo& move = Registry::typeOf<UI_AddAnimationMoveLinear>();
    // The selection is stored by position in this list, so its length and the place of EaseLinear
    // are pinned down here. The move test with selection 35 relies on this length.
    EXPECT_EQ(move.field("selectAnimType")->enumNames.size(), 35u);
    EXPECT_EQ(move.field("selectAnimType")->enumNames[31], "EaseLinear");
    EXPECT_EQ(Registry::typeOf<UI_AddAnimationScale>().field("loopCount")->rangeMax, 1000);
    // The turn offers no start on activation, unlike the move and the scaling, which is why its
    // builder always uses the entry point.
    EXPECT_EQ(Registry::typeOf<UI_AddAnimationRotate>().field("selectTriggerEvent")->enumNames,
              (std::vector<std::string>{"Nothing", "OnTrigger"}));
    EXPECT_EQ(Registry::typeOf<UI_AddAnimationFadingText>().field("selectFadingType")->enumNames,
              (std::vector<std::string>{"Nothing", "FadeOut", "FadeIn"}));
}

} // namespace
} // namespace seaside::kit::test
