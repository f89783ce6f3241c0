// 3D physics: the engine's world (gravity, layers and their collision matrix, queries) and the
// records that contact and volume events carry. Bodies and colliders are components.
#pragma once

#include "platform/core/math.h"
#include "platform/physics/layers.h"
#include "platform/reflect/reflect.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace seaside {

class Collider;
class RigidBody;
class SceneObject;
class PhysicsBackend;

// How RigidBody::AddForce and its relatives change the velocity (m: mass, dt: step length).
enum class ForceMode : int32_t {
    Force,          // continuous: dv = F / m * dt over the next step
    Impulse,        // at once: dv = J / m
    VelocityChange, // at once: dv = v, whatever the mass
    Acceleration,   // continuous: dv = a * dt over the next step, whatever the mass
};

// Whether a query sees trigger volumes; UseDefault follows PhysicsWorld::queriesHitTriggers.
enum class QueryTriggers : int32_t { UseDefault, Ignore, Collide };

constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

struct ContactPoint {
    Vector3 point;        // world position, midway between the two surfaces
    Vector3 normal;       // unit, from the other party towards this side
    float separation = 0; // negative while the two overlap
};

// One side's view of a contact. Pointers and points are valid during the call only.
struct Contact {
    Collider* collider = nullptr;         // the other party's collider
    RigidBody* body = nullptr;            // the other party's body; null for a static collider
    SceneObject* object = nullptr;        // the other party: its body's object, else its collider's
    Collider* ownCollider = nullptr;      // this side's collider
    std::span<const ContactPoint> points; // empty on contact end
    Vector3 normal;                       // mean of the points' normals (zero on contact end)
    Vector3 relativeVelocity;             // the other party's velocity minus this side's, before the step
    Vector3 impulse;                      // impulse the solver gave this side in the step
};

// One side's view of a trigger volume overlap. Pointers are valid during the call only.
struct VolumeEvent {
    Collider* collider = nullptr;    // the other collider
    RigidBody* body = nullptr;       // its body; null for a static collider
    SceneObject* object = nullptr;   // the other collider's object
    Collider* ownCollider = nullptr; // this side's collider
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;     // the surface normal at the point
    float distance = 0; // from the origin along the direction
    Collider* collider = nullptr;
    RigidBody* body = nullptr;     // the collider's body; null when static
    SceneObject* object = nullptr; // the collider's object
};

// The 3D world of one engine (Engine::physics). Steps run in the engine's physics phase; queries
// see the world as the last step left it, plus the bodies and colliders added, removed or moved
// through physics calls since.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Metres per second squared; (0, -9.81, 0) by default.
    Vector3 gravity() const;
    void setGravity(const Vector3& gravity);

    // The collision matrix: every pair of layers 0..31 collides until told otherwise. A layer
    // outside 0..31 logs an error and changes nothing.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Whether queries asked with QueryTriggers::UseDefault see trigger volumes; true by default.
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // The nearest collider on a layer of the mask along the ray (direction need not be unit).
    std::optional<RaycastHit> raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance = kUnlimitedDistance, LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::UseDefault) const;
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = kUnlimitedDistance, LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::UseDefault) const;
    // The first collider a sphere of the radius meets when swept along the ray; colliders it
    // overlaps at the start are not seen.
    std::optional<RaycastHit> sphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                         float maxDistance = kUnlimitedDistance, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseDefault) const;
    // The colliders overlapping the sphere, in the order they joined the world.
    std::vector<Collider*> overlapSphere(const Vector3& center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseDefault) const;
    // Whether the bounds of a collider on a layer of the mask overlap the box: a cheap test that
    // errs towards true, so a caller may skip queries inside a box where nothing can be hit.
    bool anyBoundsInBox(const Vector3& min, const Vector3& max, LayerMask mask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::UseDefault) const;

private:
    friend class Engine;
    friend class Collider;
    friend class RigidBody;
    friend class WheelCollider;

    // One fixed step (the engine's physics phase): the simulation, then the contact and volume
    // events of the step.
    void step(float seconds);

    // The Bullet side (platform/physics/backend/bullet_world.h), for the physics components.
    PhysicsBackend& backend() { return *backend_; }

    bool seesTriggers(QueryTriggers triggers) const {
        return triggers == QueryTriggers::UseDefault ? queriesHitTriggers_
                                                     : triggers == QueryTriggers::Collide;
    }

    std::unique_ptr<PhysicsBackend> backend_;
    bool queriesHitTriggers_ = true;
};

} // namespace seaside
