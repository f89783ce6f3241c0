// Colliders of the 2D world: their fixtures, built from the components' convex parts on the body
// that owns them, and kept up with the scene before each step.
#include "platform/physics2d/backend/box2d_world.h"

#include <algorithm>

namespace seaside {

using namespace physics2d;

namespace {

// Polygons must exceed this area to get a fixture: 0.005 by 0.01 units is 0.00005 and is left out.
constexpr float kMinimumArea = 1e-4f;
// Placement drift of a child collider, from rounding, that does not yet rebuild it.
constexpr float kPlacementTolerance = 1e-4f;

// Corners closer than Box2D welds them are one corner.
std::vector<b2Vec2> weldCorners(const std::vector<b2Vec2>& corners) {
    // Each corner is compared with all those kept so far, and the first of a cluster stays, in the
    // original order. Welding here lets buildFixtures check the count and area of what is left:
    // (0, 0), (0.001, 0), (1, 0), (0, 1) becomes a triangle.
    std::vector<b2Vec2> kept;
    for (const b2Vec2& c : corners) {
        bool near = false;
        for (const b2Vec2& k : kept)
            near = near || b2DistanceSquared(c, k) < b2_linearSlop * b2_linearSlop;
        if (!near) kept.push_back(c);
    }
    return kept;
}

// Shoelace sum, taken absolute so that either winding works. Parts of a crossing outline cancel
// out: (0, 0), (1, 1), (1, 0), (0, 1) gives 0.
float polygonArea(const std::vector<b2Vec2>& corners) {
    float twice = 0;
    for (size_t i = 0; i < corners.size(); ++i)
        twice += b2Cross(corners[i], corners[(i + 1) % corners.size()]);
    return std::abs(twice) * 0.5f;
}

} // namespace

void PhysicsBackend2D::addCollider(Collider2D& collider) {
    if (collider.record_) return;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& record = *owned;
    // Ids only rise, so pairs ordered by id follow the order in which colliders were added.
    record.id = nextId_++;
    record.collider = &collider;
    colliders_.emplace(record.id, std::move(owned));
    collider.record_ = &record;
    attach(record);
}

void PhysicsBackend2D::removeCollider(Collider2D& collider) {
    ColliderRecord* record = collider.record_;
    if (!record) return;
    // Comes first because eventOf looks the collider up in colliders_ and reads its owner, which
    // the next steps take away.
    endPairsOf(record->id);
    detach(*record);
    collider.record_ = nullptr;
    colliders_.erase(record->id);
    // The ends are heard now, or after the events under way when a receiver took it out.
    deliver();
}

// ---- Fixtures -----------------------------------------------------------------------------------

Pose2D PhysicsBackend2D::placementIn(const BodyRecord& owner, const Collider2D& collider) const {
    // On the owner's own object the placement is exactly the identity, free of rounding.
    if (&collider.object() == owner.object) return {};
    const Pose2D body = poseOf(owner.object->transform());
    const Pose2D own = poseOf(collider.transform());
    // Turns the world offset into the body's frame: with the body at (1, 0) turned by 90 degrees,
    // a collider at (1, 2) has offset (0, 2) and lands at (2, 0).
    const b2Rot turn(-body.angle);
    return {fromB2(b2Mul(turn, toB2(own.position - body.position))), wrapAngle(own.angle - body.angle)};
}

// Must run while owner still names the body that holds the fixtures.
void PhysicsBackend2D::destroyFixtures(ColliderRecord& record) {
    for (b2Fixture* fixture : record.fixtures)
        record.owner->body->DestroyFixture(fixture);
    record.fixtures.clear();
}

void PhysicsBackend2D::buildFixtures(ColliderRecord& record) {
    Collider2D& collider = *record.collider;
    BodyRecord& owner = *record.owner;
    destroyFixtures(record);
    // The corners below are converted through the body's transform, so a body lagging behind its
    // object would build the offset into the shapes.
    followObject(owner);
    const Transform& transform = collider.transform();
    // From here to the layer, the record notes what the fixtures are built from, for needsRebuild
    // and syncCollider to compare with.
    record.key.clear();
    collider.shapeKey(record.key);
    record.trigger = collider.isTrigger;
    record.scale = transform.lossyScale();
    record.relative = placementIn(owner, collider);
    record.layer = collider.object().layer();

    scratchParts_.clear();
    collider.convexParts(scratchParts_);
    auto local = [&](Vector2 p) {
        const Vector3 world = transform.transformPoint({p.x, p.y, 0});
        return owner.body->GetLocalPoint({world.x, world.y});
    };
    // A circle cannot stretch unevenly, so the larger axis counts: radius 0.5 at scale (2, -3)
    // becomes 1.5.
    const float radiusScale = std::max(std::abs(record.scale.x), std::abs(record.scale.y));
    b2FixtureDef def;
    // Gives the shapes a mass in proportion to their area, which applyMass then scales to the
    // authored one.
    def.density = 1;
    def.friction = 0.4f;
    def.restitution = 0;
    def.isSensor = collider.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&record);
    for (const Shape2D& part : scratchParts_) {
        if (part.circle) {
            b2CircleShape circle;
            circle.m_p = local(part.center);
            circle.m_radius = part.radius * radiusScale;
            // Written as a negated comparison so that a NaN radius is skipped as well.
            if (!(circle.m_radius > b2_linearSlop) || !finite(fromB2(circle.m_p))) continue;
            def.shape = &circle;
            // CreateFixture copies the shape, so a local one is enough.
            record.fixtures.push_back(owner.body->CreateFixture(&def));
        } else {
            std::vector<b2Vec2> corners;
            for (const Vector2& corner : part.corners)
                corners.push_back(local(corner));
            corners = weldCorners(corners);
            // Counted after welding, since b2PolygonShape takes 3 to b2_maxPolygonVertices
            // corners. The negated area test also drops corners that are NaN.
            if (corners.size() < 3 || corners.size() > b2_maxPolygonVertices ||
                !(polygonArea(corners) > kMinimumArea))
                continue;
            b2PolygonShape polygon;
            polygon.Set(corners.data(), static_cast<int32>(corners.size()));
            def.shape = &polygon;
            record.fixtures.push_back(owner.body->CreateFixture(&def));
        }
    }
    // The collider stays attached without fixtures, and its key is stored, so the message does not
    // repeat until something it is built from changes.
    if (record.fixtures.empty())
        Log::error(collider.type().shortName + " on '" + collider.object().name() +
                   "' has no area (or its outline crosses itself); it collides with nothing");
    // Adding and destroying fixtures makes Box2D recompute the body's mass from densities; this
    // restores the authored one.
    applyMass(owner);
}

// Expects a record without an owner; attaching twice would list it twice on the body.
void PhysicsBackend2D::attach(ColliderRecord& record) {
    BodyRecord& owner = ownerFor(*record.collider);
    record.owner = &owner;
    owner.colliders.push_back(&record);
    buildFixtures(record);
}

void PhysicsBackend2D::detach(ColliderRecord& record) {
    if (!record.owner) return;
    BodyRecord& owner = *record.owner;
    destroyFixtures(record);
    std::erase(owner.colliders, &record);
    record.owner = nullptr;
    // A fixed body goes with its last collider, and owner is freed by that call. A component's
    // body stays, even empty, until removeBody.
    if (!owner.rigidBody && owner.colliders.empty())
        deleteBody(owner);
    else
        applyMass(owner);
}

bool PhysicsBackend2D::needsRebuild(ColliderRecord& record) {
    Collider2D& collider = *record.collider;
    scratchKey_.clear();
    collider.shapeKey(scratchKey_);
    // Comparing bytes lets a NaN equal itself, so a broken shape is not rebuilt at every sync.
    const bool sameKey =
        scratchKey_.size() == record.key.size() &&
        std::memcmp(scratchKey_.data(), record.key.data(), scratchKey_.size() * sizeof(float)) == 0;
    if (!sameKey || collider.isTrigger != record.trigger) return true;
    if (!sameBits(collider.transform().lossyScale(), record.scale)) return true;
    if (&collider.object() == record.owner->object) return false;
    // Measured against the last build and not the last step, so slow drift adds up: 0.00004 a step
    // triggers a rebuild on the third.
    const Pose2D now = placementIn(*record.owner, collider);
    return (now.position - record.relative.position).length() > kPlacementTolerance ||
           std::abs(wrapAngle(now.angle - record.relative.angle)) > kPlacementTolerance;
}

void PhysicsBackend2D::syncCollider(ColliderRecord& record) {
    // A collider that was inactive when its body was removed has no owner; it is attached here
    // once its object is active.
    if (!record.owner) {
        if (record.collider->object().activeInHierarchy()) attach(record);
        return;
    }
    if (needsRebuild(record)) {
        buildFixtures(record);
        return;
    }
    // The layer matters only to ShouldCollide, so asking Box2D to filter the contacts again is
    // enough and the fixtures stay.
    if (const int layer = record.collider->object().layer(); layer != record.layer) {
        record.layer = layer;
        for (b2Fixture* fixture : record.fixtures)
            fixture->Refilter();
    }
}

// Changes made to objects and components since the last step reach the simulation.
void PhysicsBackend2D::syncFromScene() {
    // Bodies take their new poses and settings before colliders are checked against them.
    // Attaching in the second loop may add to bodies_, but not to colliders_, which it walks.
    for (auto& [id, body] : bodies_)
        syncBody(*body);
    for (auto& [id, collider] : colliders_)
        syncCollider(*collider);
}

// Colliders in the subtree of `object` whose nearest body changed are attached anew.
void PhysicsBackend2D::reattachSubtree(SceneObject& object) {
    for (Collider2D* collider : object.getComponents<Collider2D>())
        if (ColliderRecord* record = collider->record_; record && record->owner != &ownerFor(*collider)) {
            // May delete the object's fixed body if this was its last collider; attach then looks
            // the owner up afresh.
            detach(*record);
            attach(*record);
        }
    // Goes on below children with a body of their own; colliders there already have the right
    // owner and are left alone.
    for (Transform* child : object.transform().children())
        reattachSubtree(child->object());
}
} // namespace seaside
