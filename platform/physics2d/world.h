// The 2D physics world: rigid bodies and colliders of scene objects in the x/y plane, their
// contact and volume events, and point queries. Box2D stays behind the private backend.
#pragma once

#include "platform/core/math.h"
#include "platform/physics/layers.h"
#include "platform/reflect/reflect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace seaside {

class Collider2D;
class RigidBody2D;
class SceneObject;
class PhysicsBackend2D;

struct ContactPoint2D {
    Vector2 point;
    // Negative while the shapes overlap.
    float separation = 0;
};

// One contact as seen by one party: `collider`, `body` and `object` are the other party,
// `ownCollider` the receiver's collider. `object` is the other body's object, or the other
// collider's object when that collider has no body. `normal` points from the other party into
// this one; `relativeVelocity` is the other body's velocity minus this one's at the start of the
// step that produced the event. Ends carry no points. Pointers and points are valid during the
// call only.
struct Contact2D {
    Collider2D* collider = nullptr;
    RigidBody2D* body = nullptr;
    SceneObject* object = nullptr;
    Collider2D* ownCollider = nullptr;
    std::span<const ContactPoint2D> points;
    Vector2 normal;
    Vector2 relativeVelocity;
};

// A collider entering, staying in or leaving a volume (either collider may be the volume):
// `collider`, `body` and `object` (the other collider's object) are the other party.
struct VolumeEvent2D {
    Collider2D* collider = nullptr;
    RigidBody2D* body = nullptr;
    SceneObject* object = nullptr;
    Collider2D* ownCollider = nullptr;
};

struct PointHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    explicit operator bool() const { return collider != nullptr; }
};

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

    // The collider at a world point on a layer of the mask (volumes included); when several
    // overlap it, the one with the lowest id. The hit's point is the query point.
    PointHit2D overlapPoint(Vector2 point, LayerMask mask = kAllLayers);

private:
    friend class Engine;
    friend class Collider2D;
    friend class RigidBody2D;

    // Advances the simulation by `seconds`, writes the bodies' poses and velocities back to
    // their objects, then delivers the contact and volume events of the step.
    void step(float seconds);

    // The Box2D side (platform/physics2d/backend/box2d_world.h), for the 2D components.
    PhysicsBackend2D& backend() { return *backend_; }

    std::unique_ptr<PhysicsBackend2D> backend_;
};

} // namespace seaside
