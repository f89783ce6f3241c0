// The step of the 2D world, its contact and volume events, and the point query.
#include "platform/physics2d/backend/box2d_world.h"

#include <box2d/b2_timer.h>

#include <algorithm>

// Box2D times the phases of every step for b2World::GetProfile, reading the system clock about ten
// times a step. Nothing reads that profile, and a step must not depend on the clock, so the timer
// is defined here without one: the linker binds Box2D's calls to these (the library's own
// definitions are interposable, or left out of a static link).
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0;
}

namespace seaside {

using namespace physics2d;

namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

} // namespace

PhysicsBackend2D::PhysicsBackend2D() {
    world_.SetContactFilter(this);
}

bool PhysicsBackend2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return b2ContactFilter::ShouldCollide(a, b) &&
           (!layersCollide_ || layersCollide_(recordOf(a)->layer, recordOf(b)->layer));
}

void PhysicsBackend2D::beforeStep() {
    for (auto& [id, record] : bodies_) {
        if (!record->rigidBody) continue;
        b2Body& body = *record->body;
        const Vector2 v = withoutFrozenAxes(fromB2(body.GetLinearVelocity()), record->applied.constraints);
        body.SetLinearVelocity(toB2(v));
        record->stepStartVelocity = v;
        record->stepStartPosition = fromB2(body.GetPosition());
    }
}

void PhysicsBackend2D::afterStep() {
    for (auto& [id, record] : bodies_) {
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
void PhysicsBackend2D::writePose(BodyRecord& record) {
    const b2Body& body = *record.body;
    const Vector2 position = fromB2(body.GetPosition());
    const float turn = wrapAngle(body.GetAngle() - record.objectPose.angle);
    if (position == record.objectPose.position && turn == 0) return;
    Transform& transform = record.object->transform();
    const Vector3 current = transform.position();
    transform.setPosition({position.x, position.y, current.z});
    if (!std::isfinite(turn)) // the object's own rotation was refused: the body's replaces it
        transform.setRotation(Quaternion::angleAxis(body.GetAngle() * kRadToDeg, Vector3::forward()));
    else if (turn != 0)
        transform.setRotation(Quaternion::angleAxis(turn * kRadToDeg, Vector3::forward()) *
                              transform.rotation());
    record.objectPose = poseOf(transform);
}

// ---- The step -----------------------------------------------------------------------------------

void PhysicsBackend2D::step(float seconds) {
    syncFromScene();
    // Without bodies nothing moves, and with no pair left touching there is nothing to end.
    if (world_.GetBodyCount() == 0 && touching_.empty()) return;
    beforeStep();
    world_.Step(seconds, kVelocityIterations, kPositionIterations);
    afterStep();
    queueStepEvents();
    deliver();
}

// ---- Events -------------------------------------------------------------------------------------

void PhysicsBackend2D::queueStepEvents() {
    touches_.clear();
    uint32_t order = 0;
    for (b2Contact* contact = world_.GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        const ColliderRecord* a = recordOf(contact->GetFixtureA());
        const ColliderRecord* b = recordOf(contact->GetFixtureB());
        if (a == b) continue;
        const bool volume = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        touches_.push_back(
            {{std::min(a->id, b->id), std::max(a->id, b->id), volume}, contact, a->id < b->id, order++});
    }
    std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) {
        return a.key == b.key ? a.order < b.order : a.key < b.key;
    });

    // Both lists are in key order: one walk finds what began, stayed and ended.
    touchingNow_.clear();
    auto old = touching_.begin();
    for (size_t i = 0; i < touches_.size();) {
        const PairKey key = touches_[i].key;
        for (; old != touching_.end() && *old < key; ++old)
            events_.push(eventOf(detail::EventKind::End, *old));
        const bool stays = old != touching_.end() && *old == key;
        if (stays) ++old;
        Event event = eventOf(stays ? detail::EventKind::Stay : detail::EventKind::Begin, key);
        event.pointsBegin = events_.pointCount();
        Vector2 lowToHigh;
        for (; i < touches_.size() && touches_[i].key == key; ++i) {
            if (key.volume) continue;
            b2Contact& contact = *touches_[i].contact;
            b2WorldManifold manifold;
            contact.GetWorldManifold(&manifold);
            // The normal of the pair's first contact with points.
            if (events_.pointCount() == event.pointsBegin)
                lowToHigh = fromB2(touches_[i].fixtureAIsLow ? manifold.normal : -manifold.normal);
            for (int32 p = 0; p < contact.GetManifold()->pointCount; ++p)
                events_.addPoint({fromB2(manifold.points[p]), manifold.separations[p]});
        }
        event.pointsCount = events_.pointCount() - event.pointsBegin;
        event.normal = lowToHigh * -1.0f;
        events_.push(event);
        touchingNow_.push_back(key);
    }
    for (; old != touching_.end(); ++old)
        events_.push(eventOf(detail::EventKind::End, *old));
    touching_.swap(touchingNow_);
}

PhysicsBackend2D::Event PhysicsBackend2D::eventOf(detail::EventKind kind, const PairKey& key) const {
    Event event;
    event.low = key.low;
    event.high = key.high;
    event.kind = kind;
    event.volume = key.volume;
    auto party = [&](uint64_t id, Ref<Collider2D>& collider, Ref<RigidBody2D>& body) -> Vector2 {
        const ColliderRecord& record = *colliders_.at(id);
        collider = record.collider;
        if (!record.owner || !record.owner->rigidBody) return {};
        body = record.owner->rigidBody;
        return record.owner->stepStartVelocity;
    };
    const Vector2 lowVelocity = party(key.low, event.lowCollider, event.lowBody);
    const Vector2 highVelocity = party(key.high, event.highCollider, event.highBody);
    event.relativeVelocity = highVelocity - lowVelocity;
    return event;
}

void PhysicsBackend2D::endPairsOf(uint64_t id) {
    for (const PairKey& key : touching_)
        if (key.low == id || key.high == id) events_.push(eventOf(detail::EventKind::End, key));
    std::erase_if(touching_, [&](const PairKey& key) { return key.low == id || key.high == id; });
}

void PhysicsBackend2D::deliver() {
    // A begin or stay holds while its pair touches: a receiver may have ended it meanwhile.
    events_.deliver([&](const Event& event) {
        return std::binary_search(touching_.begin(), touching_.end(),
                                  PairKey{event.low, event.high, event.volume});
    });
}
// ---- Queries ------------------------------------------------------------------------------------

ColliderRecord* PhysicsBackend2D::overlapPoint(Vector2 point, LayerMask layers) {
    syncFromScene();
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
    world_.QueryAABB(&query, box);
    return query.best;
}

} // namespace seaside
