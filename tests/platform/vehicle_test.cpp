// Vehicles: a box car on four wheel colliders over a flat ground box settles on its springs,
// drives, steers, brakes, coasts and reports its wheel poses; the input controller's choice of
// vehicle, the share of engine torque and destruction while driving.
#include "engine_fixture.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/physics/vehicle_input_controller.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/world.h"
#include "platform/reflect/platform_types.h"

#include <cmath>
#include <limits>

namespace seaside::test {
namespace {

// Shared by the builder of the car and the expectations. The last two are offsets to either side
// of the car's origin, so the axles are 2.8 m apart and the wheels of one axle 1.6 m.
constexpr float kWheelRadius = 0.35f;
constexpr float kHubHeight = -0.1f; // wheel hubs below the car's origin
constexpr float kAxleZ = 1.4f;
constexpr float kTrack = 0.8f;

// Every test starts with a ground, an input controller and one car that is still above its resting
// height. Nothing connects the controller to the car: it finds the vehicle by itself.
class VehicleTest : public EngineTest {
public:
    VehicleTest() {
        ground = &engine.createObject("Ground");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0 and heights above the
        // ground can be read straight from y.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>().setSize({400, 1, 400});
        input = &engine.createObject("Driver").addComponent<VehicleInputController>();
        car = &makeCar("Car", {0, 1, 0});
    }

    // A 1000 kg box on four wheels: front pair at +z, rear at -z; rear drive, front steering.
    VehicleController& makeCar(const std::string& name, const Vector3& position) {
        SceneObject& body = engine.createObject(name);
        body.transform().setPosition(position);
        body.addComponent<BoxCollider>().setSize({1.8f, 0.6f, 4});
        body.addComponent<RigidBody>().setMass(1000);
        // The names carry meaning twice: they give the wheel its place, left at -x and front at
        // +z, and wheel() later looks the object up as "Car.FrontLeft".
        for (const char* side : {"FrontLeft", "FrontRight", "RearLeft", "RearRight"}) {
            SceneObject& wheelObject = engine.createObject(name + "." + side);
            wheelObject.transform().setParent(&body.transform(), false);
            const float x = std::string(side).ends_with("Left") ? -kTrack : kTrack;
            const float z = std::string(side).starts_with("Front") ? kAxleZ : -kAxleZ;
            wheelObject.transform().setLocalPosition({x, kHubHeight, z});
            wheelObject.addComponent<WheelCollider>().setRadius(kWheelRadius);
        }
        return body.addComponent<VehicleController>();
    }

    RigidBody& body() const { return *car->object().getComponent<RigidBody>(); }
    Transform& carTransform() const { return car->transform(); }
    // Searches the car's tree on each call, so car must still exist and side must be one of the
    // four suffixes used by makeCar.
    WheelCollider& wheel(const char* side) const {
        return *car->transform()
                    .find(car->object().name() + "." + side)
                    ->object()
                    .getComponent<WheelCollider>();
    }
    float speed() const { return car->forwardSpeed(); }
    // Degrees from +z, positive towards +x: a car facing (1, 0, 0) has heading 90. A turn to the
    // right therefore has the same sign as positive horizontal input.
    float heading() const {
        const Vector3 f = carTransform().forward();
        return std::atan2(f.x, f.z) * 180 / 3.14159265f;
    }

    // The car is created at y = 1 and rests at about 0.68, so it first drops. Tests that compare
    // speeds or positions wait until this movement has died away.
    void settle() { engine.runSeconds(1.5f); }
    // The inputs stay set when this returns. Leaving out the horizontal value straightens the
    // steering again.
    void driveFor(float seconds, float vertical, float horizontal = 0) {
        input->setVerticalInput(vertical);
        input->setHorizontalInput(horizontal);
        engine.runSeconds(seconds);
    }

    // Plain pointers to objects that the engine holds. A test that destroys one of them must not
    // use the pointer, or the helpers that go through it, afterwards.
    SceneObject* ground = nullptr;
    VehicleInputController* input = nullptr;
    VehicleController* car = nullptr;
};

// The wheels a vehicle drives: active and enabled, in tree order, down to the next active body.
TEST_F(VehicleTest, AVehicleDrivesItsOwnActiveWheelsInTreeOrder) {
    SceneObject& frame = engine.createObject("Frame");
    frame.transform().setParent(&carTransform(), false);
    WheelCollider& deep = engine.createObject("Deep").addComponent<WheelCollider>();
    deep.transform().setParent(&frame.transform(), false);
    // Added after Deep, but it sits on the frame itself. In tree order an object's own wheel comes
    // before those of its children, so it is expected ahead of Deep.
    WheelCollider& second = frame.addComponent<WheelCollider>();
    WheelCollider& disabled = engine.createObject("Disabled").addComponent<WheelCollider>();
    disabled.transform().setParent(&frame.transform(), false);
    disabled.setEnabled(false);
    SceneObject& hidden = engine.createObject("Hidden");
    hidden.transform().setParent(&frame.transform(), false);
    hidden.addComponent<WheelCollider>();
    hidden.setActive(false);
    SceneObject& trailer = engine.createObject("Trailer");
    trailer.transform().setParent(&frame.transform(), false);
    // A body of its own makes the trailer a separate vehicle part: the search for the car's wheels
    // stops there.
    trailer.addComponent<RigidBody>();
    trailer.addComponent<WheelCollider>();

    const std::vector<WheelCollider*> expected = {&wheel("FrontLeft"), &wheel("FrontRight"), &wheel("RearLeft"),
                                                  &wheel("RearRight"), &second, &deep};
    EXPECT_EQ(car->wheels(), expected);
    // A wheel under a body that is switched off belongs to the car again.
    trailer.getComponent<RigidBody>()->setEnabled(false);
    EXPECT_EQ(car->wheels().size(), expected.size() + 1);
}

TEST_F(VehicleTest, SettlesOnItsSpringsWithEveryWheelOnTheGround) {
    settle();
    for (const char* side : {"FrontLeft", "FrontRight", "RearLeft", "RearRight"}) {
        EXPECT_TRUE(wheel(side).isGrounded()) << side;
        EXPECT_EQ(wheel(side).attachedRigidBody(), &body()) << side;
    }
    // Spring 35000 N/m under a quarter of 1000 kg: about 7 cm of the 30 cm of travel.
    const float hang = -kHubHeight + kWheelRadius;
    // Each spring carries 250 kg, about 2450 N, and 2450 / 35000 is 0.07 m of compression. The
    // origin should rest at 0.45 + 0.3 - 0.07 = 0.68.
    EXPECT_NEAR(carTransform().position().y, hang + 0.3f - 0.07f, 0.03f);
    EXPECT_LT(body().velocity().length(), 0.05f);
    EXPECT_NEAR(carTransform().up().y, 1.0f, 1e-3f);
}

// The four wheels' rays are cast together: each must still find what lies under it alone.
TEST_F(VehicleTest, EachWheelStandsOnTheGroundUnderItAlone) {
    ground->getComponent<BoxCollider>()->setEnabled(false);
    SceneObject* pads[4];
    const char* sides[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    for (int i = 0; i < 4; ++i) {
        pads[i] = &engine.createObject(std::string("Pad.") + sides[i]);
        // Odd indices are on the right and the first two in front, the same order as the names in
        // sides. The pads' tops are at y = 0, as the ground's was.
        pads[i]->transform().setPosition({i % 2 ? kTrack : -kTrack, -0.5f, i < 2 ? kAxleZ : -kAxleZ});
        pads[i]->addComponent<BoxCollider>().setSize({0.4f, 1, 0.4f});
    }
    // The body itself rests on none of them: only the wheels hold it up.
    settle();
    for (const char* side : sides)
        EXPECT_TRUE(wheel(side).isGrounded()) << side;
    EXPECT_LT(body().velocity().length(), 0.05f);

    // Index 3 is the pad under the rear right wheel. Only two frames follow, so the car has no
    // time to tip over and lift the other wheels.
    pads[3]->getComponent<BoxCollider>()->setEnabled(false);
    engine.runFrames(2);
    EXPECT_FALSE(wheel("RearRight").isGrounded());
    for (const char* side : {"FrontLeft", "FrontRight", "RearLeft"})
        EXPECT_TRUE(wheel(side).isGrounded()) << side;
}

TEST_F(VehicleTest, ThrottleDrivesForwardFasterAndFaster) {
    settle();
    const Vector3 start = carTransform().position();
    driveFor(1, 1);
    const float early = speed();
    driveFor(2, 1);
    EXPECT_GT(early, 0.5f);
    EXPECT_GT(speed(), early + 1);
    EXPECT_GT(carTransform().position().z, start.z + 5);
    EXPECT_NEAR(carTransform().position().x, start.x, 0.05f);
    EXPECT_NEAR(heading(), 0, 0.5f);
    EXPECT_GT(wheel("RearLeft").rpm(), 0);
    // The rolling wheels turn with the ground speed.
    const float groundRpm = speed() / kWheelRadius * 60 / (2 * 3.14159265f);
    EXPECT_NEAR(wheel("FrontLeft").rpm(), groundRpm, groundRpm * 0.05f);
}

struct SteerCase {
    float horizontal;
    float side; // sign of the turn
};

class VehicleSteerTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(VehicleSteerTest, HorizontalInputTurnsTheHeadingItsWay) {
    settle();
    driveFor(1, 1);
    driveFor(2, 1, GetParam().horizontal);
    // Multiplying by the sign of the turn lets one comparison serve left and right: a heading of
    // -15 with side -1 gives 15.
    EXPECT_GT(heading() * GetParam().side, 10);
    EXPECT_GT(carTransform().position().x * GetParam().side, 0.5f);
    // The angle grows in proportion to the input, so half input gives half the maximum angle. The
    // rear wheels do not steer.
    EXPECT_FLOAT_EQ(wheel("FrontRight").steerAngle(), GetParam().horizontal * car->maxSteerAngle());
    EXPECT_FLOAT_EQ(wheel("RearRight").steerAngle(), 0);
}

INSTANTIATE_TEST_SUITE_P(VehicleSteering, VehicleSteerTest,
                         ::testing::Values(SteerCase{1, 1}, SteerCase{-1, -1}, SteerCase{0.5f, 1}));

TEST_F(VehicleTest, NegativeInputBrakesToAStopThenReverses) {
    settle();
    driveFor(3, 1);
    ASSERT_GT(speed(), 4);
    // Short enough that the car is still rolling forward. Against the motion, negative input means
    // braking, so the rear wheels get no motor torque yet.
    driveFor(0.2f, -1);
    EXPECT_GT(wheel("FrontLeft").brakeTorque(), 0);
    EXPECT_EQ(wheel("RearLeft").motorTorque(), 0);
    // Long enough to stop and start backwards. From then on the same input drives the rear wheels
    // with negative torque.
    driveFor(2, -1);
    EXPECT_LT(speed(), 0);
    driveFor(2, -1);
    EXPECT_LT(speed(), -1);
    EXPECT_LT(wheel("RearLeft").motorTorque(), 0);
}

TEST_F(VehicleTest, BrakeTorqueStopsAWheeledBodyAndNeverPushesItBack) {
    // Wheel colliders alone, driven by code, as a kit car does.
    engine.destroy(*input);
    settle();
    body().setVelocity({0, 0, 6});
    for (const char* side : {"FrontLeft", "FrontRight", "RearLeft", "RearRight"})
        wheel(side).setBrakeTorque(1500);
    engine.runSeconds(2);
    EXPECT_NEAR(speed(), 0, 0.05f);
    const float z = carTransform().position().z;
    // The brakes are still on at full torque. They may only resist motion: a constant backward
    // force would move the standing car by more than the centimetre allowed here.
    engine.runSeconds(1);
    EXPECT_NEAR(carTransform().position().z, z, 0.01f);
}

TEST_F(VehicleTest, NoInputLeavesTheCarCoastingStraight) {
    settle();
    driveFor(2, 1);
    const float cruising = speed();
    const float course = heading();
    driveFor(2, 0, 0);
    for (const char* side : {"FrontLeft", "FrontRight", "RearLeft", "RearRight"}) {
        EXPECT_EQ(wheel(side).motorTorque(), 0) << side;
        EXPECT_EQ(wheel(side).brakeTorque(), 0) << side;
        EXPECT_EQ(wheel(side).steerAngle(), 0) << side;
    }
    // Rolling resistance alone slows it: it coasts on.
    EXPECT_LT(speed(), cruising);
    EXPECT_GT(speed(), cruising * 0.8f);
    EXPECT_NEAR(heading(), course, 0.5f);
}

TEST_F(VehicleTest, ATinyEngineTorqueLosesToRollingResistance) {
    settle();
    car->setDriveWheels(VehicleController::Axles::All);
    driveFor(2, 1);
    const float cruising = speed();
    // Shared by four wheels this is only 0.5 N m each. The torque stays positive, as checked
    // below, but it is less than the rolling resistance, so the car slows down at full throttle.
    car->setEngineTorque(2);
    driveFor(3, 1);
    EXPECT_LT(speed(), cruising - 0.2f);
    EXPECT_GT(wheel("FrontLeft").motorTorque(), 0);
}

TEST_F(VehicleTest, WorldPoseFollowsTheCarOnTheGround) {
    settle();
    driveFor(2, 1, 0.5f);
    Vector3 position;
    Quaternion rotation;
    wheel("FrontRight").GetWorldPose(position, rotation);
    const Transform& t = carTransform();
    // Taking off the car's position and rotation leaves the wheel's offset in the car's frame,
    // wherever the car has driven. Its height is left out, since that depends on the spring.
    const Vector3 local = t.rotation().inverse() * (position - t.position());
    EXPECT_NEAR(local.x, kTrack, 0.01f);
    EXPECT_NEAR(local.z, kAxleZ, 0.01f);
    // The tyre touches the ground.
    EXPECT_NEAR(position.y, kWheelRadius, 0.03f);
    // It points where it steers: the car's heading plus the steering angle (read from the axle,
    // which rolling does not turn).
    const Vector3 axle = rotation * Vector3::right();
    // Gives the same angle as heading(): unturned, the axle (1, 0, 0) yields 0, and after a
    // quarter turn to the right the axle (0, 0, -1) yields 90.
    const float wheelHeading = std::atan2(-axle.z, axle.x) * 180 / 3.14159265f;
    EXPECT_NEAR(wheelHeading, heading() + 0.5f * car->maxSteerAngle(), 0.5f);

    // Moved by hand between steps, the pose comes along at once.
    carTransform().setPosition(carTransform().position() + Vector3{10, 0, 0});
    Vector3 moved;
    wheel("FrontRight").GetWorldPose(moved, rotation);
    EXPECT_NEAR(moved.x, position.x + 10, 1e-3f);
}

TEST_F(VehicleTest, NonFiniteWheelSettingsLeaveTheCarFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    WheelCollider& bad = wheel("FrontLeft");
    // A single NaN force would spread into the body's position and stay there. After two seconds
    // of driving with these values, the position and the wheel speed must still be finite and the
    // car above the ground.
    bad.setRadius(nan);
    bad.setSuspensionDistance(inf);
    bad.setSuspensionSpring(nan);
    bad.setSuspensionDamper(-inf);
    bad.setForwardFriction(nan);
    bad.setMass(nan);
    bad.setCenter({nan, 0, 0});
    bad.setMotorTorque(nan);
    driveFor(2, 1, 0.5f);
    const Vector3 p = carTransform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(bad.rpm()));
    EXPECT_GT(p.y, 0);
}

TEST_F(VehicleTest, AWheelWithoutABodyHangsBelowItsCentre) {
    SceneObject& loose = engine.createObject("Loose");
    loose.transform().setPosition({5, 2, 0});
    WheelCollider& free = loose.addComponent<WheelCollider>();
    engine.runFrames(3);
    Vector3 position;
    Quaternion rotation;
    free.GetWorldPose(position, rotation);
    EXPECT_EQ(free.attachedRigidBody(), nullptr);
    EXPECT_FALSE(free.isGrounded());
    // Nothing presses on the suspension, so it is fully extended and the wheel sits the whole
    // suspension distance below its object.
    EXPECT_NEAR(position.y, 2 - free.suspensionDistance(), 1e-4f);
}

TEST_F(VehicleTest, DestroyingTheCarOrItsBodyWhileDrivingIsSafe) {
    settle();
    driveFor(1, 1, 0.3f);
    // Destroys only the rigid body component. The car object, its controller and the wheels remain
    // and go on receiving input without a body to push.
    engine.destroy(body());
    driveFor(0.5f, 1, 0.3f);
    EXPECT_EQ(wheel("RearLeft").attachedRigidBody(), nullptr);
    EXPECT_FALSE(wheel("RearLeft").isGrounded());
    engine.destroy(car->object());
    driveFor(0.5f, 1, 0.3f);
    EXPECT_EQ(input->vehicle(), nullptr);

    VehicleController& next = makeCar("Next", {0, 1, 20});
    driveFor(1, 1);
    // The controller finds the new car without being told, once the old one is gone.
    EXPECT_EQ(input->vehicle(), &next);
    EXPECT_GT(next.forwardSpeed(), 0.3f);
    engine.destroy(next.object());
    engine.frame();
}

// ---- The input controller ---------------------------------------------------------------------

TEST_F(VehicleTest, InputsAreClampedAndNaNReadsAsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float given, stored;
    };
    // Values beyond the range go to the nearer end, 3 to 1 and -7 to -1. NaN counts as no input.
    for (const Case c : {Case{3, 1}, Case{-7, -1}, Case{0.25f, 0.25f}, Case{nan, 0}}) {
        input->setVerticalInput(c.given);
        input->setHorizontalInput(c.given);
        EXPECT_EQ(input->verticalInput(), c.stored) << c.given;
        EXPECT_EQ(input->horizontalInput(), c.stored) << c.given;
    }
}

struct ShareCase {
    VehicleController::Axles drive;
    float frontTorque, rearTorque; // each wheel's, at vertical 0.5 and 1200 N m
};

class VehicleShareTest : public VehicleTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(VehicleShareTest, EngineTorqueIsSharedByTheDrivingWheels) {
    car->setEngineTorque(1200);
    car->setDriveWheels(GetParam().drive);
    // Called directly and checked before any frame runs, so the input controller cannot replace
    // the result. Half throttle at 1200 N m is 600 in total: 300 for each of two driven wheels or
    // 150 for each of four.
    car->drive(0.5f, 1);
    EXPECT_FLOAT_EQ(wheel("FrontLeft").motorTorque(), GetParam().frontTorque);
    EXPECT_FLOAT_EQ(wheel("FrontRight").motorTorque(), GetParam().frontTorque);
    EXPECT_FLOAT_EQ(wheel("RearLeft").motorTorque(), GetParam().rearTorque);
    EXPECT_FLOAT_EQ(wheel("RearRight").motorTorque(), GetParam().rearTorque);
    EXPECT_FLOAT_EQ(wheel("FrontLeft").steerAngle(), car->maxSteerAngle());
}

INSTANTIATE_TEST_SUITE_P(VehicleTorque, VehicleShareTest,
                         ::testing::Values(ShareCase{VehicleController::Axles::Front, 300, 0},
                                           ShareCase{VehicleController::Axles::Rear, 0, 300},
                                           ShareCase{VehicleController::Axles::All, 150, 150}));

TEST_F(VehicleTest, DrivesTheChosenVehicleElseTheFirstActiveOneAndReleasesTheLast) {
    VehicleController& second = makeCar("Second", {10, 1, 0});
    EXPECT_EQ(input->vehicle(), car);
    input->setVerticalInput(1);
    engine.runFrames(2);
    EXPECT_GT(wheel("RearLeft").motorTorque(), 0);

    car->setEnabled(false);
    // The choice is made when it is asked for, so the disabled car is passed over at once. The
    // frames that follow are needed for the controller to release the old car's wheels, although
    // the throttle is still at 1.
    EXPECT_EQ(input->vehicle(), &second);
    engine.runFrames(2);
    // The car left behind gets no throttle.
    EXPECT_EQ(wheel("RearLeft").motorTorque(), 0);
    car->setEnabled(true);
    input->setVehicle(&second);
    EXPECT_EQ(input->vehicle(), &second);
    // Null takes back the explicit choice, and the first active vehicle counts again.
    input->setVehicle(nullptr);
    EXPECT_EQ(input->vehicle(), car);

    input->object().setActive(false);
    EXPECT_EQ(wheel("RearLeft").motorTorque(), 0);
}

// Needs no engine: types are found in the global registry by their short name, and two of their
// fields are looked up by name as well.
TEST(VehicleTypes, AreRegisteredUnderTheirQualifiedNames) {
    registerPlatformTypes();
    struct Case {
        const char* shortName;
        const char* qualified;
    };
    for (const Case c : {Case{"WheelCollider", "Seaside.Physics.WheelCollider"},
                         Case{"VehicleController", "Seaside.Vehicles.VehicleController"},
                         Case{"VehicleInputController", "Seaside.Vehicles.VehicleInputController"}}) {
        const TypeInfo* type = Registry::global().find(c.shortName);
        ASSERT_NE(type, nullptr) << c.shortName;
        EXPECT_EQ(type->qualifiedName, c.qualified);
    }
    EXPECT_NE(Registry::global().find("WheelCollider")->field("suspensionSpring"), nullptr);
    EXPECT_NE(Registry::global().find("VehicleController")->field("engineTorque"), nullptr);
}

} // namespace
} // namespace seaside::test
