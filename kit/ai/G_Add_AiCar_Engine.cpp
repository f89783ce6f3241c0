#include "kit/ai/G_Add_AiCar_Engine.h"

#include "kit/ai/path_nodes.h"
#include "kit/controllers/wheel_drive.h"
#include "kit/ui/display_text.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/world.h"

#include <algorithm>
#include <cmath>

namespace seaside::kit {
namespace {
constexpr float kLaunchSpeed = 10;
// Widens the sensors' bounding sphere beyond the rays, so the overlap test never misses a collider
// a ray would touch.
constexpr float kBoxMargin = 0.1f;

// The object's forward axis in the world, turned level by level up the parents: rotations of a
// vector only, without the product and normalisation of every ancestor's rotation.
Vector3 forwardAxis(const Transform& transform) {
    Vector3 axis = transform.localRotation() * Vector3::forward();
    for (const Transform* up = transform.parent(); up; up = up->parent())
        axis = up->localRotation() * axis;
    return axis;
}
} // namespace

// A failed path lookup keeps the waypoints of an earlier activation.
void G_Add_AiCar_Engine::onActivate() {
    rigidbody = target ? target->getComponent<RigidBody>() : nullptr;
    if (RigidBody* body = rigidbody.get()) body->setCenterOfMass(centerOfMass);
    currentSpeed.Value(0);
    if (!visualPath) {
        Log::info("Car visual path not found");
        return;
    }
    nodes = pathNodesBelow(*visualPath);
}

void G_Add_AiCar_Engine::onPhysicsStep() {
    ApplyDrivingCar();
    ApplyBreakingCar();
    if (!target || currentNode < 0 || currentNode >= static_cast<int32_t>(nodes.size())) return;
    if (!nodes[static_cast<size_t>(currentNode)]) return;
    steerToPath();
    switchWaypoint();
    sense();
    easeSteering();
    followWheelPoses({wheelCol_Front_Right.get(), wheelCol_Front_Left.get(), wheelCol_Back_Right.get(),
                      wheelCol_Back_Left.get()},
                     wheel_Front_Right.get(), wheel_Front_Left.get(), wheel_Back_Right.get(),
                     wheel_Back_Left.get());
}

void G_Add_AiCar_Engine::ApplyDrivingCar() {
    const float torque = maxMotorTorque.Value();
    // The line is written every step; its text changes only with the torque.
    if (!(torque == torqueLineValue_) || torqueLine_.empty()) {
        torqueLine_ = "maxMotorTorque: " + defaultFloatText(torque);
        torqueLineValue_ = torque;
    }
    Log::info(torqueLine_);
    for (WheelCollider* wheel : {wheelCol_Back_Left.get(), wheelCol_Back_Right.get(),
                                 wheelCol_Front_Left.get(), wheelCol_Front_Right.get()})
        if (wheel) wheel->setMotorTorque(torque);
}

void G_Add_AiCar_Engine::ApplyBreakingCar() {
    const float torque = maxBreakTorque.Value();
    for (WheelCollider* wheel : {wheelCol_Back_Left.get(), wheelCol_Back_Right.get()})
        if (wheel) wheel->setBrakeTorque(torque);
}

// The sine of the waypoint's bearing (for one level with the car) times the largest angle; an
// avoidance of the last sensor pass keeps its angle instead.
void G_Add_AiCar_Engine::steerToPath() {
    if (isAvoiding) return;
    const Vector3 local = target->transform().inverseTransformPoint(
        nodes[static_cast<size_t>(currentNode)]->transform().position());
    const float length = local.length();
    targetSteerAngle = length > 0 ? local.x / length * maxSteerAngle : 0;
}

// The path is a loop: the last waypoint leads back to the first.
void G_Add_AiCar_Engine::switchWaypoint() {
    const Vector3 node = nodes[static_cast<size_t>(currentNode)]->transform().position();
    if (Vector3::distance(target->transform().position(), node) < nextNodeGap)
        currentNode = currentNode + 1 >= static_cast<int32_t>(nodes.size()) ? 0 : currentNode + 1;
}

bool G_Add_AiCar_Engine::castSensor(const SensorRay& ray, Vector3* normal) const {
    if (!ray.present) return false;
    const auto hit =
        engine().physics().raycast(ray.origin, ray.direction, sensorLength, sensorDetectableLayers);
    if (hit && normal) *normal = hit->normal;
    return hit.has_value();
}

// One bounds test round all five rays: on an open road (the common case) no collider's bounds lie
// in the box around them, none of them can hit, and the pass ends as five misses would end it.
bool G_Add_AiCar_Engine::sensorsMayHit(const SensorRay (&rays)[kSensorCount]) const {
    if (!(sensorLength > 0)) return false;
    bool any = false;
    Vector3 low, high;
    for (const SensorRay& ray : rays) {
        if (!ray.present) continue;
        for (const Vector3& end : {ray.origin, ray.origin + ray.direction * sensorLength}) {
            low = any ? Vector3{std::min(low.x, end.x), std::min(low.y, end.y), std::min(low.z, end.z)} : end;
            high = any ? Vector3{std::max(high.x, end.x), std::max(high.y, end.y), std::max(high.z, end.z)} : end;
            any = true;
        }
    }
    if (!any) return false;
    const Vector3 margin{kBoxMargin, kBoxMargin, kBoxMargin};
    return engine().physics().anyBoundsInBox(low - margin, high + margin, sensorDetectableLayers);
}

// Negative avoidance steers left, positive right. The angled sensor of a side is cast only when
// its straight one missed; the centre one only when the sides cancel out or saw nothing.
void G_Add_AiCar_Engine::sense() {
    isAvoiding = false;
    enum { Centre, Right, Left, AngleRight, AngleLeft };
    const SceneObject* sensors[kSensorCount] = {sensor_Front_Center.get(), sensor_Front_Right.get(),
                                                sensor_Front_Left.get(), sensor_Front_Angle_Right.get(),
                                                sensor_Front_Angle_Left.get()};
    SensorRay rays[kSensorCount];
    for (int i = 0; i < kSensorCount; ++i)
        if (const SceneObject* sensor = sensors[i])
            rays[i] = {sensor->transform().position(), forwardAxis(sensor->transform()), true};
    if (!sensorsMayHit(rays)) return;
    float avoid = 0;
    if (castSensor(rays[Right])) {
        isAvoiding = true;
        avoid = -1;
    } else if (castSensor(rays[AngleRight])) {
        isAvoiding = true;
        avoid = -0.5f;
    }
    if (castSensor(rays[Left])) {
        isAvoiding = true;
        avoid += 1;
    } else if (castSensor(rays[AngleLeft])) {
        isAvoiding = true;
        avoid += 0.5f;
    }
    Vector3 normal;
    if (avoid == 0 && castSensor(rays[Centre], &normal)) {
        isAvoiding = true;
        avoid = normal.x < 0 ? -1.0f : 1.0f;
    }
    if (isAvoiding) targetSteerAngle = avoid * maxSteerAngle;
}

void G_Add_AiCar_Engine::easeSteering() {
    const float t = clamp01(turningSmooth * engine().time().deltaTime);
    for (WheelCollider* wheel : {wheelCol_Front_Left.get(), wheelCol_Front_Right.get()})
        if (wheel) wheel->setSteerAngle(wheel->steerAngle() + (targetSteerAngle - wheel->steerAngle()) * t);
}

void G_Add_AiCar_Engine::OnTriggerActivateMove(bool isActive) {
    isEnableMove = isActive;
    if (!isActive) return;
    currentSpeed.Value(0);
    if (RigidBody* body = rigidbody.get(); body && target)
        body->setVelocity(target->transform().forward() * kLaunchSpeed);
}

// A path already set stays; the waypoints follow at the next activation.
void G_Add_AiCar_Engine::OnTriggerSetVisualPath(SceneObject* path) {
    if (!visualPath) visualPath = path;
}

void G_Add_AiCar_Engine::reflect(TypeBuilder<G_Add_AiCar_Engine>& type) {
    using T = G_Add_AiCar_Engine;
    type.name("Tarvell.AI.Car.G_Add_AiCar_Engine").menu("_Tarvell/AI/Car/G_Add_AiCar_Engine");
    type.field("target", &T::target).hint("HINT: The car body carrying the rigidbody!");
    type.field("visualPath", &T::visualPath).hint("HINT: Path object whose children are the waypoints!");
    type.field("maxSteerAngle", &T::maxSteerAngle).hint("HINT: Largest steering angle, degrees!");
    type.field("turningSmooth", &T::turningSmooth)
        .hint("HINT: How fast the wheels ease toward the target angle!");
    type.field("maxMotorTorque", &T::maxMotorTorque).hint("HINT: Motor torque of every wheel!");
    type.field("maxBreakTorque", &T::maxBreakTorque).hint("HINT: Brake torque of the rear wheels!");
    type.field("maxSpeed", &T::maxSpeed).hint("HINT: Speed setting of the car!");
    type.field("currentSpeed", &T::currentSpeed).hint("HINT: Written 0 on activation and launch!");
    type.field("nextNodeGap", &T::nextNodeGap).hint("HINT: Distance at which a waypoint counts as reached!");
    type.field("centerOfMass", &T::centerOfMass).hint("HINT: Centre of mass of the body, local!");
    type.field("sensorLength", &T::sensorLength).hint("HINT: Length of every sensor ray!");
    type.field("sensorDetectableLayers", &T::sensorDetectableLayers).hint("HINT: Layers the sensors see!");
    type.field("sensor_Front_Center", &T::sensor_Front_Center)
        .hint("HINT: Centre sensor, casting along its forward!");
    type.field("sensor_Front_Right", &T::sensor_Front_Right).hint("HINT: Straight right sensor!");
    type.field("sensor_Front_Left", &T::sensor_Front_Left).hint("HINT: Straight left sensor!");
    type.field("sensor_Front_Angle_Right", &T::sensor_Front_Angle_Right).hint("HINT: Angled right sensor!");
    type.field("sensor_Front_Angle_Left", &T::sensor_Front_Angle_Left).hint("HINT: Angled left sensor!");
    type.field("wheelCol_Front_Right", &T::wheelCol_Front_Right).hint("HINT: Front right wheel collider!");
    type.field("wheelCol_Front_Left", &T::wheelCol_Front_Left).hint("HINT: Front left wheel collider!");
    type.field("wheelCol_Back_Right", &T::wheelCol_Back_Right).hint("HINT: Back right wheel collider!");
    type.field("wheelCol_Back_Left", &T::wheelCol_Back_Left).hint("HINT: Back left wheel collider!");
    type.field("wheel_Front_Right", &T::wheel_Front_Right).hint("HINT: Front right wheel model!");
    type.field("wheel_Front_Left", &T::wheel_Front_Left).hint("HINT: Front left wheel model!");
    type.field("wheel_Back_Right", &T::wheel_Back_Right).hint("HINT: Back right wheel model!");
    type.field("wheel_Back_Left", &T::wheel_Back_Left).hint("HINT: Back left wheel model!");
    type.field("isEnableMove", &T::isEnableMove).hint("HINT: Movement flag, set by OnTriggerActivateMove!");
    type.field("nodes", &T::nodes).runtimeOnly().hint("HINT: Waypoints, built on activation!");
    type.field("currentNode", &T::currentNode).runtimeOnly().hint("HINT: Index of the waypoint driven to!");
    type.field("targetSteerAngle", &T::targetSteerAngle)
        .runtimeOnly()
        .hint("HINT: Angle the front wheels ease toward!");
    type.field("isAvoiding", &T::isAvoiding)
        .runtimeOnly()
        .hint("HINT: A sensor saw something in the last pass!");
    type.field("rigidbody", &T::rigidbody)
        .runtimeOnly()
        .hint("HINT: Rigidbody of the target, found on activation!");
    type.entry("ApplyDrivingCar", &T::ApplyDrivingCar);
    type.entry("ApplyBreakingCar", &T::ApplyBreakingCar);
    type.entry("OnTriggerActivateMove", &T::OnTriggerActivateMove);
    type.entry("OnTriggerSetVisualPath", &T::OnTriggerSetVisualPath);
}

} // namespace seaside::kit
