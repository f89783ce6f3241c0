// The follow cameras: straight-line follow of the "Player" at a fixed speed and its change of
// target, the damped chase camera, the 2D pull in the physics step, and the main camera's spring
// follow inside a box.
#include "kit_fixture.h"

#include "kit/camera/G_AddCameraAccurateFollow.h"
#include "kit/camera/G_AddCameraFollowInRange.h"
#include "kit/camera/G_AddCameraSmoothFollow.h"
#include "kit/camera/G_AddCameraSmoothFollow_2D.h"
#include "kit/variables/Var_Boolean.h"
#include "platform/render/camera.h"

#include <cmath>

namespace seaside::kit::test {
namespace {

// The tolerance applies to each axis separately, not to the distance between the points.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class FollowCameraTest : public KitTest {
protected:
    // Name and tag are separate because the cameras that search for their target do so by tag: an
    // object named "Car" is followed when it is tagged "Player".
    SceneObject& object(const std::string& name, Vector3 position, const std::string& tag = "Untagged") {
        SceneObject& o = engine.createObject(name, &scene);
        o.setTag(tag);
        o.transform().setPosition(position);
        return o;
    }
};

TEST(FollowCameraShapes, AreRegisteredUnderTheirNamesWithTheirFieldsInOrder) {
    const TypeShape shapes[] = {
        {&Registry::typeOf<G_AddCameraAccurateFollow>,
         "Tarvell.CameraController.G_AddCameraAccurateFollow",
         {"isEnableFollow", "distanceDamping", "rotationDamping", "offset", "maxZoom", "zoomSmooth",
          "isEnableCamZoom", "target"},
         {"OnTriggerChangeTarget"},
         {}},
        {&Registry::typeOf<G_AddCameraSmoothFollow>,
         "Tarvell.CameraController.G_AddCameraSmoothFollow",
         {"isEnableFollow", "target", "distance", "height", "heightDamping", "rotationDamping"},
         {},
         {}},
        {&Registry::typeOf<G_AddCameraSmoothFollow_2D>,
         "Tarvell.CameraController.G_AddCameraSmoothFollow_2D",
         {"target", "offset", "condition", "targetPos", "interpVelocity"},
         {},
         {}},
        {&Registry::typeOf<G_AddCameraFollowInRange>,
         "Tarvell.CameraController.G_AddCameraFollowInRange",
         {"moveSmooth", "targetTag", "offset", "minRange", "maxRange", "mainCamera", "target", "velocity", "posX",
          "posY", "posZ"},
         {},
         {}},
    };
    for (const TypeShape& shape : shapes) expectShape(shape, "_Tarvell/Camera/");

    // Created without an engine or scene object, so these are the values the class itself starts
    // with, before any scene or waking can change them.
    const G_AddCameraAccurateFollow defaults;
    EXPECT_EQ(defaults.maxZoom, 40);
    EXPECT_EQ(defaults.zoomSmooth, 5);
}

// ---- Accurate follow ----------------------------------------------------------------------------

class FollowCameraAccurate : public FollowCameraTest {
protected:
    // The value passed as distanceDamping acts as a speed in units per second: 10 moves the camera
    // 10 / 60, about 0.167, in a frame. No target is assigned, because the component looks for the
    // "Player" itself; a test that wants it followed from the first frame creates it before
    // calling this.
    G_AddCameraAccurateFollow& follower(float speed, Vector3 offset = {}) {
        G_AddCameraAccurateFollow& f = build<G_AddCameraAccurateFollow>("Camera");
        f.distanceDamping = speed;
        f.offset = offset;
        wake(f);
        return f;
    }
};

TEST_F(FollowCameraAccurate, ReachesThePlayerAtItsSpeedAndStopsExactlyOnIt) {
    SceneObject& player = object("Car", {0, 0, 1}, "Player");
    LogCapture log;
    G_AddCameraAccurateFollow& f = follower(10);

    // The player is 1 unit away and each frame covers 1/6 of a unit, so five frames leave about
    // 0.167 to go and the sixth arrives.
    engine.runFrames(5);
    EXPECT_EQ(f.target.get(), &player);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Car"));
    EXPECT_GT(Vector3::distance(f.transform().position(), {0, 0, 1}), 0.01f);

    engine.frame();
    // Exact equality is intended: the last step has to end on the goal, and the frames after it
    // must neither overshoot nor jitter around it.
    EXPECT_EQ(f.transform().position(), (Vector3{0, 0, 1}));
    engine.runFrames(3);
    EXPECT_EQ(f.transform().position(), (Vector3{0, 0, 1}));
    EXPECT_TRUE(log.contains(LogLevel::Info, "newPosition(0.00, 0.00, 1.00)"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "AA(0.00, 0.00, 1.00)"));
}

TEST_F(FollowCameraAccurate, MovesTowardsThePlayerPlusItsOffsetInAStraightLine) {
    object("Car", {3, 0, 4}, "Player");
    G_AddCameraAccurateFollow& f = follower(6, {0, 1, 0});
    engine.frame();
    // Goal (3, 1, 4) is sqrt(26) away; one frame covers 0.1 of it along the line.
    const Vector3 goal{3, 1, 4};
    expectNear(f.transform().position(), goal.normalized() * 0.1f);
    // The goal lies off to the side and above, yet the camera only moves; it does not turn towards
    // the player.
    EXPECT_EQ(f.transform().rotation(), Quaternion::identity());
}

TEST_F(FollowCameraAccurate, StaysWithoutAPlayerOrWhileFollowIsOff) {
    G_AddCameraAccurateFollow& lonely = follower(10);
    engine.runFrames(3);
    EXPECT_EQ(lonely.target.get(), nullptr);
    EXPECT_EQ(lonely.transform().position(), Vector3::zero());

    // The player appears after the first camera has already searched in vain, so a second camera
    // is built to find it.
    object("Car", {0, 0, 5}, "Player");
    G_AddCameraAccurateFollow& f = follower(10);
    engine.frame();
    const Vector3 reached = f.transform().position();
    EXPECT_GT(reached.z, 0);
    // Called with an argument, Value writes through the reference. The position noted just before
    // proves the camera was moving until then.
    f.isEnableFollow.Value(false);
    engine.runFrames(3);
    EXPECT_EQ(f.transform().position(), reached);
}

TEST_F(FollowCameraAccurate, ActivationSwitchesFollowOnThroughItsVariable) {
    Var_Boolean& flag = engine.assets().create<Var_Boolean>("B_Follow");
    G_AddCameraAccurateFollow& f = build<G_AddCameraAccurateFollow>("Camera");
    // Wired before waking, because it is the waking that writes true through this reference.
    f.isEnableFollow.useConstant = false;
    f.isEnableFollow.variable = &flag;
    wake(f);
    EXPECT_TRUE(flag.Value);

    flag.Value = false;
    f.object().setActive(false);
    f.object().setActive(true);
    EXPECT_TRUE(flag.Value);
}

TEST_F(FollowCameraAccurate, AChangedTargetIsFollowedFromTheFixedOffset) {
    object("Car", {0, 0, 0}, "Player");
    SceneObject& gate = object("Gate", {10, 5, 20});
    // 6000 units per second is 100 units a frame, more than any distance in this test, so each
    // frame ends on its goal and the positions show the offset in use.
    G_AddCameraAccurateFollow& f = follower(6000, {0, 3, -6});
    engine.frame();
    expectNear(f.transform().position(), {0, 3, -6});

    f.OnTriggerChangeTarget(&gate);
    EXPECT_TRUE(f.isEnableCamZoom);
    // Changing the target replaces the offset the camera was given, (0, 3, -6), with a fixed one.
    // The next goal is therefore (10, 5, 20) + (-2, -2, -1) = (8, 3, 19).
    EXPECT_EQ(f.offset, (Vector3{-2, -2, -1}));
    engine.frame();
    expectNear(f.transform().position(), {8, 3, 19});
}

// ---- Smooth follow ------------------------------------------------------------------------------

class FollowCameraSmooth : public FollowCameraTest {
protected:
    // Damping rates are per second; at 60 frames a second a rate of 30 gives t = 0.5 per frame.
    G_AddCameraSmoothFollow& follower(SceneObject& target, float rotationDamping, float heightDamping,
                                      Vector3 ownPosition = {}, float ownYaw = 0) {
        // The camera's own position and yaw matter because damping starts from them. With a
        // damping of 0 the camera keeps its value on that axis; with 1000 the step would be 1000 /
        // 60, about 16.7 times the way, which is cut off at the whole way, so it arrives in one
        // frame.
        G_AddCameraSmoothFollow& f = build<G_AddCameraSmoothFollow>("Camera");
        f.object().transform().setPosition(ownPosition);
        f.object().transform().setEulerAngles({0, ownYaw, 0});
        f.isEnableFollow.constantValue = true;
        f.target = &target;
        f.distance.constantValue = 10;
        f.height.constantValue = 4;
        f.rotationDamping.constantValue = rotationDamping;
        f.heightDamping.constantValue = heightDamping;
        wake(f);
        return f;
    }
};

// Angles are in degrees. The expected heading is the one reached after a single frame.
struct HeadingCase {
    const char* name;
    float ownYaw, targetYaw, rotationDamping;
    float expectedHeading;
};

// The two cases across north are the ones plain interpolation gets wrong: the middle of 350 and 10
// taken as numbers is 180, while the shorter arc is 20 degrees wide and its middle is 0.
const HeadingCase kHeadingCases[] = {
    {"no damping keeps the own heading", 0, 90, 0, 0},
    {"a damping far above the frame rate takes the target's heading", 0, 90, 1000, 90},
    {"half way from 350 to 10 passes through 0", 350, 10, 30, 0},
    {"half way from 10 to 350 passes through 0", 10, 350, 30, 0},
    {"half way from 0 to 90", 0, 90, 30, 45},
};

TEST_F(FollowCameraSmooth, TurnsTowardsTheTargetsHeadingAlongTheShorterArc) {
    for (const HeadingCase& c : kHeadingCases) {
        SCOPED_TRACE(c.name);
        SceneObject& car = object("Car", {5, 1, 5});
        car.transform().setEulerAngles({0, c.targetYaw, 0});
        // The camera starts at height 5, which is already the target's 1 plus the height of 4, so
        // only the turning shows in the result.
        G_AddCameraSmoothFollow& f = follower(car, c.rotationDamping, 1000, {5, 5, -5}, c.ownYaw);
        engine.frame();

        const float radians = c.expectedHeading * 3.14159265f / 180;
        // The camera sits 10 units behind the target along the damped heading. Heading 0 puts it
        // at (5, 5, -5), and heading 90 at (-5, 5, 5).
        expectNear(f.transform().position(), Vector3{5, 5, 5} - Vector3{std::sin(radians), 0, std::cos(radians)} * 10);
        // It looks at the target's own position, at height 1, and not at the raised point it
        // circles.
        expectNear(f.transform().forward(), (Vector3{5, 1, 5} - f.transform().position()).normalized());
        engine.destroy(car);
        engine.destroy(f.object());
        // Lets the destroyed car and camera disappear before the next case builds objects with the
        // same names.
        engine.frame();
    }
}

TEST_F(FollowCameraSmooth, ApproachesTheHeightAtItsRateAndFollowsTheTargetsMoves) {
    SceneObject& car = object("Car", {0, 0, 0});
    // A rotation damping of 0 keeps the heading at 0, so the camera stays straight behind the
    // target along z and only the height changes gradually.
    G_AddCameraSmoothFollow& f = follower(car, 0, 30, {0, 0, -10});
    engine.frame();
    EXPECT_NEAR(f.transform().position().y, 2, 1e-4f);  // half way from 0 to 0 + 4
    engine.frame();
    EXPECT_NEAR(f.transform().position().y, 3, 1e-4f);

    car.transform().setPosition({7, 0, 3});
    engine.frame();
    // Only the height is damped: it goes half way from 3 to 4. In x and z the camera follows at
    // once, to 7 and 3 - 10 = -7.
    expectNear(f.transform().position(), {7, 3.5f, -7});
}

TEST_F(FollowCameraSmooth, StaysWhileFollowIsOffOrTheTargetIsGone) {
    SceneObject& car = object("Car", {0, 0, 0});
    // With both dampings at 1000 a single active frame would move the camera all the way, so
    // staying put cannot be mistaken for slow movement.
    G_AddCameraSmoothFollow& f = follower(car, 1000, 1000, {1, 2, 3});
    f.isEnableFollow.constantValue = false;
    engine.runFrames(2);
    EXPECT_EQ(f.transform().position(), (Vector3{1, 2, 3}));

    engine.destroy(car);  // gone at the end of this frame
    // Follow is still off while the car disappears. Switching it on afterwards tests the missing
    // target alone.
    engine.frame();
    f.isEnableFollow.constantValue = true;
    engine.runFrames(2);
    EXPECT_EQ(f.transform().position(), (Vector3{1, 2, 3}));
}

// ---- Smooth follow 2D ---------------------------------------------------------------------------

// Counts the physics steps, which do not line up with the frames.
class StepCounter : public Component {
public:
    // Expected positions are worked out from this count, so they hold however many physics steps
    // the frames happened to contain.
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
};

class FollowCamera2D : public FollowCameraTest {
protected:
    // A null target is allowed and leaves the camera without anything to follow. The position is
    // set before waking, since targetPos is expected to start out equal to it.
    G_AddCameraSmoothFollow_2D& follower(SceneObject* target, Vector3 offset, Vector3 ownPosition = {}) {
        G_AddCameraSmoothFollow_2D& f = build<G_AddCameraSmoothFollow_2D>("Camera");
        f.object().transform().setPosition(ownPosition);
        f.target = target;
        f.offset.constantValue = offset;
        f.condition.constantValue = true;
        wake(f);
        return f;
    }
    // Created with the fixture, ahead of any camera, so no physics step a camera takes goes
    // uncounted.
    StepCounter& counter = engine.createObject("Steps", &scene).addComponent<StepCounter>();
};

TEST_F(FollowCamera2D, ClosesOnTheTargetInXAndYAndKeepsItsDepth) {
    SceneObject& player = object("Player", {4, -2, 30});
    G_AddCameraSmoothFollow_2D& f = follower(&player, {}, {0, 0, -10});
    engine.runFrames(3);  // 0.05 s: two steps of 0.02 s
    // Stops the test if the step count differs, since the numbers below hold for exactly two
    // steps.
    ASSERT_EQ(counter.steps, 2);
    // Each step covers 0.25 x 5 x 0.02 of the remaining way.
    const float left = (1 - 0.025f) * (1 - 0.025f);
    // 0.975 x 0.975 leaves 0.950625 of the way, so x is 4 x 0.049375 = 0.1975 and y about -0.0988.
    // The depth stays at -10 although the player is at 30.
    expectNear(f.transform().position(), {4 * (1 - left), -2 * (1 - left), -10});
    // The speed is 5 times the distance in x and y at the start of the latest step: sqrt(4 x 4 + 2
    // x 2) is about 4.472, reduced once by 0.975, which gives about 21.8. The 40 units between the
    // depths do not count.
    EXPECT_NEAR(f.interpVelocity, 5 * std::sqrt(20.0f) * (1 - 0.025f), 1e-3f);
}

TEST_F(FollowCamera2D, WithAnOffsetSettlesWhereThePullBalancesItAndDriftsAlongZ) {
    SceneObject& player = object("Player", {1, 1, 0});
    G_AddCameraSmoothFollow_2D& f = follower(&player, {0.1f, -0.2f, 0.4f});
    // Each step leaves 0.975 of the distance to the resting point. Twenty seconds are about 1000
    // steps, enough for that remainder to vanish.
    engine.runSeconds(20);
    // 5 x 0.02 x (target - camera) = -offset in x and y; z moves 0.25 x 0.4 a step.
    const Vector3 position = f.transform().position();
    // In x the pull 0.1 x (1 - camera) must cancel 0.1, so the camera rests at 2. In y it must
    // cancel -0.2, so it rests at -1. The offset is added at each step, which is why the camera
    // settles ten times the offset away from the player.
    EXPECT_NEAR(position.x, 1 + 1.0f, 1e-3f);
    EXPECT_NEAR(position.y, 1 - 2.0f, 1e-3f);
    // Nothing pulls back along z, so the offset adds 0.1 at each step without end. The tolerance
    // is wider because rounding builds up over about 1000 additions.
    EXPECT_NEAR(position.z, 0.1f * static_cast<float>(counter.steps), 1e-2f);
}

TEST_F(FollowCamera2D, StaysWhileTheConditionIsFalseOrWithoutATarget) {
    SceneObject& player = object("Player", {5, 5, 0});
    G_AddCameraSmoothFollow_2D& f = follower(&player, {}, {1, 2, 3});
    f.condition.constantValue = false;
    G_AddCameraSmoothFollow_2D& lonely = follower(nullptr, {1, 1, 1}, {-1, -2, -3});
    engine.runFrames(10);
    // Without at least one physics step the checks below would pass even if the camera were free
    // to move.
    ASSERT_GT(counter.steps, 0);
    EXPECT_EQ(f.transform().position(), (Vector3{1, 2, 3}));
    // targetPos still equals the camera's starting position, so the blocked steps did not change
    // the goal either.
    EXPECT_EQ(f.targetPos, (Vector3{1, 2, 3}));
    EXPECT_EQ(lonely.transform().position(), (Vector3{-1, -2, -3}));
    EXPECT_EQ(lonely.targetPos, (Vector3{-1, -2, -3}));
}

// ---- Follow in range ----------------------------------------------------------------------------

// The shortest smoothing time (0.0001 s) still leaves the camera a hair short of its goal.
constexpr float kSpringSlack = 5e-3f;

// The component sits on an object of its own and moves the main camera, so these tests read the
// camera's position and not the follower's.
class FollowCameraInRange : public FollowCameraTest {
protected:
    // The camera has to exist before a follower wakes, because that is when the follower looks for
    // it by its tag. Its start at the origin is the point all movements are measured from.
    FollowCameraInRange() {
        SceneObject& cameraObject = object("Main Camera", {0, 0, 0}, "MainCamera");
        camera = &cameraObject.addComponent<Camera>();
    }

    // A box of -10..10 on every axis around the origin.
    G_AddCameraFollowInRange& follower(float smoothTime, Vector3 offset = {}) {
        // A "Ball" created before this call is found at waking and followed from the first frame.
        // One created later costs an extra frame for the search.
        G_AddCameraFollowInRange& f = build<G_AddCameraFollowInRange>("Follower");
        f.moveSmooth.constantValue = smoothTime;
        f.targetTag.constantValue = "Ball";
        f.offset.constantValue = offset;
        f.minRange.constantValue = {-10, -10, -10};
        f.maxRange.constantValue = {10, 10, 10};
        wake(f);
        return f;
    }
    Vector3 cameraPosition() const { return camera->transform().position(); }

    Camera* camera = nullptr;
};

TEST_F(FollowCameraInRange, KeepsTheLastGoalOfAnAxisTheTargetLeftTheBoxOn) {
    SceneObject& ball = object("Ball", {3, 2, 1}, "Ball");
    G_AddCameraFollowInRange& f = follower(0, {0, 5, -8});
    EXPECT_EQ(f.mainCamera.get(), camera);
    EXPECT_EQ(f.target.get(), &ball);
    engine.frame();
    // The goal is the ball plus the offset: (3, 2, 1) + (0, 5, -8) = (3, 7, -7).
    expectNear(cameraPosition(), {3, 7, -7}, kSpringSlack);

    // x = 50 is outside the box, so that axis keeps its last value of 3, while y and z go on to 4
    // + 5 = 9 and -3 - 8 = -11. The box limits where the target is tracked, not the camera: -11
    // lies beyond it and is still reached.
    ball.transform().setPosition({50, 4, -3});
    engine.frame();
    expectNear(cameraPosition(), {3, 9, -11}, kSpringSlack);

    ball.transform().setPosition({10, 4, -3});  // the box's bounds are outside it
    engine.frame();
    // posX holds the target's coordinate before the offset is added. At exactly 10 it is not taken
    // over, so 3 remains.
    EXPECT_EQ(f.posX, 3);
}

TEST_F(FollowCameraInRange, AnAxisNeverInsideTheBoxAimsAtItsOffset) {
    object("Ball", {2, 30, -40}, "Ball");
    G_AddCameraFollowInRange& f = follower(0, {1, 1, 1});
    engine.frame();
    // Only x is inside the box, giving 2 + 1 = 3. For y and z nothing was ever taken over, so
    // their stored coordinates are still 0 and the goal is the offset alone.
    expectNear(cameraPosition(), {3, 1, 1}, kSpringSlack);
    EXPECT_EQ(f.posY, 0);
    EXPECT_EQ(f.posZ, 0);
}

TEST_F(FollowCameraInRange, EasesInWithASpringWhoseVelocityCarriesOver) {
    object("Ball", {4, 0, 0}, "Ball");
    G_AddCameraFollowInRange& f = follower(0.5f);
    std::vector<float> xs;
    for (int i = 0; i < 60; ++i) {
        engine.frame();
        xs.push_back(cameraPosition().x);
    }
    EXPECT_GT(xs[0], 0);
    // Compares the first frame's movement with the second's. A plain blend towards the goal would
    // make its largest step first.
    EXPECT_LT(xs[0], xs[1] - xs[0]);  // it speeds up from rest
    // Over one second, twice the smoothing time, the camera must not move backwards, pass the goal
    // at 4 or lag behind 3.
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
    EXPECT_LT(xs.back(), 4);
    EXPECT_GT(xs.back(), 3);

    // Time stopped: the camera and the spring stay as they are.
    const Vector3 velocity = f.velocity;
    const Vector3 position = cameraPosition();
    engine.time().timeScale = 0;
    // Frames still run but no time passes in them. Position and velocity must come through
    // unchanged, or the spring would lose its momentum over a pause.
    engine.runFrames(3);
    EXPECT_EQ(f.velocity, velocity);
    EXPECT_EQ(cameraPosition(), position);

    // The velocity survives a deactivation.
    engine.time().timeScale = 1;
    f.object().setActive(false);
    f.object().setActive(true);
    // Reactivating must not reset the spring to rest, so the velocity is the one it had before.
    EXPECT_EQ(f.velocity, velocity);
}

TEST_F(FollowCameraInRange, LooksAMissingTargetUpAgainAndStartsTheFrameAfter) {
    G_AddCameraFollowInRange& f = follower(0);
    engine.frame();
    EXPECT_EQ(f.target.get(), nullptr);

    SceneObject& ball = object("Ball", {1, 2, 3}, "Ball");
    engine.frame();
    EXPECT_EQ(f.target.get(), &ball);
    // The frame that finds the ball does not move the camera yet; the next one does.
    EXPECT_EQ(cameraPosition(), Vector3::zero());
    engine.frame();
    expectNear(cameraPosition(), {1, 2, 3}, kSpringSlack);

    engine.destroy(ball);
    // The old ball has to be gone before its replacement is created, so that the search by tag has
    // one object to find.
    engine.frame();
    SceneObject& next = object("Ball", {-4, 0, 0}, "Ball");
    // One frame to find the new ball and one to move to it.
    engine.runFrames(2);
    EXPECT_EQ(f.target.get(), &next);
    expectNear(cameraPosition(), {-4, 0, 0}, kSpringSlack);
}

TEST_F(FollowCameraInRange, WithoutAMainCameraItStillTracksTheTarget) {
    // The follower recognises the main camera by its tag, so this hides the camera from the search
    // without destroying it, and it must stay at the origin.
    camera->object().setTag("Untagged");
    object("Ball", {1, 2, 3}, "Ball");
    G_AddCameraFollowInRange& f = follower(0);
    engine.runFrames(2);
    EXPECT_EQ(f.mainCamera.get(), nullptr);
    // The target's coordinate is still taken over, so tracking does not depend on there being a
    // camera to move.
    EXPECT_EQ(f.posX, 1);
    EXPECT_EQ(cameraPosition(), Vector3::zero());
}

} // namespace
} // namespace seaside::kit::test
