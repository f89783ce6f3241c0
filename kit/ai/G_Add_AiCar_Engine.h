// A computer-driven car on four wheel colliders: full torque every physics step, front wheels
// eased toward the next waypoint of a looping path, or away from what its five sensor rays see.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

#include <string>
#include <vector>

namespace seaside {
class RigidBody;
class WheelCollider;
} // namespace seaside

namespace seaside::kit {

class G_Add_AiCar_Engine : public Component {
public:
    Ref<SceneObject> target;
    Ref<SceneObject> visualPath;
    float maxSteerAngle = 0;
    float turningSmooth = 5;
    Reference_Float maxMotorTorque;
    Reference_Float maxBreakTorque;
    Reference_Float maxSpeed;
    Reference_Float currentSpeed;
    float nextNodeGap = 0;
    Vector3 centerOfMass;
    float sensorLength = 5;
    LayerMask sensorDetectableLayers;
    Ref<SceneObject> sensor_Front_Center;
    Ref<SceneObject> sensor_Front_Right;
    Ref<SceneObject> sensor_Front_Left;
    Ref<SceneObject> sensor_Front_Angle_Right;
    Ref<SceneObject> sensor_Front_Angle_Left;
    Ref<WheelCollider> wheelCol_Front_Right;
    Ref<WheelCollider> wheelCol_Front_Left;
    Ref<WheelCollider> wheelCol_Back_Right;
    Ref<WheelCollider> wheelCol_Back_Left;
    Ref<SceneObject> wheel_Front_Right;
    Ref<SceneObject> wheel_Front_Left;
    Ref<SceneObject> wheel_Back_Right;
    Ref<SceneObject> wheel_Back_Left;
    bool isEnableMove = false;
    std::vector<Ref<SceneObject>> nodes;
    int32_t currentNode = 0;
    float targetSteerAngle = 0;
    bool isAvoiding = false;
    Ref<RigidBody> rigidbody;

    void onActivate() override;
    void onPhysicsStep() override;

    void ApplyDrivingCar();
    void ApplyBreakingCar();
    void OnTriggerActivateMove(bool isActive);
    void OnTriggerSetVisualPath(SceneObject* path);

    static void reflect(TypeBuilder<G_Add_AiCar_Engine>& type);

private:
    void steerToPath();
    void switchWaypoint();
    // A sensor's ray as this step sees it; absent without the sensor.
    struct SensorRay {
        Vector3 origin;
        Vector3 direction;
        bool present = false;
    };
    static constexpr int kSensorCount = 5;

    void sense();
    bool sensorsMayHit(const SensorRay (&rays)[kSensorCount]) const;
    void easeSteering();
    // Whether the ray hits a detectable collider; the surface normal goes to `normal`.
    bool castSensor(const SensorRay& ray, Vector3* normal = nullptr) const;

    std::string torqueLine_;
    float torqueLineValue_ = 0;
};

} // namespace seaside::kit
