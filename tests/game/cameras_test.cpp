/*
 * Runs two camera components through a simulated engine, frame by frame, and compares where they
 * end up with positions worked out by hand. The tests share a pattern: build a component, fill in
 * its fields, wake it, advance frames, then read its transform. Fields that creation depends on,
 * such as the target, have to be set between build and wake. The first part covers a camera that
 * sits at a distance behind a target's heading with eased turn and height, the second one that
 * closes a fixed share of the gap to an offset point. The last test checks the names and fields
 * both types expose through the registry.
 */
#include "game/cameras/CameraFollow.h"
#include "game/cameras/CameraSmoothFollow.h"
#include "game_fixture.h"

#include <cmath>
#include <numbers>

namespace seaside::game::test {
namespace {



// Where the chase camera's x and z land: `distance` behind the target along the heading.
Vector3 behind(const Vector3& target, float heading, float distance) {
    // Headings are in degrees and measured from +z towards +x, so heading 0 puts the camera at
    // lower z and heading 90 at lower x. The returned y is only a filler; height is eased
    // separately, so callers compare x and z alone.
    const float radians = heading * std::numbers::pi_v<float> / 180.0f;
    return {target.x - distance * std::sin(radians), 0.0f, target.z - distance * std::cos(radians)};
}

class CameraSmoothFollowTest : public GameTest {
protected:
    // A chase camera at `cameraPosition` facing `cameraHeading`, following `car`.
    CameraSmoothFollow& chase(SceneObject& car, const Vector3& cameraPosition, float cameraHeading = 0.0f) {
        CameraSmoothFollow& camera = build<CameraSmoothFollow>("Camera");
        camera.transform().setPosition(cameraPosition);
        camera.transform().setEulerAngles({0.0f, cameraHeading, 0.0f});
        // The target has to be in place before the wake, because creation looks for a tagged
        // player when there is none and logs an error if that fails too. Fields that only the
        // per-frame update reads, such as the damping values, can still be changed by the caller
        // before the first frame.
        camera.target = &car;
        wake(camera);
        return camera;
    }
};

// One row of the heading table, with angles in degrees. The name becomes the suffix of the
// generated test name, so it must be unique in its table and hold only letters, digits or
// underscores.
struct HeadingCase {
    const char* name;
    float cameraHeading;
    float carHeading;
    float rotationDamping;
    float expectedHeading;
};

class CameraSmoothFollowHeading : public CameraSmoothFollowTest,
                                  public testing::WithParamInterface<HeadingCase> {};

TEST_P(CameraSmoothFollowHeading, EasesAlongTheShorterArcAndSitsBehindTheCar) {
    const HeadingCase& c = GetParam();
    // Off the origin on both x and z, so a result that ignored the target's position would fail.
    // The camera's own starting x and z do not enter the expected value: they are rebuilt from the
    // target, the eased heading and the distance.
    const Vector3 carPosition{3.0f, 2.0f, -4.0f};
    SceneObject& car = place("Car", carPosition, c.carHeading);
    CameraSmoothFollow& camera = chase(car, {0.0f, 7.0f, 0.0f}, c.cameraHeading);
    camera.rotationDamping = c.rotationDamping;
    camera.distance = 10.0f;

    engine.frame(kFrame);

    const Vector3 position = camera.transform().position();
    // For QuarterTurn the eased heading is 4.5, giving x = 3 - 10 sin 4.5° = 2.215 and z = -4 - 10
    // cos 4.5° = -13.969.
    const Vector3 expected = behind(carPosition, c.expectedHeading, 10.0f);
    EXPECT_NEAR(position.x, expected.x, kTolerance);
    EXPECT_NEAR(position.z, expected.z, kTolerance);
    // It faces the car, so its own facing is the eased heading the next frame starts from.
    EXPECT_NEAR(camera.transform().eulerAngles().y, c.expectedHeading, 1e-3f);
}

TEST_F(CameraSmoothFollowTest, SwingsRoundBehindATurnedCarOverTheFrames) {
    SceneObject& car = place("Car", {0.0f, 0.0f, 0.0f}, 90.0f);
    CameraSmoothFollow& camera = chase(car, {0.0f, 5.0f, -10.0f}, 0.0f);
    camera.rotationDamping = 3.0f;
    // At 60 frames a second each frame leaves 95 % of the remaining angle, so after 300 frames the
    // 90 degrees have shrunk to about 0.00002. The camera then looks along +x, which puts it at
    // minus its distance on x.
    engine.runSeconds(5.0f);
    EXPECT_NEAR(camera.transform().eulerAngles().y, 90.0f, 0.1f);
    EXPECT_NEAR(camera.transform().position().x, -camera.distance, 0.05f);
}

// The two AcrossZero rows pin down the wrap at 360. From 350 to 10 the short way is +20, and 5 %
// of that gives 351; blending the raw numbers would give 350 - 17 = 333 instead. The mirrored row
// goes from 10 to 9 rather than up to 27.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraSmoothFollowHeading,
    testing::Values(
        // 3 x 1/60 = 5 % of the way.
        HeadingCase{"QuarterTurn", 0.0f, 90.0f, 3.0f, 4.5f},
        HeadingCase{"AcrossZeroUpwards", 350.0f, 10.0f, 3.0f, 351.0f},
        HeadingCase{"AcrossZeroDownwards", 10.0f, 350.0f, 3.0f, 9.0f},
        HeadingCase{"AlreadyAligned", 120.0f, 120.0f, 3.0f, 120.0f},
        HeadingCase{"NoDampingKeepsOwnHeading", 30.0f, 90.0f, 0.0f, 30.0f},
        // 120 x 1/60 = 2: the factor is clamped to 1.
        HeadingCase{"FactorClampedToOne", 0.0f, 90.0f, 120.0f, 90.0f}),
    [](const testing::TestParamInfo<HeadingCase>& info) { return std::string(info.param.name); });

// One row of the height table; dt is the length in seconds of the single frame that is run.
struct HeightCase {
    const char* name;
    float cameraY;
    float carY;
    float heightDamping;
    float dt;
    float expectedY;
};

class CameraSmoothFollowHeight : public CameraSmoothFollowTest,
                                 public testing::WithParamInterface<HeightCase> {};

// Two blends happen in one frame. The first eases from the camera's height towards car height plus
// 5 by heightDamping x dt; the second moves the camera from its own height towards that eased
// value by 20 x dt. Both factors stop at 1.
TEST_P(CameraSmoothFollowHeight, EasesHeightThenStepsFromItsOwnHeight) {
    const HeightCase& c = GetParam();
    SceneObject& car = place("Car", {0.0f, c.carY, 0.0f});
    CameraSmoothFollow& camera = chase(car, {0.0f, c.cameraY, 0.0f});
    camera.height = 5.0f;
    camera.heightDamping = c.heightDamping;

    engine.frame(c.dt);

    EXPECT_NEAR(camera.transform().position().y, c.expectedY, kTolerance);
}

// With the car at 1 the wanted height is 6. In the first row the eased height is 6 x 2/60 = 0.2,
// and the camera covers 20/60 of that, ending near 0.067. With zero damping the eased height
// equals the camera's own, so the second step has nowhere to go and it stays at 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraSmoothFollowHeight,
    testing::Values(
        // Eased height 0 + 6 / 30 = 0.2; at 60 frames a second a third of the way there.
        HeightCase{"SixtyFramesCoverOneThird", 0.0f, 1.0f, 2.0f, 1.0f / 60.0f, 0.2f / 3.0f},
        HeightCase{"AtWantedHeightStays", 6.0f, 1.0f, 2.0f, 1.0f / 60.0f, 6.0f},
        // 20 x 0.1 = 2: the step is capped at the whole way, to the eased height 0 + 6 x 0.2.
        HeightCase{"LongFrameTakesTheWholeStep", 0.0f, 1.0f, 2.0f, 0.1f, 1.2f},
        // 10 x 0.2 = 2: the easing factor is clamped to 1, straight to the wanted height.
        HeightCase{"EasingFactorClampedToOne", 0.0f, 1.0f, 10.0f, 0.2f, 6.0f},
        HeightCase{"NoDampingKeepsOwnHeight", 4.0f, 1.0f, 0.0f, 0.1f, 4.0f}),
    [](const testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

TEST_F(CameraSmoothFollowTest, SettlesAtItsHeightAboveADrivingCar) {
    SceneObject& car = place("Car", {0.0f, 1.0f, 0.0f});
    // Starts level with the car, so the whole height offset has to be built up while the car moves
    // one unit per frame. Horizontal movement must not disturb that.
    CameraSmoothFollow& camera = chase(car, {0.0f, 1.0f, -10.0f});
    for (int i = 0; i < 600; ++i) {
        car.transform().setPosition({0.0f, 1.0f, static_cast<float>(i)});
        engine.frame(kFrame);
    }
    EXPECT_NEAR(camera.transform().position().y, 1.0f + camera.height, 0.01f);
}

TEST_F(CameraSmoothFollowTest, TrailsTheCarAsItDrives) {
    SceneObject& car = place("Car", {0.0f, 0.0f, 0.0f});
    CameraSmoothFollow& camera = chase(car, {0.0f, 5.0f, -10.0f});
    for (int i = 0; i < 120; ++i) {
        // The last pass sets z to 119, hence the 119 in the expected position below. Horizontal
        // following has no lag: even at one unit per frame the distance behind the car is exact
        // after each update.
        car.transform().setPosition({0.0f, 0.0f, static_cast<float>(i)});
        engine.frame(kFrame);
    }
    const Vector3 position = camera.transform().position();
    EXPECT_NEAR(position.x, 0.0f, kTolerance);
    EXPECT_NEAR(position.z, 119.0f - camera.distance, kTolerance);
    // It started at its height above the car and keeps it.
    EXPECT_NEAR(position.y, camera.height, kTolerance);
}

TEST_F(CameraSmoothFollowTest, FindsThePlayerOnCreationWhenItHasNoTarget) {
    // An untagged object placed first, so the search has to go by the tag and cannot pass by
    // taking whatever comes first.
    place("Scenery", {9.0f, 0.0f, 9.0f});
    SceneObject& car = place("Car", {0.0f, 0.0f, 20.0f});
    // Must be tagged before the wake, since the search runs on creation.
    car.setTag("Player");
    CameraSmoothFollow& camera = build<CameraSmoothFollow>("Camera");
    wake(camera);

    EXPECT_EQ(camera.target.get(), &car);
    engine.frame(kFrame);
    EXPECT_NEAR(camera.transform().position().z, 20.0f - camera.distance, kTolerance);
}

TEST_F(CameraSmoothFollowTest, KeepsAnAuthoredTarget) {
    // A tagged player is present, so a search that ran regardless of the authored target would
    // replace it and fail the check.
    place("Car", {0.0f, 0.0f, 20.0f}).setTag("Player");
    SceneObject& other = place("Other", {0.0f, 0.0f, -20.0f});
    CameraSmoothFollow& camera = chase(other, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(camera.target.get(), &other);
}

TEST_F(CameraSmoothFollowTest, WithoutTargetOrPlayerItReportsAndStaysStill) {
    // Has to exist before the wake so that it catches the error logged on creation. A count of
    // exactly 1 after ten frames also shows that the missing target is not reported again on each
    // update.
    LogCapture log;
    CameraSmoothFollow& camera = build<CameraSmoothFollow>("Camera");
    camera.transform().setPosition({1.0f, 2.0f, 3.0f});
    wake(camera);
    engine.runFrames(10);

    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Camera"));
    expectNear(camera.transform().position(), {1.0f, 2.0f, 3.0f});
}

TEST_F(CameraSmoothFollowTest, FollowingOffLeavesItWhereItIs) {
    SceneObject& car = place("Car", {0.0f, 0.0f, 0.0f});
    CameraSmoothFollow& camera = chase(car, {0.0f, 5.0f, -10.0f});
    engine.runFrames(5);
    const Vector3 stopped = camera.transform().position();

    camera.isEnableFollow = false;
    // Both the position and the heading change, so either one leaking through the switched-off
    // follow would move the camera.
    car.transform().setPosition({40.0f, 3.0f, 80.0f});
    car.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    engine.runFrames(30);

    expectNear(camera.transform().position(), stopped);
}

TEST_F(CameraSmoothFollowTest, WatchingAFallItStopsAndFacesWhereTheCarWentIn) {
    SceneObject& car = place("Car", {0.0f, 0.0f, 0.0f});
    CameraSmoothFollow& camera = chase(car, {0.0f, 5.0f, -10.0f});
    engine.runFrames(5);
    const Vector3 stopped = camera.transform().position();
    const Vector3 splash{3.0f, -2.0f, 1.0f};
    // The car has to be at the splash point before the trigger is called, because the camera aims
    // at where the car is at that moment.
    car.transform().setPosition(splash);

    camera.OnTrigger_WatchFall();
    EXPECT_FALSE(camera.isEnableFollow);
    // The car sinks and drifts on under the water; the camera keeps looking at the splash.
    car.transform().setPosition({3.0f, -30.0f, 40.0f});
    engine.runFrames(30);

    expectNear(camera.transform().position(), stopped);
    // Turning the forward axis by the camera's rotation gives its view direction as a unit vector,
    // which can be compared directly with the normalized line from the camera to the splash.
    const Vector3 facing = camera.transform().rotation() * Vector3::forward();
    const Vector3 wanted = (splash - stopped).normalized();
    expectNear(facing, wanted);
}

TEST_F(CameraSmoothFollowTest, AFallAfterTheFinishLeavesTheCameraAlone) {
    SceneObject& car = place("Car", {0.0f, 0.0f, 0.0f});
    CameraSmoothFollow& camera = chase(car, {0.0f, 5.0f, -10.0f});
    engine.runFrames(5);
    const Quaternion facing = camera.transform().rotation();
    // Following is already off when the fall is reported, and in that state the trigger must not
    // turn the camera. The car is moved sideways first so that a turn towards it would show up in
    // the rotation.
    camera.isEnableFollow = false;
    car.transform().setPosition({8.0f, -3.0f, 20.0f});
    camera.OnTrigger_WatchFall();
    expectSameRotation(camera.transform().rotation(), facing);
}

TEST_F(CameraSmoothFollowTest, AuthoredOffNeverMoves) {
    SceneObject& car = place("Car", {0.0f, 0.0f, 50.0f});
    CameraSmoothFollow& camera = build<CameraSmoothFollow>("Camera");
    camera.target = &car;
    // Switched off before the wake, which the shared helper cannot do because it wakes the camera
    // itself. The position was never set, so staying still means staying at the origin, although
    // the car is 50 units away.
    camera.isEnableFollow = false;
    wake(camera);
    engine.runFrames(10);
    expectNear(camera.transform().position(), Vector3::zero());
}

TEST_F(CameraSmoothFollowTest, StopsWhenItsTargetIsDestroyed) {
    SceneObject& car = place("Car", {0.0f, 0.0f, 0.0f});
    CameraSmoothFollow& camera = chase(car, {0.0f, 5.0f, -10.0f});
    engine.runFrames(3);
    // Destruction is flushed at the end of the next frame.
    engine.destroy(car);
    engine.frame(kFrame);
    // Read only after the frame that flushes the destruction, since the camera may still follow
    // during that frame. From here on the target reads as empty and the position has to hold.
    const Vector3 last = camera.transform().position();
    engine.runFrames(5);

    EXPECT_FALSE(camera.target);
    expectNear(camera.transform().position(), last);
}

// The instance is set on creation, so the latest camera to wake takes it over from the one before.
TEST_F(CameraSmoothFollowTest, InstanceIsTheNewestCamera) {
    SceneObject& car = place("Car", {0.0f, 0.0f, 0.0f});
    CameraSmoothFollow& first = chase(car, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(CameraSmoothFollow::Instance(), &first);

    CameraSmoothFollow& second = chase(car, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(CameraSmoothFollow::Instance(), &second);

    // Dormant cameras are not created yet.
    CameraSmoothFollow& dormant = build<CameraSmoothFollow>("Dormant");
    EXPECT_EQ(CameraSmoothFollow::Instance(), &second);
    wake(dormant);
    EXPECT_EQ(CameraSmoothFollow::Instance(), &dormant);

    // The finish gate writes through the instance.
    CameraSmoothFollow::Instance()->isEnableFollow = false;
    EXPECT_FALSE(dormant.isEnableFollow);

    engine.destroy(dormant.object());
    engine.frame(kFrame);
    // Destroying the current instance clears it; it does not fall back to the two older cameras,
    // which still exist.
    EXPECT_EQ(CameraSmoothFollow::Instance(), nullptr);
}

// ---- CameraFollow ---------------------------------------------------------------------------

class CameraFollowTest : public GameTest {
protected:
    // Sets every field before the wake. A null target is allowed and leaves the camera where it
    // starts.
    CameraFollow& follower(SceneObject* target, const Vector3& start, float smoothSpeed, const Vector3& offset) {
        CameraFollow& camera = build<CameraFollow>("Camera");
        camera.transform().setPosition(start);
        camera.target = target;
        camera.smoothSpeed = smoothSpeed;
        camera.offset = offset;
        wake(camera);
        return camera;
    }
};

// One row of the easing table: the same camera's position after a normal frame and again after a
// much longer second one.
struct FollowCase {
    const char* name;
    float smoothSpeed;
    Vector3 afterOneFrame;
    Vector3 afterTwoFrames;
};

class CameraFollowEasing : public CameraFollowTest, public testing::WithParamInterface<FollowCase> {};

// From (0, 0, 0) toward the target (10, 0, 20) plus the offset (0, 4, -8) = (10, 4, 12).
TEST_P(CameraFollowEasing, CoversItsShareOfTheRemainingWayEachFrame) {
    const FollowCase& c = GetParam();
    SceneObject& car = place("Car", {10.0f, 0.0f, 20.0f});
    CameraFollow& camera = follower(&car, Vector3::zero(), c.smoothSpeed, {0.0f, 4.0f, -8.0f});

    engine.frame(kFrame);
    expectNear(camera.transform().position(), c.afterOneFrame);
    // Per frame, not per second: a longer frame covers the same share.
    engine.frame(0.25f);
    expectNear(camera.transform().position(), c.afterTwoFrames);
}

// With a share of 0.5, x goes 0, 5, 7.5: half of the 10 units, then half of the 5 left. Shares
// outside 0 to 1 are clamped, so 3 behaves like 1 and -1 like 0, without overshooting or backing
// away.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFollowEasing,
    testing::Values(FollowCase{"Half", 0.5f, {5.0f, 2.0f, 6.0f}, {7.5f, 3.0f, 9.0f}},
                    FollowCase{"OneSnaps", 1.0f, {10.0f, 4.0f, 12.0f}, {10.0f, 4.0f, 12.0f}},
                    FollowCase{"ZeroNeverMoves", 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                    FollowCase{"AboveOneClampedToSnap", 3.0f, {10.0f, 4.0f, 12.0f}, {10.0f, 4.0f, 12.0f}},
                    FollowCase{"BelowZeroClampedToStill", -1.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}),
    [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

TEST_F(CameraFollowTest, WithoutTargetNothingMoves) {
    CameraFollow& camera = follower(nullptr, {1.0f, 2.0f, 3.0f}, 0.5f, {0.0f, 4.0f, -8.0f});
    engine.runFrames(10);
    expectNear(camera.transform().position(), {1.0f, 2.0f, 3.0f});
}

TEST_F(CameraFollowTest, StopsWhenItsTargetIsDestroyed) {
    SceneObject& car = place("Car", {10.0f, 0.0f, 20.0f});
    CameraFollow& camera = follower(&car, Vector3::zero(), 0.5f, Vector3::zero());
    // Destruction is flushed at the end of the next frame, which still moves it halfway.
    engine.destroy(car);
    engine.frame(kFrame);
    // One more frame of following would have brought the camera to (7.5, 0, 15), so staying at the
    // halfway point shows that it stopped once the target was gone.
    engine.runFrames(5);
    expectNear(camera.transform().position(), {5.0f, 0.0f, 10.0f});
}

// ---- Registration ---------------------------------------------------------------------------

TEST_F(GameTest, CamerasAreRegisteredUnderTheirPlainNames) {
    struct Expected {
        const char* type;
        std::vector<std::string> fields;
    };
    // The field lists are compared as whole vectors, so order counts as well as content: adding,
    // renaming or reordering a registered field means updating the list here.
    const Expected expected[] = {
        {"CameraSmoothFollow", {"target", "distance", "height", "heightDamping", "rotationDamping", "isEnableFollow"}},
        {"CameraFollow", {"target", "smoothSpeed", "offset"}},
    };
    for (const Expected& e : expected) {
        const TypeInfo* type = Registry::global().find(e.type);
        // An assertion rather than an expectation, because the pointer is dereferenced right after
        // and the test must end if the type is not registered.
        ASSERT_NE(type, nullptr) << e.type;
        // The qualified name has to equal the plain one, so no namespace prefix may appear in it.
        EXPECT_EQ(type->qualifiedName, e.type);
        std::vector<std::string> names;
        for (const FieldInfo& field : type->fields)
            names.push_back(field.name);
        EXPECT_EQ(names, e.fields) << e.type;
    }
    const TypeInfo* chase = Registry::global().find("CameraSmoothFollow");
    ASSERT_NE(chase, nullptr);
    const FieldInfo* distance = chase->field("distance");
    ASSERT_NE(distance, nullptr);
    // Checks that range data is attached to the field and that its upper bound is 100; the lower
    // bound is not covered here.
    EXPECT_TRUE(distance->hasRange);
    EXPECT_EQ(distance->rangeMax, 100.0f);
}

} // namespace
} // namespace seaside::game::test
