// The Bullet side of vehicles: gathers the wheel colliders under each dynamic body into a raycast
// vehicle and runs them inside the world's step. Private to platform/ (Bullet headers).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace seaside {

class PhysicsBackend;
class RigidBody;
class WheelCollider;

// One action in the Bullet world that steps every vehicle, so the order is the wheels' order of
// joining and a body that left the world is never touched.
class VehicleSystem final : public btActionInterface {
public:
    explicit VehicleSystem(PhysicsBackend& backend);
    ~VehicleSystem() override;
    VehicleSystem(const VehicleSystem&) = delete;
    VehicleSystem& operator=(const VehicleSystem&) = delete;

    // Wheels: on activation and deactivation.
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);

    void updateAction(btCollisionWorld* world, btScalar step) override;
    void debugDraw(btIDebugDraw*) override {}

private:
    class Vehicle;

    // The dynamic body in the world whose vehicle the wheel is part of; null when none.
    static RigidBody* chassisOf(const WheelCollider& wheel);
    void regroup();

    PhysicsBackend& backend_;
    std::vector<WheelCollider*> wheels_; // in the order they joined
    std::vector<std::unique_ptr<Vehicle>> vehicles_;
};

} // namespace seaside
