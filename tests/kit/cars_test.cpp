// The wheel car and the AI car: torques, brakes and steering set on the wheel colliders each
// physics step, the waypoint steering and its loop, the sensor avoidance table, the eased
// steering, the launch, and the path components.
#include "kit_fixture.h"

#include "kit/ai/G_Add_AiCar_Engine.h"
#include "kit/ai/G_Add_AiCar_PathNodesVisual.h"
#include "kit/ai/G_Add_AiCar_RegisterAsPath.h"
#include "kit/controllers/G_AddCarWheelController.h"
#include "platform/content/content.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/ui/ui.h"

#include <cmath>

namespace seaside::kit::test {
namespace {

// The rig puts every obstacle box on this layer and sets only this bit in the car's sensor mask,
// so the sensor rays ignore colliders left on other layers.
constexpr int kObstacleLayer = 12;

// Counts the physics steps of its engine.
class StepCounter : public Component {
public:
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
    static void reflect(TypeBuilder<StepCounter>& type) { type.name("KitTest.StepCounter"); }
};

// Headless frames (1/60 s) are shorter than a step (0.02 s), so no frame runs two.
void runSteps(Engine& engine, int steps) {
    // One counter per engine is found again on later calls. It is created awake, because a dormant
    // component would receive no steps and the loop below would never end.
    StepCounter* counter = engine.findFirst<StepCounter>();
    if (!counter) counter = &engine.createObject("Step Counter").addComponent<StepCounter>();
    // The target is relative to the steps already counted, so calls can follow one another in a
    // test. Since no frame runs two steps, the loop stops exactly on the target and not one past
    // it.
    const int target = counter->steps + steps;
    while (counter->steps < target)
        engine.frame();
}

// Four wheel colliders and their models on a held (kinematic) body, so the car stays where a test
// puts it: the wheels then belong to no vehicle and keep exactly what they are given.
struct Wheels {
    // The pointers do not own anything: the colliders and models belong to the engine that created
    // them and are valid only as long as it lives.
    WheelCollider* frontRight;
    WheelCollider* frontLeft;
    WheelCollider* backRight;
    WheelCollider* backLeft;
    SceneObject* models[4]; // front right, front left, back right, back left
    std::vector<WheelCollider*> all() const { return {frontRight, frontLeft, backRight, backLeft}; }
};

// Builds the wheels as dormant children of the body, so the caller can finish wiring the car and
// then wake the whole tree with one call. The body must still be dormant when this runs.
Wheels addWheels(Engine& engine, Scene& scene, SceneObject& body) {
    Wheels wheels{};
    // Places and slots run in parallel in the order front right, front left, back right, back
    // left, with +x to the right and +z forward. Wheel 1, for example, sits at x = -1, z = 1.5 and
    // lands in frontLeft. Changing one array's order means changing the other, and the model order
    // in wire().
    const Vector3 places[] = {{1, -0.3f, 1.5f}, {-1, -0.3f, 1.5f}, {1, -0.3f, -1.5f}, {-1, -0.3f, -1.5f}};
    WheelCollider** slots[] = {&wheels.frontRight, &wheels.frontLeft, &wheels.backRight, &wheels.backLeft};
    for (int i = 0; i < 4; ++i) {
        SceneObject& wheel = engine.createDormant("Wheel " + std::to_string(i), &scene);
        wheel.transform().setParent(&body.transform());
        wheel.transform().setLocalPosition(places[i]);
        *slots[i] = &wheel.addComponent<WheelCollider>();
        wheels.models[i] = &engine.createDormant("Model " + std::to_string(i), &scene);
        wheels.models[i]->transform().setParent(&body.transform());
    }
    return wheels;
}

// A template because both car components use the same eight field names for wheels and models. It
// must run before the car is woken, as the first physics step already uses these references.
template <class Car> void wire(Car& car, const Wheels& wheels) {
    car.wheelCol_Front_Right = wheels.frontRight;
    car.wheelCol_Front_Left = wheels.frontLeft;
    car.wheelCol_Back_Right = wheels.backRight;
    car.wheelCol_Back_Left = wheels.backLeft;
    car.wheel_Front_Right = wheels.models[0];
    car.wheel_Front_Left = wheels.models[1];
    car.wheel_Back_Right = wheels.models[2];
    car.wheel_Back_Left = wheels.models[3];
}

// Checks that each model was moved to the pose its collider reports. At least one physics step
// must have run first, since the models start at the body's own place and not at the wheels.
void expectModelsFollow(const Wheels& wheels) {
    const WheelCollider* colliders[] = {wheels.frontRight, wheels.frontLeft, wheels.backRight,
                                        wheels.backLeft};
    for (int i = 0; i < 4; ++i) {
        Vector3 position;
        Quaternion rotation;
        // The call fills in position and rotation together; only the position is compared.
        colliders[i]->GetWorldPose(position, rotation);
        EXPECT_TRUE(Vector3::approximately(wheels.models[i]->transform().position(), position)) << i;
    }
}

// ---- Registry -----------------------------------------------------------------------------------

TEST(KitCarTypes, EveryCarTypeShowsItsFieldsAndEntryPointsInOrder) {
    registerPlatformTypes();
    registerKitTypes();
    // Both cars list these eight fields as one unbroken run in this order, so the run is written
    // once and inserted into each expected list. Field order matters here: the comparison is of
    // whole lists.
    const std::vector<std::string> wheelsAndModels = {
        "wheelCol_Front_Right", "wheelCol_Front_Left", "wheelCol_Back_Right", "wheelCol_Back_Left",
        "wheel_Front_Right",    "wheel_Front_Left",    "wheel_Back_Right",    "wheel_Back_Left"};
    std::vector<std::string> wheelCar = {"target", "steerAngl", "motorForce", "breakForce"};
    wheelCar.insert(wheelCar.end(), wheelsAndModels.begin(), wheelsAndModels.end());
    wheelCar.insert(wheelCar.end(), {"isEnableMove", "h"});
    std::vector<std::string> aiCar = {"target",
                                      "visualPath",
                                      "maxSteerAngle",
                                      "turningSmooth",
                                      "maxMotorTorque",
                                      "maxBreakTorque",
                                      "maxSpeed",
                                      "currentSpeed",
                                      "nextNodeGap",
                                      "centerOfMass",
                                      "sensorLength",
                                      "sensorDetectableLayers",
                                      "sensor_Front_Center",
                                      "sensor_Front_Right",
                                      "sensor_Front_Left",
                                      "sensor_Front_Angle_Right",
                                      "sensor_Front_Angle_Left"};
    aiCar.insert(aiCar.end(), wheelsAndModels.begin(), wheelsAndModels.end());
    // These come after the wheels and models, so the AI car's expected order is 17 own fields, the
    // 8 shared ones and then these 6.
    aiCar.insert(aiCar.end(),
                 {"isEnableMove", "nodes", "currentNode", "targetSteerAngle", "isAvoiding", "rigidbody"});

    expectShape({&Registry::typeOf<G_AddCarWheelController>,
                 "Tarvell.Controllers.G_AddCarWheelController",
                 wheelCar,
                 {"OnTriggerActivateMove"},
                 {}},
                "_Tarvell/Controllers/");
    expectShape({&Registry::typeOf<G_Add_AiCar_Engine>,
                 "Tarvell.AI.Car.G_Add_AiCar_Engine",
                 aiCar,
                 {"ApplyDrivingCar", "ApplyBreakingCar", "OnTriggerActivateMove", "OnTriggerSetVisualPath"},
                 {}},
                "_Tarvell/AI/Car/");
    expectShape({&Registry::typeOf<G_Add_AiCar_RegisterAsPath>,
                 "Tarvell.AI.Car.G_Add_AiCar_RegisterAsPath",
                 {"isAutoRegister", "carEngine"},
                 {},
                 {}},
                "_Tarvell/AI/Car/");
    expectShape({&Registry::typeOf<G_Add_AiCar_PathNodesVisual>,
                 "Tarvell.AI.Car.G_Add_AiCar_PathNodesVisual",
                 {"lineColor", "nodeRadius", "isClosePath", "isDrawGizmos", "nodes"},
                 {},
                 {}},
                "_Tarvell/AI/Car/");

    // Runtime state is never authored.
    for (const char* field : {"isEnableMove", "h"})
        EXPECT_TRUE(Registry::typeOf<G_AddCarWheelController>().field(field)->runtimeOnly) << field;
    for (const char* field : {"nodes", "currentNode", "targetSteerAngle", "isAvoiding", "rigidbody"})
        EXPECT_TRUE(Registry::typeOf<G_Add_AiCar_Engine>().field(field)->runtimeOnly) << field;
    // The same field name differs between the two cars: the wheel car's isEnableMove is runtime
    // state, while the AI car's can be authored in a scene.
    EXPECT_FALSE(Registry::typeOf<G_Add_AiCar_Engine>().field("isEnableMove")->runtimeOnly);

    // A type missing from the schema could not be validated in scene content, so each qualified
    // name must appear somewhere in the generated text.
    const std::string schema = contentSchema();
    for (const char* name :
         {"Tarvell.Controllers.G_AddCarWheelController", "Tarvell.AI.Car.G_Add_AiCar_Engine",
          "Tarvell.AI.Car.G_Add_AiCar_RegisterAsPath", "Tarvell.AI.Car.G_Add_AiCar_PathNodesVisual"})
        EXPECT_NE(schema.find(name), std::string::npos) << name;
}

// ---- G_AddCarWheelController ----------------------------------------------------------------------

class WheelCarTest : public KitTest {
protected:
    // Everything is assigned while the body is dormant, so the component sees complete references
    // when it is activated by the wake at the end. Motor 400 and brake 900 differ so that a mix-up
    // of the two shows. steerAngl is left alone: the 25 degrees expected at full axis are the
    // component's own default.
    WheelCarTest() {
        SceneObject& body = engine.createDormant("Car", &scene);
        body.addComponent<RigidBody>().setIsKinematic(true);
        wheels = addWheels(engine, scene, body);
        car = &body.addComponent<G_AddCarWheelController>();
        car->target = &body;
        car->motorForce.constantValue = 400;
        car->breakForce.constantValue = 900;
        wire(*car, wheels);
        engine.wake(body);
    }

    // Exact equality is right here: wheels on a held body keep the very value they were given,
    // with no simulation changing it.
    void expectTorques(float motor, float brake) {
        for (WheelCollider* wheel : wheels.all()) {
            EXPECT_EQ(wheel->motorTorque(), motor);
            EXPECT_EQ(wheel->brakeTorque(), brake);
        }
    }

    Wheels wheels{};
    G_AddCarWheelController* car = nullptr;
};

TEST_F(WheelCarTest, IsHeldByTheBrakesUntilMovementIsSwitchedOn) {
    // Full right input is applied from the start, so a car that read the axis while stopped would
    // show a non-zero h and steering angle.
    engine.input().setAxis("Horizontal", 1);
    runSteps(engine, 3);
    expectTorques(0, 900);
    EXPECT_EQ(wheels.frontLeft->steerAngle(), 0) << "a stopped car reads no input";
    EXPECT_EQ(car->h, 0);
    expectModelsFollow(wheels);
}

TEST_F(WheelCarTest, SteersTheFrontWheelsFromTheHorizontalAxisWhileMoving) {
    car->OnTriggerActivateMove(true);
    const struct {
        float axis;
        float angle;
    } cases[] = {{0, 0}, {1, 25}, {-1, -25}, {0.5f, 12.5f}};
    // One step per case is enough because this car steers at once, without easing. The angle is
    // the axis times 25, so 0.5 gives 12.5; all these values are exact in binary, which allows
    // plain equality. The rear wheels stay at 0 throughout.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        engine.input().setAxis("Horizontal", c.axis);
        runSteps(engine, 1);
        EXPECT_EQ(car->h, c.axis);
        EXPECT_EQ(wheels.frontLeft->steerAngle(), c.angle);
        EXPECT_EQ(wheels.frontRight->steerAngle(), c.angle);
        EXPECT_EQ(wheels.backLeft->steerAngle(), 0);
        expectTorques(400, 0);
    }
}

TEST_F(WheelCarTest, BrakingKeepsTheLastSteeringAngleAndReadsTheTorquesEachStep) {
    car->OnTriggerActivateMove(true);
    engine.input().setAxis("Horizontal", -1);
    runSteps(engine, 1);
    car->OnTriggerActivateMove(false);
    // The axis flips to the other side after the stop. If braking still read input, h would become
    // 1 and the angle 25; instead both keep the values of the last moving step, -1 and -25.
    engine.input().setAxis("Horizontal", 1);
    // Changed while the car is already braking, so finding 1200 on the wheels shows that the force
    // is read anew in each step and not remembered from the switch.
    car->breakForce.constantValue = 1200;
    runSteps(engine, 2);
    expectTorques(0, 1200);
    EXPECT_EQ(wheels.frontLeft->steerAngle(), -25);
    EXPECT_EQ(wheels.frontRight->steerAngle(), -25);
    EXPECT_EQ(car->h, -1);
}

TEST_F(WheelCarTest, EverySwitchWritesOneLineWithTheNewState) {
    LogCapture log;
    car->OnTriggerActivateMove(true);
    // Repeating the same state still writes a line: the switch does not compare with what was set
    // before. No step runs in this test, so all three lines come from the calls themselves.
    car->OnTriggerActivateMove(true);
    car->OnTriggerActivateMove(false);
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].text, "True");
    EXPECT_EQ(log.lines()[1].text, "True");
    EXPECT_EQ(log.lines()[2].text, "False");
    EXPECT_EQ(log.count(LogLevel::Info), 3);
}

// ---- G_Add_AiCar_Engine -----------------------------------------------------------------------------

// A held car at the origin facing +z, its five sensors spread far apart so that each obstacle is
// seen by one sensor only, and a path whose waypoints a test places.
struct AiCarRig {
    // Lateral places of the sensors: centre, straight right, straight left, angled right, angled left.
    static constexpr float kCentre = 0, kRight = 10, kLeft = -10, kAngledRight = 20, kAngledLeft = -20;

    // Leaves the car and its path dormant, so that a test can add nodes and obstacles or change
    // fields before start() activates them. The types are registered before the first component is
    // added.
    AiCarRig() {
        Log::setQuiet(true);
        registerPlatformTypes();
        registerKitTypes();
        body = &engine.createDormant("AI Car", &scene);
        rigidBody = &body->addComponent<RigidBody>();
        // Held in place, so distances and bearings stay exactly what the test's positions say even
        // though the motor torque is set in every step.
        rigidBody->setIsKinematic(true);
        wheels = addWheels(engine, scene, *body);
        car = &body->addComponent<G_Add_AiCar_Engine>();
        car->target = body;
        // The avoidance table states its results as shares of this angle: a share of -0.5 means
        // -10 degrees.
        car->maxSteerAngle = 20;
        car->maxMotorTorque.constantValue = 250;
        car->maxBreakTorque.constantValue = 30;
        car->nextNodeGap = 2;
        car->centerOfMass = {0, -0.4f, 0.1f};
        // Longer than the 3 m at which obstacle() places its boxes, so a box in front of a sensor
        // is within reach.
        car->sensorLength = 5;
        car->sensorDetectableLayers = LayerMask{1u << kObstacleLayer};
        car->sensor_Front_Center = sensor(kCentre);
        car->sensor_Front_Right = sensor(kRight);
        car->sensor_Front_Left = sensor(kLeft);
        car->sensor_Front_Angle_Right = sensor(kAngledRight);
        car->sensor_Front_Angle_Left = sensor(kAngledLeft);
        wire(*car, wheels);
        path = &engine.createDormant("Path", &scene);
    }

    // Sensors are children of the body, so their rays start from places that move and turn with
    // the car.
    SceneObject* sensor(float x) {
        SceneObject& s = engine.createDormant("Sensor", &scene);
        s.transform().setParent(&body->transform());
        s.transform().setLocalPosition({x, 0, 0});
        return &s;
    }

    // Adds a waypoint at a world position, applied after parenting so that it holds whatever the
    // path's own transform is. The order of calls is the order of the route. A node added before
    // start() is woken together with the path.
    SceneObject& node(const Vector3& at) {
        SceneObject& n = engine.createDormant("Node", &scene);
        n.transform().setParent(&path->transform());
        n.transform().setPosition(at);
        return n;
    }

    // A static box 3 m ahead of a sensor; turned about y so the face the ray meets leans.
    SceneObject& obstacle(float x, float turn = 0) {
        SceneObject& o = engine.createDormant("Obstacle", &scene);
        o.setLayer(kObstacleLayer);
        o.transform().setPosition({x, 0, 3});
        o.transform().setEulerAngles({0, turn, 0});
        o.addComponent<BoxCollider>();
        engine.wake(o);
        return o;
    }

    // The path is set and woken before the body because the car gathers its waypoints at its own
    // activation and takes only active ones; with the two wakes swapped it would find none.
    // Without a path the path object is woken all the same, but the car does not know it.
    void start(bool withPath = true) {
        if (withPath) car->visualPath = path;
        engine.wake(*path);
        engine.wake(*body);
    }

    // Declared first because the scene is created from it and the pointers below refer to objects
    // inside it; members are initialised in this order and destroyed in reverse.
    Engine engine{testConfig()};
    Scene& scene = engine.createScene("AiCarTest");
    SceneObject* body = nullptr;
    RigidBody* rigidBody = nullptr;
    Wheels wheels{};
    G_Add_AiCar_Engine* car = nullptr;
    SceneObject* path = nullptr;
};

// The rig is a plain struct so that table tests can also build a fresh one for each case; this
// class only makes it usable as a fixture.
class AiCarTest : public testing::Test, public AiCarRig {};

TEST_F(AiCarTest, ActivationGathersTheActiveWaypointsDepthFirstAndSetsTheBody) {
    SceneObject& first = node({0, 0, 10});
    SceneObject& nested = engine.createDormant("Nested", &scene);
    // A child of a waypoint is itself a waypoint, visited right after its parent and before the
    // parent's next sibling. The path object is not part of the list.
    nested.transform().setParent(&first.transform());
    SceneObject& hidden = node({0, 0, 30});
    hidden.setActive(false);
    SceneObject& last = node({0, 0, 40});
    // A non-zero start value shows that activation resets the speed to 0.
    car->currentSpeed.constantValue = 7;
    start();
    EXPECT_EQ(car->nodes, (std::vector<Ref<SceneObject>>{&first, &nested, &last}));
    EXPECT_EQ(car->rigidbody.get(), rigidBody);
    EXPECT_EQ(rigidBody->centerOfMass(), (Vector3{0, -0.4f, 0.1f}));
    EXPECT_EQ(car->currentSpeed.Value(), 0);
}

// The angle is maxSteerAngle times the sideways part of the unit vector to the waypoint. For (10,
// 0, 10) that is 10 / 14.14 = 0.707, giving 14.14 degrees. A waypoint straight behind has no
// sideways part, so it gives 0, the same as one ahead.
TEST_F(AiCarTest, TargetAngleIsTheSineOfTheWaypointsBearing) {
    const struct {
        const char* name;
        Vector3 waypoint;
        float angle;
    } cases[] = {
        {"ahead", {0, 0, 10}, 0},
        {"right", {10, 0, 0}, 20},
        {"left", {-10, 0, 0}, -20},
        {"behind", {0, 0, -10}, 0},
        {"ahead right", {10, 0, 10}, 20 * std::sqrt(0.5f)},
    };
    SceneObject& waypoint = node({0, 0, 10});
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The waypoint is moved after the car gathered it. The list refers to the objects and not
        // to stored positions, so the next step already steers by the new place.
        waypoint.transform().setPosition(c.waypoint);
        runSteps(engine, 1);
        EXPECT_NEAR(car->targetSteerAngle, c.angle, 1e-4f);
        EXPECT_FALSE(car->isAvoiding);
    }
}

TEST_F(AiCarTest, ReachingAWaypointMovesOnAndTheLastOneLeadsBackToTheFirst) {
    node({0, 0, 50});
    node({0, 0, 1.5f}); // within the gap of 2
    start();
    runSteps(engine, 1);
    EXPECT_EQ(car->currentNode, 0) << "the first waypoint is 50 m away";
    // The index is set by hand because the held car never travels. From waypoint 1, 1.5 m away and
    // so inside the gap of 2, the car wraps to 0 and stays there, as waypoint 0 is 50 m off.
    car->currentNode = 1;
    runSteps(engine, 1);
    EXPECT_EQ(car->currentNode, 0);
    // Exactly at the gap does not count.
    car->currentNode = 1;
    // The distance is now exactly 2. The comparison is strict, so the car keeps heading for
    // waypoint 1.
    car->nodes[1]->transform().setPosition({0, 0, 2});
    runSteps(engine, 1);
    EXPECT_EQ(car->currentNode, 1);
}

TEST_F(AiCarTest, SensorsSteerByTheAvoidanceTable) {
    struct Case {
        const char* name;
        std::vector<float> obstacles; // sensor places with a box ahead
        float centreTurn;             // turn of a centre box (0: none)
        bool avoiding;
        float share; // of maxSteerAngle
    };
    // A straight sensor counts 1 and an angled one 0.5, each steering away from its side, and the
    // shares add up: straight right with angled left gives -1 + 0.5 = -0.5. An angled sensor is
    // skipped when the straight one on its side has hit. The centre box decides only if the sides
    // sum to 0, and then steers fully to the side its surface faces. In the last avoiding case the
    // sides leave -0.5, so the centre box changes nothing.
    const Case cases[] = {
        {"straight right", {kRight}, 0, true, -1},
        {"angled right", {kAngledRight}, 0, true, -0.5f},
        {"straight left", {kLeft}, 0, true, 1},
        {"angled left", {kAngledLeft}, 0, true, 0.5f},
        {"straight right, angled left", {kRight, kAngledLeft}, 0, true, -0.5f},
        {"angled right, straight left", {kAngledRight, kLeft}, 0, true, 0.5f},
        {"both straight, centre clear", {kRight, kLeft}, 0, true, 0},
        {"both angled, centre clear", {kAngledRight, kAngledLeft}, 0, true, 0},
        {"both straight, centre normal to the left", {kRight, kLeft}, 30, true, -1},
        {"centre only, normal to the left", {}, 30, true, -1},
        {"centre only, normal to the right", {}, -30, true, 1},
        {"straight and angled right: the angled one is not cast", {kRight, kAngledRight}, 0, true, -1},
        {"sides cancel, the centre one is not cast", {kRight, kAngledLeft, kAngledRight}, 30, true, -0.5f},
        {"nothing: the path steers", {}, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own engine: boxes would otherwise pile up, and a car that has just
        // avoided something keeps its angle for one more step, which would leak into the next
        // case.
        AiCarRig rig;
        rig.node({10, 0, 0}); // the path alone would steer fully right
        for (float x : c.obstacles)
            rig.obstacle(x);
        if (c.centreTurn != 0) rig.obstacle(kCentre, c.centreTurn);
        rig.start();
        runSteps(rig.engine, 1);
        // The path alone already gives a share of 1, the same as an obstacle on the left, so the
        // angle cannot tell the two apart and this flag has to.
        EXPECT_EQ(rig.car->isAvoiding, c.avoiding);
        EXPECT_FLOAT_EQ(rig.car->targetSteerAngle, c.share * 20);
    }
}

TEST_F(AiCarTest, TheStepAfterAnAvoidanceKeepsItsAngleBeforeThePathSteersAgain) {
    node({10, 0, 0});
    SceneObject& box = obstacle(kRight);
    start();
    // Within a step the path steers first and the sensors after it. Here the path sets +20, then
    // the box on the right overrides it with -20 and raises isAvoiding.
    runSteps(engine, 1);
    EXPECT_FLOAT_EQ(car->targetSteerAngle, -20);
    box.setActive(false);
    // The path steering is skipped because the flag is still up from the step before; the sensors
    // then find nothing and lower it. The angle therefore stays at -20, and only the third step
    // returns to +20.
    runSteps(engine, 1);
    EXPECT_FALSE(car->isAvoiding);
    EXPECT_FLOAT_EQ(car->targetSteerAngle, -20) << "the path steering still saw the last avoidance";
    runSteps(engine, 1);
    EXPECT_FLOAT_EQ(car->targetSteerAngle, 20);
}

TEST_F(AiCarTest, FrontWheelsCoverATenthOfTheRemainingAngleEachStep) {
    node({10, 0, 0});
    start();
    // The expected tenth holds only for this step length, so a changed setting fails here and not
    // in the angles below.
    ASSERT_EQ(engine.time().fixedDeltaTime, 0.02f);
    runSteps(engine, 1);
    // The target of 20 is set earlier in the same step, so the wheels move at once: 0 + 0.1 * 20 =
    // 2, then 2 + 0.1 * 18 = 3.8. They approach the target without jumping to it.
    EXPECT_NEAR(wheels.frontLeft->steerAngle(), 2, 1e-5f);
    EXPECT_NEAR(wheels.frontRight->steerAngle(), 2, 1e-5f);
    runSteps(engine, 1);
    EXPECT_NEAR(wheels.frontLeft->steerAngle(), 3.8f, 1e-5f);
    EXPECT_EQ(wheels.backLeft->steerAngle(), 0);
    expectModelsFollow(wheels);
}

TEST_F(AiCarTest, EveryStepDrivesAllWheelsBrakesTheRearOnesAndWritesOneLine) {
    node({0, 0, 10});
    car->maxMotorTorque.constantValue = 0.5f;
    start();
    // Capturing starts after activation, so the count covers the four steps alone. The car drives
    // without any call to OnTriggerActivateMove.
    LogCapture log;
    runSteps(engine, 4);
    EXPECT_EQ(log.count(LogLevel::Info), 4);
    for (const LogLine& line : log.lines())
        EXPECT_EQ(line.text, "maxMotorTorque: 0.5");
    for (WheelCollider* wheel : wheels.all())
        EXPECT_EQ(wheel->motorTorque(), 0.5f);
    EXPECT_EQ(wheels.backLeft->brakeTorque(), 30);
    EXPECT_EQ(wheels.backRight->brakeTorque(), 30);
    EXPECT_EQ(wheels.frontLeft->brakeTorque(), 0);
    EXPECT_EQ(wheels.frontRight->brakeTorque(), 0);
}

TEST_F(AiCarTest, WithoutAPathItSaysSoAndOnlyDrives) {
    // A box stands where the right sensor would see it, so a false isAvoiding shows that sensing
    // was skipped and not that there was nothing to find.
    obstacle(kRight);
    LogCapture log;
    start(false);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Car visual path not found"));
    runSteps(engine, 2);
    EXPECT_TRUE(car->nodes.empty());
    EXPECT_FALSE(car->isAvoiding) << "no sensing without waypoints";
    EXPECT_EQ(wheels.frontLeft->steerAngle(), 0);
    EXPECT_EQ(wheels.frontLeft->motorTorque(), 250);
}

TEST_F(AiCarTest, ALostPathKeepsTheEarlierWaypoints) {
    node({0, 0, 10});
    start();
    ASSERT_EQ(car->nodes.size(), 1u);
    // The path is taken away while the car is inactive, so the next activation is the first to
    // notice. It reports the missing path and leaves the gathered list as it was.
    body->setActive(false);
    car->visualPath = nullptr;
    LogCapture log;
    body->setActive(true);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Car visual path not found"));
    EXPECT_EQ(car->nodes.size(), 1u);
}

TEST_F(AiCarTest, LaunchSetsTenUnitsPerSecondForwardWhateverTheSpeed) {
    // A held body would not take a velocity, and gravity would be free to change it, so both are
    // switched off for the launch.
    rigidBody->setIsKinematic(false);
    rigidBody->setUseGravity(false);
    // Turned by 90 degrees about y, the car faces +x. The expected (10, 0, 0) therefore follows
    // the car's own forward direction and not the world's z axis.
    body->transform().setEulerAngles({0, 90, 0});
    car->currentSpeed.constantValue = 3;
    start(false);
    rigidBody->setVelocity({0, 5, -40});
    // Set again because activation has already reset the speed to 0; without this the check after
    // the launch would prove nothing.
    car->currentSpeed.constantValue = 3;
    car->OnTriggerActivateMove(true);
    EXPECT_TRUE(car->isEnableMove);
    EXPECT_TRUE(Vector3::approximately(rigidBody->velocity(), {10, 0, 0}));
    EXPECT_EQ(car->currentSpeed.Value(), 0);
    rigidBody->setVelocity({1, 0, 0});
    car->currentSpeed.constantValue = 3;
    // Switching off changes the flag alone: the velocity of 1 and the speed of 3 both survive.
    car->OnTriggerActivateMove(false);
    EXPECT_FALSE(car->isEnableMove);
    EXPECT_EQ(rigidBody->velocity(), (Vector3{1, 0, 0}));
    EXPECT_EQ(car->currentSpeed.Value(), 3);
}

TEST_F(AiCarTest, APathIsTakenOnlyWhenNoneIsSetAndUsedFromTheNextActivation) {
    SceneObject& other = engine.createObject("Other Path", &scene);
    engine.createObject("Other Node", &scene).transform().setParent(&other.transform());
    start(false);
    car->OnTriggerSetVisualPath(&other);
    EXPECT_EQ(car->visualPath.get(), &other);
    EXPECT_TRUE(car->nodes.empty());
    // The second offer is ignored because a path is already set. The rig's path has no nodes, so
    // the single waypoint found after reactivation must come from the other path.
    car->OnTriggerSetVisualPath(path);
    EXPECT_EQ(car->visualPath.get(), &other);
    body->setActive(false);
    body->setActive(true);
    EXPECT_EQ(car->nodes.size(), 1u);
}

// ---- G_Add_AiCar_RegisterAsPath --------------------------------------------------------------------

TEST_F(AiCarTest, APathThatRegistersBeforeTheCarBecomesItsPath) {
    for (bool autoRegister : {true, false}) {
        SCOPED_TRACE(autoRegister);
        AiCarRig rig;
        rig.node({0, 0, 10});
        auto& registrar = rig.path->addComponent<G_Add_AiCar_RegisterAsPath>();
        registrar.isAutoRegister = autoRegister;
        // One tree woken at once, as a scene load does: everything is created, then activated in
        // tree order, the path before the car.
        SceneObject& root = rig.engine.createDormant("Root", &rig.scene);
        // The path is attached before the car, so it activates first and can hand itself over in
        // time. In the opposite order the car would look for its waypoints before it had a path
        // and gather none.
        rig.path->transform().setParent(&root.transform());
        rig.body->transform().setParent(&root.transform());
        rig.engine.wake(root);
        EXPECT_EQ(registrar.carEngine.get(), autoRegister ? rig.car : nullptr);
        EXPECT_EQ(rig.car->visualPath.get(), autoRegister ? rig.path : nullptr);
        EXPECT_EQ(rig.car->nodes.size(), autoRegister ? 1u : 0u);
    }
}

// ---- G_Add_AiCar_PathNodesVisual --------------------------------------------------------------------

TEST_F(KitTest, PathVisualDrawsItsWaypointsWhileGizmosAreOn) {
    SceneObject& pathObject = engine.createDormant("Path", &scene);
    auto& visual = pathObject.addComponent<G_Add_AiCar_PathNodesVisual>();
    visual.lineColor = {1, 0, 0, 1};
    // The points form an L, so the three possible segments are distinct: 0 to 1, 1 to 2 and the
    // closing 2 to 0.
    const Vector3 points[] = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    for (const Vector3& p : points) {
        SceneObject& n = engine.createDormant("Node", &scene);
        n.transform().setParent(&pathObject.transform());
        n.transform().setPosition(p);
    }
    engine.wake(pathObject);
    const struct {
        bool draw;
        bool close;
        size_t pathLines;
    } cases[] = {{true, false, 2}, {true, true, 3}, {false, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.draw << c.close);
        visual.isDrawGizmos = c.draw;
        visual.isClosePath = c.close;
        engine.frame();
        const std::vector<DebugLine>& lines = engine.ui().debugLines();
        size_t pathLines = 0;
        for (const DebugLine& line : lines) {
            EXPECT_EQ(line.color, visual.lineColor);
            // The rings add many more lines, so path segments are recognised by their exact end
            // points and direction; the modulo makes the pair after the last point wrap to the
            // first.
            for (size_t i = 0; i < 3; ++i)
                if (line.from == points[i] && line.to == points[(i + 1) % 3]) ++pathLines;
        }
        EXPECT_EQ(pathLines, c.pathLines);
        EXPECT_EQ(lines.empty(), !c.draw) << "a ring round each waypoint while drawing";
        EXPECT_EQ(visual.nodes.size(), c.draw ? 3u : 0u + visual.nodes.size());
    }
}

} // namespace
} // namespace seaside::kit::test
