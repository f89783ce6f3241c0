// The Box2D side of the 2D world. Objects map to bodies by their world x/y position and the turn
// of their x axis about z; colliders without a body of their own or of an ancestor sit on a fixed
// body of their object. Events are found by comparing the touching collider pairs of consecutive
// steps, keyed by collider ids, so their order never depends on addresses; they are delivered by
// the physics subsystem's dispatcher (platform/physics/detail/pair_events.h). Private to
// platform/physics2d: the world and the 2D components reach it through PhysicsWorld2D's private
// backend().
//
// Sections: conversions; records; events; the backend. Its sources: box2d_bodies.cpp (bodies and
// their operations), box2d_colliders.cpp (colliders and fixtures), box2d_step.cpp (the step, its
// events, queries).
#pragma once

#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/numbers.h"
#include "platform/core/scene_object.h"
#include "platform/physics/detail/pair_events.h"
#include "platform/physics2d/collider.h"
#include "platform/physics2d/rigid_body.h"
#include "platform/physics2d/world.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace seaside {

namespace physics2d {

// ---- Conversions --------------------------------------------------------------------------------

struct Pose2D {
    Vector2 position;
    float angle = 0; // radians, counter-clockwise from the world x axis
};

inline b2Vec2 toB2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}
inline bool finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool finite(const Pose2D& pose) {
    return finite(pose.position) && std::isfinite(pose.angle);
}
inline Pose2D poseOf(const Transform& t) {
    const Vector3 p = t.position();
    const Vector3 right = t.right();
    return {{p.x, p.y}, std::atan2(right.y, right.x)};
}
inline float wrapAngle(float radians) {
    return std::remainder(radians, 2.0f * b2_pi);
}
inline Vector2 withoutFrozenAxes(Vector2 v, RigidBodyConstraints2D constraints) {
    if (hasConstraint(constraints, RigidBodyConstraints2D::FreezePositionX)) v.x = 0;
    if (hasConstraint(constraints, RigidBodyConstraints2D::FreezePositionY)) v.y = 0;
    return v;
}

// ---- Records ------------------------------------------------------------------------------------

// The settings of a RigidBody2D as last handed to the simulation.
struct BodySettings {
    RigidBodyType2D type = RigidBodyType2D::Dynamic;
    RigidBodyConstraints2D constraints = RigidBodyConstraints2D::None;
    float mass = 0, gravityScale = 0, linearDrag = 0, angularDrag = 0;
};

struct BodyRecord {
    uint64_t id = 0;
    b2Body* body = nullptr;
    SceneObject* object = nullptr;
    RigidBody2D* rigidBody = nullptr; // null: the fixed body of an object's colliders
    std::vector<ColliderRecord*> colliders;
    Pose2D objectPose; // the object's pose as last read or written
    BodySettings applied;
    Vector2 velocity; // as last exchanged with the component
    float angularVelocity = 0;
    Vector2 stepStartVelocity;
    Vector2 stepStartPosition;
};

struct ColliderRecord {
    uint64_t id = 0;
    Collider2D* collider = nullptr;
    BodyRecord* owner = nullptr;
    std::vector<b2Fixture*> fixtures;
    // What the fixtures were built from.
    std::vector<float> key;
    bool trigger = false;
    Vector3 scale;
    Pose2D relative;
    int layer = 0;
};

inline ColliderRecord* recordOf(b2Fixture* fixture) {
    return reinterpret_cast<ColliderRecord*>(fixture->GetUserData().pointer);
}

} // namespace physics2d

// ---- Events -------------------------------------------------------------------------------------

// What the 2D world's events carry and which hooks hear them (platform/physics/detail/pair_events.h).
struct Events2D {
    using Collider = Collider2D;
    using Body = RigidBody2D;
    using Vector = Vector2;
    using Point = ContactPoint2D;
    using Contact = Contact2D;
    using Volume = VolumeEvent2D;

    // 2D points carry no normal: both sides see the same ones.
    static constexpr bool kFlipPoints = false;
    static constexpr void (Component::*kContactHooks[3])(const Contact2D&) = {
        &Component::onContactBegin2D, &Component::onContactStay2D, &Component::onContactEnd2D};
    static constexpr void (Component::*kVolumeHooks[3])(const VolumeEvent2D&) = {
        &Component::onVolumeEnter2D, &Component::onVolumeStay2D, &Component::onVolumeExit2D};

    static Contact2D contact(Collider2D& own, Collider2D& other, RigidBody2D* otherBody,
                             std::span<const ContactPoint2D> points, Vector2 normal, Vector2 relativeVelocity,
                             Vector2 /*impulse: not reported in 2D*/) {
        return {&other, otherBody,       otherBody ? &otherBody->object() : &other.object(), &own, points,
                normal, relativeVelocity};
    }
    static VolumeEvent2D volume(Collider2D& own, Collider2D& other, RigidBody2D* otherBody) {
        return {&other, otherBody, &other.object(), &own};
    }
};

// ---- The backend --------------------------------------------------------------------------------

class PhysicsBackend2D final : public b2ContactFilter {
public:
    PhysicsBackend2D();
    PhysicsBackend2D(const PhysicsBackend2D&) = delete;
    PhysicsBackend2D& operator=(const PhysicsBackend2D&) = delete;

    Vector2 gravity() const { return physics2d::fromB2(world_.GetGravity()); }
    void setGravity(Vector2 gravity) { world_.SetGravity(physics2d::toB2(gravity)); }
    void setLayerRule(std::function<bool(int, int)> layersCollide) {
        layersCollide_ = std::move(layersCollide);
    }

    // Advances the simulation by `seconds`, writes the bodies' poses and velocities back to
    // their objects, then delivers the contact and volume events of the step.
    void step(float seconds);
    physics2d::ColliderRecord* overlapPoint(Vector2 point, LayerMask layers);

    // Called by the components as they activate and deactivate.
    void addBody(RigidBody2D& body);
    void removeBody(RigidBody2D& body);
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);

    // Body operations of RigidBody2D; they do nothing while the body is not in the world.
    // `local`: the force is given in the body's frame and turns with it.
    void applyForce(RigidBody2D& body, Vector2 force, const Vector2* worldPoint, bool impulse,
                    bool local = false);
    void applyTorque(RigidBody2D& body, float torque, bool impulse);
    void wakeUp(RigidBody2D& body);
    bool isSleeping(const RigidBody2D& body) const;

private:
    using BodyRecord = physics2d::BodyRecord;
    using ColliderRecord = physics2d::ColliderRecord;
    using Pose2D = physics2d::Pose2D;
    using Event = detail::PairEvent<Events2D>;

    struct PairKey {
        uint64_t low = 0, high = 0;
        bool volume = false;
        auto operator<=>(const PairKey&) const = default;
    };
    // A touching Box2D contact of the step; a pair of colliders may have several (one per
    // fixture pair).
    struct Touch {
        PairKey key;
        b2Contact* contact = nullptr;
        bool fixtureAIsLow = false;
        uint32_t order = 0;
    };

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    // ---- Bodies (box2d_bodies.cpp) ----
    BodyRecord& newBody(SceneObject& object, RigidBody2D* rigidBody, b2BodyType type);
    void deleteBody(BodyRecord& record);
    BodyRecord& fixedBodyOf(SceneObject& object);
    // The body of the object or of its nearest ancestor, else the object's fixed body.
    BodyRecord& ownerFor(Collider2D& collider);
    static void reportNotFinite(const SceneObject& object, const char* what);
    // Follows the object when something other than the simulation moved it.
    void followObject(BodyRecord& record);
    // Box2D derives mass from the shapes; the body's mass is the authored one, with the turning
    // inertia of the shapes scaled to it.
    void applyMass(BodyRecord& record);
    void applySettings(BodyRecord& record);
    // Velocities the component's fields were given since they were last exchanged.
    void applyVelocity(BodyRecord& record);
    void readVelocity(BodyRecord& record);
    void syncBody(BodyRecord& record);

    // ---- Colliders (box2d_colliders.cpp) ----
    Pose2D placementIn(const BodyRecord& owner, const Collider2D& collider) const;
    void destroyFixtures(ColliderRecord& record);
    void buildFixtures(ColliderRecord& record);
    void attach(ColliderRecord& record);
    void detach(ColliderRecord& record);
    bool needsRebuild(ColliderRecord& record);
    void syncCollider(ColliderRecord& record);
    // Changes made to objects and components since the last step reach the simulation.
    void syncFromScene();
    // Colliders in the subtree of `object` whose nearest body changed are attached anew.
    void reattachSubtree(SceneObject& object);

    // ---- The step and its events (box2d_step.cpp) ----
    void beforeStep();
    void afterStep();
    // The body's pose onto its object: x and y of the position, the turn about the world z axis
    // (z and any tilt stay as they were).
    void writePose(BodyRecord& record);
    // The pairs touching now against those of the last step: begins, stays and ends.
    void queueStepEvents();
    // An event of the pair with its parties as they are now (no points).
    Event eventOf(detail::EventKind kind, const PairKey& key) const;
    // Pairs of a collider leaving the world end now, while both parties are still whole.
    void endPairsOf(uint64_t id);
    void deliver();

    b2World world_{b2Vec2(0.0f, -9.81f)};
    std::function<bool(int, int)> layersCollide_;
    std::map<uint64_t, std::unique_ptr<BodyRecord>> bodies_;
    std::map<uint64_t, std::unique_ptr<ColliderRecord>> colliders_;
    std::unordered_map<const SceneObject*, BodyRecord*> fixedBodies_;
    std::vector<PairKey> touching_; // in key order
    uint64_t nextId_ = 1;

    // Scratch kept from step to step, to spare allocations.
    std::vector<float> scratchKey_;
    std::vector<Shape2D> scratchParts_;
    std::vector<Touch> touches_;
    std::vector<PairKey> touchingNow_;
    detail::PairEventQueue<Events2D> events_;
};

} // namespace seaside
