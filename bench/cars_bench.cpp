// AI cars: one physics step of 50 cars driven by the kit's AI car (path steering, five sensor rays
// each, eased steering, wheel models, its log line) on one looping track, beside the same 50
// cars whose wheels a plain loop sets directly before the same step. The direct side replays the
// steering angles the AI chose in a run recorded beforehand, so both sides drive the very same
// trajectories (the world is deterministic) and differ only by the AI's own work.
#include "bench_ratio.h"

#include "kit/ai/G_Add_AiCar_Engine.h"
#include "kit/kit_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/reflect/platform_types.h"

#include <cmath>
#include <numbers>
#include <vector>

using namespace seaside;
using kit::G_Add_AiCar_Engine;

namespace {

constexpr int kCars = 50;
constexpr int kWaypoints = 48;
constexpr float kTrackRadius = 80; // 500 m round, a car every 10 m
constexpr float kStep = 0.02f;
// Steps per measurement: both sides simulate the same 20 s from the start.
constexpr int kSteps = 1000;
constexpr int kObstacleLayer = 12;
constexpr float kTorque = 250, kBrake = 0, kTurningSmooth = 5;

struct Car {
    SceneObject* body = nullptr;
    WheelCollider* wheels[4] = {}; // front right, front left, back right, back left
    SceneObject* models[4] = {};
    SceneObject* sensors[5] = {}; // centre, right, left, angled right, angled left
};

Vector3 onRing(float angle, float radius = kTrackRadius) {
    return {radius * std::cos(angle), 0, radius * std::sin(angle)};
}

// The ground, a ring of waypoints (driven anticlockwise seen from above), a few obstacles beside
// the line, and the cars spread evenly round it.
class Track {
public:
    explicit Track(bool aiDriven) {
        Log::setQuiet(true);
        registerPlatformTypes();
        registerKitTypes();
        engine.time().fixedDeltaTime = kStep;
        SceneObject& ground = engine.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({400, 1, 400});
        path = &engine.createObject("Path");
        for (int i = 0; i < kWaypoints; ++i) {
            SceneObject& node = engine.createObject("Node");
            node.transform().setParent(&path->transform());
            node.transform().setPosition(onRing(2 * std::numbers::pi_v<float> * i / kWaypoints));
        }
        for (int i = 0; i < 8; ++i) {
            SceneObject& obstacle = engine.createObject("Obstacle");
            obstacle.setLayer(kObstacleLayer);
            obstacle.transform().setPosition(
                onRing(2 * std::numbers::pi_v<float> * (i + 0.5f) / 8, kTrackRadius + 2));
            obstacle.addComponent<BoxCollider>();
        }
        for (int i = 0; i < kCars; ++i)
            cars.push_back(makeCar(2 * std::numbers::pi_v<float> * i / kCars, aiDriven));
    }

    // One physics step driven by the AI components.
    void step() { engine.frame(kStep); }

    // One physics step with the wheels set here: the torques, then the front wheels' angles
    // (front left, front right per car) and the wheel models.
    void stepDirect(const float* angles) {
        for (Car& car : cars) {
            for (WheelCollider* wheel : {car.wheels[3], car.wheels[2], car.wheels[1], car.wheels[0]})
                wheel->setMotorTorque(kTorque);
            car.wheels[3]->setBrakeTorque(kBrake);
            car.wheels[2]->setBrakeTorque(kBrake);
            car.wheels[1]->setSteerAngle(*angles++);
            car.wheels[0]->setSteerAngle(*angles++);
            for (int w : {1, 3, 0, 2}) {
                Vector3 position;
                Quaternion rotation;
                car.wheels[w]->GetWorldPose(position, rotation);
                car.models[w]->transform().setPosition(position);
                car.models[w]->transform().setRotation(rotation);
            }
        }
        engine.frame(kStep);
    }

    Engine engine;
    SceneObject* path = nullptr;
    std::vector<Car> cars;

private:
    Car makeCar(float angle, bool aiDriven) {
        Car car;
        car.body = &engine.createDormant("Car", nullptr);
        car.body->transform().setPosition(onRing(angle) + Vector3{0, 0.95f, 0});
        // Anticlockwise: the heading is along the ring's tangent.
        const Vector3 tangent{-std::sin(angle), 0, std::cos(angle)};
        car.body->transform().setRotation(Quaternion::lookRotation(tangent));
        RigidBody& body = car.body->addComponent<RigidBody>();
        body.setMass(1000);
        body.setDrag(0.25f);
        car.body->addComponent<BoxCollider>().setSize({2, 0.7f, 4});
        const Vector3 wheelPlaces[] = {
            {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, -1.4f}, {-0.9f, -0.3f, -1.4f}};
        for (int w = 0; w < 4; ++w) {
            SceneObject& wheel = engine.createDormant("Wheel", nullptr);
            wheel.transform().setParent(&car.body->transform(), false);
            wheel.transform().setLocalPosition(wheelPlaces[w]);
            WheelCollider& collider = wheel.addComponent<WheelCollider>();
            collider.setRadius(0.4f);
            car.wheels[w] = &collider;
            car.models[w] = &engine.createDormant("Wheel Model", nullptr);
            car.models[w]->transform().setParent(&car.body->transform(), false);
        }
        const float sensorX[] = {0, 0.85f, -0.85f, 0.85f, -0.85f};
        const float sensorTurn[] = {0, 0, 0, 30, -30};
        for (int s = 0; s < 5; ++s) {
            car.sensors[s] = &engine.createDormant("Sensor", nullptr);
            car.sensors[s]->transform().setParent(&car.body->transform(), false);
            car.sensors[s]->transform().setLocalPosition({sensorX[s], 0.1f, 2.05f});
            car.sensors[s]->transform().setLocalEulerAngles({0, sensorTurn[s], 0});
        }
        if (aiDriven) {
            auto& ai = car.body->addComponent<G_Add_AiCar_Engine>();
            ai.target = car.body;
            ai.visualPath = path;
            ai.maxSteerAngle = 25;
            ai.turningSmooth = kTurningSmooth;
            ai.maxMotorTorque.constantValue = kTorque;
            ai.maxBreakTorque.constantValue = kBrake;
            ai.nextNodeGap = 7;
            ai.sensorLength = 8;
            ai.sensorDetectableLayers = LayerMask{1u << kObstacleLayer};
            ai.sensor_Front_Center = car.sensors[0];
            ai.sensor_Front_Right = car.sensors[1];
            ai.sensor_Front_Left = car.sensors[2];
            ai.sensor_Front_Angle_Right = car.sensors[3];
            ai.sensor_Front_Angle_Left = car.sensors[4];
            ai.wheelCol_Front_Right = car.wheels[0];
            ai.wheelCol_Front_Left = car.wheels[1];
            ai.wheelCol_Back_Right = car.wheels[2];
            ai.wheelCol_Back_Left = car.wheels[3];
            ai.wheel_Front_Right = car.models[0];
            ai.wheel_Front_Left = car.models[1];
            ai.wheel_Back_Right = car.models[2];
            ai.wheel_Back_Left = car.models[3];
            // Each car first heads for the waypoint ahead of it.
            ai.currentNode =
                (static_cast<int32_t>(angle / (2 * std::numbers::pi_v<float>)*kWaypoints) + 1) % kWaypoints;
        }
        engine.wake(*car.body);
        return car;
    }
};

// The front wheels' angles the AI set in each step of a run, two per car.
const std::vector<float>& recordedAngles() {
    static const std::vector<float> angles = [] {
        std::vector<float> recorded;
        Track track(true);
        for (int i = 0; i < kSteps; ++i) {
            track.step();
            for (const Car& car : track.cars) {
                recorded.push_back(car.wheels[1]->steerAngle());
                recorded.push_back(car.wheels[0]->steerAngle());
            }
        }
        return recorded;
    }();
    return angles;
}

// Where the cars ended up: the same on both sides when they drove the same trajectories.
double positionSum(const Track& track) {
    double sum = 0;
    for (const Car& car : track.cars) {
        const Vector3 p = car.body->transform().position();
        sum += p.x + p.y + p.z;
    }
    return sum;
}

void BM_AiCarsStep(benchmark::State& state) {
    Track track(true);
    for (auto _ : state)
        track.step();
    state.SetItemsProcessed(state.iterations() * kCars);
    state.counters["position_sum"] = positionSum(track);
}
BENCHMARK(BM_AiCarsStep)->Unit(benchmark::kMillisecond)->Iterations(kSteps)->Repetitions(5);

void BM_DirectWheelsStep(benchmark::State& state) {
    const std::vector<float>& angles = recordedAngles();
    Track track(false);
    size_t step = 0;
    for (auto _ : state)
        track.stepDirect(&angles[2 * kCars * step++]);
    state.SetItemsProcessed(state.iterations() * kCars);
    state.counters["position_sum"] = positionSum(track);
}
BENCHMARK(BM_DirectWheelsStep)->Unit(benchmark::kMillisecond)->Iterations(kSteps)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    return seaside::bench::runWithRatios(
        argc, argv,
        {{"BM_AiCarsStep/iterations:1000/repeats:5", "BM_DirectWheelsStep/iterations:1000/repeats:5"}});
}
