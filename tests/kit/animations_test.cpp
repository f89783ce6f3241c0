// The tweened move, turn and scaling components: when they start, what they hand to the tweens
// (space, curve, loops, delay), the selections that start nothing, and what stopping cancels.
#include "kit_fixture.h"

#include "kit/animations/G_AddAnimationMoveLinear.h"
#include "kit/animations/G_AddAnimationRotate.h"
#include "kit/animations/G_AddAnimationScale.h"
#include "platform/services/tween.h"

#include <algorithm>
#include <cmath>

namespace seaside::kit::test {
namespace {

using Move = G_AddAnimationMoveLinear;
using Ease = AnimEaseType;

// Linear passes of this length make the expected position a plain fraction of the elapsed time.
constexpr float kPass = 1.0f;

// The builders fill in a component and leave waking it to the test, so fields can still be changed
// before activation reads them. Each driver is separate from the object it animates, which lets a
// test switch off, deactivate or destroy the driver and watch what the tween does to its target.
class AnimationsTest : public KitTest {
protected:
    // The default target of all three builders. Because the drivers share it, tests with several
    // tweens must take into account which ones are still running on it.
    SceneObject& mover = engine.createObject("Mover", &scene);

    // A local move of the mover from (0, 0, 0) to (10, 0, 0), started on activation once woken.
    Move& moveOnActivate(Ease ease, int32_t loops = 1, float delay = 0) {
        Move& move = build<Move>("MoveDriver");
        move.selectTriggerEvent = Move::eventType::OnActivate;
        move.selectAnimType = ease;
        move.selectMoveSpace = Move::spaceType::MoveLocal;
        move.target = &mover;
        // Both points are taken from the two position fields below, with no source object
        // involved. With a one-second pass over 10 units, the expected x of a linear move is ten
        // times the elapsed seconds.
        move.selectStartInputType = Move::StartInputType::InputValue;
        move.selectEndInputType = Move::EndInputType::InputValue;
        move.startPosition.constantValue = {0, 0, 0};
        move.endPosition.constantValue = {10, 0, 0};
        move.loopCount = loops;
        move.animTransitionTime = kPass;
        move.animDelayTime = delay;
        return move;
    }

    // Scaling has no start value: it begins from the scale the target has when the tween starts,
    // so tests that compare exact values reset that scale first. The name tells two drivers in one
    // scene apart.
    G_AddAnimationScale& scaleOnActivate(Ease ease, const Vector3& to,
                                         const std::string& name = "ScaleDriver") {
        G_AddAnimationScale& scale = build<G_AddAnimationScale>(name);
        scale.selectTriggerEvent = G_AddAnimationScale::eventType::OnActivate;
        scale.selectAnimType = ease;
        scale.target = &mover;
        scale.targetScale.constantValue = to;
        scale.animTransitionTime = kPass;
        return scale;
    }

    // Rotation can be started through its entry point alone, so waking this component is not
    // enough; the test has to call OnTriggerPlayAnimation as well.
    G_AddAnimationRotate& rotateOnTrigger(Ease ease, const Vector3& to) {
        G_AddAnimationRotate& rotate = build<G_AddAnimationRotate>("RotateDriver");
        rotate.selectTriggerEvent = G_AddAnimationRotate::eventType::OnTrigger;
        rotate.selectAnimType = ease;
        rotate.target = &mover;
        rotate.targetRotation.constantValue = to;
        rotate.animTransitionTime = kPass;
        return rotate;
    }

    float moverX() const { return mover.transform().localPosition().x; }
    // Whole frames are run, so the clock can end up to one frame past the requested time. Tests
    // therefore compute expected positions from now() and not from the time they asked for.
    void runUntil(double time) {
        while (now() < time)
            engine.frame();
    }
};

TEST_F(AnimationsTest, MoveJumpsToTheStartAtOnceWaitsOutTheDelayThenMovesToTheEnd) {
    // A position away from the start point makes the jump visible. Without it the first check
    // would pass even if activation moved nothing.
    mover.transform().setLocalPosition({-4, 2, 0});
    Move& move = moveOnActivate(Ease::linear, 1, 2.0f);
    // The time is read before waking, because the delay begins counting inside the activation.
    const double startedAt = now();
    wake(move);
    EXPECT_EQ(mover.transform().localPosition(), Vector3::zero())
        << "on the start point inside the activation";

    runUntil(startedAt + 1.9);
    EXPECT_EQ(mover.transform().localPosition(), Vector3::zero()) << "still waiting out the delay";
    runUntil(startedAt + 2.5);
    // Two seconds of delay are subtracted: about 2.5 s after the start the move has run for 0.5 s
    // and stands near x = 5. The tolerance of 0.2 equals 0.02 s of travel.
    EXPECT_NEAR(moverX(), 10.0 * (now() - startedAt - 2.0), 0.2);
    runUntil(startedAt + 3.2);
    // Delay plus pass take 3 s, so by 3.2 s the move has ended exactly on the end point and its
    // tween has been dropped from the running count.
    EXPECT_EQ(mover.transform().localPosition(), (Vector3{10, 0, 0}));
    EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST_F(AnimationsTest, WorldMoveDrivesTheWorldPositionUnderAMovedParent) {
    SceneObject& parent = engine.createObject("Parent", &scene);
    // The offset of 100 separates the two spaces. A world target of 10 means a local x of -90;
    // driving the local position instead would end at world x 110.
    parent.transform().setPosition({100, 0, 0});
    mover.transform().setParent(&parent.transform());
    Move& move = moveOnActivate(Ease::linear);
    move.selectMoveSpace = Move::spaceType::MoveGlobal;
    wake(move);
    EXPECT_EQ(mover.transform().position(), Vector3::zero());
    run(1.2);
    EXPECT_TRUE(Vector3::approximately(mover.transform().position(), {10, 0, 0}));
    EXPECT_TRUE(Vector3::approximately(mover.transform().localPosition(), {-90, 0, 0}));
}

TEST_F(AnimationsTest, SettingsThatStartNothingLeaveTheTargetWhereItStands) {
    struct Case {
        const char* name;
        Ease ease;
        Move::spaceType space;
        bool withTarget;
    };
    // Each row spoils one setting and keeps the others valid, so a move that starts anyway points
    // to the check that let it through. The two numeric casts stand for stored selections outside
    // the known names.
    const Case cases[] = {
        {"notUsed", Ease::notUsed, Move::spaceType::MoveLocal, true},
        {"once", Ease::once, Move::spaceType::MoveLocal, true},
        {"clamp", Ease::clamp, Move::spaceType::MoveLocal, true},
        {"customCurve", Ease::customCurve, Move::spaceType::MoveLocal, true},
        {"beyond the enumeration", static_cast<Ease>(39), Move::spaceType::MoveLocal, true},
        {"negative selection", static_cast<Ease>(-1), Move::spaceType::MoveLocal, true},
        {"no move space", Ease::linear, Move::spaceType::Nothing, true},
        {"unknown move space", Ease::linear, static_cast<Move::spaceType>(3), true},
        {"no target", Ease::linear, Move::spaceType::MoveLocal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start point is (0, 0, 0), so standing at -4 proves that the settings are checked
        // before the mover is put on its start.
        mover.transform().setLocalPosition({-4, 0, 0});
        Move& move = moveOnActivate(c.ease);
        move.selectMoveSpace = c.space;
        if (!c.withTarget) move.target = nullptr;
        wake(move);
        // Running longer than one pass also catches a tween that was started late.
        run(1.2);
        EXPECT_EQ(mover.transform().localPosition(), (Vector3{-4, 0, 0})) << "not even on the start point";
        EXPECT_EQ(engine.tweens().count(), 0u);
        // The driver is removed and a frame is run before the next row, so that rows do not act on
        // each other.
        engine.destroy(move.object());
        engine.frame();
    }
}

TEST_F(AnimationsTest, LoopCountSetsThePassesEachRestartingAtTheStart) {
    struct Case {
        int32_t loops;
        double sampleAt; // seconds after the start
        float expectedX; // NaN: the linear position within the running pass
        bool running;
    };
    // NaN marks rows whose tween is still running and whose position has to be calculated. It is
    // tested with isnan because NaN does not compare equal even to itself.
    const float inPass = std::nanf("");
    // Three passes take 3 s, so 2.5 s is in the middle of the last one and 3.5 s is past the end.
    // Zero and -1 both repeat without end and are sampled in their eleventh pass.
    const Case cases[] = {
        {1, 1.5, 10, false},     {3, 2.5, inPass, true},   {3, 3.5, 10, false},
        {0, 10.5, inPass, true}, {-1, 10.5, inPass, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " at " << c.sampleAt);
        Move& move = moveOnActivate(Ease::linear, c.loops);
        const double startedAt = now();
        wake(move);
        runUntil(startedAt + c.sampleAt);
        if (std::isnan(c.expectedX)) {
            const double elapsed = now() - startedAt;
            // The whole seconds are the finished passes, so the remaining fraction gives the
            // position: 10.5 s leaves 0.5 and x is near 5. Sampling in mid-pass keeps one frame of
            // overshoot away from the jump back to the start.
            EXPECT_NEAR(moverX(), 10.0 * (elapsed - std::floor(elapsed)), 0.2);
        } else {
            EXPECT_EQ(moverX(), c.expectedX);
        }
        EXPECT_EQ(engine.tweens().count() > 0, c.running);
        // The endless rows still have a tween on the mover here. Unless it is cancelled it could
        // go on moving the mover during the next row.
        engine.tweens().cancelAll(mover);
        engine.destroy(move.object());
        engine.frame();
    }
}

TEST_F(AnimationsTest, PingPongRunsBackAndForthOnALinearCurve) {
    Move& twoWay = moveOnActivate(Ease::pingPong, 2);
    const double startedAt = now();
    wake(twoWay);
    runUntil(startedAt + 1.5);
    // The loop count counts single passes, not round trips. The second pass returns to the start
    // at 2 s, so x is ten times the time left until then.
    EXPECT_NEAR(moverX(), 10.0 * (2.0 - (now() - startedAt)), 0.2) << "the second pass runs back";
    runUntil(startedAt + 2.2);
    EXPECT_EQ(moverX(), 0) << "two passes end on the start";
    engine.destroy(twoWay.object());

    Move& single = moveOnActivate(Ease::pingPong, 1);
    const double singleAt = now();
    wake(single);
    runUntil(singleAt + 0.5);
    EXPECT_NEAR(moverX(), 10.0 * (now() - singleAt), 0.2) << "linear";
    runUntil(singleAt + 1.2);
    // With an odd count the movement finishes at the far end.
    EXPECT_EQ(moverX(), 10);
}

TEST_F(AnimationsTest, ShakeAndPunchSwingTowardsTheEndAndComeBackToTheStart) {
    for (Ease ease : {Ease::easeShake, Ease::punch}) {
        SCOPED_TRACE(kAnimEaseTypeNames[static_cast<int>(ease)]);
        Move& move = moveOnActivate(ease);
        // A start of 1 instead of 0 shows that the curve returns to the configured start point and
        // not merely to the origin.
        move.startPosition.constantValue = {1, 0, 0};
        wake(move);
        float farthest = 1;
        // The 70 frames have to outlast the one-second pass, because the resting position is
        // compared exactly right after the loop.
        for (int i = 0; i < 70; ++i) {
            engine.frame();
            farthest = std::max(farthest, moverX());
        }
        EXPECT_GT(farthest, 5.0f) << "swung towards the end point";
        EXPECT_EQ(mover.transform().localPosition(), (Vector3{1, 0, 0}));
        engine.destroy(move.object());
    }
}

TEST_F(AnimationsTest, EveryCurveIsHandedToTheTweenAndEndsOnItsLastValue) {
    // Looping over the numbers up to punch covers this whole range without a list to maintain.
    // Selection 0 is left out.
    for (int32_t selection = 1; selection <= static_cast<int32_t>(Ease::punch); ++selection) {
        const Ease ease = static_cast<Ease>(selection);
        SCOPED_TRACE(kAnimEaseTypeNames[selection]);
        // The previous curve left its end scale behind, and the next tween would start from it.
        // Resetting to one keeps the formula below valid.
        mover.transform().setLocalScale(Vector3::one());
        G_AddAnimationScale& scale = scaleOnActivate(ease, {2, 3, 5});
        const double startedAt = now();
        wake(scale);
        runUntil(startedAt + 0.3);
        // The qualified name is needed because the local variable ease hides the function. The
        // elapsed seconds can be passed directly as progress since a pass lasts 1 s.
        const float f = seaside::ease(ease, static_cast<float>(now() - startedAt));
        // The y scale goes from 1 to 3, hence 1 + 2f: a linear curve at 0.3 gives 1.6. Three
        // different end values also reveal swapped axes.
        EXPECT_NEAR(mover.transform().localScale().y, 1 + 2 * f, 1e-3) << "the selected curve";
        run(1.0);
        // Shake and punch finish with no displacement, so the scale is back at one; the other
        // curves must land exactly on the target, without rounding left over.
        const bool endsOnStart = ease == Ease::easeShake || ease == Ease::punch;
        EXPECT_EQ(mover.transform().localScale(), endsOnStart ? Vector3::one() : (Vector3{2, 3, 5}));
        engine.destroy(scale.object());
    }
}

TEST_F(AnimationsTest, SpringScaleOvershootsAndSettlesOnTheEnd) {
    G_AddAnimationScale& scale = scaleOnActivate(Ease::easeSpring, {2, 2, 2});
    wake(scale);
    float largest = 0;
    for (int i = 0; i < 70; ++i) {
        engine.frame();
        largest = std::max(largest, mover.transform().localScale().x);
    }
    // Going beyond 2 on the way shows that the curve's overshoot is not clamped to the end value.
    EXPECT_GT(largest, 2.0f);
    EXPECT_EQ(mover.transform().localScale(), (Vector3{2, 2, 2}));
}

TEST_F(AnimationsTest, EachComponentStartsOnlyAtItsChosenMoment) {
    // Rotation has no activation moment; scaling set to start on activation ignores its entry point.
    G_AddAnimationRotate& rotate = rotateOnTrigger(Ease::linear, {0, 90, 0});
    wake(rotate);
    // An id of 0 means that no tween has been started by this component.
    EXPECT_EQ(rotate.tweenID, 0);
    EXPECT_EQ(engine.tweens().count(), 0u);
    rotate.OnTriggerPlayAnimation();
    EXPECT_NE(rotate.tweenID, 0);
    // The rotation is run to its end here so that it no longer counts when the number of tweens is
    // checked below.
    run(1.2);
    EXPECT_TRUE(Vector3::approximately(mover.transform().localEulerAngles(), {0, 90, 0}));

    G_AddAnimationScale& scale = scaleOnActivate(Ease::linear, {2, 2, 2});
    wake(scale);
    const TweenId started = scale.tweenID;
    scale.OnTriggerPlayAnimation();
    // The same id and a count of one together show that the call neither replaced the running
    // tween nor added a second one.
    EXPECT_EQ(scale.tweenID, started);
    EXPECT_EQ(engine.tweens().count(), 1u);

    G_AddAnimationScale& triggered = scaleOnActivate(Ease::linear, {3, 3, 3}, "TriggeredScale");
    triggered.selectTriggerEvent = G_AddAnimationScale::eventType::OnTrigger;
    wake(triggered);
    EXPECT_EQ(triggered.tweenID, 0);
    triggered.OnTriggerPlayAnimation();
    EXPECT_NE(triggered.tweenID, 0);

    Move& move = moveOnActivate(Ease::linear);
    move.selectTriggerEvent = Move::eventType::OnTrigger;
    mover.transform().setLocalPosition({-4, 0, 0});
    wake(move);
    EXPECT_EQ(moverX(), -4) << "a move set to its entry point waits for it";
    // The entry point places the mover on its start within the call itself, so x changes from -4
    // to 0 before any frame has run.
    move.OnTriggerPlayAnimation();
    EXPECT_EQ(moverX(), 0);
}

TEST_F(AnimationsTest, ShakeTurnsTheWorldRotationOtherCurvesTheLocalOne) {
    SceneObject& parent = engine.createObject("Parent", &scene);
    parent.transform().setEulerAngles({0, 90, 0});
    // Passing false keeps the local values, so the mover takes on the parent's turn and ends up at
    // local 0 and world 90.
    mover.transform().setParent(&parent.transform(), false);
    struct Case {
        Ease ease;
        float localYAtQuarter;
    };
    // The mover stands at world 90. At a quarter of the pass the shake is at its full swing, to
    // world 60 (local -30); the linear turn is a quarter of the way from local 0 to local 60.
    for (const Case& c : {Case{Ease::easeShake, 330}, Case{Ease::linear, 15}}) {
        SCOPED_TRACE(kAnimEaseTypeNames[static_cast<int>(c.ease)]);
        mover.transform().setLocalEulerAngles(Vector3::zero());
        G_AddAnimationRotate& rotate = rotateOnTrigger(c.ease, {0, 60, 0});
        wake(rotate);
        const double startedAt = now();
        rotate.OnTriggerPlayAnimation();
        runUntil(startedAt + 0.25);
        // Euler angles are compared in the 0 to 360 range, so a local turn of -30 reads as 330.
        // The tolerance of 3 degrees covers the frame by which the sample may be late.
        EXPECT_NEAR(mover.transform().localEulerAngles().y, c.localYAtQuarter, 3.0f);
        // Just a quarter of the pass has run. The rest must be cancelled or it would keep turning
        // the mover while the next curve is measured.
        engine.tweens().cancelAll(mover);
        engine.destroy(rotate.object());
    }
}

TEST_F(AnimationsTest, StoppingARotationOrScalingCancelsOnlyItsOwnLatestTween) {
    G_AddAnimationScale& first = scaleOnActivate(Ease::linear, {2, 2, 2}, "FirstScale");
    G_AddAnimationScale& second = scaleOnActivate(Ease::linear, {3, 3, 3}, "SecondScale");
    wake(first);
    wake(second);
    run(0.5);
    // Both tweens act on the same object, so the stop has to go by tween id; cancelling by target
    // would end the second one too.
    first.OnTriggerStopAnimation();
    EXPECT_FALSE(engine.tweens().isRunning(first.tweenID));
    EXPECT_TRUE(engine.tweens().isRunning(second.tweenID));

    G_AddAnimationRotate& neverStarted = rotateOnTrigger(Ease::linear, {0, 90, 0});
    wake(neverStarted);
    // The id is still 0 here, and stopping must treat that as nothing to cancel.
    neverStarted.OnTriggerStopAnimation();
    EXPECT_TRUE(engine.tweens().isRunning(second.tweenID)) << "a rotation that never started cancels nothing";

    // Starting again adds a tween; the id then names only the newer one.
    const TweenId older = second.tweenID;
    // The switch to OnTrigger is needed because a component set to start on activation ignores its
    // play call.
    second.selectTriggerEvent = G_AddAnimationScale::eventType::OnTrigger;
    second.OnTriggerPlayAnimation();
    second.OnTriggerStopAnimation();
    // Starting again overwrites the stored id, so the older tween can no longer be stopped through
    // this component and runs until its own end. No frame passes in between, so it is still in its
    // first pass here.
    EXPECT_TRUE(engine.tweens().isRunning(older));
    EXPECT_FALSE(engine.tweens().isRunning(second.tweenID));
}

TEST_F(AnimationsTest, StoppingAMoveCancelsEveryTweenOfItsTarget) {
    G_AddAnimationScale& first = scaleOnActivate(Ease::linear, {2, 2, 2}, "FirstScale");
    G_AddAnimationScale& second = scaleOnActivate(Ease::linear, {3, 3, 3}, "SecondScale");
    wake(first);
    wake(second);
    Move& move = moveOnActivate(Ease::linear);
    // This move starts no tween of its own, yet stopping it clears both scalings. A move cancels
    // by target, unlike rotation and scaling, which cancel by id.
    move.selectTriggerEvent = Move::eventType::Nothing;
    wake(move);
    run(0.5);
    const Vector3 scaleAtStop = mover.transform().localScale();
    move.OnTriggerStopAnimation();
    EXPECT_EQ(engine.tweens().count(), 0u);
    // Together with the first 0.5 s this exceeds one pass, so a surviving tween would have changed
    // the scale by now.
    run(0.7);
    EXPECT_EQ(mover.transform().localScale(), scaleAtStop) << "stopped where it stood, not at an end";
}

TEST_F(AnimationsTest, OnlySwitchingTheComponentOffStopsItNotDeactivatingItsObject) {
    // The scaling gets its own target because stopping a move cancels whatever runs on the mover.
    // On a shared target, the scaling would appear stopped even if its own handling did nothing.
    SceneObject& scaled = engine.createObject("Scaled", &scene);
    struct Case {
        const char* name;
        bool componentOnly;
        bool cancelled;
    };
    for (const Case& c :
         {Case{"component switched off", true, true}, Case{"object deactivated", false, false}}) {
        SCOPED_TRACE(c.name);
        mover.transform().setLocalPosition(Vector3::zero());
        scaled.transform().setLocalScale(Vector3::one());
        Move& move = moveOnActivate(Ease::linear);
        G_AddAnimationScale& scale = scaleOnActivate(Ease::linear, {2, 2, 2});
        scale.target = &scaled;
        wake(move);
        wake(scale);
        run(0.5);
        if (c.componentOnly) {
            // Disabling the component cancels its tween at once, so x stays near 5. In the other
            // row the driver's object goes inactive but the tween belongs to the target and
            // carries on to 10.
            move.setEnabled(false);
            scale.setEnabled(false);
        } else {
            move.object().setActive(false);
            scale.object().setActive(false);
        }
        const float xAtStop = moverX();
        const Vector3 scaleAtStop = scaled.transform().localScale();
        run(0.7);
        EXPECT_EQ(moverX(), c.cancelled ? xAtStop : 10.0f);
        EXPECT_EQ(scaled.transform().localScale(), c.cancelled ? scaleAtStop : (Vector3{2, 2, 2}));
        engine.destroy(move.object());
        engine.destroy(scale.object());
        engine.frame();
    }
}

TEST_F(AnimationsTest, TheStopEntryPointDoesNothingWhileItsObjectIsInactive) {
    G_AddAnimationScale& scale = scaleOnActivate(Ease::linear, {2, 2, 2});
    wake(scale);
    // The order matters: once the object is inactive, the stop call is ignored and the scaling
    // continues. A caller that wants it stopped has to do so before deactivating the object.
    scale.object().setActive(false);
    scale.OnTriggerStopAnimation();
    EXPECT_TRUE(engine.tweens().isRunning(scale.tweenID));
}

TEST_F(AnimationsTest, InputObjectPointsAreCopiedFromTheSourcesLocalPositionsAtEachStart) {
    Var_Vector3& sharedStart = engine.assets().create<Var_Vector3>("V3_Start");
    SceneObject& parent = engine.createObject("SourceParent", &scene);
    parent.transform().setPosition({100, 0, 0});
    SceneObject& source = engine.createObject("StartSource", &scene);
    source.transform().setParent(&parent.transform(), false);
    // The source is at local 3 and world 103, so the copied value shows which of the two was read.
    source.transform().setLocalPosition({3, 0, 0});
    SceneObject& endSource = engine.createObject("EndSource", &scene);
    endSource.transform().setLocalPosition({0, 7, 0});

    Move& move = moveOnActivate(Ease::linear);
    move.selectTriggerEvent = Move::eventType::OnTrigger;
    move.selectMoveSpace = Move::spaceType::MoveGlobal;
    move.selectStartInputType = Move::StartInputType::InputObject;
    move.startPositionObject = &source;
    // The start point refers to a shared variable, so copying writes into that asset and changes
    // it for whoever else reads it. The end point keeps its constant and receives the copy there.
    move.startPosition.useConstant = false;
    move.startPosition.variable = &sharedStart;
    move.selectEndInputType = Move::EndInputType::InputObject;
    move.endPositionObject = &endSource;
    wake(move);

    move.OnTriggerPlayAnimation();
    EXPECT_EQ(sharedStart.Value, (Vector3{3, 0, 0})) << "the local position, even for a world move";
    EXPECT_EQ(move.endPosition.constantValue, (Vector3{0, 7, 0}));
    EXPECT_EQ(mover.transform().position(), (Vector3{3, 0, 0}));

    source.transform().setLocalPosition({4, 0, 0});
    move.OnTriggerPlayAnimation();
    EXPECT_EQ(sharedStart.Value, (Vector3{4, 0, 0})) << "every start copies again";

    // Without its source object a point keeps its last value.
    move.startPositionObject = nullptr;
    sharedStart.Value = {-2, 0, 0};
    move.OnTriggerPlayAnimation();
    EXPECT_EQ(sharedStart.Value, (Vector3{-2, 0, 0}));
    EXPECT_EQ(mover.transform().position(), (Vector3{-2, 0, 0}));
}

TEST_F(AnimationsTest, AFaultyEndPointReferenceMovesNothing) {
    LogCapture log;
    mover.transform().setLocalPosition({-4, 0, 0});
    Move& move = moveOnActivate(Ease::linear);
    // The end point now asks for a variable and none is assigned. Both points have to be read
    // before the mover is placed, otherwise it would already stand on the start point when the
    // error appears.
    move.endPosition.useConstant = false;
    wake(move);
    EXPECT_TRUE(log.contains(LogLevel::Error, "MoveDriver"));
    EXPECT_EQ(moverX(), -4) << "not left half-started on the start point";
    EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST_F(AnimationsTest, SlowMotionStretchesTheTween) {
    engine.time().timeScale = 0.5f;
    G_AddAnimationScale& scale = scaleOnActivate(Ease::linear, {2, 2, 2});
    wake(scale);
    run(1.5);
    EXPECT_TRUE(engine.tweens().isRunning(scale.tweenID)) << "1.5 real seconds are 0.75 scaled";
    // That makes 2.1 real seconds, or 1.05 scaled, which is just past the one-second pass.
    run(0.6);
    EXPECT_FALSE(engine.tweens().isRunning(scale.tweenID));
    EXPECT_EQ(mover.transform().localScale(), (Vector3{2, 2, 2}));
}

TEST_F(AnimationsTest, ScenesFindTheComponentsFieldsAndEntryPointsByName) {
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        std::string loopHint;
        float loopMax, timeMax;
    };
    // The rows record where the components differ: the order of the first fields, the wording of
    // the loop hint and the upper limits. The move lists no tweenID, which fits its stopping by
    // target.
    const Case cases[] = {
        {"Tarvell.Animations.G_AddAnimationMoveLinear",
         {"selectTriggerEvent", "selectAnimType", "selectMoveSpace", "target", "selectStartInputType",
          "startPositionObject", "selectEndInputType", "endPositionObject", "startPosition", "endPosition",
          "loopCount", "animTransitionTime", "animDelayTime"},
         "HINT: Input animation loop count [Loop Count = 0 = Infinite]!",
         1000,
         1000},
        {"Tarvell.Animations.G_AddAnimationRotate",
         {"selectAnimType", "selectTriggerEvent", "target", "targetRotation", "loopCount",
          "animTransitionTime", "animDelayTime", "tweenID"},
         "HINT: Input animation loop count [Loop = 0 = Infinite]!",
         100,
         100},
        {"Tarvell.Animations.G_AddAnimationScale",
         {"selectTriggerEvent", "selectAnimType", "target", "targetScale", "loopCount", "animTransitionTime",
          "animDelayTime", "tweenID"},
         "HINT: Input animation loop count [Loop = 0 = Infinite]!",
         100,
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypeInfo* type = Registry::global().find(c.name);
        ASSERT_NE(type, nullptr);
        // Takes the part after the last dot, so "Tarvell.Animations.G_AddAnimationScale" gives
        // "G_AddAnimationScale", the name the menu path must end in.
        const std::string shortName = std::string(c.name).substr(std::string(c.name).rfind('.') + 1);
        EXPECT_EQ(type->menuPath, "_Tarvell/Animations/" + shortName);
        std::vector<std::string> fields;
        for (const FieldInfo& field : type->fields) {
            fields.push_back(field.name);
            // Searching backwards from position 0 can match at the very beginning alone, which
            // makes this a test for the prefix.
            EXPECT_EQ(field.hint.rfind("HINT: ", 0), 0u) << field.name;
        }
        EXPECT_EQ(fields, c.fields);
        std::vector<std::string> entries;
        for (const auto& entry : type->entryPoints)
            entries.push_back(entry.name);
        EXPECT_EQ(entries, (std::vector<std::string>{"OnTriggerPlayAnimation", "OnTriggerStopAnimation"}));
        EXPECT_TRUE(type->actions.empty()) << "they act at once, with no scheduled call";
        EXPECT_EQ(type->field("loopCount")->hint, c.loopHint);
        EXPECT_EQ(type->field("loopCount")->rangeMax, c.loopMax);
        EXPECT_EQ(type->field("animTransitionTime")->rangeMax, c.timeMax);
        EXPECT_EQ(type->field("selectAnimType")->enumNames.size(), static_cast<size_t>(kAnimEaseTypeCount));
        // Fixes the position as well as the name: inserting a curve before pingPong would shift
        // the selections after it.
        EXPECT_EQ(type->field("selectAnimType")->enumNames[37], "pingPong");
    }
    // These lookups use the short name without its namespace, so the registry has to accept both
    // forms. The rotation's list has no activation entry, which is why its builder uses OnTrigger.
    EXPECT_EQ(Registry::global().find("G_AddAnimationRotate")->field("selectTriggerEvent")->enumNames,
              (std::vector<std::string>{"Nothing", "OnTrigger"}));
    EXPECT_EQ(Registry::global().find("G_AddAnimationMoveLinear")->field("selectMoveSpace")->enumNames,
              (std::vector<std::string>{"Nothing", "MoveLocal", "MoveGlobal"}));
}

} // namespace
} // namespace seaside::kit::test
