/*
 * Drives the engine's 2D physics by hand, one fixed step per frame, and checks contact and volume
 * events, body motion, forces, constraints and point queries. Recorder2D and Reactor2D turn the
 * events they hear into lines of text with note(). A test takes these lines with takeTrace(),
 * which also empties the trace, then counts them or compares their positions. The trace is not
 * tied to one engine, so a count holds for what happened since the last take, whichever engine it
 * happened in.
 */
#include "engine_fixture.h"

#include "platform/physics/world.h"
#include "platform/physics2d/world.h"
#include "platform/physics2d/box_collider.h"
#include "platform/physics2d/circle_collider.h"
#include "platform/physics2d/polygon_collider.h"
#include "platform/physics2d/rigid_body.h"
#include "platform/core/fault.h"
#include "platform/reflect/platform_types.h"

#include <algorithm>

namespace seaside::test {
namespace {

// Traces "<receiver>.<event>:<other party's object>" for every 2D physics event.
class Recorder2D : public Component {
public:
    void onContactBegin2D(const Contact2D& c) override {
        note(object().name() + ".begin:" + c.object->name());
        lastContact = c;
        // The points live for the call only.
        lastPoints.assign(c.points.begin(), c.points.end());
        // The copy would otherwise keep a view of points that are gone after the call; lastPoints
        // holds their values instead.
        lastContact.points = {};
    }
    void onContactStay2D(const Contact2D& c) override { note(object().name() + ".stay:" + c.object->name()); }
    void onContactEnd2D(const Contact2D& c) override { note(object().name() + ".end:" + c.object->name()); }
    void onVolumeEnter2D(const VolumeEvent2D& v) override { note(object().name() + ".enter:" + v.object->name()); }
    void onVolumeStay2D(const VolumeEvent2D& v) override { note(object().name() + ".inside:" + v.object->name()); }
    void onVolumeExit2D(const VolumeEvent2D& v) override { note(object().name() + ".exit:" + v.object->name()); }
    static void reflect(TypeBuilder<Recorder2D>& type) { type.name("Test.Recorder2D"); }

    Contact2D lastContact;
    std::vector<ContactPoint2D> lastPoints;
};

// Answers a contact begin by running `answer` on the other party's object.
class Reactor2D : public Component {
public:
    // The line is written before `answer` runs, so the trace shows the reaction even when `answer`
    // throws.
    void onContactBegin2D(const Contact2D& c) override {
        note(object().name() + ".reacts:" + c.object->name());
        if (answer) answer(*c.object);
    }
    static void reflect(TypeBuilder<Reactor2D>& type) { type.name("Test.Reactor2D"); }

    std::function<void(SceneObject&)> answer;
};

int countOf(const Events& events, const std::string& event) {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// First position of the event, or -1 when it is absent. Since -1 is less than every real position,
// a comparison of two results means something only once both events are known to be there.
int indexOf(const Events& events, const std::string& event) {
    auto it = std::find(events.begin(), events.end(), event);
    return it == events.end() ? -1 : static_cast<int>(it - events.begin());
}

class Physics2DTest : public EngineTest {
public:
    // One physics step per frame.
    void steps(int count) {
        // A frame exactly as long as the fixed step holds one step, so `count` is a number of
        // physics steps. The expected values below take a step as 0.02 s.
        for (int i = 0; i < count; ++i)
            engine.frame(engine.time().fixedDeltaTime);
    }

    // A box centred on `position`. Without a body it stays where it is put, and others can land on
    // it. The size is set after the collider has joined and is picked up before the world is next
    // used.
    SceneObject& box(const std::string& name, Vector2 position, Vector2 size, bool body = false, int layer = 0) {
        SceneObject& o = engine.createObject(name);
        o.setLayer(layer);
        o.transform().setPosition({position.x, position.y, 0});
        if (body) o.addComponent<RigidBody2D>();
        o.addComponent<BoxCollider2D>().size = size;
        return o;
    }

    // Its top is at y = 0.5, so a box of height 1 rests with its centre at y = 1.
    SceneObject& ground() { return box("Ground", {0, 0}, {20, 1}); }
};

// ---- Contacts -----------------------------------------------------------------------------------

TEST_F(Physics2DTest, BoxOnGroundBeginsOnceStaysWhileRestingAndEndsOnceWhenLifted) {
    SceneObject& floor = ground();
    SceneObject& crate = box("Crate", {0, 2}, {1, 1}, true);
    auto& crateEvents = crate.addComponent<Recorder2D>();
    floor.addComponent<Recorder2D>();
    SceneObject& bystander = box("Bystander", {8, 5}, {1, 1});
    bystander.addComponent<Recorder2D>();

    // For more than 100 stays to follow the begin, the crate must land within the first 49 of
    // these 150 steps; it has 1 unit to fall.
    steps(150);
    Events resting = takeTrace();
    EXPECT_EQ(countOf(resting, "Crate.begin:Ground"), 1);
    EXPECT_EQ(countOf(resting, "Ground.begin:Crate"), 1);
    EXPECT_GT(countOf(resting, "Crate.stay:Ground"), 100);
    EXPECT_EQ(countOf(resting, "Crate.end:Ground"), 0);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.02f);

    // The crate's view: pushed up by the ground, which it met falling.
    const Contact2D& landing = crateEvents.lastContact;
    EXPECT_EQ(landing.object, &floor);
    // The ground has no RigidBody2D, so the contact carries its object but a null body.
    EXPECT_EQ(landing.body, nullptr);
    EXPECT_EQ(landing.ownCollider, crate.getComponent<BoxCollider2D>());
    EXPECT_FALSE(crateEvents.lastPoints.empty());
    EXPECT_NEAR(landing.normal.y, 1.0f, 1e-4f);
    // The velocity of the other party relative to the receiver: the ground's 0 minus the crate's
    // negative fall speed is positive.
    EXPECT_GT(landing.relativeVelocity.y, 1.0f);

    // Still resting (asleep or not), it keeps staying.
    steps(60);
    EXPECT_EQ(countOf(takeTrace(), "Crate.stay:Ground"), 60);

    // Moved by hand to y = 10, the crate loses its contact without being pushed apart. Three steps
    // are far too few to fall back, so no second begin can blur the counts.
    crate.transform().setPosition({0, 10, 0});
    steps(3);
    Events lifted = takeTrace();
    EXPECT_EQ(countOf(lifted, "Crate.end:Ground"), 1);
    EXPECT_EQ(countOf(lifted, "Ground.end:Crate"), 1);
    EXPECT_EQ(countOf(lifted, "Crate.stay:Ground"), 0);
    for (const std::string& event : resting)
        EXPECT_EQ(event.rfind("Bystander", 0), std::string::npos) << event;
}

TEST_F(Physics2DTest, EventsReachTheBodysObjectWhenTheColliderIsOnAChild) {
    ground();
    SceneObject& cart = engine.createObject("Cart");
    cart.transform().setPosition({0, 2, 0});
    cart.addComponent<RigidBody2D>();
    cart.addComponent<Recorder2D>();
    SceneObject& wheel = engine.createObject("Wheel");
    wheel.transform().setParent(&cart.transform(), false);
    // The wheel has no body, so its collider belongs to the cart's, and one contact is reported to
    // both objects, each under its own name. The circle keeps its default radius, 0.5, and rests
    // at the ground's top of 0.5 plus that radius.
    wheel.addComponent<CircleCollider2D>();
    wheel.addComponent<Recorder2D>();

    steps(100);
    Events events = takeTrace();
    EXPECT_EQ(countOf(events, "Cart.begin:Ground"), 1);
    EXPECT_EQ(countOf(events, "Wheel.begin:Ground"), 1);
    EXPECT_EQ(wheel.getComponent<CircleCollider2D>()->attachedRigidBody(), cart.getComponent<RigidBody2D>());
    // The wheel moved with the cart's body.
    EXPECT_NEAR(wheel.transform().position().y, 0.5f + 0.5f, 0.03f);
}

TEST_F(Physics2DTest, RemovingATouchingColliderEndsItsContactsAtOnce) {
    struct Case {
        const char* name;
        void (*remove)(Engine&, SceneObject&);
    };
    const Case cases[] = {
        {"destroyed", [](Engine& e, SceneObject& o) { e.destroy(o); }},
        {"collider destroyed", [](Engine& e, SceneObject& o) { e.destroy(*o.getComponent<BoxCollider2D>()); }},
        {"collider disabled", [](Engine&, SceneObject& o) { o.getComponent<BoxCollider2D>()->setEnabled(false); }},
        {"object deactivated", [](Engine&, SceneObject& o) { o.setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so that no case inherits another's crate. The trace outlives
        // the engine, which is why both takes below are needed to empty it.
        Engine world{EngineConfig{.memoryPrefs = true}};
        SceneObject& floor = world.createObject("Ground");
        floor.addComponent<BoxCollider2D>().size = {20, 1};
        floor.addComponent<Recorder2D>();
        SceneObject& crate = world.createObject("Crate");
        crate.transform().setPosition({0, 1.2f, 0});
        crate.addComponent<RigidBody2D>();
        crate.addComponent<BoxCollider2D>();
        for (int i = 0; i < 30; ++i)
            world.frame(0.02f);
        ASSERT_EQ(countOf(takeTrace(), "Ground.begin:Crate"), 1);

        c.remove(world, crate);
        for (int i = 0; i < 5; ++i)
            world.frame(0.02f);
        // Destruction waits for the end of the frame, so that frame's step may still stay.
        Events after = takeTrace();
        EXPECT_EQ(countOf(after, "Ground.end:Crate"), 1);
        // base() of a reverse iterator points one past its element. With the last stay at index 3
        // and the end at 4, it gives 4 <= 4 and passes; a stay at 5 gives 6 and fails.
        const auto lastStay = std::find(after.rbegin(), after.rend(), "Ground.stay:Crate");
        EXPECT_TRUE(lastStay == after.rend() || lastStay.base() - after.begin() <= indexOf(after, "Ground.end:Crate"));
    }
}

TEST_F(Physics2DTest, EventsOfOneStepComeInTheOrderTheCollidersJoined) {
    SceneObject& floor = ground();
    floor.addComponent<Recorder2D>();
    // Joined in the order 1, 2, 3 but placed right to left; they land in the same step.
    for (const char* name : {"C1", "C2", "C3"}) {
        // Joining order and position disagree: C1 is at 4, C2 at 0, C3 at -4. An order by x would
        // put C3 first.
        const float x = name[1] == '1' ? 4.0f : name[1] == '2' ? 0.0f : -4.0f;
        box(name, {x, 3}, {1, 1}, true);
    }
    steps(100);
    Events events = takeTrace();
    const int c1 = indexOf(events, "Ground.begin:C1");
    const int c2 = indexOf(events, "Ground.begin:C2");
    const int c3 = indexOf(events, "Ground.begin:C3");
    ASSERT_GE(c1, 0);
    // Neighbouring positions also prove that the crates landed in one step: had C2 landed a step
    // later, a stay of C1 would stand between the two begins.
    EXPECT_EQ(c2, c1 + 1);
    EXPECT_EQ(c3, c2 + 1);
}

TEST_F(Physics2DTest, AFaultInOneReceiverLeavesTheOthersTheirEvents) {
    SceneObject& floor = ground();
    // Stands before the recorder on the same object, so it throws while the recorder and the crate
    // are still waiting for the event.
    floor.addComponent<Reactor2D>().answer = [](SceneObject&) { throw AuthoringFault("no variable"); };
    floor.addComponent<Recorder2D>();
    box("Crate", {0, 2}, {1, 1}, true).addComponent<Recorder2D>();
    steps(100);
    Events events = takeTrace();
    EXPECT_EQ(countOf(events, "Ground.reacts:Crate"), 1);
    EXPECT_EQ(countOf(events, "Ground.begin:Crate"), 1);
    EXPECT_EQ(countOf(events, "Crate.begin:Ground"), 1);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST_F(Physics2DTest, AReceiverMayDeactivateTheOtherPartyDuringItsEvent) {
    SceneObject& floor = ground();
    floor.addComponent<Reactor2D>().answer = [](SceneObject& other) { other.setActive(false); };
    floor.addComponent<Recorder2D>();
    SceneObject& crate = box("Crate", {0, 2}, {1, 1}, true);
    // Needed to show the silence: without a recorder the crate could write no line in any case.
    // The whole trace is compared, so a stay or a late begin would fail too.
    crate.addComponent<Recorder2D>();
    steps(100);

    // The ground's other receiver hears the begin before the end the deactivation brought; the
    // crate, inactive by its turn, hears nothing.
    EXPECT_EQ(takeTrace(), (Events{"Ground.reacts:Crate", "Ground.begin:Crate", "Ground.end:Crate"}));
    EXPECT_FALSE(crate.activeInHierarchy());
}

TEST_F(Physics2DTest, ClonesGetBodiesAndCollidersOfTheirOwn) {
    ground();
    SceneObject& original = box("Crate", {0, 2}, {1, 1}, true);
    original.getComponent<RigidBody2D>()->mass = 3;
    SceneObject& copy = engine.instantiate(original, Vector3{5, 2, 0}, Quaternion::identity());
    steps(100);
    EXPECT_NEAR(original.transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(copy.transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(copy.transform().position().x, 5.0f, 0.01f);
    EXPECT_EQ(copy.getComponent<RigidBody2D>()->mass, 3.0f);
    // The copy's collider must hang on the copy's body; tied to the original's, it would move with
    // the wrong crate.
    EXPECT_EQ(copy.getComponent<BoxCollider2D>()->attachedRigidBody(), copy.getComponent<RigidBody2D>());
}

TEST_F(Physics2DTest, ValuesThatAreNotNumbersAreRefusedWithAnError) {
    SceneObject& puck = engine.createObject("Puck");
    auto& body = puck.addComponent<RigidBody2D>();
    body.gravityScale = 0;
    puck.addComponent<CircleCollider2D>();
    body.velocity = {std::nanf(""), 1};
    body.AddForce({std::nanf(""), 0}, ForceMode2D::Impulse);
    steps(5);
    EXPECT_TRUE(log.contains(LogLevel::Error, "'Puck': a 2D velocity"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "'Puck': a 2D force"));
    EXPECT_EQ(log.count(LogLevel::Error), 2) << "each refused once, not at every step";
    const Vector3 p = puck.transform().position();
    // One NaN in a velocity would spread to the position in the next step and stay there, since
    // arithmetic with NaN gives NaN.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

    // A position that is not a number is refused once; the body's own pose replaces it.
    log.clear();
    puck.transform().setPosition({std::nanf(""), 0, 0});
    steps(5);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "'Puck': a 2D position or rotation"));
    EXPECT_TRUE(std::isfinite(puck.transform().position().x));
}

TEST(Physics2DTypes, AreRegisteredUnderTheirNames) {
    registerPlatformTypes();
    for (const char* name : {"RigidBody2D", "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D"}) {
        const TypeInfo* type = Registry::global().find(std::string("Seaside.Physics2D.") + name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(Registry::global().find(name), type);
    }
    const FieldInfo* constraints = Registry::typeOf<RigidBody2D>().field("constraints");
    ASSERT_NE(constraints, nullptr);
    // Constraints combine as bit flags. The names list single flags only; None and FreezeAll exist
    // in the enum but are not among them.
    EXPECT_TRUE(constraints->mask);
    EXPECT_EQ(constraints->enumNames,
              (std::vector<std::string>{"FreezePositionX", "FreezePositionY", "FreezeRotation"}));
}

TEST_F(Physics2DTest, LayersThatMayNotCollideNeverTouch) {
    // Set on physics(), not on physics2D(): the 2D world follows the same layer table.
    engine.physics().setLayersCollide(5, 6, false);
    box("Ground", {0, 0}, {20, 1}, false, 6).addComponent<Recorder2D>();
    SceneObject& ghost = box("Ghost", {-2, 2}, {1, 1}, true, 5);
    // The control: layer 7 is not barred from layer 6, so this crate lands where the ghost falls
    // through.
    SceneObject& crate = box("Crate", {2, 2}, {1, 1}, true, 7);
    steps(100);
    Events events = takeTrace();
    EXPECT_EQ(countOf(events, "Ground.begin:Ghost"), 0);
    EXPECT_EQ(countOf(events, "Ground.begin:Crate"), 1);
    EXPECT_LT(ghost.transform().position().y, -5.0f) << "fell through";
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.02f);
}

// ---- Volumes ------------------------------------------------------------------------------------

TEST_F(Physics2DTest, BodyThroughAVolumeEntersStaysAndExits) {
    SceneObject& gate = box("Gate", {0, 0}, {2, 2});
    gate.getComponent<BoxCollider2D>()->isTrigger = true;
    gate.addComponent<Recorder2D>();
    SceneObject& ball = engine.createObject("Ball");
    ball.transform().setPosition({-3, 0, 0});
    auto& body = ball.addComponent<RigidBody2D>();
    body.gravityScale = 0;
    // At 0.2 units a step the ball, of radius 0.25, overlaps the gate while its x is between -1.25
    // and 1.25. That is roughly a dozen of the 60 steps, from the ninth on.
    body.velocity = {10, 0};
    ball.addComponent<CircleCollider2D>().radius = 0.25f;
    ball.addComponent<Recorder2D>();

    steps(60);
    Events events = takeTrace();
    for (const char* receiver : {"Ball", "Gate"}) {
        const std::string other = std::string(receiver) == "Ball" ? "Gate" : "Ball";
        const std::string who = std::string(receiver) + ".";
        EXPECT_EQ(countOf(events, who + "enter:" + other), 1);
        EXPECT_GT(countOf(events, who + "inside:" + other), 5);
        EXPECT_EQ(countOf(events, who + "exit:" + other), 1);
        EXPECT_LT(indexOf(events, who + "enter:" + other), indexOf(events, who + "inside:" + other));
        EXPECT_LT(indexOf(events, who + "inside:" + other), indexOf(events, who + "exit:" + other));
    }
    // A volume pushes nothing and makes no contact.
    EXPECT_NEAR(body.velocity.x, 10.0f, 1e-4f);
    EXPECT_EQ(countOf(events, "Ball.begin:Gate"), 0);
}

// ---- Forces and constraints ---------------------------------------------------------------------

TEST_F(Physics2DTest, ForceSpreadsOverTheNextStepAndImpulseActsAtOnce) {
    SceneObject& puck = engine.createObject("Puck");
    auto& body = puck.addComponent<RigidBody2D>();
    body.gravityScale = 0;
    body.mass = 2;
    body.angularDrag = 0;
    puck.addComponent<CircleCollider2D>();

    body.AddForce({10, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(body.velocity.x, 5.0f, 1e-5f) << "impulse / mass, before any step";

    // A force waits for the step: 100 / 2 * 0.02 = 1 is added in it and the force is then dropped,
    // so the second step leaves the 1 as it is.
    body.AddForce({0, 100}, ForceMode2D::Force);
    EXPECT_EQ(body.velocity.y, 0.0f);
    steps(1);
    EXPECT_NEAR(body.velocity.y, 100.0f / 2 * 0.02f, 1e-4f);
    steps(1);
    EXPECT_NEAR(body.velocity.y, 1.0f, 1e-4f) << "a force lasts one step";

    body.AddTorque(1, ForceMode2D::Impulse);
    EXPECT_GT(body.angularVelocity, 0.0f);

    // Turned a quarter counter-clockwise, the body's x axis is the world's y axis.
    body.velocity = {0, 0};
    body.angularVelocity = 0;
    puck.transform().setEulerAngles({0, 0, 90});
    // No step has run since the turn, so the force must use the object's present rotation: (2, 0)
    // turns into (0, 2), which over a mass of 2 gives (0, 1).
    body.AddRelativeForce({2, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(body.velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(body.velocity.y, 1.0f, 1e-5f);

    body.bodyType = RigidBodyType2D::Kinematic;
    const Vector2 before = body.velocity;
    body.AddForce({100, 100}, ForceMode2D::Impulse);
    EXPECT_EQ(body.velocity, before) << "only dynamic bodies respond";
}

TEST_F(Physics2DTest, ConstraintsFreezeTheirAxes) {
    struct Case {
        RigidBodyConstraints2D constraints;
        bool xMoves, yMoves, turns;
    };
    const Case cases[] = {
        {RigidBodyConstraints2D::None, true, true, true},
        {RigidBodyConstraints2D::FreezePositionX, false, true, true},
        {RigidBodyConstraints2D::FreezePositionY, true, false, true},
        {RigidBodyConstraints2D::FreezeRotation, true, true, false},
        {RigidBodyConstraints2D::FreezeAll, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.constraints));
        SceneObject& o = engine.createObject("Frozen");
        o.transform().setPosition({1, 2, 0});
        auto& body = o.addComponent<RigidBody2D>();
        body.constraints = c.constraints;
        o.addComponent<BoxCollider2D>();
        body.AddForce({3, 3}, ForceMode2D::Impulse);
        body.AddTorque(1, ForceMode2D::Impulse);
        steps(10);
        const Vector3 p = o.transform().position();
        // Compared exactly: a frozen axis may not drift by even a rounding error. A free y moves
        // under both the impulse and gravity.
        EXPECT_EQ(p.x != 1.0f, c.xMoves);
        EXPECT_EQ(p.y != 2.0f, c.yMoves);
        EXPECT_EQ(o.transform().eulerAngles().z != 0.0f, c.turns);
        // The next case starts at the same spot. Destruction takes effect at the end of the frame,
        // so one step clears this box away before the next one joins.
        engine.destroy(o);
        steps(1);
    }
}

TEST_F(Physics2DTest, TurningMapsToTheObjectsZRotation) {
    SceneObject& o = engine.createObject("Spinner");
    auto& body = o.addComponent<RigidBody2D>();
    body.gravityScale = 0;
    body.angularDrag = 0;
    // In degrees a second: 90 over 50 steps of 0.02 s is a quarter turn. With no angular drag the
    // speed must still be 90 at the end.
    body.angularVelocity = 90;
    o.addComponent<CircleCollider2D>();
    steps(50);
    EXPECT_NEAR(o.transform().eulerAngles().z, 90.0f, 0.05f);
    EXPECT_NEAR(body.angularVelocity, 90.0f, 1e-3f);
}

TEST_F(Physics2DTest, ABodyAddedAtRunTimeTakesOverTheObjectsColliders) {
    SceneObject& crate = box("Crate", {0, 5}, {1, 1});
    steps(10);
    EXPECT_EQ(crate.transform().position().y, 5.0f) << "a collider without a body stays put";
    auto& body = crate.addComponent<RigidBody2D>();
    EXPECT_EQ(crate.getComponent<BoxCollider2D>()->attachedRigidBody(), &body);
    steps(10);
    const float fallen = crate.transform().position().y;
    EXPECT_LT(fallen, 5.0f);

    // Without its body the collider stays where it was left.
    body.setEnabled(false);
    EXPECT_EQ(crate.getComponent<BoxCollider2D>()->attachedRigidBody(), nullptr);
    steps(10);
    EXPECT_EQ(crate.transform().position().y, fallen);
    // Losing its body does not take the collider out of the world: queries still find it.
    EXPECT_EQ(engine.physics2D().overlapPoint({0, fallen}).collider, crate.getComponent<BoxCollider2D>());
}

// ---- Point queries ------------------------------------------------------------------------------

TEST_F(Physics2DTest, overlapPointFindsTheColliderAtAPointOnTheMasksLayers) {
    SceneObject& low = box("Low", {0, 0}, {2, 2}, false, 3);
    SceneObject& high = box("High", {5, 0}, {2, 2}, false, 8);
    SceneObject& under = box("Under", {10, 0}, {2, 2}, false, 3);
    SceneObject& over = box("Over", {10, 0}, {2, 2}, false, 8);
    SceneObject& sensor = box("Sensor", {-5, 0}, {1, 1}, false, 3);
    sensor.getComponent<BoxCollider2D>()->isTrigger = true;
    SceneObject& notch = engine.createObject("Notch");
    notch.transform().setPosition({0, 10, 0});
    // An L in local coordinates, with the corner beyond (1, 1) left out. With the object at (0,
    // 10), the world point (1.5, 11.5) is local (1.5, 1.5), outside the L but inside its bounding
    // box.
    notch.addComponent<PolygonCollider2D>().points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    SceneObject& wide = box("Wide", {0, -10}, {1, 1});
    // Half the width becomes 0.5 * 4 = 2, so x = 1.8 hits only if the scale counts.
    wide.transform().setLocalScale({4, 1, 1});
    SceneObject& tilted = box("Tilted", {0, -20}, {4, 0.2f});
    // At 45 degrees the bar runs along (1, 1): (1, -19) lies 1.41 out on it, within its half
    // length of 2, while (1, -21) is 1.41 off to the side, against a half height of 0.1.
    tilted.transform().setEulerAngles({0, 0, 45});

    struct Case {
        Vector2 point;
        uint32_t layers;
        SceneObject* expected;
    };
    const Case cases[] = {
        {{0.5f, -0.5f}, kAllLayers.bits, &low},
        {{0.5f, -0.5f}, 1u << 8, nullptr},
        {{5, 0}, 1u << 8, &high},
        {{3, 3}, kAllLayers.bits, nullptr},
        {{10, 0}, kAllLayers.bits, &under},  // both there: the one that joined first
        {{10, 0}, 1u << 8, &over},
        {{-5, 0}, 1u << 3, &sensor},
        {{0.5f, 11.5f}, kAllLayers.bits, &notch},
        {{1.5f, 11.5f}, kAllLayers.bits, nullptr},  // in the notch of the outline
        {{1.8f, -10}, kAllLayers.bits, &wide},       // scaled with its object
        {{1, -19}, kAllLayers.bits, &tilted},        // turned counter-clockwise with its object
        {{1, -21}, kAllLayers.bits, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        const PointHit2D hit = engine.physics2D().overlapPoint(c.point, LayerMask{c.layers});
        EXPECT_EQ(hit ? &hit.collider->object() : nullptr, c.expected);
        if (hit) {
            EXPECT_EQ(hit.point, c.point);
        }
    }
}

TEST_F(Physics2DTest, overlapPointSeesObjectsMovedSinceTheLastStep) {
    SceneObject& crate = box("Crate", {0, 0}, {1, 1});
    steps(1);
    // No step follows, so the query itself has to bring the moved object up to date. The old place
    // must be empty as well, or the box would be there twice.
    crate.transform().setPosition({20, 0, 0});
    EXPECT_FALSE(engine.physics2D().overlapPoint({0, 0}));
    EXPECT_TRUE(engine.physics2D().overlapPoint({20, 0}));
}

TEST_F(Physics2DTest, AShapeWithoutAreaLogsAndCollidesWithNothing) {
    SceneObject& flat = engine.createObject("Flat");
    // Three points on one line enclose no area. The query asks for (1, 0), one of the points, so
    // even the outline must not count.
    flat.addComponent<PolygonCollider2D>().points = {{0, 0}, {1, 0}, {2, 0}};
    // Points set after activation are picked up before the world is next used.
    EXPECT_FALSE(engine.physics2D().overlapPoint({1, 0}));
    EXPECT_TRUE(log.contains(LogLevel::Error, "PolygonCollider2D on 'Flat'"));
}

} // namespace
} // namespace seaside::test
