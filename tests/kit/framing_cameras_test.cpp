// Multi-target framing (centre, width along x, the spring step and the zoom in both projections,
// the default target for a set of one), membership by distance to the default target, and the
// tall-screen adaptation of the main camera.
#include "kit_fixture.h"

#include "kit/camera/G_AddCameraAspect.h"
#include "kit/camera/G_AddCameraMultipleTargets.h"
#include "kit/camera/G_AddCameraTarget.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

#include <algorithm>

namespace seaside::kit::test {
namespace {

using Projection = G_AddCameraMultipleTargets::CameraProjection;

// A plain TEST without the KitTest fixture, because it needs only the type registry and no scene
// or camera. A renamed field or entry point in one of the three components has to be changed in
// these rows too.
TEST(FramingShapes, AreRegisteredUnderTheirNamesWithTheirFieldsInOrder) {
    // Each row holds the address of the typeOf function rather than its result, so building the
    // table does not query the registry.
    const TypeShape shapes[] = {
        {&Registry::typeOf<G_AddCameraMultipleTargets>,
         "Tarvell.CameraController.G_AddCameraMultipleTargets",
         {"projection", "targetList", "offset", "maxDistance", "moveSmooth", "minZoom", "maxZoom", "zoomLimiter",
          "mainCamera", "smoothVelocity", "defaultTarget", "lastCenterPoint", "centerPoint", "isCenterChanges"},
         {"OnRegisterAsTarget", "OnRemoveAsTarget", "SetAsDefaultTarget"},
         {}},
        {&Registry::typeOf<G_AddCameraTarget>,
         "Tarvell.CameraController.G_AddCameraTarget",
         {"selectTargetType", "targetDistance", "frequency", "multipleTargets"},
         {},
         {"TriggerCheckDistance"}},
        {&Registry::typeOf<G_AddCameraAspect>,
         "Tarvell.CameraController.G_AddCameraAspect",
         {"projection", "newFieldOfView", "newOrthographSize", "triggerEvent", "mainCamera"},
         {},
         {}},
    };
    for (const TypeShape& shape : shapes) expectShape(shape, "_Tarvell/Camera/");
}

// Supplies a tagged main camera and builders for targets and framing components. The camera starts
// at (0, 10, -10), the same values as the offset in framing(), so targets centred on the origin
// leave it where it stands.
class FramingTest : public KitTest {
protected:
    FramingTest() {
        SceneObject& eye = engine.createObject("Main Camera", &scene);
        eye.setTag("MainCamera");
        eye.transform().setPosition({0, 10, -10});
        camera = &eye.addComponent<Camera>();
    }
    // A target needs no component of its own here: a bare object with a position can be
    // registered.
    SceneObject& ball(const std::string& name, Vector3 position) {
        SceneObject& o = engine.createObject(name, &scene);
        o.transform().setPosition(position);
        return o;
    }
    // Returns the component before it is woken, so a test can still register targets or change
    // fields. The zoom runs from 40 at width 0 to 80 at the limiter width of 20; a width of 10 is
    // half way, 40 + (80 - 40) * 10 / 20 = 60.
    G_AddCameraMultipleTargets& framing(Projection projection) {
        G_AddCameraMultipleTargets& f = build<G_AddCameraMultipleTargets>("Framing");
        f.projection = projection;
        f.offset.constantValue = {0, 10, -10};
        f.moveSmooth = 5;
        f.minZoom.constantValue = 40;
        f.maxZoom.constantValue = 80;
        f.zoomLimiter.constantValue = 20;
        return f;
    }
    Camera* camera = nullptr;
};

TEST_F(FramingTest, TwoTargetsTenApartAreCentredAndZoomedTowardsTheGoalInEitherProjection) {
    struct Case {
        Projection projection;
        bool orthographic;
    };
    for (const Case c : {Case{Projection::Perspactive, false}, Case{Projection::Orthographic, true}}) {
        SCOPED_TRACE(static_cast<int>(c.projection));
        // Starts in the opposite projection, so the check after wake can pass only if the
        // activation switched it.
        camera->setOrthographic(!c.orthographic);
        // Both sizes start at 40, so one expected value serves either projection.
        camera->setFieldOfView(40);
        camera->setOrthographicSize(40);
        // The previous pass left the camera at about (1, 10, -7), so its position is reset as
        // well.
        camera->transform().setPosition({0, 10, -10});
        G_AddCameraMultipleTargets& f = framing(c.projection);
        f.OnRegisterAsTarget(&ball("A", {-4, 0, 3}));
        f.OnRegisterAsTarget(&ball("B", {6, 0, 3}));
        wake(f);
        EXPECT_EQ(camera->orthographic(), c.orthographic) << "the projection is forced on activation";
        EXPECT_FLOAT_EQ(f.widthOfTargets(), 10);
        // The middle of x = -4 and x = 6 is 1, and both targets share z = 3.
        EXPECT_EQ(f.centerOfTargets(), (Vector3{1, 0, 3}));
        engine.frame();
        // Read after the frame, so it is the step the zoom has just used.
        const float dt = engine.time().deltaTime;
        const float size = c.orthographic ? camera->orthographicSize() : camera->fieldOfView();
        // A step covers the share dt of the remaining distance, not a fixed amount: with dt = 0.02
        // the size would go from 40 to 40.4.
        EXPECT_FLOAT_EQ(size, 40 + (60 - 40) * dt) << "one step of the zoom towards 60";
        // The stored centre already includes the offset: (1, 0, 3) + (0, 10, -10).
        EXPECT_EQ(f.centerPoint, (Vector3{1, 10, -7}));
        run(3);
        // The zoom nears its goal exponentially. After 3 seconds about 20 * e^-3, just under 1, is
        // left of the original gap of 20, hence the wide tolerance.
        EXPECT_NEAR(c.orthographic ? camera->orthographicSize() : camera->fieldOfView(), 60, 1);
        const Vector3 at = camera->transform().position();
        EXPECT_NEAR(at.x, 1, 1e-3f);
        EXPECT_NEAR(at.z, -7, 1e-3f);
        // The component goes before the next pass builds its own, or two of them would steer the
        // same camera.
        engine.destroy(f.object());
        engine.frame();
    }
}

TEST_F(FramingTest, ASingleTargetCentresOnTheDefaultOneAndTargetsAlongZHaveNoWidth) {
    G_AddCameraMultipleTargets& f = framing(Projection::Nothing);
    SceneObject& lone = ball("Lone", {5, 0, 0});
    SceneObject& home = ball("Home", {-3, 0, 2});
    f.OnRegisterAsTarget(&lone);
    EXPECT_EQ(f.centerOfTargets(), (Vector3{5, 0, 0})) << "no default target yet";
    // Home is used as the centre without joining the list, which is why the size is 2, not 3, once
    // Far is registered.
    f.SetAsDefaultTarget(&home);
    EXPECT_EQ(f.centerOfTargets(), (Vector3{-3, 0, 2}));
    EXPECT_EQ(f.GetDefaultTargetPosition(), (Vector3{-3, 0, 2}));

    // Shares x = 5 with Lone and differs only in z, so the width is 0 while the centre moves to z
    // = 15.
    SceneObject& far = ball("Far", {5, 0, 30});
    f.OnRegisterAsTarget(&far);
    f.OnRegisterAsTarget(&far);
    EXPECT_EQ(f.targetList.size(), 2u) << "registered once";
    EXPECT_FLOAT_EQ(f.widthOfTargets(), 0);
    EXPECT_EQ(f.centerOfTargets(), (Vector3{5, 0, 15}));
    // A zoom would pull this value towards 40, the goal for zero width, so an unchanged 55 shows
    // that none ran.
    camera->setFieldOfView(55);
    wake(f);
    run(1);
    EXPECT_EQ(camera->fieldOfView(), 55) << "no zoom without a projection";
    f.OnRemoveAsTarget(&lone);
    // Removing a target that is no longer listed must leave Far in place.
    f.OnRemoveAsTarget(&lone);
    EXPECT_EQ(f.targetList.size(), 1u);
}

TEST_F(FramingTest, ZeroWidthZoomsToTheMinimumAndAnEmptyListLeavesTheCameraAlone) {
    G_AddCameraMultipleTargets& f = framing(Projection::Perspactive);
    wake(f);
    // Runs with no targets first. The 60 checked below is the camera's own starting value, since
    // this test sets none.
    run(1);
    EXPECT_EQ(camera->transform().position(), (Vector3{0, 10, -10}));
    EXPECT_EQ(camera->fieldOfView(), 60);
    f.OnRegisterAsTarget(&ball("A", {0, 0, -5}));
    f.OnRegisterAsTarget(&ball("B", {0, 0, 5}));
    run(5);
    // The gap of 20 shrinks to about 20 * e^-5 = 0.13 in 5 seconds, inside the tolerance of 0.2.
    EXPECT_NEAR(camera->fieldOfView(), 40, 0.2f);
}

// A framing component, a default target at the origin and a normal member at a distance.
class MembershipTest : public FramingTest {
protected:
    // The radius is 5 and the distance is checked every half second, so a run of 0.6 seconds
    // covers at least one check.
    G_AddCameraTarget& target(const std::string& name, G_AddCameraTarget::TargetType type, Vector3 at) {
        G_AddCameraTarget& t = build<G_AddCameraTarget>(name);
        t.object().transform().setPosition(at);
        t.selectTargetType = type;
        t.targetDistance.constantValue = 5;
        t.frequency.constantValue = 0.5f;
        return t;
    }
    // The list stores Ref handles, so the object is wrapped in one before the comparison.
    bool framed(SceneObject& o) const {
        return std::find(frame.targetList.begin(), frame.targetList.end(), Ref<SceneObject>(&o)) !=
               frame.targetList.end();
    }
    // Initialised after the FramingTest constructor has run, so the camera exists by then. Tests
    // wake it before the targets, which look for it when they wake.
    G_AddCameraMultipleTargets& frame = framing(Projection::Nothing);
};

TEST_F(MembershipTest, ANormalTargetJoinsInsideTheRadiusLeavesOutsideAndKeepsItsPlaceOnIt) {
    wake(frame);
    // Woken before the member, whose distance is measured to the default target.
    G_AddCameraTarget& home = target("Home", G_AddCameraTarget::TargetType::Default, {0, 0, 0});
    wake(home);
    EXPECT_EQ(frame.defaultTarget.get(), &home.object());
    EXPECT_FALSE(framed(home.object())) << "a default target is not framed by itself";

    G_AddCameraTarget& member = target("Member", G_AddCameraTarget::TargetType::Normal, {4.9f, 0, 0});
    wake(member);
    // No frame has run since the wake, so the first check does not wait for the half-second
    // interval.
    EXPECT_TRUE(framed(member.object())) << "checked at once on activation";
    member.object().transform().setPosition({5, 0, 0});
    run(1);
    EXPECT_TRUE(framed(member.object())) << "at exactly the radius nothing changes";
    member.object().transform().setPosition({5.1f, 0, 0});
    run(0.6);
    EXPECT_FALSE(framed(member.object()));
    // Back on the edge from outside: distance 5 does not let it rejoin, just as it did not make it
    // leave before.
    member.object().transform().setPosition({0, 0, 5});
    run(0.6);
    EXPECT_FALSE(framed(member.object()));
    // The distance is sqrt(9 + 9), about 4.24, which is inside the radius of 5.
    member.object().transform().setPosition({0, 3, 3});
    run(0.6);
    EXPECT_TRUE(framed(member.object()));
}

TEST_F(MembershipTest, BoothIsTheDefaultAndFramedAndWithoutAFramingComponentNothingHappens) {
    wake(frame);
    G_AddCameraTarget& both = target("Both", G_AddCameraTarget::TargetType::Booth, {2, 0, 0});
    wake(both);
    EXPECT_EQ(frame.defaultTarget.get(), &both.object());
    EXPECT_TRUE(framed(both.object()));
    EXPECT_EQ(both.multipleTargets.get(), &frame.object());

    // An inactive framing object is not found. Stray stands only 1 away from the default target,
    // so distance is not what keeps it out.
    frame.object().setActive(false);
    G_AddCameraTarget& stray = target("Stray", G_AddCameraTarget::TargetType::Normal, {1, 0, 0});
    wake(stray);
    run(1);
    EXPECT_EQ(stray.multipleTargets.get(), nullptr);
    EXPECT_FALSE(framed(stray.object()));
}

class AspectTest : public KitTest {
protected:
    AspectTest() {
        SceneObject& eye = engine.createObject("Main Camera", &scene);
        eye.setTag("MainCamera");
        camera = &eye.addComponent<Camera>();
    }
    Camera* camera = nullptr;
};

// The limit is strict: 1080 / 2160 is exactly 0.5 and stays as it is, while 1080 / 2161 is just
// below and is adapted.
TEST_F(AspectTest, OnlyScreensNarrowerThanOneToTwoAreAdaptedOnceBeforeTheFirstFrame) {
    struct Case {
        int width, height;
        bool orthographic;
        float fieldOfView, size;
        G_AddCameraAspect::CameraProjection projection;
        int fired;
    };
    using P = G_AddCameraAspect::CameraProjection;
    // The values after the orthographic flag are expectations. Only the size belonging to the
    // active projection changes, and a screen that is not adapted leaves the projection field at
    // Nothing.
    const Case cases[] = {
        {1080, 2400, false, 48, 5, P::Perspactive, 1},
        {1080, 1920, false, 60, 5, P::Nothing, 0},
        {1080, 2160, false, 60, 5, P::Nothing, 0},
        {1080, 2400, true, 60, 7.5f, P::Orthographic, 1},
        {1080, 2161, true, 60, 7.5f, P::Orthographic, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.orthographic ? " orthographic" : ""));
        // Screen and camera are set before the component wakes, because it adapts only once. The
        // camera is shared by the cases, so its sizes are put back each time.
        engine.input().setScreenSize(c.width, c.height);
        camera->setOrthographic(c.orthographic);
        camera->setFieldOfView(60);
        camera->setOrthographicSize(5);
        G_AddCameraAspect& aspect = build<G_AddCameraAspect>("Aspect");
        aspect.newFieldOfView = 48;
        aspect.newOrthographSize = 7.5f;
        // The probe is shared too; clearing it makes the count belong to this case alone.
        probe.times.clear();
        callProbe(aspect.triggerEvent);
        wake(aspect);
        // Half a second spans many frames, so a count of 1 also shows that the event does not
        // repeat.
        run(0.5);
        EXPECT_EQ(camera->fieldOfView(), c.fieldOfView);
        EXPECT_EQ(camera->orthographicSize(), c.size);
        EXPECT_EQ(aspect.projection, c.projection);
        EXPECT_EQ(probe.count(), c.fired);
        engine.destroy(aspect.object());
        engine.frame();
    }
}

TEST_F(AspectTest, WithoutAMainCameraNothingHappens) {
    // The components find the camera by its tag. The screen below has a ratio of 0.45 and would
    // otherwise be adapted.
    camera->object().setTag("Untagged");
    engine.input().setScreenSize(1080, 2400);
    G_AddCameraAspect& aspect = build<G_AddCameraAspect>("Aspect");
    callProbe(aspect.triggerEvent);
    wake(aspect);
    run(0.5);
    EXPECT_EQ(probe.count(), 0);
    EXPECT_EQ(camera->fieldOfView(), 60);
}

} // namespace
} // namespace seaside::kit::test
