// The 2D world on Box2D. Objects map to bodies by their world x/y position and the turn of their
// x axis about z; colliders without a body of their own or of an ancestor sit on a fixed body
// of their object. Events are found by comparing the touching collider pairs of consecutive
// steps, keyed by collider ids, so their order never depends on addresses.
//
// Sections: records; helpers; the world's state; bodies; colliders; events; stepping; queries.
#include "platform/physics2d/world.h"

#include "platform/core/engine.h"
#include "platform/core/fault.h"
#include "platform/core/log.h"
#include "platform/physics2d/collider.h"
#include "platform/physics2d/rigid_body.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <type_traits>
#include <unordered_map>

namespace seaside {

// ---- Records ------------------------------------------------------------------------------------

namespace physics2d {

struct Pose2D {
    Vector2 position;
    float angle = 0;  // radians, counter-clockwise from the world x axis
};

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
    RigidBody2D* rigidBody = nullptr;  // null: the fixed body of an object's colliders
    std::vector<ColliderRecord*> colliders;
    Pose2D objectPose;  // the object's pose as last read or written
    BodySettings applied;
    Vector2 velocity;  // as last exchanged with the component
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

} // namespace physics2d

using namespace physics2d;

uint64_t Collider2D::colliderId() const {
    return record_ ? record_->id : 0;
}

// ---- Helpers ------------------------------------------------------------------------------------

namespace {

constexpr float kMinimumMass = 0.0001f;
constexpr float kMinimumArea = 1e-4f;
// Placement drift of a child collider, from rounding, that does not yet rebuild it.
constexpr float kPlacementTolerance = 1e-4f;
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

// Values compare by their bits, so a value that is not a number equals itself and is reported
// once, not at every step.
template <class T> bool same(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

b2Vec2 toB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

bool finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool finite(const Pose2D& pose) {
    return finite(pose.position) && std::isfinite(pose.angle);
}

Pose2D poseOf(const Transform& t) {
    const Vector3 p = t.position();
    const Vector3 right = t.right();
    return {{p.x, p.y}, std::atan2(right.y, right.x)};
}

float wrapAngle(float radians) {
    return std::remainder(radians, 2.0f * b2_pi);
}

b2BodyType b2TypeOf(RigidBodyType2D type) {
    switch (type) {
    case RigidBodyType2D::Kinematic: return b2_kinematicBody;
    case RigidBodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}

BodySettings settingsOf(const RigidBody2D& rb) {
    return {rb.bodyType, rb.constraints, rb.mass, rb.gravityScale, rb.linearDrag, rb.angularDrag};
}

Vector2 withoutFrozenAxes(Vector2 v, RigidBodyConstraints2D constraints) {
    if (hasConstraint(constraints, RigidBodyConstraints2D::FreezePositionX)) v.x = 0;
    if (hasConstraint(constraints, RigidBodyConstraints2D::FreezePositionY)) v.y = 0;
    return v;
}

ColliderRecord* recordOf(b2Fixture* fixture) {
    return reinterpret_cast<ColliderRecord*>(fixture->GetUserData().pointer);
}

// Corners closer than Box2D welds them are one corner.
std::vector<b2Vec2> weldCorners(const std::vector<b2Vec2>& corners) {
    std::vector<b2Vec2> kept;
    for (const b2Vec2& c : corners) {
        bool near = false;
        for (const b2Vec2& k : kept)
            near = near || b2DistanceSquared(c, k) < b2_linearSlop * b2_linearSlop;
        if (!near) kept.push_back(c);
    }
    return kept;
}

float polygonArea(const std::vector<b2Vec2>& corners) {
    float twice = 0;
    for (size_t i = 0; i < corners.size(); ++i)
        twice += b2Cross(corners[i], corners[(i + 1) % corners.size()]);
    return std::abs(twice) * 0.5f;
}

struct PairKey {
    uint64_t low = 0, high = 0;
    bool volume = false;
    auto operator<=>(const PairKey&) const = default;
};

struct PairContact {
    std::vector<ContactPoint2D> points;
    Vector2 lowToHigh;  // the contact normal, from the lower id's collider towards the other
};

enum class EventKind { Begin, Stay, End };

// Everything an event needs, taken while both colliders are still in the world.
struct PendingEvent {
    EventKind kind = EventKind::Begin;
    PairKey key;
    Ref<Collider2D> low, high;
    Ref<RigidBody2D> lowBody, highBody;
    PairContact contact;
    Vector2 lowVelocity, highVelocity;
};

} // namespace

// ---- The world's state --------------------------------------------------------------------------

struct PhysicsWorld2D::Impl : b2ContactFilter {
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::function<bool(int, int)> layersCollide;
    std::map<uint64_t, std::unique_ptr<BodyRecord>> bodies;
    std::map<uint64_t, std::unique_ptr<ColliderRecord>> colliders;
    std::unordered_map<const SceneObject*, BodyRecord*> fixedBodies;
    std::map<PairKey, PairContact> touching;
    std::deque<PendingEvent> queue;
    bool delivering = false;
    uint64_t nextId = 1;
    std::vector<float> scratchKey;
    std::vector<Shape2D> scratchParts;

    Impl() { world.SetContactFilter(this); }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return b2ContactFilter::ShouldCollide(a, b) &&
               (!layersCollide || layersCollide(recordOf(a)->layer, recordOf(b)->layer));
    }

    // ---- Bodies ----

    BodyRecord& newBody(SceneObject& object, RigidBody2D* rigidBody, b2BodyType type) {
        auto owned = std::make_unique<BodyRecord>();
        BodyRecord& record = *owned;
        record.id = nextId++;
        record.object = &object;
        record.rigidBody = rigidBody;
        record.objectPose = poseOf(object.transform());
        b2BodyDef def;
        def.type = type;
        if (finite(record.objectPose)) {
            def.position = toB2(record.objectPose.position);
            def.angle = record.objectPose.angle;
        } else {
            reportNotFinite(object, "position or rotation");
        }
        def.userData.pointer = reinterpret_cast<uintptr_t>(&record);
        record.body = world.CreateBody(&def);
        bodies.emplace(record.id, std::move(owned));
        return record;
    }

    void deleteBody(BodyRecord& record) {
        world.DestroyBody(record.body);
        if (!record.rigidBody) fixedBodies.erase(record.object);
        bodies.erase(record.id);
    }

    BodyRecord& fixedBodyOf(SceneObject& object) {
        if (auto it = fixedBodies.find(&object); it != fixedBodies.end()) return *it->second;
        BodyRecord& record = newBody(object, nullptr, b2_staticBody);
        fixedBodies.emplace(&object, &record);
        return record;
    }

    // The body of the object or of its nearest ancestor, else the object's fixed body.
    BodyRecord& ownerFor(Collider2D& collider) {
        for (Transform* t = &collider.transform(); t; t = t->parent())
            for (RigidBody2D* rb : t->object().getComponents<RigidBody2D>())
                if (rb->record_) return *rb->record_;
        return fixedBodyOf(collider.object());
    }

    static void reportNotFinite(const SceneObject& object, const char* what) {
        Log::error("'" + object.name() + "': a 2D " + what + " that is not a finite number is ignored");
    }

    // Follows the object when something other than the simulation moved it.
    void followObject(BodyRecord& record) {
        const Pose2D pose = poseOf(record.object->transform());
        if (same(pose, record.objectPose)) return;
        record.objectPose = pose;
        if (!finite(pose)) {
            reportNotFinite(*record.object, "position or rotation");
            return;
        }
        record.body->SetTransform(toB2(pose.position), pose.angle);
        record.body->SetAwake(true);
    }

    // Box2D derives mass from the shapes; the body's mass is the authored one, with the turning
    // inertia of the shapes scaled to it.
    void applyMass(BodyRecord& record) {
        if (!record.rigidBody || record.body->GetType() != b2_dynamicBody) return;
        const float wanted = record.rigidBody->mass;
        const float mass = std::isfinite(wanted) && wanted >= kMinimumMass ? wanted : kMinimumMass;
        record.body->ResetMassData();
        b2MassData data;
        record.body->GetMassData(&data);
        if (data.mass > 0) {
            data.I *= mass / data.mass;
        } else {
            data.center.SetZero();
            data.I = 0.5f * mass;
        }
        data.mass = mass;
        record.body->SetMassData(&data);
    }

    void applySettings(BodyRecord& record) {
        RigidBody2D& rb = *record.rigidBody;
        const BodySettings wanted = settingsOf(rb);
        if (same(wanted, record.applied)) return;
        b2Body& body = *record.body;
        if (wanted.type != record.applied.type) {
            body.SetType(b2TypeOf(wanted.type));
            readVelocity(record);
        }
        body.SetFixedRotation(hasConstraint(wanted.constraints, RigidBodyConstraints2D::FreezeRotation));
        body.SetGravityScale(std::isfinite(wanted.gravityScale) ? wanted.gravityScale : 0.0f);
        body.SetLinearDamping(wanted.linearDrag > 0 && std::isfinite(wanted.linearDrag) ? wanted.linearDrag : 0.0f);
        body.SetAngularDamping(wanted.angularDrag > 0 && std::isfinite(wanted.angularDrag) ? wanted.angularDrag : 0.0f);
        record.applied = wanted;
        applyMass(record);
        body.SetAwake(true);
    }

    // Velocities the component's fields were given since they were last exchanged.
    void applyVelocity(BodyRecord& record) {
        RigidBody2D& rb = *record.rigidBody;
        if (!same(rb.velocity, record.velocity)) {
            if (finite(rb.velocity))
                record.body->SetLinearVelocity(toB2(rb.velocity));
            else
                reportNotFinite(rb.object(), "velocity");
            record.velocity = rb.velocity;
        }
        if (!same(rb.angularVelocity, record.angularVelocity)) {
            if (std::isfinite(rb.angularVelocity))
                record.body->SetAngularVelocity(rb.angularVelocity * kDegToRad);
            else
                reportNotFinite(rb.object(), "angular velocity");
            record.angularVelocity = rb.angularVelocity;
        }
    }

    void readVelocity(BodyRecord& record) {
        RigidBody2D& rb = *record.rigidBody;
        rb.velocity = record.velocity =
            withoutFrozenAxes(fromB2(record.body->GetLinearVelocity()), record.applied.constraints);
        rb.angularVelocity = record.angularVelocity = record.body->GetAngularVelocity() * kRadToDeg;
    }

    void syncBody(BodyRecord& record) {
        followObject(record);
        if (!record.rigidBody) return;
        applySettings(record);
        applyVelocity(record);
    }

    // ---- Colliders ----

    Pose2D placementIn(const BodyRecord& owner, const Collider2D& collider) const {
        if (&collider.object() == owner.object) return {};
        const Pose2D body = poseOf(owner.object->transform());
        const Pose2D own = poseOf(collider.transform());
        const b2Rot turn(-body.angle);
        return {fromB2(b2Mul(turn, toB2(own.position - body.position))), wrapAngle(own.angle - body.angle)};
    }

    void destroyFixtures(ColliderRecord& record) {
        for (b2Fixture* fixture : record.fixtures)
            record.owner->body->DestroyFixture(fixture);
        record.fixtures.clear();
    }

    void buildFixtures(ColliderRecord& record) {
        Collider2D& collider = *record.collider;
        BodyRecord& owner = *record.owner;
        destroyFixtures(record);
        followObject(owner);
        const Transform& transform = collider.transform();
        record.key.clear();
        collider.shapeKey(record.key);
        record.trigger = collider.isTrigger;
        record.scale = transform.lossyScale();
        record.relative = placementIn(owner, collider);
        record.layer = collider.object().layer();

        scratchParts.clear();
        collider.convexParts(scratchParts);
        auto local = [&](Vector2 p) {
            const Vector3 world = transform.transformPoint({p.x, p.y, 0});
            return owner.body->GetLocalPoint({world.x, world.y});
        };
        const float radiusScale = std::max(std::abs(record.scale.x), std::abs(record.scale.y));
        b2FixtureDef def;
        def.density = 1;
        def.friction = 0.4f;
        def.restitution = 0;
        def.isSensor = collider.isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&record);
        for (const Shape2D& part : scratchParts) {
            if (part.circle) {
                b2CircleShape circle;
                circle.m_p = local(part.center);
                circle.m_radius = part.radius * radiusScale;
                if (!(circle.m_radius > b2_linearSlop) || !finite(fromB2(circle.m_p))) continue;
                def.shape = &circle;
                record.fixtures.push_back(owner.body->CreateFixture(&def));
            } else {
                std::vector<b2Vec2> corners;
                for (const Vector2& corner : part.corners)
                    corners.push_back(local(corner));
                corners = weldCorners(corners);
                if (corners.size() < 3 || corners.size() > b2_maxPolygonVertices ||
                    !(polygonArea(corners) > kMinimumArea))
                    continue;
                b2PolygonShape polygon;
                polygon.Set(corners.data(), static_cast<int32>(corners.size()));
                def.shape = &polygon;
                record.fixtures.push_back(owner.body->CreateFixture(&def));
            }
        }
        if (record.fixtures.empty())
            Log::error(collider.type().shortName + " on '" + collider.object().name() +
                       "' has no area (or its outline crosses itself); it collides with nothing");
        applyMass(owner);
    }

    void attach(ColliderRecord& record) {
        BodyRecord& owner = ownerFor(*record.collider);
        record.owner = &owner;
        owner.colliders.push_back(&record);
        buildFixtures(record);
    }

    void detach(ColliderRecord& record) {
        if (!record.owner) return;
        BodyRecord& owner = *record.owner;
        destroyFixtures(record);
        std::erase(owner.colliders, &record);
        record.owner = nullptr;
        if (!owner.rigidBody && owner.colliders.empty())
            deleteBody(owner);
        else
            applyMass(owner);
    }

    bool needsRebuild(ColliderRecord& record) {
        Collider2D& collider = *record.collider;
        scratchKey.clear();
        collider.shapeKey(scratchKey);
        const bool sameKey = scratchKey.size() == record.key.size() &&
                             std::memcmp(scratchKey.data(), record.key.data(), scratchKey.size() * sizeof(float)) == 0;
        if (!sameKey || collider.isTrigger != record.trigger) return true;
        if (!same(collider.transform().lossyScale(), record.scale)) return true;
        if (&collider.object() == record.owner->object) return false;
        const Pose2D now = placementIn(*record.owner, collider);
        return (now.position - record.relative.position).length() > kPlacementTolerance ||
               std::abs(wrapAngle(now.angle - record.relative.angle)) > kPlacementTolerance;
    }

    void syncCollider(ColliderRecord& record) {
        if (!record.owner) {
            if (record.collider->object().activeInHierarchy()) attach(record);
            return;
        }
        if (needsRebuild(record)) {
            buildFixtures(record);
            return;
        }
        if (const int layer = record.collider->object().layer(); layer != record.layer) {
            record.layer = layer;
            for (b2Fixture* fixture : record.fixtures)
                fixture->Refilter();
        }
    }

    // Changes made to objects and components since the last step reach the simulation.
    void syncFromScene() {
        for (auto& [id, body] : bodies)
            syncBody(*body);
        for (auto& [id, collider] : colliders)
            syncCollider(*collider);
    }

    // Colliders in the subtree of `object` whose nearest body changed are attached anew.
    void reattachSubtree(SceneObject& object) {
        for (Collider2D* collider : object.getComponents<Collider2D>())
            if (ColliderRecord* record = collider->record_; record && record->owner != &ownerFor(*collider)) {
                detach(*record);
                attach(*record);
            }
        for (Transform* child : object.transform().children())
            reattachSubtree(child->object());
    }

    // ---- Events ----

    PendingEvent makeEvent(EventKind kind, const PairKey& key, PairContact contact) {
        PendingEvent event;
        event.kind = kind;
        event.key = key;
        event.contact = std::move(contact);
        auto party = [&](uint64_t id, Ref<Collider2D>& collider, Ref<RigidBody2D>& body, Vector2& velocity) {
            ColliderRecord& record = *colliders.at(id);
            collider = record.collider;
            if (record.owner && record.owner->rigidBody) {
                body = record.owner->rigidBody;
                velocity = record.owner->stepStartVelocity;
            }
        };
        party(key.low, event.low, event.lowBody, event.lowVelocity);
        party(key.high, event.high, event.highBody, event.highVelocity);
        return event;
    }

    static void deliverToObject(SceneObject* object, const std::function<void(Component&)>& call) {
        if (!object || !object->activeInHierarchy()) return;
        std::vector<Ref<Component>> receivers;
        for (const auto& component : object->components())
            receivers.emplace_back(component.get());
        for (const Ref<Component>& ref : receivers)
            if (Component* c = ref.get(); c && c->isActiveAndEnabled()) guarded(c, [&] { call(*c); });
    }

    // One party's view: `own` receives, `other` is reported.
    void deliverSide(const PendingEvent& event, Collider2D& own, RigidBody2D* ownBody, Collider2D& other,
                     RigidBody2D* otherBody, Vector2 normal, Vector2 relativeVelocity) {
        std::function<void(Component&)> call;
        if (event.key.volume) {
            VolumeEvent2D volume{&other, otherBody, &other.object(), &own};
            switch (event.kind) {
            case EventKind::Begin: call = [&](Component& c) { c.onVolumeEnter2D(volume); }; break;
            case EventKind::Stay: call = [&](Component& c) { c.onVolumeStay2D(volume); }; break;
            case EventKind::End: call = [&](Component& c) { c.onVolumeExit2D(volume); }; break;
            }
            deliverAll(own, ownBody, call);
        } else {
            Contact2D contact{&other, otherBody, otherBody ? &otherBody->object() : &other.object(), &own,
                              event.contact.points, normal, relativeVelocity};
            switch (event.kind) {
            case EventKind::Begin: call = [&](Component& c) { c.onContactBegin2D(contact); }; break;
            case EventKind::Stay: call = [&](Component& c) { c.onContactStay2D(contact); }; break;
            case EventKind::End: call = [&](Component& c) { c.onContactEnd2D(contact); }; break;
            }
            deliverAll(own, ownBody, call);
        }
    }

    // The collider's object, then its body's object when that is another one.
    static void deliverAll(Collider2D& own, RigidBody2D* ownBody, const std::function<void(Component&)>& call) {
        SceneObject* colliderObject = &own.object();
        SceneObject* bodyObject = ownBody ? &ownBody->object() : nullptr;
        deliverToObject(colliderObject, call);
        if (bodyObject != colliderObject) deliverToObject(bodyObject, call);
    }

    // A begin or stay still holds when its pair is still touching: a receiver of an earlier event
    // may have removed one of its colliders.
    bool stillCurrent(const PendingEvent& event) const {
        return event.kind == EventKind::End || touching.contains(event.key);
    }

    // Events raised while others are delivered (a receiver removed a collider) wait their turn,
    // so every receiver hears a pair begin before it hears it end.
    void deliver(std::vector<PendingEvent> events) {
        for (PendingEvent& event : events)
            queue.push_back(std::move(event));
        if (delivering) return;
        delivering = true;
        while (!queue.empty()) {
            const PendingEvent event = std::move(queue.front());
            queue.pop_front();
            if (!event.low || !event.high || !stillCurrent(event)) continue;
            const Vector2 normal = event.contact.lowToHigh;
            deliverSide(event, *event.low, event.lowBody.get(), *event.high, event.highBody.get(), normal * -1.0f,
                        event.highVelocity - event.lowVelocity);
            if (!event.low || !event.high) continue;
            deliverSide(event, *event.high, event.highBody.get(), *event.low, event.lowBody.get(), normal,
                        event.lowVelocity - event.highVelocity);
        }
        delivering = false;
    }

    // Pairs of a collider leaving the world end now, while both parties are still whole.
    std::vector<PendingEvent> endPairsOf(uint64_t id) {
        std::vector<PendingEvent> events;
        for (auto it = touching.begin(); it != touching.end();) {
            if (it->first.low == id || it->first.high == id) {
                events.push_back(makeEvent(EventKind::End, it->first, {}));
                it = touching.erase(it);
            } else {
                ++it;
            }
        }
        return events;
    }

    std::map<PairKey, PairContact> touchingNow() {
        std::map<PairKey, PairContact> now;
        for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
            if (!contact->IsTouching()) continue;
            ColliderRecord* a = recordOf(contact->GetFixtureA());
            ColliderRecord* b = recordOf(contact->GetFixtureB());
            if (a == b) continue;
            const bool volume = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
            const bool aLow = a->id < b->id;
            PairContact& pair = now[PairKey{std::min(a->id, b->id), std::max(a->id, b->id), volume}];
            if (volume) continue;
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            if (pair.points.empty()) pair.lowToHigh = fromB2(aLow ? manifold.normal : -manifold.normal);
            for (int32 i = 0; i < contact->GetManifold()->pointCount; ++i)
                pair.points.push_back({fromB2(manifold.points[i]), manifold.separations[i]});
        }
        return now;
    }

    std::vector<PendingEvent> diffPairs(std::map<PairKey, PairContact> now) {
        std::vector<PendingEvent> events;
        auto old = touching.begin();
        auto fresh = now.begin();
        while (old != touching.end() || fresh != now.end()) {
            if (fresh == now.end() || (old != touching.end() && old->first < fresh->first)) {
                events.push_back(makeEvent(EventKind::End, old->first, {}));
                ++old;
            } else if (old == touching.end() || fresh->first < old->first) {
                events.push_back(makeEvent(EventKind::Begin, fresh->first, fresh->second));
                ++fresh;
            } else {
                events.push_back(makeEvent(EventKind::Stay, fresh->first, fresh->second));
                ++old;
                ++fresh;
            }
        }
        touching = std::move(now);
        return events;
    }

    // ---- Stepping ----

    void beforeStep() {
        for (auto& [id, record] : bodies) {
            if (!record->rigidBody) continue;
            b2Body& body = *record->body;
            const Vector2 v = withoutFrozenAxes(fromB2(body.GetLinearVelocity()), record->applied.constraints);
            body.SetLinearVelocity(toB2(v));
            record->stepStartVelocity = v;
            record->stepStartPosition = fromB2(body.GetPosition());
        }
    }

    void afterStep() {
        for (auto& [id, record] : bodies) {
            if (!record->rigidBody || record->body->GetType() == b2_staticBody) continue;
            b2Body& body = *record->body;
            const RigidBodyConstraints2D constraints = record->applied.constraints;
            b2Vec2 position = body.GetPosition();
            if (hasConstraint(constraints, RigidBodyConstraints2D::FreezePositionX))
                position.x = record->stepStartPosition.x;
            if (hasConstraint(constraints, RigidBodyConstraints2D::FreezePositionY))
                position.y = record->stepStartPosition.y;
            if (position != body.GetPosition()) body.SetTransform(position, body.GetAngle());
            body.SetLinearVelocity(toB2(withoutFrozenAxes(fromB2(body.GetLinearVelocity()), constraints)));
            writePose(*record);
            readVelocity(*record);
        }
    }

    // The body's pose onto its object: x and y of the position, the turn about the world z axis
    // (z and any tilt stay as they were).
    void writePose(BodyRecord& record) {
        const b2Body& body = *record.body;
        const Vector2 position = fromB2(body.GetPosition());
        const float turn = wrapAngle(body.GetAngle() - record.objectPose.angle);
        if (position == record.objectPose.position && turn == 0) return;
        Transform& transform = record.object->transform();
        const Vector3 current = transform.position();
        transform.setPosition({position.x, position.y, current.z});
        if (!std::isfinite(turn))  // the object's own rotation was refused: the body's replaces it
            transform.setRotation(Quaternion::angleAxis(body.GetAngle() * kRadToDeg, Vector3::forward()));
        else if (turn != 0)
            transform.setRotation(Quaternion::angleAxis(turn * kRadToDeg, Vector3::forward()) * transform.rotation());
        record.objectPose = poseOf(transform);
    }
};

// ---- The public face ----------------------------------------------------------------------------

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld2D::~PhysicsWorld2D() = default;

Vector2 PhysicsWorld2D::gravity() const {
    return fromB2(impl_->world.GetGravity());
}

void PhysicsWorld2D::setGravity(Vector2 gravity) {
    impl_->world.SetGravity(toB2(gravity));
}

void PhysicsWorld2D::setLayerRule(std::function<bool(int, int)> layersCollide) {
    impl_->layersCollide = std::move(layersCollide);
}

void PhysicsWorld2D::addBody(RigidBody2D& rb) {
    if (rb.record_) return;
    for (RigidBody2D* other : rb.object().getComponents<RigidBody2D>())
        if (other->record_) {
            Log::error("'" + rb.object().name() + "' already has a RigidBody2D; the second one does nothing");
            return;
        }
    BodyRecord& record = impl_->newBody(rb.object(), &rb, b2TypeOf(rb.bodyType));
    rb.record_ = &record;
    record.applied = settingsOf(rb);
    record.applied.mass = -1;  // forces the first application
    impl_->applySettings(record);
    // Differs from any value the fields may hold, so the fields' velocities are handed over.
    record.velocity = {std::nanf(""), std::nanf("")};
    record.angularVelocity = std::nanf("");
    impl_->applyVelocity(record);
    impl_->reattachSubtree(rb.object());
}

void PhysicsWorld2D::removeBody(RigidBody2D& rb) {
    BodyRecord* record = rb.record_;
    if (!record) return;
    std::vector<ColliderRecord*> attached = record->colliders;
    for (ColliderRecord* collider : attached)
        impl_->detach(*collider);
    impl_->deleteBody(*record);
    rb.record_ = nullptr;
    // Colliders that stay active fall back to an ancestor's body or stay fixed in place.
    for (ColliderRecord* collider : attached)
        if (collider->collider->object().activeInHierarchy()) impl_->attach(*collider);
}

void PhysicsWorld2D::addCollider(Collider2D& collider) {
    if (collider.record_) return;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& record = *owned;
    record.id = impl_->nextId++;
    record.collider = &collider;
    impl_->colliders.emplace(record.id, std::move(owned));
    collider.record_ = &record;
    impl_->attach(record);
}

void PhysicsWorld2D::removeCollider(Collider2D& collider) {
    ColliderRecord* record = collider.record_;
    if (!record) return;
    std::vector<PendingEvent> ends = impl_->endPairsOf(record->id);
    impl_->detach(*record);
    collider.record_ = nullptr;
    impl_->colliders.erase(record->id);
    impl_->deliver(std::move(ends));
}

RigidBody2D* PhysicsWorld2D::attachedBody(const Collider2D& collider) const {
    const ColliderRecord* record = collider.record_;
    return record && record->owner ? record->owner->rigidBody : nullptr;
}

void PhysicsWorld2D::applyForce(RigidBody2D& rb, Vector2 force, const Vector2* worldPoint, bool impulse, bool local) {
    BodyRecord* record = rb.record_;
    if (!record) return;
    impl_->syncBody(*record);
    b2Body& body = *record->body;
    if (body.GetType() != b2_dynamicBody) return;
    if (!finite(force) || (worldPoint && !finite(*worldPoint))) {
        Impl::reportNotFinite(rb.object(), "force");
        return;
    }
    const b2Vec2 at = worldPoint ? toB2(*worldPoint) : body.GetWorldCenter();
    const b2Vec2 push = local ? body.GetWorldVector(toB2(force)) : toB2(force);
    if (impulse) {
        body.ApplyLinearImpulse(push, at, true);
        impl_->readVelocity(*record);
    } else {
        body.ApplyForce(push, at, true);
    }
}

void PhysicsWorld2D::applyTorque(RigidBody2D& rb, float torque, bool impulse) {
    BodyRecord* record = rb.record_;
    if (!record) return;
    impl_->syncBody(*record);
    b2Body& body = *record->body;
    if (body.GetType() != b2_dynamicBody) return;
    if (!std::isfinite(torque)) {
        Impl::reportNotFinite(rb.object(), "torque");
        return;
    }
    if (impulse) {
        body.ApplyAngularImpulse(torque, true);
        impl_->readVelocity(*record);
    } else {
        body.ApplyTorque(torque, true);
    }
}

void PhysicsWorld2D::wakeUp(RigidBody2D& rb) {
    if (rb.record_) rb.record_->body->SetAwake(true);
}

bool PhysicsWorld2D::isSleeping(const RigidBody2D& rb) const {
    return rb.record_ && !rb.record_->body->IsAwake();
}

void PhysicsWorld2D::step(float seconds) {
    Impl& w = *impl_;
    w.syncFromScene();
    w.beforeStep();
    w.world.Step(seconds, kVelocityIterations, kPositionIterations);
    w.afterStep();
    w.deliver(w.diffPairs(w.touchingNow()));
}

// ---- Queries ------------------------------------------------------------------------------------

PointHit2D PhysicsWorld2D::OverlapPoint(Vector2 point, LayerMask layers) {
    impl_->syncFromScene();
    struct Query : b2QueryCallback {
        b2Vec2 point;
        LayerMask layers;
        ColliderRecord* best = nullptr;
        bool ReportFixture(b2Fixture* fixture) override {
            ColliderRecord* record = recordOf(fixture);
            if ((!best || record->id < best->id) && layers.contains(record->collider->object().layer()) &&
                fixture->TestPoint(point))
                best = record;
            return true;
        }
    } query;
    query.point = toB2(point);
    query.layers = layers;
    b2AABB box;
    box.lowerBound = query.point - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = query.point + b2Vec2(b2_epsilon, b2_epsilon);
    impl_->world.QueryAABB(&query, box);
    return query.best ? PointHit2D{query.best->collider, point} : PointHit2D{};
}

} // namespace seaside
