// The velocity setters in world and local frames (3D and 2D), their switches and body lookups,
// the body settings of G_AddRigidbody with kinematic switching, and the 2D rotation freeze.
#include "kit_fixture.h"

#include "kit/physics/G_AddFreezeRotation_2D.h"
#include "kit/physics/G_AddRigidbody.h"
#include "kit/physics/G_AddVelocityTarget.h"
#include "kit/physics/G_AddVelocityTarget_2D.h"
#include "platform/physics/world.h"
#include "platform/physics2d/world.h"
#include "platform/physics2d/box_collider.h"
#include "platform/physics2d/rigid_body.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

namespace seaside::kit::test {
namespace {

// The tests put a body in the scene, aim a kit component at it, wake the component, usually call
// its entry points directly, and then compare the state of the body. Fields such as the target are
// written between build and wake, because the components look for the body when they are activated
// or created. The two velocity fixtures switch gravity off so that a velocity stays as it was set,
// while the settings fixture leaves it on so that a fall shows which settings are in force.
// Vectors are compared one component at a time within a tolerance, so a failure points to the
// axis.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The type of the first argument picks the overload, which lets callers write the expected value
// as a bare braced list.
void expectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

using Space = G_AddVelocityTarget::SimulationSpace;
using Direction = G_AddVelocityTarget::ForceDirectionType;

class KitPhysicsVelocity : public KitTest {
protected:
    // With gravity on, the frames run in VelocityIsReplacedNotAccumulated would add a fall along
    // y, and {3, 0, 0} would no longer hold.
    KitPhysicsVelocity() { engine.physics().setGravity({0, 0, 0}); }

    // The rotation is a parameter so that a test can turn the target and show that its heading has
    // no influence on the result.
    RigidBody& body(const std::string& name, Vector3 position = {}, Vector3 euler = {}) {
        SceneObject& object = engine.createObject(name, &scene);
        object.transform().setPosition(position);
        object.transform().setEulerAngles(euler);
        object.addComponent<BoxCollider>();
        return object.addComponent<RigidBody>();
    }

    // The target may be null, which the lookup test uses. ownEuler turns the object that carries
    // the setter, not the target, and this is the frame that Space::Local refers to.
    G_AddVelocityTarget& setter(SceneObject* target, Space space, Direction direction, float speed,
                                Vector3 ownEuler = {}) {
        G_AddVelocityTarget& v = build<G_AddVelocityTarget>("VelocitySetter");
        v.object().transform().setEulerAngles(ownEuler);
        v.target = target;
        v.selectSimulationSpace = space;
        v.selectDirection = direction;
        // The constant is used without touching useConstant; reading from a variable asset needs
        // that flag switched off, as the mass test further down does.
        v.velocitySmooth.constantValue = speed;
        // Waking comes last because the body is looked up on activation, so a target assigned
        // later would be missed until the next one.
        wake(v);
        return v;
    }
};

// ---- Frames and directions ----------------------------------------------------------------------

struct VelocityCase {
    // Shown in failure traces and also made part of the name of the body.
    const char* name;
    Space space;
    Direction direction;
    Vector3 ownEuler;  // the setter's own object
    Vector3 expected;  // at speed 2
};

// A heading of 90 degrees turns forward (0, 0, 1) into (1, 0, 0) and right into (0, 0, -1).
const VelocityCase kVelocityCases[] = {
    {"world up", Space::World, Direction::Up, {0, 90, 0}, {0, 2, 0}},
    {"world down", Space::World, Direction::Down, {0, 90, 0}, {0, -2, 0}},
    {"world left", Space::World, Direction::Left, {0, 90, 0}, {-2, 0, 0}},
    {"world right", Space::World, Direction::Right, {0, 90, 0}, {2, 0, 0}},
    {"world forward", Space::World, Direction::Forward, {0, 90, 0}, {0, 0, 2}},
    {"world backward", Space::World, Direction::Backward, {0, 90, 0}, {0, 0, -2}},
    {"local forward on a turned setter", Space::Local, Direction::Forward, {0, 90, 0}, {2, 0, 0}},
    {"local right on a turned setter", Space::Local, Direction::Right, {0, 90, 0}, {0, 0, -2}},
    {"local up on a tipped setter", Space::Local, Direction::Up, {90, 0, 0}, {0, 0, 2}},
    {"local on an unturned setter is world", Space::Local, Direction::Backward, {0, 0, 0}, {0, 0, -2}},
};

// The world rows keep the setter turned by 90 degrees on purpose: if its own frame were used by
// mistake, "world forward" would give {2, 0, 0} instead of {0, 0, 2}. In the tipped row, 90
// degrees about x turns up (0, 1, 0) into (0, 0, 1), which at speed 2 is {0, 0, 2}.
TEST_F(KitPhysicsVelocity, WorldAndLocalFramesGiveTheNewVelocity) {
    // Raised by 10 before each use, so the bodies stand apart at 10, 20, 30 and so on.
    float x = 0;
    for (const VelocityCase& c : kVelocityCases) {
        SCOPED_TRACE(c.name);
        // The target's own rotation plays no part.
        RigidBody& b = body(std::string("Body ") + c.name, {x += 10, 0, 0}, {0, 45, 0});
        // Nonzero on each axis, so that a leftover shows: adding instead of replacing would turn
        // "world up" into {5, 7, 5}, not {0, 2, 0}.
        b.setVelocity({5, 5, 5});
        G_AddVelocityTarget& v = setter(&b.object(), c.space, c.direction, 2, c.ownEuler);
        v.OnTriggerAddingVelocity();
        expectNear(b.velocity(), c.expected);
    }
}

TEST_F(KitPhysicsVelocity, VelocityIsReplacedNotAccumulated) {
    RigidBody& b = body("Body");
    // A heavy body would show up a setter that worked through a force or impulse, since the
    // resulting speed would then depend on the mass.
    b.setMass(50);
    G_AddVelocityTarget& v = setter(&b.object(), Space::World, Direction::Right, 3);
    // Called twice at speed 3: adding up would give 6 along x, replacing gives 3.
    v.OnTriggerAddingVelocity();
    v.OnTriggerAddingVelocity();
    expectNear(b.velocity(), {3, 0, 0});
    // The simulation steps may add rounding, so the check after them allows 1e-3 instead of the
    // default 1e-5.
    engine.runFrames(10);
    expectNear(b.velocity(), {3, 0, 0}, 1e-3f);  // independent of mass and of the step
}

TEST_F(KitPhysicsVelocity, NothingSpaceOrDirectionChangesNothing) {
    const struct {
        const char* name;
        Space space;
        Direction direction;
    } cases[] = {{"no space", Space::Nothing, Direction::Up}, {"no direction", Space::World, Direction::Nothing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody& b = body(std::string("Body ") + c.name);
        // A nonzero start separates leaving the velocity alone from writing zero, which a missing
        // direction could otherwise pass for.
        b.setVelocity({1, 1, 1});
        setter(&b.object(), c.space, c.direction, 4).OnTriggerAddingVelocity();
        expectNear(b.velocity(), {1, 1, 1});
    }
}

TEST_F(KitPhysicsVelocity, DisabledSetterStillStopsTheBodyAndZeroSpeedStopsItToo) {
    RigidBody& b = body("Body");
    G_AddVelocityTarget& v = setter(&b.object(), Space::World, Direction::Up, 2);
    // Switched off, the setter doesn't give the body its speed of 2, so the body stays at rest.
    v.OnTriggerDisableAddingVelocity();
    v.OnTriggerAddingVelocity();
    expectNear(b.velocity(), {0, 0, 0});
    // Set by hand while the setter is still disabled, to show that OnTriggerSetVelocityToZero
    // doesn't depend on the switch.
    b.setVelocity({0, 0, 7});
    v.OnTriggerSetVelocityToZero();
    expectNear(b.velocity(), {0, 0, 0});

    v.OnTriggerEnableAddingVelocity();
    v.OnTriggerAddingVelocity();
    expectNear(b.velocity(), {0, 2, 0});
    // Speed 0 still counts as a velocity to write: the body moves at {0, 2, 0} at this point, and
    // the call replaces that with zero instead of skipping it.
    v.velocitySmooth.constantValue = 0;
    v.OnTriggerAddingVelocity();
    expectNear(b.velocity(), {0, 0, 0});
}

TEST_F(KitPhysicsVelocity, BodyIsLookedUpOnEachActivationAndItsAbsenceIsSilent) {
    // Captures from before the setters wake, so an error logged during the failed lookup would be
    // counted as well.
    LogCapture log;
    SceneObject& bare = engine.createObject("Bare", &scene);
    G_AddVelocityTarget& v = setter(&bare, Space::World, Direction::Up, 2);
    // This setter has no target at all, while the one above has a target without a body. Both must
    // stay quiet.
    G_AddVelocityTarget& noTarget = setter(nullptr, Space::World, Direction::Up, 2);
    v.OnTriggerAddingVelocity();
    v.OnTriggerSetVelocityToZero();
    noTarget.OnTriggerAddingVelocity();
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_FALSE(v.rigidbody);

    RigidBody& late = bare.addComponent<RigidBody>();
    v.OnTriggerAddingVelocity();
    expectNear(late.velocity(), {0, 0, 0});  // not found until the next activation
    // Switching the object off and on makes a new activation, which repeats the lookup and finds
    // the body added above.
    v.object().setActive(false);
    v.object().setActive(true);
    v.OnTriggerAddingVelocity();
    expectNear(late.velocity(), {0, 2, 0});
}

// ---- 2D -----------------------------------------------------------------------------------------

using Space2D = G_AddVelocityTarget_2D::SimulationSpace;
using Direction2D = G_AddVelocityTarget_2D::ForceDirectionType;

class KitPhysicsVelocity2D : public KitTest {
protected:
    // The 2D world has a gravity setting of its own, separate from that of the 3D world.
    KitPhysicsVelocity2D() { engine.physics2D().setGravity({0, 0}); }

    RigidBody2D& body(const std::string& name, Vector3 position = {}) {
        SceneObject& object = engine.createObject(name, &scene);
        object.transform().setPosition(position);
        object.addComponent<BoxCollider2D>();
        return object.addComponent<RigidBody2D>();
    }

    // Works like the 3D helper. Turns about z are the ones that matter here, as they swing right
    // and up within the plane.
    G_AddVelocityTarget_2D& setter(SceneObject* target, Space2D space, Direction2D direction, float speed,
                                   Vector3 ownEuler = {}) {
        G_AddVelocityTarget_2D& v = build<G_AddVelocityTarget_2D>("VelocitySetter2D");
        v.object().transform().setEulerAngles(ownEuler);
        v.target = target;
        v.selectSimulationSpace = space;
        v.selectDirection = direction;
        v.velocitySmooth.constantValue = speed;
        wake(v);
        return v;
    }
};

// A turn of 90 degrees about z takes right (1, 0) to (0, 1) and up (0, 1) to (-1, 0), so at speed
// 2 the local rows expect {0, 2} and {-2, 0}. The world rows have the same turn and must ignore
// it. The last row has no space and must keep the starting {5, 5}.
TEST_F(KitPhysicsVelocity2D, WorldAndLocalFramesGiveTheNewVelocity) {
    const struct {
        const char* name;
        Space2D space;
        Direction2D direction;
        Vector3 ownEuler;
        Vector2 expected;
    } cases[] = {
        {"world up", Space2D::World, Direction2D::Up, {0, 0, 90}, {0, 2}},
        {"world down", Space2D::World, Direction2D::Down, {0, 0, 90}, {0, -2}},
        {"world left", Space2D::World, Direction2D::Left, {0, 0, 90}, {-2, 0}},
        {"world right", Space2D::World, Direction2D::Right, {0, 0, 90}, {2, 0}},
        {"local right on a setter turned about z", Space2D::Local, Direction2D::Right, {0, 0, 90}, {0, 2}},
        {"local up on a setter turned about z", Space2D::Local, Direction2D::Up, {0, 0, 90}, {-2, 0}},
        {"no space", Space2D::Nothing, Direction2D::Up, {}, {5, 5}},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody2D& b = body(std::string("Body ") + c.name, {x += 10, 0, 0});
        b.velocity = {5, 5};
        G_AddVelocityTarget_2D& v = setter(&b.object(), c.space, c.direction, 2, c.ownEuler);
        // The second call would double the result if velocities were added: {0, 4} instead of {0,
        // 2} for "world up".
        v.OnTriggerAddingVelocity();
        v.OnTriggerAddingVelocity();
        expectNear(b.velocity, c.expected);
    }
}

TEST_F(KitPhysicsVelocity2D, SwitchesAndZeroingMatchTheThreeDimensionalSetter) {
    RigidBody2D& b = body("Body");
    G_AddVelocityTarget_2D& v = setter(&b.object(), Space2D::World, Direction2D::Right, 3);
    v.OnTriggerDisableAddingVelocity();
    v.OnTriggerAddingVelocity();
    expectNear(b.velocity, {0, 0});
    v.OnTriggerEnableAddingVelocity();
    v.OnTriggerAddingVelocity();
    engine.runFrames(5);
    expectNear(b.velocity, {3, 0}, 1e-3f);
    v.OnTriggerSetVelocityToZero();
    // The body must still be at rest after these frames, which shows that the enabled setter acts
    // when it is called and doesn't reapply its speed on its own.
    engine.runFrames(5);
    expectNear(b.velocity, {0, 0}, 1e-3f);
}

// ---- G_AddRigidbody -----------------------------------------------------------------------------

class KitPhysicsBodySettings : public KitTest {
protected:
    // Only the target has to be set before waking. The mass and drag values are read when a setter
    // is called, so tests may fill them in afterwards.
    G_AddRigidbody& settings(SceneObject* target) {
        G_AddRigidbody& s = build<G_AddRigidbody>("Settings");
        s.target = target;
        wake(s);
        return s;
    }

    // Starts at height 10 with nothing placed beneath it, so it falls freely for as long as
    // gravity acts and it isn't kinematic.
    RigidBody& fallingBody(const std::string& name) {
        SceneObject& object = engine.createObject(name, &scene);
        object.transform().setPosition({0, 10, 0});
        object.addComponent<BoxCollider>();
        return object.addComponent<RigidBody>();
    }
};

TEST_F(KitPhysicsBodySettings, SettersWriteTheReferencesReadAtTheCall) {
    RigidBody& b = fallingBody("Body");
    G_AddRigidbody& s = settings(&b.object());
    // Waking must have found the body already; otherwise the setters would silently do nothing and
    // the checks below would mislead.
    ASSERT_EQ(s.targetRigidbody.get(), &b);
    Var_Float& mass = engine.assets().create<Var_Float>("F_Mass");
    // The mass comes from a variable asset, while the two drag values keep using their constants,
    // so both sources are covered.
    s.massValue.useConstant = false;
    s.massValue.variable = &mass;
    s.dragValue.constantValue = 0.5f;
    s.angularDragValue.constantValue = 2;

    mass.Value = 3;  // read at the call, not at creation
    s.OnTriggerSetTargetMass();
    s.OnTriggerSetTargetDrag();
    s.OnTriggerSetTargetAngularDrag();
    EXPECT_EQ(b.mass(), 3.0f);
    EXPECT_EQ(b.drag(), 0.5f);
    EXPECT_EQ(b.angularDrag(), 2.0f);

    // Gravity goes off before the first frame runs, so the body never picks up speed and stays at
    // height 10. Frames run earlier would leave it moving.
    s.OnTriggerSetTargetGravity(false);
    EXPECT_FALSE(b.useGravity());
    engine.runFrames(30);
    EXPECT_NEAR(b.transform().position().y, 10.0f, 1e-4f);
    s.OnTriggerSetTargetGravity(true);
    engine.runFrames(30);
    EXPECT_LT(b.transform().position().y, 10.0f);
}

TEST_F(KitPhysicsBodySettings, KinematicSwitchingStopsTheFallAndLogsTheFlag) {
    RigidBody& b = fallingBody("Body");
    G_AddRigidbody& s = settings(&b.object());
    // The order matters: the body is first held in place, then released, so the second case also
    // shows that the switch can be undone.
    const struct {
        bool kinematic;
        const char* line;
    } cases[] = {{true, "OnTriggerSetTargetIsKinematic: True"}, {false, "OnTriggerSetTargetIsKinematic: False"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A new capture for each case, so that the count of exactly one line covers this call
        // alone.
        LogCapture log;
        s.OnTriggerSetTargetIsKinematic(c.kinematic);
        EXPECT_EQ(b.isKinematic(), c.kinematic);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
        EXPECT_EQ(log.lines()[0].text, c.line);

        // Read after the switch, so the comparison covers only frames in the new mode. A kinematic
        // body must keep exactly the same height, while a released one merely has to be lower.
        const float before = b.transform().position().y;
        engine.runFrames(20);
        if (c.kinematic)
            EXPECT_EQ(b.transform().position().y, before);
        else
            EXPECT_LT(b.transform().position().y, before);
    }
}

TEST_F(KitPhysicsBodySettings, MissingTargetOrBodyMakesEverySetterSilent) {
    LogCapture log;
    SceneObject& bare = engine.createObject("Bare", &scene);
    G_AddRigidbody& withoutBody = settings(&bare);
    G_AddRigidbody& withoutTarget = settings(nullptr);
    for (G_AddRigidbody* s : {&withoutBody, &withoutTarget}) {
        s->OnTriggerSetTargetMass();
        s->OnTriggerSetTargetDrag();
        s->OnTriggerSetTargetAngularDrag();
        s->OnTriggerSetTargetGravity(false);
        s->OnTriggerSetTargetIsKinematic(true);
    }
    // Not even the info line is allowed here, the one that OnTriggerSetTargetIsKinematic writes
    // when it has a body.
    EXPECT_TRUE(log.lines().empty());

    // The body is looked up once, on creation.
    RigidBody& late = bare.addComponent<RigidBody>();
    // The body added just now goes unnoticed, so the call has no effect on it.
    withoutBody.OnTriggerSetTargetIsKinematic(true);
    EXPECT_FALSE(late.isKinematic());
}

// ---- G_AddFreezeRotation_2D ---------------------------------------------------------------------

TEST_F(KitPhysicsBodySettings, FreezeRotationReplacesTheConstraintsOnCreation) {
    SceneObject& target = engine.createObject("Spinner2D", &scene);
    target.addComponent<BoxCollider2D>();
    RigidBody2D& b = target.addComponent<RigidBody2D>();
    // Both position axes are frozen and rotation is left free, so the body spins on the spot.
    b.constraints = RigidBodyConstraints2D::FreezePositionX | RigidBodyConstraints2D::FreezePositionY;
    b.angularVelocity = 90;
    engine.runFrames(5);
    // Shows that the body really was spinning; without this, the zero angular velocity checked
    // later would prove nothing.
    ASSERT_GT(b.angularVelocity, 0.0f);

    G_AddFreezeRotation_2D& freeze = build<G_AddFreezeRotation_2D>("Freezer");
    freeze.target = &target;
    EXPECT_EQ(b.constraints, RigidBodyConstraints2D::FreezePositionX | RigidBodyConstraints2D::FreezePositionY);
    wake(freeze);
    // Compared for equality, so adding the rotation flag to the two position flags would fail.
    // Building the component changed nothing; waking it did.
    EXPECT_EQ(b.constraints, RigidBodyConstraints2D::FreezeRotation);

    // Two frames let the new constraint take hold before the angle and height are noted for
    // comparison.
    engine.runFrames(2);
    const float turned = target.transform().eulerAngles().z;
    const float height = target.transform().position().y;
    engine.runFrames(10);
    EXPECT_EQ(b.angularVelocity, 0.0f);
    EXPECT_EQ(target.transform().eulerAngles().z, turned);
    EXPECT_LT(target.transform().position().y, height);  // falls: its position is free again

    // Passes if waking simply returns when the target has no 2D body; there is no state to check.
    G_AddFreezeRotation_2D& bare = build<G_AddFreezeRotation_2D>("BareFreezer");
    bare.target = &engine.createObject("NoBody", &scene);
    wake(bare);  // nothing to freeze, nothing happens
}

} // namespace
} // namespace seaside::kit::test
