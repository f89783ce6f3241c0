// 3D physics: contact and volume events, queries by layer, the collision matrix, force modes,
// explosions, kinematic bodies, freezes, bodies added at run time and colliders that leave.
#include "engine_fixture.h"

#include "platform/content/content.h"
#include "platform/physics/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/material.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/reflect/platform_types.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace seaside::test {
namespace {

// Traces "<object>.<event>:<other party>" for begin, end, enter and exit; counts the stays.
class PhysicsProbe : public Component {
public:
    // Each begin overwrites ownCollider and impact, so after several contacts they describe the
    // latest one. The compound body test relies on this to learn which of its two colliders landed
    // last.
    void onContactBegin(const Contact& c) override {
        note(object().name() + ".begin:" + c.object->name());
        ownCollider = c.ownCollider;
        impact = c.relativeVelocity;
    }
    // The count runs over all pairs of the object: touching two others adds two per step. The
    // normal and the point count are those of the last stay heard, so they are only clear in
    // meaning when the object has a single contact.
    void onContactStay(const Contact& c) override {
        ++contactStays;
        lastNormal = c.normal;
        lastPoints = c.points.size();
    }
    void onContactEnd(const Contact& c) override { note(object().name() + ".end:" + c.object->name()); }
    void onVolumeEnter(const VolumeEvent& v) override {
        note(object().name() + ".enter:" + v.object->name());
    }
    void onVolumeStay(const VolumeEvent&) override { ++volumeStays; }
    void onVolumeExit(const VolumeEvent& v) override { note(object().name() + ".exit:" + v.object->name()); }

    int contactStays = 0;
    int volumeStays = 0;
    Vector3 lastNormal;
    size_t lastPoints = 0;
    // Compared by address in the tests and never followed, so it does not matter here whether the
    // collider still exists.
    Collider* ownCollider = nullptr;
    // The relative velocity as this side hears it: for a ball falling on the ground its y is
    // positive, because the ground comes up at the ball.
    Vector3 impact;

    static void reflect(TypeBuilder<PhysicsProbe>& type) { type.name("Test.PhysicsProbe"); }
};

// Fails inside the callback itself, so the exception passes through the world's delivery code and
// shows what happens to the receivers still waiting for the same event.
class ThrowingProbe : public Component {
public:
    void onContactBegin(const Contact&) override { throw std::runtime_error("probe failed on purpose"); }
    static void reflect(TypeBuilder<ThrowingProbe>& type) { type.name("Test.ThrowingProbe"); }
};

// Builds small scenes from boxes and balls and steps them frame by frame. The tests count steps
// exactly, so the frame rate set in the constructor is part of nearly every expected number below.
class PhysicsTest : public EngineTest {
public:
    // At 50 frames a second a frame lasts 0.02 s, the length of the physics step the tests
    // calculate with. With another rate runFrames(10) would no longer mean ten steps, and expected
    // counts such as 2 * 9 stays would be wrong.
    PhysicsTest() {
        // One frame is one physics step.
        engine.time().targetFrameRate = 50;
    }

    // Without a RigidBody the box is static; a test that wants it to move adds one to the returned
    // object. The collider is centred on the position, so a unit box at y = 0.5 has its lower face
    // at 0.
    SceneObject& box(const std::string& name, const Vector3& position, const Vector3& size = Vector3::one()) {
        SceneObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    // The box is 1 m thick with its centre at y = -0.5, so its top face lies at y = 0 and a unit
    // box rests on it with its centre at 0.5. Tests call this first, so the ground joins first and
    // its side of a pair leads the trace.
    SceneObject& ground() {
        SceneObject& g = box("ground", {0, -0.5f, 0}, {40, 1, 40});
        g.addComponent<PhysicsProbe>();
        return g;
    }
    // Gravity is off unless asked for, so that a velocity changes through nothing but what the
    // test applies. The collider keeps its default size, a radius of 0.5 m.
    SceneObject& ball(const std::string& name, const Vector3& position, bool gravity = false) {
        SceneObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<SphereCollider>();
        o.addComponent<RigidBody>().setUseGravity(gravity);
        return o;
    }
    // The object must carry a PhysicsProbe: the pointer is followed without a check. The same
    // holds for body() and its RigidBody.
    static PhysicsProbe& probe(SceneObject& o) { return *o.getComponent<PhysicsProbe>(); }
    static RigidBody& body(SceneObject& o) { return *o.getComponent<RigidBody>(); }
};

// ---- Contact events -----------------------------------------------------------------------------

TEST_F(PhysicsTest, BoxOnPlaneBeginsOnceStaysWhileRestingAndEndsWhenLifted) {
    SceneObject& g = ground();
    SceneObject& b = box("box", {0, 1.0f, 0});
    b.addComponent<RigidBody>();
    b.addComponent<PhysicsProbe>();

    // The box falls 0.5 m, which takes about 0.32 s or 16 steps, so roughly 84 of the 100 steps
    // are left for resting. The bound of 50 stays below leaves room for settling.
    engine.runFrames(100);
    EXPECT_EQ(takeTrace(), (Events{"ground.begin:box", "box.begin:ground"}));
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_GT(probe(b).contactStays, 50);
    // A stay is delivered to both sides of the pair in the same step, so the two counts must agree
    // exactly, whatever the number is.
    EXPECT_EQ(probe(g).contactStays, probe(b).contactStays);
    // The ground pushes the box up.
    EXPECT_NEAR(probe(b).lastNormal.y, 1.0f, 1e-3f);
    EXPECT_GT(probe(b).lastPoints, 0u);
    EXPECT_NEAR(probe(g).lastNormal.y, -1.0f, 1e-3f);

    // Resting for two seconds puts it to sleep; stays go on.
    engine.runFrames(100);
    EXPECT_TRUE(body(b).isSleeping());
    // The box is asleep by now. Exactly ten more stays in ten steps show that the pair is still
    // reported once a step although the solver no longer moves the body, and the empty trace shows
    // that falling asleep neither ends nor restarts the contact.
    const int stays = probe(b).contactStays;
    engine.runFrames(10);
    EXPECT_EQ(probe(b).contactStays, stays + 10);
    EXPECT_TRUE(takeTrace().empty());

    // Placing the transform 5 m up separates the pair without any force. In the two steps that
    // follow the box falls a few millimetres, so no second begin can mix into the trace.
    b.transform().setPosition({0, 5, 0});
    engine.runFrames(2);
    EXPECT_EQ(takeTrace(), (Events{"ground.end:box", "box.end:ground"}));
}

// The body sits on the parent and the collider on its child, so two different objects have a claim
// to the contact. The child's box starts with its lower face at y = 0.5 and drops 0.5 m, which
// takes the parent from 2 to 1.5.
TEST_F(PhysicsTest, ContactsReachTheCollidersAndTheBodysObjectsOnly) {
    ground();
    SceneObject& parent = engine.createObject("parent");
    parent.transform().setPosition({0, 2, 0});
    parent.addComponent<RigidBody>();
    parent.addComponent<PhysicsProbe>();
    SceneObject& child = engine.createObject("child");
    child.transform().setParent(&parent.transform(), false);
    child.transform().setLocalPosition({0, -1, 0});
    child.addComponent<BoxCollider>();
    child.addComponent<PhysicsProbe>();
    // Has a probe but no contact of its own: it hangs in the air without a body. Its zero stays
    // show that events are not simply sent to all listeners.
    SceneObject& bystander = box("bystander", {10, 3, 0});
    bystander.addComponent<PhysicsProbe>();

    engine.runFrames(100);
    // The other party of a contact with a body is the body's object.
    EXPECT_EQ(takeTrace(), (Events{"ground.begin:parent", "child.begin:ground", "parent.begin:ground"}));
    EXPECT_EQ(probe(bystander).contactStays, 0);
    EXPECT_NEAR(parent.transform().position().y, 1.5f, 0.02f);
}

// The crate has no probe at all and the child's own object has none either, so each pair is heard
// through the ground's probe or through the one on the parent's body.
TEST_F(PhysicsTest, OneListeningSideIsEnoughForStays) {
    SceneObject& g = ground();
    box("crate", {0, 0.5f, 0}).addComponent<RigidBody>();
    SceneObject& parent = engine.createObject("parent");
    parent.transform().setPosition({3, 0.5f, 0});
    parent.addComponent<RigidBody>();
    parent.addComponent<PhysicsProbe>();
    SceneObject& child = box("child", {3, 0.5f, 0});
    child.transform().setParent(&parent.transform());
    engine.runFrames(10);
    // Both bodies start touching the ground, so the first of the ten steps is the begin and nine
    // stays follow for each of the two pairs. A begin and a stay of one pair never fall in the
    // same step here.
    EXPECT_EQ(probe(g).contactStays, 2 * 9);
    // The probe on the body's object hears its child collider's contact.
    EXPECT_EQ(probe(parent).contactStays, 9);
}

// The throwing component is added ahead of the probe on the same object. If its exception cut the
// delivery short, "box.begin:ground" would be absent from the trace; instead the error goes to the
// log and the probe still has its turn.
TEST_F(PhysicsTest, AThrowingComponentIsReportedAndTheOthersStillHear) {
    ground();
    SceneObject& b = box("box", {0, 0.6f, 0});
    b.addComponent<RigidBody>();
    b.addComponent<ThrowingProbe>();
    b.addComponent<PhysicsProbe>();

    engine.runFrames(20);
    EXPECT_EQ(takeTrace(), (Events{"ground.begin:box", "box.begin:ground"}));
    EXPECT_TRUE(log.contains(LogLevel::Error, "probe failed on purpose"));
}

// ---- Trigger volumes ----------------------------------------------------------------------------

TEST_F(PhysicsTest, ABodyCrossingAVolumeEntersStaysAndExits) {
    // The gate reaches from x = -1 to 1. The ball, of radius 0.5, first touches it with its centre
    // at -1.5 and leaves at 1.5. At 0.1 m a step that is about step 15 to step 45, well inside the
    // 60 steps run.
    SceneObject& gate = box("gate", {0, 0, 0}, {2, 2, 2});
    gate.getComponent<BoxCollider>()->setIsTrigger(true);
    gate.addComponent<PhysicsProbe>();
    SceneObject& b = ball("ball", {-3, 0, 0});
    b.addComponent<PhysicsProbe>();
    body(b).setVelocity({5, 0, 0});

    engine.runFrames(60);
    EXPECT_EQ(takeTrace(),
              (Events{"gate.enter:ball", "ball.enter:gate", "gate.exit:ball", "ball.exit:gate"}));
    // Three metres of overlap (2 + the ball's diameter) at 5 m/s: about 30 steps.
    EXPECT_NEAR(probe(gate).volumeStays, 30, 2);
    // The velocity check that follows would fail if the volume had slowed the ball. Both sides are
    // also told of each stay together, so their counts match even though the number itself is only
    // known to within two.
    EXPECT_EQ(probe(b).volumeStays, probe(gate).volumeStays);
    // A volume pushes nothing.
    EXPECT_NEAR(body(b).velocity().x, 5.0f, 1e-3f);
}

// A capsule (radius 0.5, 2 m long) or a 1 x 2 x 1 m box on a kinematic body, placed 0.1 m
// further along x every step, through a static 4 m box; either one is the trigger. Deep inside,
// the shapes' cores overlap.
struct CrossingCase {
    const char* name;
    bool moverIsTrigger;
    bool moverIsBox;
    float moverTurn; // degrees about z: 90 lays the capsule along x
    // Indices of the loop in the test, not counts: the step whose events are the enter, and the
    // step whose events are the exit.
    int enters, exits; // the steps
};

class PhysicsCrossingTest : public PhysicsTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(PhysicsCrossingTest, AVolumeTouchesExactlyWhileTheShapesAreWithinFiveMillimetres) {
    // Exactly one of the two shapes is the trigger, chosen by moverIsTrigger. The expected steps
    // are the same either way, since the overlap depends on the shapes and not on which one is the
    // volume.
    const CrossingCase& c = GetParam();
    SceneObject& volume = box("box", {0, 0, 0}, {4, 4, 4});
    volume.getComponent<BoxCollider>()->setIsTrigger(!c.moverIsTrigger);
    volume.addComponent<PhysicsProbe>();
    SceneObject& mover = engine.createObject("mover");
    mover.transform().setRotation(Quaternion::euler({0, 0, c.moverTurn}));
    if (c.moverIsBox) {
        auto& shape = mover.addComponent<BoxCollider>();
        shape.setSize({1, 2, 1});
        shape.setIsTrigger(c.moverIsTrigger);
    } else {
        auto& shape = mover.addComponent<CapsuleCollider>();
        shape.setRadius(0.5f);
        shape.setHeight(2);
        shape.setIsTrigger(c.moverIsTrigger);
    }
    mover.addComponent<RigidBody>().setIsKinematic(true);
    mover.addComponent<PhysicsProbe>();

    // -1 stands for "never happened", which no case expects, so a missing enter or exit fails the
    // comparison after the loop.
    int entered = -1, exited = -1;
    for (int i = 0; i <= 80; ++i) {
        // The positions are -4.05, -3.95 and so on. The odd 0.05 keeps each of them 5 cm from the
        // point where the faces meet, far more than the 5 mm tolerance, so rounding cannot move an
        // enter or exit by a step. For the upright capsule, i = 15 gives -2.55 (clear) and i = 16
        // gives -2.45 (touching).
        mover.transform().setPosition({-4.05f + 0.1f * i, 0, 0});
        engine.runFrames(1);
        const Events events = takeTrace();
        // Only three outcomes are allowed for a step: the complete enter pair with the volume's
        // side first, the complete exit pair, or nothing. A lone event, or an exit and an enter
        // caused by a flickering contact deep inside, stops the test at that step.
        if (events == Events{"box.enter:mover", "mover.enter:box"}) entered = i;
        else if (events == Events{"box.exit:mover", "mover.exit:box"}) exited = i;
        else ASSERT_TRUE(events.empty()) << "step " << i << ": " << events.front();
    }
    // The first step within reach of the box begins it, the first step clear of it ends it,
    // whatever the steps deep inside left behind.
    EXPECT_EQ(entered, c.enters);
    EXPECT_EQ(exited, c.exits);
    // The enter step and the exit step carry no stay, hence the -1: entering at 16 and leaving at
    // 66 gives stays at steps 17 to 65, which is 49.
    EXPECT_EQ(probe(volume).volumeStays, c.exits - c.enters - 1);
    EXPECT_EQ(probe(mover).volumeStays, c.exits - c.enters - 1);
}

// Upright, the capsule and the box touch from x = -2.45 to 2.45 (the faces at ±2 plus half their
// width), the lying capsule from -2.95 to 2.95.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsCrossingTest,
                         ::testing::Values(CrossingCase{"CapsuleInABoxVolume", false, false, 0, 16, 66},
                                           CrossingCase{"CapsuleVolumeOnABody", true, false, 0, 16, 66},
                                           CrossingCase{"LyingCapsuleInABoxVolume", false, false, 90, 11, 71},
                                           CrossingCase{"LyingCapsuleVolume", true, false, 90, 11, 71},
                                           CrossingCase{"BoxInABoxVolume", false, true, 0, 16, 66},
                                           CrossingCase{"BoxVolumeOnABody", true, true, 0, 16, 66}),
                         [](const auto& info) { return std::string(info.param.name); });

// The capsule starts at the centre of the 4 m volume and has no gravity, so nothing moves it and
// it falls asleep. The capsule carries no probe, so the trace holds the volume's side alone.
TEST_F(PhysicsTest, ASleepingBodyDeepInAVolumeStaysInIt) {
    SceneObject& volume = box("volume", {0, 0, 0}, {4, 4, 4});
    volume.getComponent<BoxCollider>()->setIsTrigger(true);
    volume.addComponent<PhysicsProbe>();
    SceneObject& capsule = engine.createObject("capsule");
    capsule.addComponent<CapsuleCollider>();
    capsule.addComponent<RigidBody>().setUseGravity(false);

    engine.runFrames(150);
    // Asserted rather than expected, because the stays counted afterwards say nothing about
    // sleeping bodies if this one is still awake.
    ASSERT_TRUE(body(capsule).isSleeping());
    EXPECT_EQ(takeTrace(), (Events{"volume.enter:capsule"}));
    const int stays = probe(volume).volumeStays;
    engine.runFrames(10);
    EXPECT_EQ(probe(volume).volumeStays, stays + 10);
    EXPECT_TRUE(takeTrace().empty());
}

// The boxes are 0.2 m apart and overlap deeply, and one is a trigger, so the lack of a body on
// both sides is all that keeps them from an enter event.
TEST_F(PhysicsTest, TwoStaticCollidersNeverMeet) {
    SceneObject& a = box("a", {0, 0, 0});
    a.addComponent<PhysicsProbe>();
    SceneObject& v = box("volume", {0.2f, 0, 0});
    v.getComponent<BoxCollider>()->setIsTrigger(true);
    v.addComponent<PhysicsProbe>();
    engine.runFrames(5);
    EXPECT_TRUE(takeTrace().empty());
}

// ---- Colliders that leave -----------------------------------------------------------------------

struct LeaveCase {
    const char* name;
    // A plain function pointer, so the lambdas in the list below cannot capture; the engine is
    // passed in for the cases that destroy something.
    void (*leave)(Engine&, SceneObject& box);
    // Everything traced during the two frames after the change, in order.
    Events expected;
};

class PhysicsLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsLeaveTest, ALeavingColliderEndsItsContactsAtOnce) {
    ground();
    SceneObject& b = box("box", {0, 0.5f, 0});
    b.addComponent<RigidBody>();
    b.addComponent<PhysicsProbe>();
    engine.runFrames(10);
    // Confirms that the pair was touching before the change, and empties the trace so that the
    // later comparison sees only what the change caused.
    ASSERT_EQ(takeTrace(), (Events{"ground.begin:box", "box.begin:ground"}));

    GetParam().leave(engine, b);
    // Destruction happens at the end of the frame; a pair that can no longer touch ends at the
    // next step.
    engine.runFrames(2);
    EXPECT_EQ(takeTrace(), GetParam().expected);
    // Three quiet frames rule out a second end and a fresh begin from a pair that was only half
    // removed.
    engine.runFrames(3);
    EXPECT_TRUE(takeTrace().empty());
}

// Whether the box hears its own end depends on whether its probe outlives the change. Losing just
// the collider or the body leaves the probe active, so both sides are traced; deactivating or
// destroying the whole object takes the probe along and leaves the ground's side.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsLeaveTest,
    ::testing::Values(
        LeaveCase{"DisabledCollider",
                  [](Engine&, SceneObject& b) { b.getComponent<BoxCollider>()->setEnabled(false); },
                  {"ground.end:box", "box.end:ground"}},
        // The box's own components are inactive with it, so only the ground hears.
        LeaveCase{
            "DeactivatedObject", [](Engine&, SceneObject& b) { b.setActive(false); }, {"ground.end:box"}},
        LeaveCase{"DestroyedCollider",
                  [](Engine& e, SceneObject& b) { e.destroy(*b.getComponent<BoxCollider>()); },
                  {"ground.end:box", "box.end:ground"}},
        LeaveCase{"DestroyedObject", [](Engine& e, SceneObject& b) { e.destroy(b); }, {"ground.end:box"}},
        // Its collider stays, now static: two static colliders do not touch.
        LeaveCase{"DestroyedBody",
                  [](Engine& e, SceneObject& b) { e.destroy(*b.getComponent<RigidBody>()); },
                  {"ground.end:box", "box.end:ground"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The ground's collider is switched off before the first step. Half a second of free fall is about
// 1.27 m, which takes the box from y = 1 to below 0; with the collider in place it would have
// stopped at 0.5.
TEST_F(PhysicsTest, ADisabledColliderTakesNoPartUntilEnabledAgain) {
    ground().getComponent<BoxCollider>()->setEnabled(false);
    SceneObject& b = box("box", {0, 1, 0});
    b.addComponent<RigidBody>();
    engine.runFrames(25);
    EXPECT_LT(b.transform().position().y, 0.0f);
    EXPECT_TRUE(takeTrace().empty());
}

// ---- Queries ------------------------------------------------------------------------------------

struct RayCase {
    const char* name;
    LayerMask mask;
    QueryTriggers triggers;
    // When this is null the test ends after checking that there is no hit, and the distance of the
    // case is not used.
    const char* expected; // null: no hit
    float distance;
};

class PhysicsRayTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Three boxes stand in line on the x axis, with their near faces at 1, 2.5 and 5.5: a trigger on
// the default layer, then layer 8, then layer 9. No frame is run before the query, so the
// colliders must be findable as soon as they are added.
TEST_P(PhysicsRayTest, RayCastsSeeOnlyTheLayersOfTheirMask) {
    box("volume", {1.5f, 0, 0}).getComponent<BoxCollider>()->setIsTrigger(true);
    box("near", {3, 0, 0}).setLayer(8);
    box("far", {6, 0, 0}).setLayer(9);
    // The ray's direction below has length 2 on purpose. The distances expected are still metres,
    // 2.5 for "near" and not 1.25, so the direction must be normalised before it is used.
    const RayCase& c = GetParam();
    std::optional<RaycastHit> hit =
        engine.physics().raycast({0, 0, 0}, {2, 0, 0}, kUnlimitedDistance, c.mask, c.triggers);
    if (!c.expected) {
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along +x, so the x of the hit point equals the
    // distance. The normal is that of the face looking back at the origin.
    EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit->body, nullptr);
}

// A mask has one bit for each layer, so 1u << 9 selects layer 9 alone and the ray passes through
// "near" to reach "far". The trigger sits on neither layer 8 nor layer 9, and the two cases that
// use these masks ignore triggers as well.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsRayTest,
    ::testing::Values(RayCase{"AllLayersIgnoringTriggers", kAllLayers, QueryTriggers::Ignore, "near", 2.5f},
                      RayCase{"AllLayersWithTriggers", kAllLayers, QueryTriggers::Collide, "volume", 1.0f},
                      RayCase{"DefaultSeesTriggers", kAllLayers, QueryTriggers::UseDefault, "volume", 1.0f},
                      RayCase{"Layer8", LayerMask{1u << 8}, QueryTriggers::Ignore, "near", 2.5f},
                      RayCase{"Layer9SkipsLayer8", LayerMask{1u << 9}, QueryTriggers::Ignore, "far", 5.5f},
                      RayCase{"NoLayerOfTheMask", LayerMask{1u << 10}, QueryTriggers::Collide, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RayCastAllListsEveryHitNearestFirstWithinTheDistance) {
    box("near", {3, 0, 0});
    box("far", {6, 0, 0});
    // Its near face is at x = 11.5, beyond the 10 m given to the query, so two hits are expected
    // out of three boxes in line.
    box("beyond", {12, 0, 0});
    std::vector<RaycastHit> hits = engine.physics().raycastAll({0, 0, 0}, {1, 0, 0}, 10);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->name(), "near");
    EXPECT_EQ(hits[1].object->name(), "far");
    // A zero direction names no ray; the answer is an empty list.
    EXPECT_TRUE(engine.physics().raycastAll({0, 0, 0}, {0, 0, 0}).empty());
}

TEST_F(PhysicsTest, SphereCastsAndOverlapsFilterByLayer) {
    // The lower face of this box is at y = 0.3. A ray at y = 0 passes beneath it, while a sphere
    // of radius 0.5 reaches up to y = 0.5 and meets it.
    box("near", {3, 0.8f, 0}).setLayer(8);
    box("far", {6, 0, 0}).setLayer(9);
    // The sweep of radius 0.5 grazes "near", which a thin ray along the axis misses.
    std::optional<RaycastHit> swept = engine.physics().sphereCast({0, 0, 0}, 0.5f, {1, 0, 0});
    ASSERT_TRUE(swept);
    EXPECT_EQ(swept->object->name(), "near");
    EXPECT_EQ(engine.physics().raycast({0, 0, 0}, {1, 0, 0})->object->name(), "far");
    EXPECT_EQ(engine.physics()
                  .sphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, kUnlimitedDistance, LayerMask{1u << 9})
                  ->object->name(),
              "far");

    // The sphere reaches from x = 2.5 to 6.5. Its centre is about 1.04 m from the nearest point of
    // "near" and 1.0 m from that of "far", so both overlap it.
    std::vector<Collider*> around = engine.physics().overlapSphere({4.5f, 0, 0}, 2.0f);
    ASSERT_EQ(around.size(), 2u);
    // "near" leads although "far" is slightly closer to the centre, so callers cannot take the
    // list as sorted by distance. Here it follows the order in which the boxes were created.
    EXPECT_EQ(around[0]->object().name(), "near");
    std::vector<Collider*> onNine = engine.physics().overlapSphere({4.5f, 0, 0}, 2.0f, LayerMask{1u << 9});
    ASSERT_EQ(onNine.size(), 1u);
    EXPECT_EQ(onNine[0]->object().name(), "far");
}

TEST_F(PhysicsTest, ABoxWithoutBoundsInItHoldsNothingARayCouldHit) {
    box("wall", {5, 0, 0}).setLayer(8);
    box("gate", {0, 0, 5}).getComponent<BoxCollider>()->setIsTrigger(true);
    // The wall fills x = 4.5 to 5.5 and the gate z = 4.5 to 5.5. The second case ends exactly on
    // the wall's face, so bounds that merely touch count as being in the box.
    struct Case {
        const char* what;
        Vector3 min, max;
        LayerMask mask;
        QueryTriggers triggers;
        bool expected;
    } cases[] = {
        {"the wall's box", {4, -1, -1}, {6, 1, 1}, kAllLayers, QueryTriggers::UseDefault, true},
        {"touching the wall's face", {0, -1, -1}, {4.5f, 1, 1}, kAllLayers, QueryTriggers::UseDefault, true},
        {"open ground between", {1, -1, -1}, {3, 1, 1}, kAllLayers, QueryTriggers::UseDefault, false},
        {"the wall off the mask", {4, -1, -1}, {6, 1, 1}, LayerMask{1u << 9}, QueryTriggers::UseDefault, false},
        {"the gate seen", {-1, -1, 4}, {1, 1, 6}, kAllLayers, QueryTriggers::Collide, true},
        {"the gate ignored", {-1, -1, 4}, {1, 1, 6}, kAllLayers, QueryTriggers::Ignore, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine.physics().anyBoundsInBox(c.min, c.max, c.mask, c.triggers), c.expected) << c.what;
        // Never false where a ray inside the box finds something.
        const Vector3 from = c.min + Vector3{0, 0.5f, 0} * (c.max.y - c.min.y);
        // Both ends are brought to half height, so the ray runs level from one vertical edge of
        // the box to the opposite one. For the wall's box that is from (4, 0, -1) to (6, 0, 1),
        // straight through the wall's centre.
        const Vector3 to = c.max - Vector3{0, 0.5f, 0} * (c.max.y - c.min.y);
        if (engine.physics().raycast(from, to - from, Vector3::distance(from, to), c.mask, c.triggers)) {
            // The check goes one way only. The query may say true where this single ray finds
            // nothing, but a false answer must mean that a ray can be skipped.
            EXPECT_TRUE(c.expected) << c.what;
        }
    }
}

TEST_F(PhysicsTest, ShortRaysFindTheTopOfALongBoxEverywhere) {
    // A road: wheel-length rays cast down onto it must hit wherever they start above it, whether
    // the box stands alone or is part of a body's compound shape (with a centre offset).
    for (const bool onBody : {false, true}) {
        // Both variants put the top at y = 0. On a body the object sits at y = -2.5 and the
        // collider's centre is 2 m above it, which gives the same centre of -0.5. The box covers x
        // = -7 to 7 and z = -20 to 440, so each ray of the grid starts at least half a metre
        // inside its edges.
        SceneObject& road = box(onBody ? "road on a body" : "road", {0, onBody ? -0.5f - 2 : -0.5f, 210}, {14, 1, 460});
        if (onBody) {
            road.getComponent<BoxCollider>()->setCenter({0, 2, 0});
            road.addComponent<RigidBody>().setIsKinematic(true);
        }
        engine.runFrames(1);
        // Counted instead of expected one by one: the grid has 176 x 27 = 4752 rays, and a general
        // failure would otherwise print thousands of messages.
        int misses = 0;
        for (float z = -10; z < 430; z += 2.5f)
            for (float x = -6.5f; x <= 6.5f; x += 0.5f) {
                // The ray starts 0.6 m above the surface and is 0.7 m long, which leaves 0.1 m to
                // spare. An error in the distance of more than that loses the hit altogether.
                const std::optional<RaycastHit> hit = engine.physics().raycast({x, 0.6f, z}, {0, -1, 0}, 0.7f);
                // The test for no hit must come first, because the later parts read the hit. A hit
                // also counts as a miss when it is on another object, more than 1 mm off, or has a
                // tilted normal.
                if (!hit || hit->object != &road || std::abs(hit->distance - 0.6f) > 1e-3f ||
                    std::abs(hit->normal.y - 1) > 1e-4f)
                    ++misses;
            }
        EXPECT_EQ(misses, 0) << road.name();
        // The second road occupies the same space as the first. Destruction waits for the end of a
        // frame, so without the frame after it the rays could hit the old road and be counted as
        // misses.
        engine.destroy(road);
        engine.runFrames(1);
    }
}

TEST_F(PhysicsTest, AMovedStaticColliderIsFoundWhereItWasMoved) {
    SceneObject& wall = box("wall", {3, 0, 0});
    // Lets the wall be stepped once where it was made, so that the move afterwards concerns a
    // static collider already settled in the world.
    engine.runFrames(1);
    wall.transform().setPosition({0, 0, 3});
    engine.runFrames(1);
    EXPECT_FALSE(engine.physics().raycast({0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(engine.physics().raycast({0, 0, 0}, {0, 0, 1})->object->name(), "wall");
}

// A static wall two levels below a root; each case changes one transform of the chain, or the
// wall's centre, and a ray that missed the wall finds it from the next step on.
struct StaticMoveCase {
    const char* name;
    // Gets the whole chain, though each case touches just one object of it. As a plain function
    // pointer it takes lambdas without captures.
    void (*change)(SceneObject& root, SceneObject& middle, SceneObject& wall);
    Vector3 origin, direction;
};

class PhysicsStaticMoveTest : public PhysicsTest, public ::testing::WithParamInterface<StaticMoveCase> {};

TEST_P(PhysicsStaticMoveTest, AStaticColliderFollowsEveryTransformAboveIt) {
    const StaticMoveCase& c = GetParam();
    SceneObject& root = engine.createObject("root");
    SceneObject& middle = engine.createObject("middle");
    middle.transform().setParent(&root.transform());
    SceneObject& wall = box("wall", {3, 0, 0});
    wall.transform().setParent(&middle.transform());
    engine.runFrames(2);
    // The ray must miss before the change; otherwise the hit afterwards would prove nothing about
    // the wall having followed.
    ASSERT_FALSE(engine.physics().raycast(c.origin, c.direction, 10));

    c.change(root, middle, wall);
    // Changed transforms reach the static collider in the step, so the frame has to come between
    // the change and the query.
    engine.runFrames(1);
    const auto hit = engine.physics().raycast(c.origin, c.direction, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "wall");
}

// The wall starts at (3, 0, 0) with both parents at the origin. Moving the root by (-3, 0, 3)
// brings it to (0, 0, 3), onto the +z ray. Scaling the root by 4 along z stretches its half depth
// from 0.5 to 2, past the ray at z = 1.8.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsStaticMoveTest,
    ::testing::Values(
        StaticMoveCase{"RootMoved",
                       [](SceneObject& r, SceneObject&, SceneObject&) { r.transform().setPosition({-3, 0, 3}); },
                       {0, 0, 0},
                       {0, 0, 1}},
        StaticMoveCase{"MiddleTurned",
                       [](SceneObject&, SceneObject& m, SceneObject&) {
                           // Turning the middle object by -90 degrees about y swings the wall from
                           // +x to +z, so it reaches (0, 0, 3) without its own local transform
                           // changing.
                           m.transform().setLocalRotation(Quaternion::euler({0, -90, 0}));
                       },
                       {0, 0, 0},
                       {0, 0, 1}},
        // Four times as deep along z: a ray 1.8 m aside now meets it.
        StaticMoveCase{"RootScaled",
                       [](SceneObject& r, SceneObject&, SceneObject&) { r.transform().setLocalScale({1, 1, 4}); },
                       {0, 0, 1.8f},
                       {1, 0, 0}},
        StaticMoveCase{"CentreMoved",
                       [](SceneObject&, SceneObject&, SceneObject& w) {
                           // The centre is relative to the object, so the box lands at (3 - 3, 0,
                           // -3), on the ray along -z, while the wall's transform stays where it
                           // was.
                           w.getComponent<BoxCollider>()->setCenter({-3, 0, -3});
                       },
                       {0, 0, 0},
                       {0, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The collision matrix -----------------------------------------------------------------------

TEST_F(PhysicsTest, TheCollisionMatrixStopsAPairColliding) {
    ground().setLayer(9);
    SceneObject& b = box("box", {0, 1, 0});
    b.setLayer(8);
    b.addComponent<RigidBody>();
    // Set as (8, 9) and read back as (9, 8): a pair has no order. The layers' own pairs are
    // separate entries, so 8 against 8 still collides.
    engine.physics().setLayersCollide(8, 9, false);
    EXPECT_FALSE(engine.physics().layersCollide(9, 8));
    EXPECT_TRUE(engine.physics().layersCollide(8, 8));

    // One second of free fall takes the box about 5 m down, from y = 1 to around -4. Had the
    // ground held it, it would be at 0.5.
    engine.runFrames(50);
    EXPECT_LT(b.transform().position().y, -2.0f);
    EXPECT_TRUE(takeTrace().empty());

    // Colliding again: the box, now inside the ground, is pushed out and touches it.
    b.transform().setPosition({0, 1, 0});
    // The box starts this second part at y = 1, clear of the ground, and has to land and come to
    // rest. It carries no probe, so the begin is traced from the ground's side alone.
    engine.physics().setLayersCollide(8, 9, true);
    engine.runFrames(50);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(takeTrace(), (Events{"ground.begin:box"}));

    // A layer outside 0..31 is reported in the log and does not stop the caller.
    engine.physics().setLayersCollide(8, 40, false);
    EXPECT_TRUE(log.contains(LogLevel::Error, "0..31"));
}

// ---- Forces -------------------------------------------------------------------------------------

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedDeltaV; // for 4 N (or its kin) on 2 kg over one 0.02 s step
};

class PhysicsForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForceTest, EachModeChangesTheVelocityAsItSays) {
    SceneObject& b = ball("ball", {0, 0, 0});
    body(b).setMass(2);
    // The second frame of the test applies nothing more and must leave the velocity alone, so a
    // force that was not cleared after its step would show up as a doubled value.
    body(b).AddForce({4, 0, 0}, GetParam().mode);
    engine.runFrames(1);
    EXPECT_NEAR(body(b).velocity().x, GetParam().expectedDeltaV, 1e-5f);
    // Forces last one step.
    engine.runFrames(1);
    EXPECT_NEAR(body(b).velocity().x, GetParam().expectedDeltaV, 1e-5f);
}

// Force and Impulse are divided by the 2 kg, Acceleration and VelocityChange are not. Force and
// Acceleration are spread over the 0.02 s step, the other two act in full. The input 4 therefore
// gives 0.04, 0.08, 2 and 4 m/s.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsForceTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 4.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 4.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 4.0f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, GravityAcceleratesFreeBodies) {
    SceneObject& b = ball("ball", {0, 10, 0}, true);
    // There is no ground in this scene, so ten steps are simply 0.2 s of gravity, about -1.96 m/s.
    engine.runFrames(10);
    EXPECT_NEAR(body(b).velocity().y, -9.81f * 0.2f, 1e-4f);
}

TEST_F(PhysicsTest, RelativeForcesTurnWithTheBody) {
    SceneObject& b = ball("ball", {0, 0, 0});
    b.transform().setEulerAngles({0, 90, 0});
    // Turned by 90 degrees about y, the body's own +z points along the world's +x. No frame is
    // run: a VelocityChange can be read back at once.
    body(b).AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_NEAR(body(b).velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body(b).velocity().z, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, AForceOffTheCentreTurnsTheBody) {
    SceneObject& b = ball("ball", {0, 0, 0});
    // The push of 1 N s gives the ball, at its default mass, 1 m/s along z. The spin follows the
    // cross product of arm and push: (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
    body(b).AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body(b).velocity().z, 1.0f, 1e-5f);
    // An arm along +x and a push along +z turn the body about -y.
    EXPECT_LT(body(b).angularVelocity().y, 0.0f);
}

// Distances count from the balls' surfaces, each 0.5 m nearer than the centre: 0.5 m for "close",
// 2.5 m for "middle" and 5.5 m for "outside". With a radius of 5 the linear falloff leaves about
// 0.9 and 0.5 of the push for the first two and none for the third.
TEST_F(PhysicsTest, AnExplosionPushesAwayFromItsCentreAndNotBeyondItsRadius) {
    SceneObject& close = ball("close", {1, 0, 0});
    SceneObject& middle = ball("middle", {0, 0, -3});
    SceneObject& outside = ball("outside", {6, 0, 0});
    for (SceneObject* o : {&close, &middle, &outside})
        body(*o).AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
    engine.runFrames(1);
    const Vector3 v1 = body(close).velocity(), v2 = body(middle).velocity();
    EXPECT_GT(v1.x, 0.0f);
    EXPECT_NEAR(v1.y, 0.0f, 1e-5f);
    EXPECT_LT(v2.z, 0.0f);
    // Nearer is stronger: falling off linearly from the nearest point of the bounds.
    EXPECT_GT(v1.length(), v2.length());
    EXPECT_EQ(body(outside).velocity(), Vector3::zero());
    // The upwards modifier lowers the centre, so the push lifts.
    body(outside).AddExplosionForce(10, {5, 0, 0}, 5, 1, ForceMode::Impulse);
    // The lowered centre is (5, -1, 0) and the ball is at (6, 0, 0), so the push goes up and
    // outwards in equal parts. Until now this ball had no velocity at all, so the upward part
    // comes from this one call.
    EXPECT_GT(body(outside).velocity().y, 0.0f);
}

TEST_F(PhysicsTest, TorqueModesTurnTheBody) {
    SceneObject& b = ball("ball", {0, 0, 0});
    // Takes drag out of the calculation, so that the spin after the step is exactly what the two
    // torques add up to: 2 at once and 3 * 0.02 over the step.
    body(b).setAngularDrag(0);
    body(b).AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body(b).angularVelocity().y, 2.0f, 1e-5f);
    body(b).AddTorque({0, 3, 0}, ForceMode::Acceleration);
    engine.runFrames(1);
    EXPECT_NEAR(body(b).angularVelocity().y, 2.0f + 3 * 0.02f, 1e-4f);
}

// ---- Kinematic bodies, freezes, drag ------------------------------------------------------------

TEST_F(PhysicsTest, AKinematicBodyIgnoresForcesAndGravityAndMovesWhereItIsTold) {
    ground();
    SceneObject& k = box("platform", {0, 3, 0});
    RigidBody& rb = k.addComponent<RigidBody>();
    rb.setIsKinematic(true);
    // Two modes are tried because one acts through the mass and the other does not; a kinematic
    // body has to ignore both. Gravity is left on as well, and the position is compared exactly,
    // without a tolerance.
    rb.AddForce({0, 100, 0}, ForceMode::Impulse);
    rb.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    engine.runFrames(10);
    EXPECT_EQ(k.transform().position(), (Vector3{0, 3, 0}));
    EXPECT_EQ(rb.velocity(), Vector3::zero());

    // The target is reached in the step that follows, not in the call. The platform's lower face
    // is 2.5 m above the ground throughout, so no contact event is due.
    rb.MovePosition({2, 3, 0});
    engine.runFrames(1);
    EXPECT_NEAR(k.transform().position().x, 2.0f, 1e-4f);
    EXPECT_TRUE(takeTrace().empty());

    // Moving its transform moves it too.
    k.transform().setPosition({0, 3, 8});
    engine.runFrames(1);
    // The ground lies under the same ray, so hitting the platform shows that the collider has
    // followed the transform; with the collider left behind the ray would find the ground instead.
    EXPECT_EQ(engine.physics().raycast({0, 10, 8}, {0, -1, 0})->object, &k);
    EXPECT_EQ(k.transform().position(), (Vector3{0, 3, 8}));
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOne) {
    // The pusher's front face starts at x = -0.6, a gap of 0.1 m from the ball. It advances 0.05 m
    // a step, 1 m in all, and ends with its face at 0.4, so the ball has to have been moved.
    SceneObject& pusher = box("pusher", {-1.1f, 0, 0});
    RigidBody& rb = pusher.addComponent<RigidBody>();
    rb.setIsKinematic(true);
    SceneObject& b = ball("ball", {0, 0, 0});
    for (int i = 1; i <= 20; ++i) {
        // Moved in small steps with MovePosition, so the body sweeps towards the ball at 2.5 m/s
        // instead of appearing inside it.
        rb.MovePosition({-1.1f + 0.05f * i, 0, 0});
        engine.runFrames(1);
    }
    EXPECT_GT(b.transform().position().x, 0.3f);
}

TEST_F(PhysicsTest, FrozenAxesDoNotMove) {
    SceneObject& b = ball("ball", {0, 0, 0});
    // One linear and one angular axis are frozen, and the same push and torque act on a free axis
    // beside each. The frozen axes are compared with exactly 0, while the free y moves 1 m/s * 0.2
    // s = 0.2 m.
    body(b).setConstraints(RigidBodyConstraints::FreezePositionX | RigidBodyConstraints::FreezeRotationY);
    body(b).AddForce({1, 1, 0}, ForceMode::VelocityChange);
    body(b).AddTorque({1, 1, 0}, ForceMode::VelocityChange);
    engine.runFrames(10);
    EXPECT_EQ(b.transform().position().x, 0.0f);
    EXPECT_NEAR(b.transform().position().y, 0.2f, 1e-4f);
    EXPECT_EQ(body(b).angularVelocity().y, 0.0f);
    EXPECT_GT(body(b).angularVelocity().x, 0.0f);
}

TEST_F(PhysicsTest, DragDividesTheVelocityEachStep) {
    SceneObject& b = ball("ball", {0, 0, 0});
    body(b).setDrag(5);
    body(b).setVelocity({1, 0, 0});
    engine.runFrames(1);
    // The velocity is divided by 1 + drag * step, here 1.1, which gives about 0.909. Subtracting
    // drag * step would give 0.9, and the tolerance is tight enough to tell the two apart.
    // Dividing also keeps a large drag from reversing the motion.
    EXPECT_NEAR(body(b).velocity().x, 1.0f / (1 + 5 * 0.02f), 1e-5f);
}

// ---- Bodies added and removed at run time -------------------------------------------------------

TEST_F(PhysicsTest, ABodyAddedAtRunTimeTakesTheCollidersAlreadyThere) {
    ground();
    SceneObject& b = box("box", {0, 2, 0});
    b.addComponent<PhysicsProbe>();
    engine.runFrames(10);
    // A collider without a body is static, so after ten steps it still hangs exactly where it was
    // placed.
    EXPECT_EQ(b.transform().position().y, 2.0f);

    RigidBody& rb = b.addComponent<RigidBody>();
    // The body takes over the collider as soon as it is added, without waiting for a step. Compare
    // the reparented collider in the next test, which is checked after a frame.
    EXPECT_EQ(b.getComponent<BoxCollider>()->attachedRigidBody(), &rb);
    rb.AddForce({0, 0, 1}, ForceMode::VelocityChange);
    engine.runFrames(100);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_GT(b.transform().position().z, 0.0f);
    // One begin for each side: the change from static to moving collider must not produce an extra
    // pair or an extra end.
    EXPECT_EQ(takeTrace(), (Events{"ground.begin:box", "box.begin:ground"}));
}

TEST_F(PhysicsTest, AColliderMovedUnderABodyMovesWithIt) {
    SceneObject& crate = box("crate", {0, 5, 0});
    crate.addComponent<RigidBody>().setUseGravity(false);
    SceneObject& lid = box("lid", {0, 6, 0});
    engine.runFrames(1);
    // The lid rests exactly on the crate's top face, but touching does not attach it: a collider
    // belongs to a body on its own object or above it in the hierarchy.
    EXPECT_EQ(lid.getComponent<BoxCollider>()->attachedRigidBody(), nullptr);
    lid.transform().setParent(&crate.transform());
    // The new parent is taken into account during the frame, so the attachment is checked after
    // it. The same goes for the way back, when the lid is taken out again.
    engine.runFrames(1);
    EXPECT_EQ(lid.getComponent<BoxCollider>()->attachedRigidBody(), &body(crate));
    body(crate).setVelocity({2, 0, 0});
    engine.runFrames(10);
    // 2 m/s over ten steps of 0.02 s is 0.4 m. The downward ray at that x has the lid above the
    // crate in its path, so it also shows that the lid's shape has moved along and not just its
    // transform.
    EXPECT_NEAR(lid.transform().position().x, 0.4f, 1e-3f);
    EXPECT_EQ(engine.physics().raycast({0.4f, 10, 0}, {0, -1, 0})->object, &lid);
    lid.transform().setParent(nullptr);
    engine.runFrames(1);
    EXPECT_EQ(lid.getComponent<BoxCollider>()->attachedRigidBody(), nullptr);
}

TEST_F(PhysicsTest, ADisabledBodyLeavesItsCollidersStatic) {
    SceneObject& b = box("box", {0, 2, 0});
    RigidBody& rb = b.addComponent<RigidBody>();
    engine.runFrames(5);
    const float y = b.transform().position().y;
    EXPECT_LT(y, 2.0f);
    rb.setEnabled(false);
    // Takes effect at once: the collider lets go of the body but stays in the world as a static
    // one, which is why the height then holds exactly.
    EXPECT_EQ(b.getComponent<BoxCollider>()->attachedRigidBody(), nullptr);
    EXPECT_TRUE(b.getComponent<BoxCollider>()->inWorld());
    engine.runFrames(5);
    EXPECT_EQ(b.transform().position().y, y);
    // Enabled again, it falls on with the velocity it had.
    const float speed = rb.velocity().y;
    // Read while the body is disabled, so the falling speed must be kept and not reset to zero. It
    // is compared exactly after the body is enabled again.
    EXPECT_LT(speed, 0.0f);
    rb.setEnabled(true);
    EXPECT_EQ(rb.velocity().y, speed);
}

TEST_F(PhysicsTest, ClonesCarryTheirBodyAndCollidersIntoTheWorld) {
    ground();
    SceneObject& original = box("crate", {0, 2, 0});
    original.addComponent<RigidBody>().setMass(3);
    // The clone is placed 5 m beside the original so that both fall without touching. It needs a
    // body and a collider of its own: landing at x = 5 shows that it is simulated by itself.
    SceneObject& copy = engine.instantiate(original, Vector3{5, 2, 0}, Quaternion::identity());
    EXPECT_EQ(body(copy).mass(), 3.0f);
    EXPECT_TRUE(copy.getComponent<BoxCollider>()->inWorld());
    engine.runFrames(100);
    EXPECT_NEAR(copy.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(copy.transform().position().x, 5.0f, 0.01f);
}

// ---- Bodies of several colliders --------------------------------------------------------------

TEST_F(PhysicsTest, EachColliderOfACompoundBodyKeepsItsOwnLayerAndEvents) {
    ground();
    SceneObject& cart = engine.createObject("cart");
    cart.transform().setPosition({0, 1, 0});
    cart.addComponent<RigidBody>();
    cart.addComponent<PhysicsProbe>();
    SceneObject& left = box("left", {-1, 1, 0});
    left.setLayer(8);
    left.transform().setParent(&cart.transform());
    SceneObject& right = engine.createObject("right");
    right.setLayer(9);
    right.transform().setParent(&cart.transform(), false);
    right.transform().setLocalPosition({1, 0, 0});
    right.addComponent<SphereCollider>();
    EXPECT_EQ(right.getComponent<SphereCollider>()->attachedRigidBody(), &body(cart));

    std::optional<RaycastHit> hit =
        engine.physics().raycast({1, 5, 0}, {0, -1, 0}, kUnlimitedDistance, LayerMask{1u << 9});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &right);
    EXPECT_EQ(hit->body, &body(cart));
    // The same ray with the other layer's bit finds nothing: the left box spans x = -1.5 to -0.5,
    // and the ground below is on neither layer.
    EXPECT_FALSE(engine.physics().raycast({1, 5, 0}, {0, -1, 0}, kUnlimitedDistance, LayerMask{1u << 8}));
    EXPECT_EQ(
        engine.physics().raycast({-1, 5, 0}, {0, -1, 0}, kUnlimitedDistance, LayerMask{1u << 8})->object,
        &left);

    engine.runFrames(100);
    // The box lands first (it reaches lower); the sphere then comes down on its side.
    Events trace = takeTrace();
    ASSERT_FALSE(trace.empty());
    // Only the first event is checked, as the landing of two colliders may bring more than one
    // begin. For the ground the other party is the cart, which owns the body, not the child that
    // touched.
    EXPECT_EQ(trace[0], "ground.begin:cart");
    EXPECT_EQ(probe(cart).ownCollider, right.getComponent<SphereCollider>());
}

// ---- Materials and shapes -----------------------------------------------------------------------

TEST_F(PhysicsTest, BouncyMaterialsBounceAndContactsReportTheImpactSpeed) {
    PhysicsMaterial& rubber = engine.assets().create<PhysicsMaterial>("rubber");
    rubber.bounciness = 1;
    SceneObject& g = ground();
    g.getComponent<BoxCollider>()->setMaterial(&rubber);
    SceneObject& b = ball("ball", {0, 3, 0}, true);
    // Both sides get the same material with full bounciness, so the result does not depend on how
    // two different materials would be combined.
    b.getComponent<SphereCollider>()->setMaterial(&rubber);
    b.addComponent<PhysicsProbe>();
    float lowest = 3;
    // takeTrace empties the trace as it is read, so the loop ends after the frame that brought the
    // first contact. A fall of 2.5 m takes about 0.71 s or 36 steps; the limit of 60 keeps a ball
    // that never lands from looping forever.
    for (int i = 0; i < 60 && takeTrace().empty(); ++i) {
        engine.runFrames(1);
        lowest = std::min(lowest, b.transform().position().y);
    }
    // Fell 2.5 m: about 7 m/s when it landed, the ground coming up at it.
    EXPECT_NEAR(probe(b).impact.y, 7.0f, 0.3f);
    // Five steps of gravity take about 1 m/s off the rebound, so a bounce that kept nearly all of
    // the 7 m/s is still above 5.
    engine.runFrames(5);
    EXPECT_GT(body(b).velocity().y, 5.0f);
}

TEST_F(PhysicsTest, AConcaveMeshFloorHoldsABoxAndBadTrianglesAreReported) {
    SceneObject& floor = engine.createObject("floor");
    MeshCollider& mesh = floor.addComponent<MeshCollider>();
    // A mesh collider is added before it has a mesh, so at first it stays out of the world and
    // says so in the log. Setting a mesh brings it in without adding the component again.
    EXPECT_FALSE(mesh.inWorld());
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "MeshCollider on 'floor' takes no part in physics: its mesh has no vertices"));
    // Nine indices make three triangles. The first two form a 10 m square and are wound so that
    // their normals point up, towards the box. The third names vertex 9 of a mesh with four, so
    // all three of its indices are counted in the report, and the rest of the floor still holds.
    mesh.setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2, 0, 1, 9});
    EXPECT_TRUE(mesh.inWorld());
    EXPECT_TRUE(log.contains(LogLevel::Error, "3 triangle indices name no vertex of its 4"));
    SceneObject& b = box("box", {0, 1, 0});
    b.addComponent<RigidBody>();
    engine.runFrames(100);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, ShapesFollowTheirSettingsAndTheObjectsScale) {
    SceneObject& pill = engine.createObject("pill");
    CapsuleCollider& capsule = pill.addComponent<CapsuleCollider>();
    capsule.setDirection(CapsuleCollider::Direction::X);
    // The distance from x = 10 tells where the right end of the capsule is. It starts 2 m long, so
    // the end is at 1 and the distance 9; 4 m long gives 8, and doubling the x scale gives 6. The
    // hit is read unchecked, so the capsule has to be in the ray's path.
    auto fromRight = [&] { return engine.physics().raycast({10, 0, 0}, {-1, 0, 0})->distance; };
    EXPECT_NEAR(fromRight(), 9.0f, 1e-3f);
    capsule.setHeight(4);
    EXPECT_NEAR(fromRight(), 8.0f, 1e-3f);
    pill.transform().setLocalScale({2, 1, 1});
    // A change of height shows in the very next query, but a change of the transform's scale needs
    // a frame to reach the shape.
    engine.runFrames(1);
    EXPECT_NEAR(fromRight(), 6.0f, 1e-3f);
}

// ---- Registration -------------------------------------------------------------------------------

TEST(PhysicsTypes, AreRegisteredUnderQualifiedAndShortNames) {
    registerPlatformTypes();
    for (const char* name : {"RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "PhysicsMaterial"}) {
        const TypeInfo* type = Registry::global().find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->qualifiedName, std::string("Seaside.Physics.") + name);
        // Both names must lead to the same TypeInfo object, not to two equal ones.
        EXPECT_EQ(Registry::global().find(type->qualifiedName), type);
    }
    const FieldInfo* constraints = Registry::global().find("RigidBody")->field("constraints");
    ASSERT_NE(constraints, nullptr);
    // Marks the field as a set of flags and not a single choice, which is what lets a scene file
    // give the constraints as a list of names.
    EXPECT_TRUE(constraints->mask);
    EXPECT_EQ(constraints->enumNames.front(), "FreezePositionX");
    // The abstract base is known for fields that point at any collider, but cannot be placed.
    EXPECT_FALSE(Registry::global().find("Collider")->createComponent);
}

// ---- Content --------------------------------------------------------------------------------------

class PhysicsContentTest : public PhysicsTest {
public:
    PhysicsContentTest() {
        // Scene files refer to components by type name, so the types have to be registered before
        // a test loads one.
        registerPlatformTypes();
        std::string pattern = (std::filesystem::temp_directory_path() / "seaside_physics_XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself and creates the directory. If it
        // fails, root stays empty; the tests assert on that first, because they would otherwise
        // write relative to the working directory.
        if (mkdtemp(pattern.data())) root = pattern;
    }
    ~PhysicsContentTest() override { std::filesystem::remove_all(root); }

    // Creates the parent directories as needed. The stream is a temporary, so the file is flushed
    // and closed by the time the call returns and can be loaded straight away.
    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    // The matrix goes into the manifest as it stands, so a test can pass faulty entries; it must
    // still be well-formed JSON. The scene names one component by its short type name and the
    // other by its qualified name, which covers both ways of looking them up.
    void writeBuild(const std::string& matrix) {
        write("build.json",
              R"({ "format": 1, "scenes": ["scenes/a.scene.json"], "collisionMatrix": )" + matrix + " }");
        write("scenes/a.scene.json", R"({ "format": 1, "objects": [
            { "id": "crate", "layer": 8, "position": [0, 1, 0], "components": [
              { "type": "BoxCollider", "size": [1, 2, 1], "isTrigger": true },
              { "type": "Seaside.Physics.RigidBody", "mass": 2, "isKinematic": true,
                "constraints": ["FreezePositionY", "FreezeRotationX"] } ] } ] })");
    }

    std::filesystem::path root;
};

TEST_F(PhysicsContentTest, TheManifestSetsTheCollisionMatrixAndScenesPlaceBodies) {
    ASSERT_FALSE(root.empty());
    // The second rule names the same layer twice, which stops objects of layer 3 from colliding
    // with each other. Pairs without a rule, such as 8 with 8, keep colliding.
    writeBuild(R"([ { "layers": [8, 9], "collide": false }, { "layers": [3, 3], "collide": false } ])");
    Content content(engine);
    ASSERT_TRUE(content.loadBuild(root)) << (content.issues().empty() ? "" : content.issues()[0].text());
    EXPECT_FALSE(engine.physics().layersCollide(9, 8));
    EXPECT_FALSE(engine.physics().layersCollide(3, 3));
    EXPECT_TRUE(engine.physics().layersCollide(8, 8));

    // Loading the build applies the matrix; the scene's objects appear only with this call. Index
    // 0 is the single scene the manifest lists.
    ASSERT_TRUE(engine.loadSceneNow(0));
    SceneObject* crate = engine.findByName("crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(body(*crate).mass(), 2.0f);
    EXPECT_TRUE(body(*crate).isKinematic());
    // The two names in the file's list are combined into one value, and nothing else may be set in
    // it.
    EXPECT_EQ(body(*crate).constraints(),
              RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotationX);
    EXPECT_TRUE(crate->getComponent<BoxCollider>()->isTrigger());
    EXPECT_EQ(crate->getComponent<BoxCollider>()->size(), (Vector3{1, 2, 1}));
    // The crate lists its collider before its body, so the body has to pick up a collider that was
    // already there.
    EXPECT_EQ(crate->getComponent<BoxCollider>()->attachedRigidBody(), &body(*crate));
}

TEST_F(PhysicsContentTest, AFaultyCollisionMatrixIsRefusedWithItsPlace) {
    // Each entry is wrong in its own way: a layer out of range together with a string for a
    // boolean, a single layer together with an unknown key, and a number where an object belongs.
    // All the faults must be reported in one pass, not just the first.
    ASSERT_FALSE(root.empty());
    writeBuild(
        R"([ { "layers": [8, 40], "collide": "no" }, { "layers": [1], "collide": true, "extra": 1 }, 7 ])");
    Content content(engine);
    EXPECT_FALSE(content.loadBuild(root));
    std::vector<std::string> found;
    for (const ContentIssue& issue : content.issues())
        found.push_back(issue.pointer + ": " + issue.message);
    // Looks for the text anywhere in "pointer: message", so a test can give just the start of a
    // message. The last number in "/layers/1" is an index from 0, here the second layer of the
    // entry.
    auto has = [&](const std::string& text) {
        return std::any_of(found.begin(), found.end(),
                           [&](const std::string& f) { return f.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("/collisionMatrix/0/layers/1: expected a layer 0..31, found 40"));
    EXPECT_TRUE(has("/collisionMatrix/0/collide: expected \"collide\": true or false"));
    EXPECT_TRUE(has("/collisionMatrix/1/layers: expected \"layers\": a list of two layers 0..31"));
    EXPECT_TRUE(has("/collisionMatrix/1/extra"));
    EXPECT_TRUE(has("/collisionMatrix/2: expected { \"layers\""));
    EXPECT_TRUE(engine.physics().layersCollide(8, 9));
}

// ---- Determinism --------------------------------------------------------------------------------

TEST(PhysicsDeterminism, TheSameSceneGivesTheSameWorldBitForBit) {
    // Each run builds its own engine and copies the numbers out before that engine is destroyed on
    // return, so the two runs share no objects and what is compared does not refer to either
    // world.
    auto run = [] {
        Engine engine{EngineConfig{.memoryPrefs = true}};
        SceneObject& ground = engine.createObject("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({20, 1, 20});
        std::vector<SceneObject*> boxes;
        for (int i = 0; i < 12; ++i) {
            SceneObject& box = engine.createObject("box");
            // The boxes are stacked 1.1 m apart with small sideways shifts and a different turn
            // for each, so they topple and collide in many ways. Such a pile magnifies the
            // slightest difference in the order or rounding of the calculation.
            box.transform().setPosition({0.3f * (i % 3), 0.6f + 1.1f * i, 0.2f * (i % 2)});
            box.transform().setEulerAngles({7.0f * i, 11.0f * i, 0});
            box.addComponent<BoxCollider>();
            box.addComponent<RigidBody>();
            boxes.push_back(&box);
        }
        engine.runFrames(120);
        std::vector<float> state;
        for (SceneObject* box : boxes) {
            const Vector3 p = box->transform().position();
            const Quaternion q = box->transform().rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return state;
    };
    // Compares 12 boxes with seven numbers each, 84 floats, without any tolerance.
    EXPECT_EQ(run(), run());
}

// The names are deliberately not in alphabetical order. All three boxes fall the same 0.1 m and
// land in the same step, so the order of the begins can come neither from the time of landing nor
// from the names.
TEST_F(PhysicsTest, EventsComeInTheOrderTheCollidersJoined) {
    ground();
    float x = 0;
    for (const char* name : {"c", "a", "b"}) {
        SceneObject& o = box(name, {x += 2, 0.6f, 0});
        o.addComponent<RigidBody>();
    }
    engine.runFrames(10);
    EXPECT_EQ(takeTrace(), (Events{"ground.begin:c", "ground.begin:a", "ground.begin:b"}));
}

} // namespace
} // namespace seaside::test
