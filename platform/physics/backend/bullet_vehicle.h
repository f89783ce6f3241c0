// The Bullet side of vehicles: gathers the wheel colliders under each dynamic body into a raycast
// vehicle and runs them before each simulation step. Private to platform/.
#pragma once

#include <memory>
#include <vector>

namespace seaside {

class PhysicsBackend;
class RigidBody;
class WheelCollider;

// Steps every vehicle in the wheels' order of joining, before the simulation step, so the
// suspension and tyre impulses act in the step together with gravity. Bodies are looked up anew
// at each step: one that left the world is never touched.
class VehicleSystem {
public:
    explicit VehicleSystem(PhysicsBackend& backend);
    ~VehicleSystem();
    VehicleSystem(const VehicleSystem&) = delete;
    VehicleSystem& operator=(const VehicleSystem&) = delete;

    // Wheels: on activation and deactivation.
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);

    void step(float seconds);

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
