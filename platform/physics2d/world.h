// The 2D physics world: rigid bodies and colliders of scene objects in the x/y plane, their
// contact and volume events, and point queries. The simulation backend stays inside the .cpp.
#pragma once

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/reflect/reflect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace seaside {

class Collider2D;
class RigidBody2D;
class SceneObject;

struct ContactPoint2D {
    Vector2 point;
    // Negative while the shapes overlap.
    float separation = 0;
};

// One contact as seen by one party: `collider`, `rigidBody` and `object` are the other party,
// `ownCollider` the receiver's collider. `object` is the other body's object, or the other
// collider's object when that collider has no body. `normal` points from the other party into
// this one; `relativeVelocity` is the other body's velocity minus this one's at the start of the
// step that produced the event. Ends carry no points.
struct Contact2D {
    Collider2D* collider = nullptr;
    RigidBody2D* rigidBody = nullptr;
    SceneObject* object = nullptr;
    Collider2D* ownCollider = nullptr;
    std::vector<ContactPoint2D> points;
    Vector2 normal;
    Vector2 relativeVelocity;
};

// A collider entering, staying in or leaving a volume (either collider may be the volume):
// `collider`, `rigidBody` and `object` (the other collider's object) are the other party.
struct VolumeEvent2D {
    Collider2D* collider = nullptr;
    RigidBody2D* rigidBody = nullptr;
    SceneObject* object = nullptr;
    Collider2D* ownCollider = nullptr;
};

struct PointHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    explicit operator bool() const { return collider != nullptr; }
};

constexpr LayerMask kAllLayers2D{0xffffffffu};

namespace physics2d {
struct BodyRecord;
struct ColliderRecord;
} // namespace physics2d

// One per engine. Steps in the engine's physics phase at the fixed step, then delivers its
// events to the components of the objects involved, in the order of the colliders' ids.
class PhysicsWorld2D {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    Vector2 gravity() const;
    void setGravity(Vector2 gravity);

    // Whether colliders on two layers may touch; without a rule every pair does. Asked when two
    // colliders first come near each other.
    void setLayerRule(std::function<bool(int a, int b)> layersCollide);

    // The collider at a world point on one of `layers` (volumes included); when several overlap
    // it, the one with the lowest id. The hit's point is the query point.
    PointHit2D OverlapPoint(Vector2 point, LayerMask layers = kAllLayers2D);

    // The body a collider is attached to (its own object's, else the nearest ancestor's).
    RigidBody2D* attachedBody(const Collider2D& collider) const;

    struct Impl;

private:
    friend class Engine;
    friend class Collider2D;
    friend class RigidBody2D;

    // Advances the simulation by `seconds`, writes the bodies' poses and velocities back to
    // their objects, then delivers the contact and volume events of the step.
    void step(float seconds);

    // Called by the components as they activate and deactivate.
    void addBody(RigidBody2D& body);
    void removeBody(RigidBody2D& body);
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);

    // Body operations of RigidBody2D; they do nothing while the body is not in the world.
    // `local`: the force is given in the body's frame and turns with it.
    void applyForce(RigidBody2D& body, Vector2 force, const Vector2* worldPoint, bool impulse, bool local = false);
    void applyTorque(RigidBody2D& body, float torque, bool impulse);
    void wakeUp(RigidBody2D& body);
    bool isSleeping(const RigidBody2D& body) const;

    std::unique_ptr<Impl> impl_;
};

} // namespace seaside
