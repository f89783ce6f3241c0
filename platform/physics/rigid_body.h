// RigidBody: makes its object move under physics. The colliders on its object and below it (down
// to the next body) form its shape; after each step the body writes its pose to the transform.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/world.h"

#include <cstdint>

namespace seaside {

struct BodyRecord;

// Axes a body may not move or turn along (world axes). Member i is bit i.
enum class RigidBodyConstraints : int32_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = 0b000111,
    FreezeRotation = 0b111000,
    FreezeAll = 0b111111,
};
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool hasConstraint(RigidBodyConstraints set, RigidBodyConstraints c) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(c)) != 0;
}

class RigidBody final : public Component {
public:
    RigidBody() = default;
    // Copies the settings and the motion of the original.
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    // Metres per second, world space.
    Vector3 velocity() const;
    void setVelocity(const Vector3& velocity);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& velocity);
    // Velocity of the body's material at a world point (turning included).
    Vector3 pointVelocity(const Vector3& worldPoint) const;

    // Kilograms; clamped to 1e-7..1e9 (NaN reads as 1).
    float mass() const { return mass_; }
    void setMass(float mass);
    // Each step divides the velocity by (1 + drag * step); negative values count as 0.
    float drag() const { return drag_; }
    void setDrag(float drag) { drag_ = drag; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag) { angularDrag_ = drag; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // Kinematic bodies ignore forces and gravity; they move only by MovePosition, MoveRotation
    // or their transform, and push dynamic bodies out of the way.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    // In the object's local frame (rotation only, scale ignored).
    Vector3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const Vector3& center);
    Vector3 worldCenterOfMass() const;
    RigidBodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidBodyConstraints constraints);
    // Linear speed (m/s; rad/s for turning) under which a resting body falls asleep after 2 s.
    // 0 or less: it never sleeps.
    float sleepThreshold() const { return sleepThreshold_; }
    void setSleepThreshold(float threshold);

    // The body's pose: the object's pose as of the last step or move.
    Vector3 position() const;
    Quaternion rotation() const;

    // Forces at the centre of mass, in world or local axes. Kinematic bodies ignore them.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // A force at a world point: it also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // A push away from `position`, falling off linearly to 0 at `radius` from it (measured to
    // the nearest point of the body's bounds); none beyond it. A radius of 0 or less pushes at
    // full strength at any distance. upwardsModifier lowers the centre for the direction only,
    // so the push lifts.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // Kinematic bodies travel there during the next step, pushing what lies in the way; dynamic
    // bodies are placed there at once, keeping their velocity.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    void onActivate() override;
    void onDeactivate() override;

    static void reflect(TypeBuilder<RigidBody>& type);

private:
    friend class PhysicsBackend;

    void applyForce(const Vector3& force, ForceMode mode);
    void applyTorque(const Vector3& torque, ForceMode mode);

    Vector3 velocity_;
    Vector3 angularVelocity_;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Vector3 centerOfMass_;
    RigidBodyConstraints constraints_ = RigidBodyConstraints::None;
    float sleepThreshold_ = 0.8f;
    BodyRecord* record_ = nullptr;
};

} // namespace seaside
