// The force components: each force type and mode against the same push made straight through the
// physics, the speed limit, the scaling by the time step, the response after a push, the body
// lookups and their error lines, the log lines of the list pushers and the cycle over bodies.
#include "kit_fixture.h"

#include "kit/physics/G_AddForceCycle.h"
#include "kit/physics/G_AddForceTarget.h"
#include "kit/physics/G_AddForceTarget_2D.h"
#include "kit/physics/G_AddForceTargets.h"
#include "platform/physics/world.h"
#include "platform/physics2d/world.h"
#include "platform/physics2d/box_collider.h"
#include "platform/physics2d/rigid_body.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

#include <functional>
#include <map>
#include <set>

namespace seaside::kit::test {
namespace {

// The tolerance holds for each component on its own, so a failure names the axis that is off.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Keeps the order of the lines and leaves out other levels, so an error logged during setup does
// not disturb a comparison of the pushers' messages.
std::vector<std::string> infoLines(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const LogLine& line : log.lines())
        if (line.level == LogLevel::Info) lines.push_back(line.text);
    return lines;
}

// Pushes a G_AddForceTarget from each physics step, as a per-step trigger does.
class StepDriver : public Component {
public:
    // Has to be set before the next physics step, since the hook uses it unchecked.
    G_AddForceTarget* pusher = nullptr;
    // Lets the test work out the expected speed from the steps that really ran, rather than from
    // an assumed number per frame.
    int steps = 0;
    void onPhysicsStep() override {
        ++steps;
        pusher->OnTriggerAddingForce();
    }
};

class KitPhysicsForces : public KitTest {
protected:
    // Without gravity, and with the bodies set apart, any change of velocity comes from a push.
    KitPhysicsForces() { engine.physics().setGravity({0, 0, 0}); }

    // A box body floating in a world without gravity.
    RigidBody& body(const std::string& name, Vector3 position, Vector3 euler = {}, float mass = 2) {
        SceneObject& object = engine.createObject(name, &scene);
        object.transform().setPosition(position);
        object.transform().setEulerAngles(euler);
        object.addComponent<BoxCollider>();
        RigidBody& rigidBody = object.addComponent<RigidBody>();
        // A mass other than 1 makes the modes differ: a push of 10 changes the speed by 5 as an
        // impulse, but by 10 as a velocity change.
        rigidBody.setMass(mass);
        // Keeps a slow body from being put to sleep, which would clear the small velocities that
        // the tests compare.
        rigidBody.setSleepThreshold(0);
        return rigidBody;
    }

    G_AddForceTarget& pusher(SceneObject& target, G_AddForceTarget::ForceType type,
                             G_AddForceTarget::ApplyForceMode mode, G_AddForceTarget::ForceDirectionType direction,
                             float amount = 10) {
        G_AddForceTarget& p = build<G_AddForceTarget>("Pusher");
        p.target = &target;
        p.selectForceType = type;
        p.selectForceMode = mode;
        p.selectForceDirection = direction;
        p.forceSmooth.constantValue = amount;
        // High enough that the speed limit stays out of the way in tests that don't set their own.
        p.maxVelocity.constantValue = 100;
        p.delayTime = 0.1f;
        callProbe(p.targetEvents);
        // The pusher is already awake when it is returned. Tests that then change maxVelocity or
        // targetPosition rely on these being read at the push, whereas the body is looked up on
        // activation.
        wake(p);
        return p;
    }

    // The frame's step, as the components read it outside the physics phase.
    float step() const { return engine.time().deltaTime; }

    // A frame has to pass before the first push, so that the delta time used for scaling comes
    // from a real frame.
    void SetUp() override { engine.frame(); }
};

using Type = G_AddForceTarget::ForceType;
using Mode = G_AddForceTarget::ApplyForceMode;
using Direction = G_AddForceTarget::ForceDirectionType;

// ---- G_AddForceTarget: type and mode against the physics ----------------------------------------

struct PushCase {
    // The name also goes into the names of both bodies, so a trace and the objects can be matched.
    const char* name;
    Type type;
    Mode mode;
    // The same push made straight through the physics on a twin body.
    std::function<void(RigidBody&, const Vector3& push, const Vector3& point)> expected;
};

// Expected results are made by calling the physics on a twin, not by formulas, so the test does
// not depend on how a body integrates a force. The table also fixes that a force at a point
// ignores the selected mode.
const PushCase kPushCases[] = {
    {"world force", Type::WorldForce, Mode::Force,
     [](RigidBody& b, auto& f, auto&) { b.AddForce(f, ForceMode::Force); }},
    {"world impulse", Type::WorldForce, Mode::Impulse,
     [](RigidBody& b, auto& f, auto&) { b.AddForce(f, ForceMode::Impulse); }},
    {"world velocity change", Type::WorldForce, Mode::VelocityChange,
     [](RigidBody& b, auto& f, auto&) { b.AddForce(f, ForceMode::VelocityChange); }},
    {"world acceleration", Type::WorldForce, Mode::Acceleration,
     [](RigidBody& b, auto& f, auto&) { b.AddForce(f, ForceMode::Acceleration); }},
    {"relative impulse, turned once more by the body", Type::RelativeForce, Mode::Impulse,
     [](RigidBody& b, auto& f, auto&) { b.AddRelativeForce(f, ForceMode::Impulse); }},
    {"force at point with impulse mode stays a force", Type::ForceAtPoint, Mode::Impulse,
     [](RigidBody& b, auto& f, auto& p) { b.AddForceAtPosition(f, p, ForceMode::Force); }},
    {"force at point with velocity change mode stays a force", Type::ForceAtPoint, Mode::VelocityChange,
     [](RigidBody& b, auto& f, auto& p) { b.AddForceAtPosition(f, p, ForceMode::Force); }},
    {"no force type", Type::Nothing, Mode::Impulse, [](RigidBody&, auto&, auto&) {}},
};

// The pusher acts on one body and the table's own call on its twin; both then go through the same
// frames and must end with equal velocity and spin.
TEST_F(KitPhysicsForces, EachTypeAndModePushesAsThePhysicsDoes) {
    float x = 0;
    for (const PushCase& c : kPushCases) {
        SCOPED_TRACE(c.name);
        // A turn makes relative and world forces differ. Forward at 30 degrees is (0.5, 0, 0.87);
        // as a relative force that vector is turned by the body once more and acts along (0.87, 0,
        // 0.5).
        const Vector3 turn{0, 30, 0};
        RigidBody& pushed = body(std::string("Pushed ") + c.name, {x, 0, 0}, turn);
        // The twin stands 50 away along z and the cases are 10 apart along x, so no pair of bodies
        // touches.
        RigidBody& twin = body(std::string("Twin ") + c.name, {x, 0, 50}, turn);
        x += 10;
        G_AddForceTarget& p = pusher(pushed.object(), c.type, c.mode, Direction::Forward);
        // Off the centre, so a force at this point also spins the body; the pushes that take no
        // point are unaffected by it.
        const Vector3 offset{0.5f, 0.5f, 0};
        p.targetPosition.constantValue = pushed.transform().position() + offset;

        p.OnTriggerAddingForce();
        // Built after the call but before any frame, so the step is the one the pusher used. The
        // 10 is the default amount of pusher().
        const Vector3 push = twin.transform().forward() * 10.0f * step();
        c.expected(twin, push, twin.transform().position() + offset);
        // Plain forces act in the next physics step, so a few frames are needed before the
        // velocities can be compared.
        engine.runFrames(3);

        expectNear(pushed.velocity(), twin.velocity());
        expectNear(pushed.angularVelocity(), twin.angularVelocity());
        // Guards against a pair that agrees merely because neither body moved.
        if (c.type != Type::Nothing) {
            EXPECT_GT(pushed.velocity().length(), 0.0f);
        }
    }
}

// Each body is turned 90 degrees about y, so a push along the world axes instead of the target's
// own would fail for the four horizontal directions.
TEST_F(KitPhysicsForces, PushFollowsTheTargetsOwnAxes) {
    const struct {
        Direction direction;
        Vector3 axis;  // on a target turned 90 degrees about y: forward is +x, right is -z
    } cases[] = {{Direction::Up, {0, 1, 0}},      {Direction::Down, {0, -1, 0}},    {Direction::Left, {0, 0, 1}},
                 {Direction::Right, {0, 0, -1}},  {Direction::Forward, {1, 0, 0}}, {Direction::Backward, {-1, 0, 0}}};
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        // x is raised inside the argument, so the first body stands at 10 and each later one 10
        // further on.
        RigidBody& b = body("Body" + std::to_string(static_cast<int>(c.direction)), {x += 10, 0, 0}, {0, 90, 0});
        G_AddForceTarget& p = pusher(b.object(), Type::WorldForce, Mode::VelocityChange, c.direction, 60);
        p.OnTriggerAddingForce();
        // A velocity change ignores the mass and shows up at once, so no frame is needed between
        // the push and the check.
        expectNear(b.velocity(), c.axis * (60 * step()));
    }
}

// ---- The speed limit and the response ------------------------------------------------------------

TEST_F(KitPhysicsForces, SpeedLimitAllowsAPushAtExactlyMaxVelocity) {
    // With a speed of 5, a limit of 5 still lets the push through and 4.99 refuses it: the
    // comparison is inclusive.
    const struct {
        const char* name;
        float maxVelocity;
        bool pushed;
    } cases[] = {{"at the limit", 5.0f, true}, {"faster than the limit", 4.99f, false}, {"well under", 50, true}};
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        probe.times.clear();
        RigidBody& b = body(std::string("Body ") + c.name, {x += 10, 0, 0});
        // These whole numbers give the length sqrt(9 + 16) = 5 without rounding, which the case at
        // the limit depends on.
        b.setVelocity({3, 4, 0});  // length exactly 5
        // The push goes along z, where the body has no speed yet, so a z velocity other than zero
        // shows that it was accepted.
        G_AddForceTarget& p = pusher(b.object(), Type::WorldForce, Mode::VelocityChange, Direction::Backward, 60);
        p.maxVelocity.constantValue = c.maxVelocity;
        p.OnTriggerAddingForce();
        EXPECT_EQ(b.velocity().z != 0, c.pushed);
        run(0.2);
        // A refused push must not start the response either.
        EXPECT_EQ(probe.count(), c.pushed ? 1 : 0);
    }
}

// What counts is whether the call was accepted, not whether it moved anything: without a force
// type the response still comes, without a mode or a direction it does not.
TEST_F(KitPhysicsForces, ResponseFollowsAcceptedCallsOnlyAtMostOncePerDelay) {
    const struct {
        const char* name;
        Type type;
        Mode mode;
        Direction direction;
        int responses;
    } cases[] = {{"no force type still responds", Type::Nothing, Mode::Force, Direction::Up, 1},
                 {"no mode is a no-op", Type::WorldForce, Mode::Nothing, Direction::Up, 0},
                 {"no direction is a no-op", Type::WorldForce, Mode::Force, Direction::Nothing, 0},
                 {"three quick pushes respond once", Type::WorldForce, Mode::Force, Direction::Up, 1}};
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        probe.times.clear();
        RigidBody& b = body(std::string("Body ") + c.name, {x += 10, 0, 0});
        G_AddForceTarget& p = pusher(b.object(), c.type, c.mode, c.direction);
        const double calledAt = now();
        // Three calls, one frame apart, fall inside one delay of 0.1 s, so the later two meet a
        // response that is already waiting.
        for (int i = 0; i < 3; ++i) {
            p.OnTriggerAddingForce();
            engine.frame();
        }
        run(0.3);
        EXPECT_EQ(probe.count(), c.responses);
        // The time is measured from the first call; later calls do not put the response off.
        if (c.responses > 0) expectDueAt(probe.times[0], calledAt, 0.1);
        // The row without a force type is left out here, as its missing push is covered by the
        // table of types and modes.
        if (c.mode == Mode::Nothing || c.direction == Direction::Nothing) {
            EXPECT_EQ(b.velocity(), Vector3::zero());
        }
    }
}

// ---- Time step scaling ---------------------------------------------------------------------------

TEST_F(KitPhysicsForces, PushScalesWithTheStepAndVanishesAtTimeScaleZero) {
    RigidBody& b = body("Body", {});
    G_AddForceTarget& p = pusher(b.object(), Type::WorldForce, Mode::VelocityChange, Direction::Up, 1);
    engine.time().timeScale = 0;
    // The new time scale reaches the delta time with the next frame, so the push must wait for it.
    engine.frame();
    p.OnTriggerAddingForce();
    EXPECT_EQ(b.velocity(), Vector3::zero());
    // Time has to run again for the delay of the accepted call to pass.
    engine.time().timeScale = 1;
    run(0.2);
    EXPECT_EQ(probe.count(), 1);  // an accepted call, pushed by nothing

    // The driver is added after the paused call, so the body is still at rest when the counted
    // steps begin.
    StepDriver& driver = engine.createObject("Driver", &scene).addComponent<StepDriver>();
    driver.pusher = &p;
    engine.runFrames(30);
    // With no steps at all, the comparison below would be 0 against 0 and prove nothing.
    ASSERT_GT(driver.steps, 0);
    // Inside a physics step the push is scaled by the step length.
    EXPECT_NEAR(b.velocity().y, driver.steps * engine.time().fixedDeltaTime, 1e-4f);
}

// ---- Switches and the body lookup ---------------------------------------------------------------

TEST_F(KitPhysicsForces, DisabledPusherMakesNoPushUntilEnabled) {
    RigidBody& b = body("Body", {});
    G_AddForceTarget& p = pusher(b.object(), Type::WorldForce, Mode::VelocityChange, Direction::Up, 60);
    p.OnTriggerDisableAddingForce();
    p.OnTriggerAddingForce();
    EXPECT_EQ(b.velocity(), Vector3::zero());
    p.OnTriggerEnableAddingForce();
    p.OnTriggerAddingForce();
    EXPECT_GT(b.velocity().y, 0.0f);
}

TEST_F(KitPhysicsForces, SetVelocityToZeroStopsTheMotionButNotTheTurning) {
    RigidBody& b = body("Body", {});
    G_AddForceTarget& p = pusher(b.object(), Type::WorldForce, Mode::Force, Direction::Up);
    b.setVelocity({1, 2, 3});
    // The spin is there to show that the call clears the linear velocity and leaves the angular
    // one.
    b.setAngularVelocity({0, 1, 0});
    p.OnTriggerSetVelocityToZero();
    EXPECT_EQ(b.velocity(), Vector3::zero());
    expectNear(b.angularVelocity(), {0, 1, 0});
}

TEST_F(KitPhysicsForces, ActivationWithoutABodyReportsItAndKeepsTheEarlierBody) {
    LogCapture log;
    RigidBody& b = body("Carrier", {});
    G_AddForceTarget& p = pusher(b.object(), Type::WorldForce, Mode::VelocityChange, Direction::Up, 60);
    EXPECT_EQ(p.rigidBody.get(), &b);
    SceneObject& bare = engine.createObject("Bare", &scene);
    p.target = &bare;
    // The body is looked up again on each activation, so a changed target takes effect after
    // switching the object off and on.
    p.object().setActive(false);
    p.object().setActive(true);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Rigidbody missing on: Bare"));
    // The failed lookup leaves the reference alone, so the pusher still holds the body found on
    // the first activation.
    EXPECT_EQ(p.rigidBody.get(), &b);

    G_AddForceTarget& lonely = build<G_AddForceTarget>("Lonely");
    wake(lonely);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Target not found on: Lonely"));
    // Passes by returning: with neither target nor body the call must end before it uses either.
    lonely.OnTriggerAddingForce();  // nothing to push
}

// ---- G_AddForceTargets --------------------------------------------------------------------------

using ListMode = G_AddForceTargets::ApplyForceMode;
using ListDirection = G_AddForceTargets::ForceDirectionType;

// Checks the exact log lines along with the pushes. Nothing and Force both write the general line
// alone, so the log cannot tell them apart and the velocities have to.
TEST_F(KitPhysicsForces, ListPusherLogsEachModeAndPushesEveryBody) {
    const struct {
        ListMode mode;
        std::vector<std::string> lines;
        bool pushes;
    } cases[] = {{ListMode::Nothing, {"AddingForce!"}, false},
                 {ListMode::Force, {"AddingForce!"}, true},
                 {ListMode::Impulse, {"AddingForce!", "Impulse!"}, true},
                 {ListMode::VelocityChange, {"AddingForce!", "VelocityChange!"}, true},
                 {ListMode::Acceleration, {"AddingForce!", "Acceleration!"}, true}};
    float x = 0;
    for (const auto& c : cases) {
        const std::string name = "Mode" + std::to_string(static_cast<int>(c.mode));
        SCOPED_TRACE(name);
        RigidBody& first = body(name + "A", {x += 10, 0, 0});
        // A 90 degree turn about z points this body's up along -x, so the two bodies of a case
        // must move in different directions.
        RigidBody& second = body(name + "B", {x += 10, 0, 0}, {0, 0, 90});
        G_AddForceTargets& p = build<G_AddForceTargets>(name);
        p.targetList = {&first.object(), &second.object()};
        p.selectForceMode = c.mode;
        p.selectForceDirection = ListDirection::Up;
        p.forceSmooth.constantValue = 60;
        wake(p);
        engine.frame();  // the list is built before the first frame

        // Opened after the wake and the frame, so it holds the lines of the push alone.
        LogCapture log;
        p.OnTriggerAddingForce();
        EXPECT_EQ(infoLines(log), c.lines);
        // Force and Acceleration need a physics step before they show in the velocity; the other
        // modes would not need the wait.
        engine.runFrames(3);
        EXPECT_EQ(first.velocity().y > 0, c.pushes);
        EXPECT_EQ(second.velocity().x < 0, c.pushes);  // its up axis points along -x

        log.clear();
        p.OnTriggerDisableAddingForce();
        p.OnTriggerAddingForce();
        // The switch is tested before anything is logged, so a disabled pusher writes not even the
        // general line.
        EXPECT_TRUE(infoLines(log).empty());
    }
}

TEST_F(KitPhysicsForces, ListPusherSkipsABodylessTargetAndShiftsTheAxes) {
    LogCapture log;
    RigidBody& a = body("A", {0, 0, 0});
    SceneObject& b = engine.createObject("B", &scene);
    b.transform().setEulerAngles({0, 0, 90});  // up is -x
    RigidBody& c = body("C", {10, 0, 0});
    G_AddForceTargets& p = build<G_AddForceTargets>("List");
    p.targetList = {&a.object(), &b, &c.object()};
    p.selectForceMode = ListMode::VelocityChange;
    p.selectForceDirection = ListDirection::Up;
    p.forceSmooth.constantValue = 60;
    wake(p);
    engine.frame();
    EXPECT_TRUE(log.contains(LogLevel::Error, "Rigidbody missing on: B"));
    // The list holds bodies, not targets: three targets with one lacking a body leave two entries.
    ASSERT_EQ(p.rigidBodyList.size(), 2u);

    p.OnTriggerAddingForce();
    expectNear(a.velocity(), Vector3{0, 1, 0} * (60 * step()));
    expectNear(c.velocity(), Vector3{-1, 0, 0} * (60 * step()));  // C takes B's axes
}

// ---- G_AddForceCycle ----------------------------------------------------------------------------

using CycleMode = G_AddForceCycle::ApplyForceMode;
using CycleDirection = G_AddForceCycle::ForceDirectionType;

// Takes the world without gravity, the body helper and the first frame from the base fixture.
class KitPhysicsForceCycle : public KitPhysicsForces {
protected:
    // Wakes the component and runs a frame, so the body list is complete when it is returned. The
    // default mode changes velocity at once, which lets a test compare after each call without
    // further frames.
    G_AddForceCycle& cycle(std::vector<Ref<SceneObject>> targets, CycleMode mode = CycleMode::VelocityChange) {
        G_AddForceCycle& p = build<G_AddForceCycle>("Cycle");
        p.targetList = std::move(targets);
        p.selectForceMode = mode;
        p.selectForceDirection = CycleDirection::Up;
        p.forceSmooth.constantValue = 60;
        wake(p);
        engine.frame();
        return p;
    }
};

TEST_F(KitPhysicsForceCycle, CallsPushTheBodiesInTurnAndWrapAround) {
    std::vector<RigidBody*> bodies = {&body("One", {0, 0, 0}), &body("Two", {10, 0, 0}), &body("Three", {20, 0, 0})};
    // The order of this list sets the order of the pushes.
    G_AddForceCycle& p = cycle({&bodies[0]->object(), &bodies[1]->object(), &bodies[2]->object()});
    // Read together with the row below: call 0 pushes body 0 and leaves the counter at 1, call 2
    // pushes body 2 and wraps it to 0, and call 3 pushes body 0 again.
    const int pushedBody[] = {0, 1, 2, 0};
    const int32_t counterAfter[] = {1, 2, 0, 1};
    // Sums up what each body should have received so far, since velocity changes add up and no
    // frame resets them.
    std::vector<float> pushes(3, 0);
    for (int call = 0; call < 4; ++call) {
        SCOPED_TRACE(call);
        p.OnTriggerAddingForce();
        pushes[pushedBody[call]] += 60 * step();
        // All three bodies are compared after each call, so a push that reaches the wrong body or
        // more than one is caught.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(bodies[i]->velocity().y, pushes[i], 1e-4f);
        // The counter names the body that is next, not the one just pushed.
        EXPECT_EQ(p.counter, counterAfter[call]);
    }
}

TEST_F(KitPhysicsForceCycle, NoBodiesOrAnInvalidModeLeaveTheCounterAlone) {
    LogCapture log;
    G_AddForceCycle& empty = cycle({});
    empty.OnTriggerAddingForce();
    EXPECT_EQ(empty.counter, 0);
    // The general line is written before the list is found to be empty, and nothing else is logged
    // at this level, creation included.
    EXPECT_EQ(infoLines(log), std::vector<std::string>{"AddingForce!"});

    RigidBody& b = body("Body", {});
    G_AddForceCycle& invalid = cycle({&b.object()}, CycleMode::Nothing);
    invalid.OnTriggerAddingForce();
    EXPECT_EQ(invalid.counter, 0);
    EXPECT_EQ(b.velocity(), Vector3::zero());
}

TEST_F(KitPhysicsForceCycle, BodylessTargetShortensTheCycleAndShiftsTheAxes) {
    LogCapture log;
    RigidBody& a = body("A", {0, 0, 0});
    SceneObject& b = engine.createObject("B", &scene);
    b.transform().setEulerAngles({0, 0, 90});  // up is -x
    RigidBody& c = body("C", {10, 0, 0});
    G_AddForceCycle& p = cycle({&a.object(), &b, &c.object()});
    EXPECT_TRUE(log.contains(LogLevel::Error, "Rigidbody missing on: B"));

    // One value serves all three calls because no frame runs between them.
    const float push = 60 * step();
    p.OnTriggerAddingForce();
    expectNear(a.velocity(), {0, push, 0});
    p.OnTriggerAddingForce();
    expectNear(c.velocity(), {-push, 0, 0});
    // The cycle wraps at the number of bodies found, two here, and not at the three targets.
    EXPECT_EQ(p.counter, 0);
    p.OnTriggerAddingForce();
    // The third call is back at the first body, whose velocity is now the sum of two pushes.
    expectNear(a.velocity(), {0, 2 * push, 0});
}

// With one body the only valid index is 0. A counter below or above the range is set back to 0 and
// that call pushes nothing; the next one would begin the cycle.
TEST_F(KitPhysicsForceCycle, CounterOutsideTheBodiesStartsAgain) {
    RigidBody& a = body("A", {});
    G_AddForceCycle& p = cycle({&a.object()});
    for (int32_t outside : {-3, 7}) {
        p.counter = outside;
        p.OnTriggerAddingForce();
        EXPECT_EQ(p.counter, 0);
        EXPECT_EQ(a.velocity(), Vector3::zero());
    }
}

// ---- G_AddForceTarget_2D ------------------------------------------------------------------------

using Type2D = G_AddForceTarget_2D::ForceType;
using Mode2D = G_AddForceTarget_2D::ApplyForceMode;
using Direction2D = G_AddForceTarget_2D::ForceDirectionType;

class KitPhysicsForces2D : public KitTest {
protected:
    // The 2D world has its own gravity, so it must be switched off separately.
    KitPhysicsForces2D() { engine.physics2D().setGravity({0, 0}); }
    void SetUp() override { engine.frame(); }

    RigidBody2D& body(const std::string& name, Vector3 position, float turn = 0) {
        SceneObject& object = engine.createObject(name, &scene);
        object.transform().setPosition(position);
        // In 2D a body turns about z alone.
        object.transform().setEulerAngles({0, 0, turn});
        object.addComponent<BoxCollider2D>();
        RigidBody2D& rigidBody = object.addComponent<RigidBody2D>();
        // A mass other than 1 again, so that a wrong handling of the mass would show.
        rigidBody.mass = 2;
        return rigidBody;
    }

    G_AddForceTarget_2D& pusher(SceneObject& target, Type2D type, Mode2D mode, Direction2D direction,
                                float amount = 60) {
        // The random direction test looks for this name at the start of the log line, so the two
        // must change together.
        G_AddForceTarget_2D& p = build<G_AddForceTarget_2D>("Pusher2D");
        p.target = &target;
        p.selectForceType = type;
        p.selectForceMode = mode;
        p.selectForceDirection = direction;
        p.forceSmooth.constantValue = amount;
        // Leaves the speed limit out of play unless a test lowers it. The delay is not set here,
        // so the response tests run on the component's default, which has to fit into their 0.2 s.
        p.maxVelocity.constantValue = 100;
        callProbe(p.targetEvents);
        wake(p);
        return p;
    }
};

struct Push2DCase {
    const char* name;
    Type2D type;
    Mode2D mode;
    std::function<void(RigidBody2D&, Vector2 push, Vector2 point)> expected;
};

// Same method as the 3D table, with the physics call itself as the expected result. As there, a
// force at a point stays a plain force in impulse mode.
const Push2DCase kPush2DCases[] = {
    {"world force", Type2D::WorldForce, Mode2D::Force,
     [](RigidBody2D& b, Vector2 f, Vector2) { b.AddForce(f, ForceMode2D::Force); }},
    {"world impulse", Type2D::WorldForce, Mode2D::Impulse,
     [](RigidBody2D& b, Vector2 f, Vector2) { b.AddForce(f, ForceMode2D::Impulse); }},
    {"relative impulse", Type2D::RelativeForce, Mode2D::Impulse,
     [](RigidBody2D& b, Vector2 f, Vector2) { b.AddRelativeForce(f, ForceMode2D::Impulse); }},
    {"force at point with impulse mode stays a force", Type2D::ForceAtPoint, Mode2D::Impulse,
     [](RigidBody2D& b, Vector2 f, Vector2 p) { b.AddForceAtPosition(f, p, ForceMode2D::Force); }},
};

TEST_F(KitPhysicsForces2D, EachTypeAndModePushesAsThePhysicsDoes) {
    float x = 0;
    for (const Push2DCase& c : kPush2DCases) {
        SCOPED_TRACE(c.name);
        RigidBody2D& pushed = body(std::string("Pushed ") + c.name, {x, 0, 0}, 30);
        // The twin is moved along y, since a distance along z would not separate two bodies in a
        // 2D world.
        RigidBody2D& twin = body(std::string("Twin ") + c.name, {x, 20, 0}, 30);
        x += 10;
        G_AddForceTarget_2D& p = pusher(pushed.object(), c.type, c.mode, Direction2D::Right);
        p.targetPosition.constantValue = pushed.transform().position() + Vector3{0.5f, 0.5f, 0};

        p.OnTriggerAddingForce();
        // The direction is taken from the twin's 3D transform, and z is dropped when it is handed
        // to the 2D physics.
        const Vector3 right = twin.transform().right() * 60.0f * engine.time().deltaTime;
        const Vector3 point = twin.transform().position() + Vector3{0.5f, 0.5f, 0};
        c.expected(twin, {right.x, right.y}, {point.x, point.y});
        engine.runFrames(3);

        expectNear(pushed.velocity, twin.velocity);
        EXPECT_NEAR(pushed.angularVelocity, twin.angularVelocity, 1e-3f);
        // No row of this table leaves the body at rest, so every case must show motion and two
        // idle bodies cannot pass as equal.
        EXPECT_GT(pushed.velocity.length(), 0.0f);
    }
}

TEST_F(KitPhysicsForces2D, SpeedLimitAndResponseMatchTheThreeDimensionalPusher) {
    RigidBody2D& b = body("Body", {});
    // The length is exactly 5 again, so the limits 5 and 4.99 lie on either side of the inclusive
    // comparison.
    b.velocity = {3, 4};
    G_AddForceTarget_2D& p = pusher(b.object(), Type2D::WorldForce, Mode2D::Impulse, Direction2D::Down);
    p.maxVelocity.constantValue = 5;
    p.OnTriggerAddingForce();
    // The impulse points down, against the y speed of 4, so an accepted push lowers it before any
    // frame has run.
    EXPECT_LT(b.velocity.y, 4.0f);
    run(0.2);
    EXPECT_EQ(probe.count(), 1);

    // The accepted push changed the speed, so it is set back to a length of 5 before the second
    // limit is tried.
    b.velocity = {3, 4};
    p.maxVelocity.constantValue = 4.99f;
    p.OnTriggerAddingForce();
    EXPECT_EQ(b.velocity, (Vector2{3, 4}));
    p.OnTriggerSetVelocityToZero();
    EXPECT_EQ(b.velocity, (Vector2{0, 0}));
    run(0.2);
    // Still the one response from before: neither the refused push nor the stop has started
    // another.
    EXPECT_EQ(probe.count(), 1);
}

TEST_F(KitPhysicsForces2D, RandomDirectionIsUpLeftOrDownAndLogged) {
    RigidBody2D& b = body("Body", {});
    G_AddForceTarget_2D& p = pusher(b.object(), Type2D::WorldForce, Mode2D::Impulse, Direction2D::Right);
    // The number in the log line and the direction it stands for. Right is absent, and since the
    // pusher starts with Right, a draw that changed nothing would be noticed.
    const std::map<int, Direction2D> expected = {{1, Direction2D::Up}, {2, Direction2D::Left}, {3, Direction2D::Down}};
    std::set<int> drawn;
    // If the three numbers are equally likely, one given number stays out of 60 draws with a
    // chance of (2/3)^60, about 3 in 10^11, so the check on the full set does not fail by bad
    // luck.
    for (int i = 0; i < 60; ++i) {
        // A new capture for every draw, so that exactly one line is expected each time.
        LogCapture log;
        p.OnTriggerChangeForceDirection();
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0].text;
        ASSERT_EQ(line.rfind("Pusher2D: ", 0), 0u) << line;
        // The prefix "Pusher2D: " is 10 characters long, so the number starts at index 10.
        const int number = std::stoi(line.substr(10));
        // Ends the test on an unknown number before the lookup below, which would throw for a
        // missing key.
        ASSERT_TRUE(expected.contains(number)) << line;
        EXPECT_EQ(p.selectForceDirection, expected.at(number));
        drawn.insert(number);
    }
    EXPECT_EQ(drawn.size(), 3u);
}

TEST_F(KitPhysicsForces2D, ActivationWithoutABodyReportsIt) {
    // Opened before pusher(), which wakes the component and so triggers the lookup that logs the
    // error.
    LogCapture log;
    SceneObject& bare = engine.createObject("Bare2D", &scene);
    G_AddForceTarget_2D& p = pusher(bare, Type2D::WorldForce, Mode2D::Impulse, Direction2D::Up);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Rigidbody missing on: Bare2D"));
    p.OnTriggerAddingForce();
    run(0.2);
    // Without a body the call is not accepted, so the response stays away along with the push.
    EXPECT_EQ(probe.count(), 0);
}

} // namespace
} // namespace seaside::kit::test
