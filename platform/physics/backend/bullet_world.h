// The Bullet side of the 3D world: records tying colliders and bodies to Bullet objects, the
// fixed step with its transform sync and contact bookkeeping, and the queries. Private to
// platform/physics: the world and the physics components reach it through PhysicsWorld's private
// backend(), the vehicles through world().
//
// Sections: conversions; events; records; collision setup; the backend. Its sources:
// bullet_world.cpp (construction, layers, pair filter), bullet_pairs.cpp (the collision setup: the
// narrowphase of pairs with a trigger), bullet_shapes.cpp (colliders), bullet_bodies.cpp (bodies),
// bullet_step.cpp (the step and its events), bullet_queries.cpp (queries).
#pragma once

#include "platform/physics/collider.h"
#include "platform/physics/detail/pair_events.h"
#include "platform/core/numbers.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace seaside {

class Collider;
class Transform;
class VehicleSystem;
struct BodyRecord;

// ---- Conversions --------------------------------------------------------------------------------

inline btVector3 toBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// ---- Events -------------------------------------------------------------------------------------

// What the 3D world's events carry and which hooks hear them (platform/physics/detail/pair_events.h).
struct Events3D {
    using Collider = seaside::Collider;
    using Body = RigidBody;
    using Vector = Vector3;
    using Point = ContactPoint;
    using Contact = seaside::Contact;
    using Volume = VolumeEvent;

    static constexpr bool kFlipPoints = true;
    static void flip(ContactPoint& point) { point.normal = -point.normal; }
    static constexpr void (Component::*kContactHooks[3])(const Contact&) = {
        &Component::onContactBegin, &Component::onContactStay, &Component::onContactEnd};
    static constexpr void (Component::*kVolumeHooks[3])(const VolumeEvent&) = {
        &Component::onVolumeEnter, &Component::onVolumeStay, &Component::onVolumeExit};

    static Contact contact(Collider& own, Collider& other, RigidBody* otherBody,
                           std::span<const ContactPoint> points, const Vector3& normal,
                           const Vector3& relativeVelocity, const Vector3& impulse) {
        return {&other,
                otherBody,
                otherBody ? &otherBody->object() : &other.object(),
                &own,
                points,
                normal,
                relativeVelocity,
                impulse};
    }
    static VolumeEvent volume(Collider& own, Collider& other, RigidBody* otherBody) {
        return {&other, otherBody, &other.object(), &own};
    }
};

// ---- Records ------------------------------------------------------------------------------------

// The local values of a transform and of each of its ancestors, taken when the physics read its
// world pose. While they are the same bit for bit, so is the world pose, and it need not be
// worked out again (a walk up the parents with a product and a square root at each).
class TransformChain {
public:
    // Takes the chain only when the pose read from it is finite: a NaN never compares equal, so
    // such a pose is read anew each time, as before.
    void take(const Transform& transform, bool finitePose);
    bool same(const Transform& transform) const;
    void clear() { links_.clear(); }

private:
    struct Link {
        const Transform* transform;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Link> links_;
};

// What a Bullet collision object's user index says its user pointer is.
enum RecordKind : int { kColliderRecord = 1, kBodyRecord = 2 };
// Flags of every collision object of the engine: contacts take their materials (bullet_world.cpp).
inline constexpr int kOurFlags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;

// A collider in the world. Static colliders and triggers own a collision object; the solid
// colliders of a body are part of the body's shape.
struct ColliderRecord {
    Collider* collider = nullptr;
    uint64_t id = 0; // order of joining: sorts pairs and events
    BodyRecord* body = nullptr;
    bool trigger = false;
    int layer = 0;
    std::unique_ptr<btCollisionShape> shape;
    bool shapeForBody = false; // concave meshes collide as their hull on a body
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;
    Vector3 scale;                                  // the world scale the shape was built for
    btTransform local = btTransform::getIdentity(); // in the body's frame
    // Static colliders: the pose the object was placed at, and the chain and centre it was
    // checked with at the last step.
    Vector3 placedPosition;
    Quaternion placedRotation;
    TransformChain checkedChain;
    Vector3 checkedCenter;
    // Colliders on an object below their body's: the local pose they were placed from.
    Vector3 placedLocalPosition;
    Quaternion placedLocalRotation;
    Vector3 placedLocalScale;
    // Its object's parent when it was placed: another parent may mean another body.
    const Transform* placedParent = nullptr;
    std::vector<uint64_t> partners; // colliders it is touching
};

struct BodyRecord {
    RigidBody* body = nullptr;
    uint64_t id = 0;
    int layer = 0;
    std::unique_ptr<btRigidBody> rigidBody;
    std::unique_ptr<btCompoundShape> compound; // when its shape is not one collider's alone
    std::vector<ColliderRecord*> solids;       // by id; compound child i is solids[i]
    std::vector<ColliderRecord*> triggers;
    bool inWorld = false;
    bool needsRebuild = false;
    // The transform pose after the last write, to tell when something else moved it.
    Vector3 writtenPosition;
    Quaternion writtenRotation;
    bool hasMoveTarget = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    btVector3 velocityBeforeStep{0, 0, 0};
};

// Records in the order they joined (ascending ids), so walks are deterministic and cheap.
template <class Record> class RecordTable {
public:
    using Items = std::vector<std::unique_ptr<Record>>;

    // Ids only grow, so a new record goes last.
    Record& add(std::unique_ptr<Record> record) { return *items_.emplace_back(std::move(record)); }
    void erase(uint64_t id) {
        auto it = lowerBound(id);
        if (it != items_.end() && (*it)->id == id) items_.erase(it);
    }
    Record* find(uint64_t id) {
        auto it = lowerBound(id);
        return it != items_.end() && (*it)->id == id ? it->get() : nullptr;
    }
    typename Items::iterator begin() { return items_.begin(); }
    typename Items::iterator end() { return items_.end(); }

private:
    typename Items::iterator lowerBound(uint64_t id) {
        return std::lower_bound(items_.begin(), items_.end(), id,
                                [](const std::unique_ptr<Record>& r, uint64_t key) { return r->id < key; });
    }
    Items items_;
};

// ---- Collision setup ----------------------------------------------------------------------------

// A pair counts as touching while its closest points are at most this far apart (metres), so a
// resting contact does not flicker.
inline constexpr float kTouchDistance = 0.005f;

// Marks the collision shapes of triggers (btCollisionShape's user index).
inline constexpr int kTriggerShape = 1;

// Penetration depths as Bullet works them out (GJK and EPA), except for a trigger's shape: a
// trigger only asks whether it touches, and shapes whose cores overlap touch however deep they
// are, so it is reported as touching at depth 0 without the expanding polytope.
class TriggerPenetration final : public btConvexPenetrationDepthSolver {
public:
    bool calcPenDepth(btSimplexSolverInterface& simplex, const btConvexShape* a, const btConvexShape* b,
                      const btTransform& ta, const btTransform& tb, btVector3& axis, btVector3& onA,
                      btVector3& onB, btIDebugDraw* draw) override;

private:
    btGjkEpaPenetrationDepthSolver epa_;
};

// Bullet's default collision setup with TriggerPenetration in its convex pair algorithm.
class CollisionConfiguration final : public btDefaultCollisionConfiguration {
public:
    CollisionConfiguration();

private:
    TriggerPenetration penetration_;
};

// Runs the narrowphase of each broadphase pair. A pair with a trigger starts every step it is
// tested from an empty manifold, so it touches by this step's shapes alone, and a capsule or a
// box against a box is answered from their geometry when that answer is clear.
class CollisionDispatcher final : public btCollisionDispatcher {
public:
    explicit CollisionDispatcher(btCollisionConfiguration* configuration);

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    btManifoldArray manifolds_; // scratch
};

// ---- The backend --------------------------------------------------------------------------------

class PhysicsBackend {
public:
    PhysicsBackend();
    ~PhysicsBackend();
    PhysicsBackend(const PhysicsBackend&) = delete;
    PhysicsBackend& operator=(const PhysicsBackend&) = delete;

    // The Bullet world, for platform code that adds its own Bullet objects (vehicles).
    btDiscreteDynamicsWorld& world() { return world_; }
    // The wheel colliders' vehicles, stepped before each simulation step; made on first use.
    VehicleSystem& vehicles();
    static btRigidBody* bulletBody(const RigidBody& body);

    Vector3 gravity() const;
    void setGravity(const Vector3& gravity);
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const { return (collides_[a] >> b) & 1u; }

    // Colliders: on activation, on deactivation, after a change of shape or kind.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);

    // Bodies: on activation and deactivation; after a change of settings or of the centre of mass.
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void bodySettingsChanged(BodyRecord& body);
    void rebuildBody(BodyRecord& body);
    // Places the body where its transform says, keeping its velocity.
    void teleport(BodyRecord& body);
    // Teleports it when something other than the physics moved its transform since the last write.
    void followTransform(BodyRecord& body);
    static bool movedSinceWrite(const BodyRecord& body);
    btTransform bodyFrame(const BodyRecord& body, const Vector3& position, const Quaternion& rotation) const;

    void step(float seconds);

    std::vector<RaycastHit> raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    LayerMask mask, bool triggers, bool all) const;
    // The same ray tested against the given objects only, which must hold every object whose
    // broadphase bounds the ray crosses (those in a box round it: objectsInBox). With `all` the
    // hits are the same as raycast's, in the same order.
    std::vector<RaycastHit> raycastAmong(const std::vector<const btCollisionObject*>& candidates,
                                         const Vector3& origin, const Vector3& direction, float maxDistance,
                                         LayerMask mask, bool triggers, bool all) const;
    void objectsInBox(const btVector3& min, const btVector3& max, std::vector<const btCollisionObject*>& found) const;
    std::optional<RaycastHit> sphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                         float maxDistance, LayerMask mask, bool triggers) const;
    std::vector<Collider*> overlapSphere(const Vector3& center, float radius, LayerMask mask,
                                         bool triggers) const;
    bool anyBoundsInBox(const Vector3& min, const Vector3& max, LayerMask mask, bool triggers) const;

    // The collider a Bullet object stands for (child: the compound child or -1); null if none.
    static ColliderRecord* colliderOf(const btCollisionObject* object, int child);
    // Whether two Bullet objects may touch (layers, bodies, triggers); the broadphase asks.
    bool mayInteract(const btCollisionObject& a, const btCollisionObject& b) const;
    bool acceptsInQuery(const ColliderRecord& collider, LayerMask mask, bool triggers) const;
    bool mayQuery(const btCollisionObject& object, LayerMask mask, bool triggers) const;

private:
    using Event = detail::PairEvent<Events3D>;
    struct PairKey {
        uint64_t low = 0, high = 0;
        friend bool operator==(const PairKey&, const PairKey&) = default;
        friend bool operator<(const PairKey& a, const PairKey& b) {
            return a.low != b.low ? a.low < b.low : a.high < b.high;
        }
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<uint64_t>()(k.low * 0x9E3779B97F4A7C15ull ^ k.high);
        }
    };
    struct PairState {
        Collider* low = nullptr;
        Collider* high = nullptr;
        bool volume = false;
        uint32_t seenStep = 0;
    };
    // Colliders touching in one manifold: all of its close points, or one of them when a
    // compound body makes each point's colliders differ.
    struct Touch {
        PairKey key;
        ColliderRecord* first; // the manifold's body 0 side
        ColliderRecord* second;
        const btPersistentManifold* manifold;
        int point; // -1: every close point of the manifold
        uint32_t order;
    };
    class PairFilter : public btOverlapFilterCallback {
    public:
        explicit PairFilter(const PhysicsBackend& backend) : backend_(backend) {}
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

    private:
        const PhysicsBackend& backend_;
    };

    static PairKey keyOf(const ColliderRecord& a, const ColliderRecord& b) {
        return a.id < b.id ? PairKey{a.id, b.id} : PairKey{b.id, a.id};
    }

    // Builds the record's Bullet shape for the collider as it is now; false (logged) when it
    // cannot take part.
    bool buildShape(ColliderRecord& record, bool forBody);
    std::unique_ptr<btCollisionShape> meshShape(ColliderRecord& record, bool forBody, std::string& why);
    void attach(ColliderRecord& record, BodyRecord* body);
    // Takes the collider out of its body or out of the world; true when its body must rebuild.
    bool detach(ColliderRecord& record);
    void placeStatic(ColliderRecord& record);
    void placeTrigger(ColliderRecord& record);
    btTransform colliderLocal(const ColliderRecord& record, const BodyRecord& body) const;
    BodyRecord* ownerFor(const Collider& collider) const;
    void applyBodySettings(BodyRecord& body);
    void addObject(btCollisionObject& object);
    void refilter(btCollisionObject& object);
    void refilterAll();
    void refreshShape(ColliderRecord& record);
    Vector3 velocityBefore(const ColliderRecord& record) const;
    // Whether a component whose type overrides the stay hook (of contacts, or of volumes) is on
    // the collider's object or its body's: stays no one can hear are not prepared.
    bool heard(const ColliderRecord& record, bool volume) const;

    // Before the step: what changed on the colliders, then on the bodies, since the last one.
    void syncColliders();
    void syncBodies(float seconds);
    void writeBack();
    // After the step: the touching colliders of Bullet's manifolds, the begins and stays they
    // make, the ends of the pairs that no longer touch.
    void gatherTouches();
    void queueTouching();
    void queueEnded();
    void queueEnd(const PairKey& key, const PairState& state);
    // Ends at once every pair the collider is part of (it is leaving the world).
    void endPairsOf(ColliderRecord& record);
    void unlinkPartners(uint64_t a, uint64_t b);
    void deliver();

    CollisionConfiguration configuration_;
    CollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    PairFilter filter_{*this};
    std::unique_ptr<btCompoundShape> emptyShape_;
    btVector3 gravity_{0, -9.81f, 0};
    uint32_t collides_[32];

    uint64_t nextId_ = 1;
    RecordTable<ColliderRecord> colliders_;
    RecordTable<BodyRecord> bodies_;
    std::unordered_map<PairKey, PairState, PairHash> pairs_;
    uint32_t stepCount_ = 0;

    // Scratch of each step, kept to spare allocations.
    std::vector<Touch> touches_;
    detail::PairEventQueue<Events3D> events_;
    std::unique_ptr<VehicleSystem> vehicles_;
};

} // namespace seaside
