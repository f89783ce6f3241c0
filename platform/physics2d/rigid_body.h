// A rigid body of the 2D physics: moves its object in the x/y plane and turns it about z. The
// colliders of its object and of descendants without a body of their own move with it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics2d/world.h"

#include <cstdint>

namespace seaside {

namespace physics2d {
struct BodyRecord;
struct ColliderRecord;
} // namespace physics2d

enum class RigidBodyType2D : int32_t { Dynamic, Kinematic, Static };

// A mask: FreezePositionX = 1, FreezePositionY = 2, FreezeRotation = 4.
enum class RigidBodyConstraints2D : int32_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};

constexpr RigidBodyConstraints2D operator|(RigidBodyConstraints2D a, RigidBodyConstraints2D b) {
    return static_cast<RigidBodyConstraints2D>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool hasConstraint(RigidBodyConstraints2D set, RigidBodyConstraints2D which) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(which)) == static_cast<int32_t>(which);
}

// Force: a push spread over the next physics step (newtons). Impulse: a change of momentum at
// once (newton-seconds), so the velocity changes by impulse / mass before the call returns.
enum class ForceMode2D : int32_t { Force, Impulse };

class RigidBody2D : public Component {
public:
    RigidBody2D() = default;
    RigidBody2D(const RigidBody2D& other);

    // World units per second; read back after every step, written into the simulation when set.
    Vector2 velocity;
    // Degrees per second, counter-clockwise positive.
    float angularVelocity = 0;
    // Kilograms; values below 0.0001 (or not a number) count as 0.0001.
    float mass = 1;
    float gravityScale = 1;
    // Fractions of the speed lost per second (linear and turning).
    float linearDrag = 0;
    float angularDrag = 0.05f;
    RigidBodyType2D bodyType = RigidBodyType2D::Dynamic;
    RigidBodyConstraints2D constraints = RigidBodyConstraints2D::None;

    void onActivate() override;
    void onDeactivate() override;

    // Only dynamic bodies in the world respond; world-space vectors.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // A force in the body's own frame: it turns with the body.
    void AddRelativeForce(Vector2 localForce, ForceMode2D mode = ForceMode2D::Force);
    // Newton-metres (or newton-metre-seconds as an impulse), counter-clockwise positive.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool isSleeping() const;
    void wakeUp();

    static void reflect(TypeBuilder<RigidBody2D>& type);

private:
    friend class PhysicsBackend2D;
    physics2d::BodyRecord* record_ = nullptr;
};

} // namespace seaside
