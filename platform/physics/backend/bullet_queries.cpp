// Queries of the Bullet world: rays (boxes tested exactly), sphere casts and sphere overlaps.
#include "platform/physics/backend/bullet_world.h"

namespace seaside {

// ---- Queries ------------------------------------------------------------------------------------

bool PhysicsBackend::acceptsInQuery(const ColliderRecord& record, LayerMask mask, bool triggers) const {
    // The layer is read from the collider's object on each call, so nothing cached here can go
    // stale when an object changes layer.
    return mask.contains(record.collider->object().layer()) && (triggers || !record.trigger);
}

// The coarse test, made per Bullet object before any shape is looked at. A collider's own object
// is decided outright. A body passes if at least one of its solids would be accepted, so each hit
// on it must still go through acceptsInQuery for the collider that was struck. A body without
// solids, or an object carrying neither record, is refused.
bool PhysicsBackend::mayQuery(const btCollisionObject& object, LayerMask mask, bool triggers) const {
    if (object.getUserIndex() == kColliderRecord)
        return acceptsInQuery(*static_cast<const ColliderRecord*>(object.getUserPointer()), mask, triggers);
    if (object.getUserIndex() != kBodyRecord) return false;
    const auto& solids = static_cast<const BodyRecord*>(object.getUserPointer())->solids;
    return std::any_of(solids.begin(), solids.end(),
                       [&](const ColliderRecord* c) { return acceptsInQuery(*c, mask, triggers); });
}

namespace {

// Turns a Bullet hit into the engine's form. The normal is made unit length, except that a zero
// normal is passed on as it is, since normalizing it would divide by zero.
RaycastHit hitOn(const ColliderRecord& record, const btVector3& point, const btVector3& normal,
                 float distance) {
    RaycastHit hit;
    hit.point = fromBt(point);
    hit.normal = fromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.collider = record.collider;
    hit.body = record.collider->attachedRigidBody();
    hit.object = &record.collider->object();
    return hit;
}

// Collects the hits of one ray in one of two ways. With `all` set it keeps each accepted hit,
// otherwise it holds only the latest, and relies on m_closestHitFraction to have farther ones
// dropped before they get here.
struct RayQuery : btCollisionWorld::RayResultCallback {
    RayQuery(const PhysicsBackend& backend, const btVector3& from, const btVector3& to, float length,
             LayerMask mask, bool triggers, bool all)
        : backend(backend), from(from), to(to), length(length), mask(mask), triggers(triggers), all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return backend.mayQuery(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                triggers);
    }
    // The returned value is the fraction beyond which the caller may ignore further hits. A
    // refused collider returns it unchanged, so a trigger or a masked layer does not hide what
    // lies behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound the triangle index carries the child's index, which colliderOf needs to
        // tell apart the colliders of one body. Without shape info the child is -1.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderRecord* record = PhysicsBackend::colliderOf(result.m_collisionObject, child);
        if (!record || !backend.acceptsInQuery(*record, mask, triggers)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const btScalar fraction = result.m_hitFraction;
        // Fractions run from 0 at `from` to 1 at `to`, so 0.25 of a ray 40 long gives a distance
        // of 10.
        RaycastHit hit = hitOn(*record, from.lerp(to, fraction), normal, fraction * length);
        m_collisionObject = result.m_collisionObject;
        // The closest fraction is left alone here. Lowering it would make the tests skip the
        // farther hits that were asked for.
        if (all) {
            hits.push_back({hit, record->id});
            return m_closestHitFraction;
        }
        // Replaces the earlier hit without comparing the two, which is right only because a hit is
        // reported when it is nearer than m_closestHitFraction, as testBox checks.
        hits.assign(1, {hit, record->id});
        m_closestHitFraction = fraction;
        return fraction;
    }

    struct Found {
        RaycastHit hit;
        // Settles the order of hits at equal distance in nearestFirst.
        uint64_t id;
    };
    const PhysicsBackend& backend;
    btVector3 from, to;
    float length;
    LayerMask mask;
    bool triggers, all;
    std::vector<Found> hits;
};

// Keeps the nearest hit of a swept sphere. The base class stores the point, normal and fraction,
// and `found` stores the collider they belong to.
struct SweepQuery : btCollisionWorld::ClosestConvexResultCallback {
    SweepQuery(const PhysicsBackend& backend, const btVector3& from, const btVector3& to, LayerMask mask,
               bool triggers)
        : ClosestConvexResultCallback(from, to), backend(backend), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return backend.mayQuery(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderRecord* record = PhysicsBackend::colliderOf(result.m_hitCollisionObject, child);
        if (!record || !backend.acceptsInQuery(*record, mask, triggers)) return m_closestHitFraction;
        // Set only after the filter and together with the base class's fields, so the record and
        // the stored hit describe the same contact.
        found = record;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const PhysicsBackend& backend;
    LayerMask mask;
    bool triggers;
    const ColliderRecord* found = nullptr;
};

// Gathers the colliders that touch the probe. A collider is added once for each contact point, so
// the list may hold duplicates, which overlapSphere removes.
struct OverlapQuery : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const PhysicsBackend& backend, const btCollisionObject& probe, LayerMask mask, bool triggers)
        : backend(backend), probe(probe), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return backend.mayQuery(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                triggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // A positive distance is a gap between the shapes, not a touch. Exactly 0 still counts as
        // touching.
        if (point.getDistance() > 0) return 0;
        // The probe may come as either side of the pair. The record and the child index must both
        // be taken from the other side, or the hit would be looked up on the probe itself.
        const bool probeIsA = a->getCollisionObject() == &probe;
        const ColliderRecord* record = PhysicsBackend::colliderOf(
            probeIsA ? b->getCollisionObject() : a->getCollisionObject(), probeIsA ? indexB : indexA);
        if (record && backend.acceptsInQuery(*record, mask, triggers)) found.push_back(record);
        return 0;
    }

    const PhysicsBackend& backend;
    const btCollisionObject& probe;
    LayerMask mask;
    bool triggers;
    std::vector<const ColliderRecord*> found;
};

} // namespace

namespace {

// Bullet tests rays against convex shapes by a convex cast, which loses short rays on boxes
// hundreds of metres long (a road seen by a wheel). Boxes, also inside compounds, are tested
// exactly here; every other shape goes to Bullet's own test.
class ExactBoxRayTest final : public btBroadphaseRayCallback {
public:
    ExactBoxRayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& results)
        : from_(from), to_(to), results_(results) {
        // The ends must differ, since a ray of no length has no direction to normalize.
        const btVector3 direction = (to - from).normalized();
        // The broadphase uses these inverses to test the ray against bounds. A zero component gets
        // a huge value instead of a division by zero: straight down, (0, -1, 0), gives
        // (BT_LARGE_FLOAT, -1, BT_LARGE_FLOAT) and the signs 0, 1, 0.
        m_rayDirectionInverse.setValue(direction.x() == 0 ? BT_LARGE_FLOAT : 1 / direction.x(),
                                       direction.y() == 0 ? BT_LARGE_FLOAT : 1 / direction.y(),
                                       direction.z() == 0 ? BT_LARGE_FLOAT : 1 / direction.z());
        m_signs[0] = m_rayDirectionInverse.x() < 0;
        m_signs[1] = m_rayDirectionInverse.y() < 0;
        m_signs[2] = m_rayDirectionInverse.z() < 0;
        // The ray's length, as the direction is a unit vector. Bounds farther along than this are
        // not met.
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at fraction 0. raycastAmong ends its loop on this
        // false.
        if (results_.m_closestHitFraction == 0) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (results_.needsCollision(const_cast<btCollisionObject*>(object)->getBroadphaseHandle()))
            test(object, object->getCollisionShape(), object->getWorldTransform(), -1);
        return true;
    }

private:
    // Child is the index within the object's compound shape, -1 for the object's own shape.
    void test(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& place,
              int child) {
        // Only the object's own compound is opened up, as `child < 0` holds just at the first
        // level. A compound nested in it goes whole to Bullet's test, and its hits are reported
        // under the outer child's index.
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            testBox(object, static_cast<const btBoxShape&>(*shape), place, child);
        } else if (shape->isCompound() && child < 0) {
            const auto& compound = static_cast<const btCompoundShape&>(*shape);
            // A child's transform is relative to the compound, so it is applied after the object's
            // placement to reach world space.
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                test(object, compound.getChildShape(i), place * compound.getChildTransform(i), i);
        } else {
            btTransform start, end;
            start.setIdentity();
            start.setOrigin(from_);
            end.setIdentity();
            end.setOrigin(to_);
            // A child's hits pass through `forward`, which stamps the child's index on them. A
            // shape of its own reports straight to results_ and keeps whatever shape info Bullet
            // gives.
            ChildResults forward(results_, child);
            btCollisionObjectWrapper wrapper(nullptr, shape, object, place, -1, child);
            btCollisionWorld::rayTestSingleInternal(start, end, &wrapper, child < 0 ? results_ : forward);
        }
    }

    // Cuts the ray against the box's three pairs of parallel faces in the box's own frame. The ray
    // is inside the box between the last entry and the first exit. `along` is not normalized, so
    // the results are fractions of the ray: from x = -5 to 5 against a half extent of 1 it enters
    // at (-1 + 5) / 10 = 0.4 and leaves at 0.6.
    void testBox(const btCollisionObject* object, const btBoxShape& box, const btTransform& place,
                 int child) {
        const btTransform toLocal = place.inverse();
        const btVector3 origin = toLocal * from_;
        const btVector3 along = toLocal.getBasis() * (to_ - from_);
        const btVector3 half = box.getHalfExtentsWithMargin();
        float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int enterAxis = -1;
        for (int axis = 0; axis < 3; ++axis) {
            // Parallel to these faces the ray never crosses them, and dividing would fail. It
            // either misses the box altogether or is left unlimited by this axis.
            if (along[axis] == 0) {
                if (std::fabs(origin[axis]) > half[axis]) return;
                continue;
            }
            float near = (-half[axis] - origin[axis]) / along[axis];
            float far = (half[axis] - origin[axis]) / along[axis];
            // A ray running towards the negative side meets the positive face first.
            if (near > far) std::swap(near, far);
            // The axis entered last is the one whose face is struck. On a tie, at an edge or
            // corner, the lower axis keeps it.
            if (near > enter) {
                enter = near;
                enterAxis = axis;
            }
            leave = std::min(leave, far);
            // One pair of faces is left before another is entered, so the ray passes beside the
            // box.
            if (enter > leave) return;
        }
        // A ray starting inside or on the box does not hit it, as with Bullet's own test.
        if (enterAxis < 0 || !(enter > 0) || enter > 1 || enter >= results_.m_closestHitFraction) return;
        btVector3 normal(0, 0, 0);
        // The face struck looks back along the ray: moving towards +x hits the -x face.
        normal[enterAxis] = along[enterAxis] > 0 ? -1 : 1;
        btCollisionWorld::LocalShapeInfo part{-1, child};
        // The normal is turned into world space here, which is why the result is handed over with
        // `true`. A null part marks the object's own shape, read back as child -1.
        btCollisionWorld::LocalRayResult hit(object, child < 0 ? nullptr : &part, place.getBasis() * normal,
                                             enter);
        results_.addSingleResult(hit, true);
    }

    // Results of a compound's child, told which child they came from.
    struct ChildResults final : btCollisionWorld::RayResultCallback {
        // Starts from the best fraction so far, so that Bullet can drop hits on this child that
        // lie behind one already found.
        ChildResults(btCollisionWorld::RayResultCallback& results, int child)
            : results(results), child(child) {
            m_closestHitFraction = results.m_closestHitFraction;
            m_flags = results.m_flags;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override { return results.needsCollision(proxy); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
            // `part` lives only for this call, so the receiver must read the child's index at once
            // and not keep the pointer.
            btCollisionWorld::LocalShapeInfo part{-1, child};
            hit.m_localShapeInfo = &part;
            // Takes over the receiver's answer, so both agree on the limit: it shrinks for a
            // nearest hit and stays put when all hits are wanted.
            m_closestHitFraction = results.addSingleResult(hit, normalInWorldSpace);
            return m_closestHitFraction;
        }
        btCollisionWorld::RayResultCallback& results;
        int child;
    };

    btVector3 from_, to_;
    // Held by reference, so the results must outlive this test, as they do in castRay.
    btCollisionWorld::RayResultCallback& results_;
};

} // namespace

namespace {

// A ray as the queries cast it: ending at the far side of the world's bounds, since fractions of
// a shorter ray are more precise. False when it finds nothing whatever the world holds.
bool rayOf(const btDbvtBroadphase& broadphase, const Vector3& origin, const Vector3& direction, float maxDistance,
           btVector3& from, btVector3& to, float& length) {
    const Vector3 unit = direction.normalized();
    // Written as !(x > 0) so that a NaN distance is refused too. An infinite one passes and is cut
    // to the world's bounds below.
    if (unit == Vector3::zero() || !(maxDistance > 0) || !finite(origin)) return false;
    btVector3 low, high;
    const_cast<btDbvtBroadphase&>(broadphase).getBroadphaseAabb(low, high);
    float reach = 0;
    // The bits of `corner` choose low or high on each axis: 5, binary 101, is high x, low y, high
    // z. The farthest corner is at least as far as anything within the bounds.
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 p((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                          (corner & 4) ? high.z() : low.z());
        reach = std::max(reach, (p - toBt(origin)).length());
    }
    // With bounds from -10 to 10 on each axis and the origin at their centre, the reach is about
    // 17.3 and an endless ray becomes about 18.3 long. The extra 1 also keeps the length above
    // zero when the reach is 0.
    length = std::min(maxDistance, reach + 1.0f);
    from = toBt(origin);
    to = toBt(origin + unit * length);
    return true;
}

// Sorts the query's own hits in place and copies out those within maxDistance. Several hits on one
// collider are all kept.
std::vector<RaycastHit> nearestFirst(RayQuery& query, float maxDistance) {
    // A stable insertion sort: rays find a few hits, and it needs no buffer.
    auto before = [](const RayQuery::Found& a, const RayQuery::Found& b) {
        // Equal distances fall back to the id, so the order does not depend on how the broadphase
        // was walked. Distances 5, 2, 5 with ids 8, 9, 3 come out as ids 9, 3, 8.
        return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.id < b.id;
    };
    auto& found = query.hits;
    for (size_t i = 1; i < found.size(); ++i)
        for (size_t j = i; j > 0 && before(found[j], found[j - 1]); --j)
            std::swap(found[j], found[j - 1]);
    std::vector<RaycastHit> hits;
    for (const auto& each : found)
        if (each.hit.distance <= maxDistance) hits.push_back(each.hit);
    return hits;
}

// One ray: `visit(from, to, test)` hands the test the objects the ray may meet.
template <typename Visit>
std::vector<RaycastHit> castRay(const PhysicsBackend& backend, const btDbvtBroadphase& broadphase,
                                const Vector3& origin, const Vector3& direction, float maxDistance,
                                LayerMask mask, bool triggers, bool all, Visit visit) {
    btVector3 from, to;
    float length;
    // from, to and length are filled in only when rayOf returns true, so they must not be used
    // past a refusal.
    if (!rayOf(broadphase, origin, direction, maxDistance, from, to, length)) return {};
    RayQuery query(backend, from, to, length, mask, triggers, all);
    ExactBoxRayTest test(from, to, query);
    // `visit` has to finish its work before it returns, as the test and the query it writes to are
    // locals of this call.
    visit(from, to, test);
    return nearestFirst(query, maxDistance);
}

} // namespace

std::vector<RaycastHit> PhysicsBackend::raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, LayerMask mask, bool triggers,
                                                bool all) const {
    // The broadphase hands over just the objects whose bounds the ray crosses.
    return castRay(*this, broadphase_, origin, direction, maxDistance, mask, triggers, all,
                   [this](const btVector3& from, const btVector3& to, ExactBoxRayTest& test) {
                       const_cast<btDbvtBroadphase&>(broadphase_).rayTest(from, to, test);
                   });
}

// Casts against a list gathered beforehand, such as one from objectsInBox, instead of walking the
// broadphase. Mask and triggers are still applied here. Each candidate must still have its
// broadphase proxy, because process reads the object back from it.
std::vector<RaycastHit> PhysicsBackend::raycastAmong(const std::vector<const btCollisionObject*>& candidates,
                                                     const Vector3& origin, const Vector3& direction,
                                                     float maxDistance, LayerMask mask, bool triggers,
                                                     bool all) const {
    // An object whose bounds the ray misses gives no hit, so testing it too changes nothing.
    return castRay(*this, broadphase_, origin, direction, maxDistance, mask, triggers, all,
                   [&candidates](const btVector3&, const btVector3&, ExactBoxRayTest& test) {
                       for (const btCollisionObject* object : candidates)
                           if (!test.process(object->getBroadphaseHandle())) break;
                   });
}

// Appends to `found` without clearing it, and applies neither mask nor trigger filter, so one list
// can serve casts with different filters.
void PhysicsBackend::objectsInBox(const btVector3& min, const btVector3& max,
                                  std::vector<const btCollisionObject*>& found) const {
    struct Gather final : btBroadphaseAabbCallback {
        explicit Gather(std::vector<const btCollisionObject*>& found) : found(found) {}
        bool process(const btBroadphaseProxy* proxy) override {
            found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
        std::vector<const btCollisionObject*>& found;
    } gather(found);
    const_cast<btDbvtBroadphase&>(broadphase_).aabbTest(min, max, gather);
}

std::optional<RaycastHit> PhysicsBackend::sphereCast(const Vector3& origin, float radius,
                                                     const Vector3& direction, float maxDistance,
                                                     LayerMask mask, bool triggers) const {
    // A radius of zero, below zero or NaN falls back to a plain ray for the nearest hit.
    if (!(radius > 0)) {
        std::vector<RaycastHit> hits = raycast(origin, direction, maxDistance, mask, triggers, false);
        return hits.empty() ? std::nullopt : std::optional<RaycastHit>(hits.front());
    }
    const Vector3 unit = direction.normalized();
    if (unit == Vector3::zero() || !(maxDistance > 0) || !finite(origin)) return std::nullopt;
    btVector3 low, high;
    const_cast<btDbvtBroadphase&>(broadphase_).getBroadphaseAabb(low, high);
    // An upper limit on how far the sphere can travel and still touch anything: the bounds' whole
    // diagonal, the way to their centre and the radius. For a diagonal of 30, a centre 20 away and
    // a radius of 1 it is 51, so longer sweeps are cut there.
    const float reach = (high - low).length() + (toBt(origin) - (low + high) * 0.5f).length() + radius;
    const float length = std::min(maxDistance, reach);
    const btVector3 from = toBt(origin), to = toBt(origin + unit * length);
    btSphereShape sphere(radius);
    SweepQuery query(*this, from, to, mask, triggers);
    // Both ends have the same orientation, so the sphere is moved without turning.
    world_.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                           btTransform(btQuaternion::getIdentity(), to), query);
    if (!query.found || !query.hasHit()) return std::nullopt;
    // The distance is how far the sphere's centre travelled, not how far the point of contact lies
    // from the origin.
    return hitOn(*query.found, query.m_hitPointWorld, query.m_hitNormalWorld,
                 query.m_closestHitFraction * length);
}

// Returns each touching collider once, in order of id. A radius of 0 is allowed and asks about a
// point, while a negative or NaN radius or a centre that is not finite gives an empty list.
std::vector<Collider*> PhysicsBackend::overlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                     bool triggers) const {
    if (!(radius >= 0) || !finite(center)) return {};
    btSphereShape sphere(radius);
    // A temporary object that is never added to the world. It and its sphere need to last only
    // until contactTest returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapQuery query(*this, probe, mask, triggers);
    const_cast<btDiscreteDynamicsWorld&>(world_).contactTest(&probe, query);
    // std::unique drops only neighbours, so the sort must come first to bring repeated records
    // together: contacts with ids 7, 3, 7 become 3, 7.
    std::sort(query.found.begin(), query.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    query.found.erase(std::unique(query.found.begin(), query.found.end()), query.found.end());
    std::vector<Collider*> colliders;
    for (const ColliderRecord* record : query.found)
        colliders.push_back(record->collider);
    return colliders;
}

// The broadphase's own bounds: what ray tests and overlaps look through first, so a box in which
// no bounds lie holds nothing they could find.
bool PhysicsBackend::anyBoundsInBox(const Vector3& min, const Vector3& max, LayerMask mask, bool triggers) const {
    // Bounds that are not finite cannot be searched, so the answer is the cautious one: there may
    // be something. Only a false result lets a caller skip its query.
    if (!finite(min) || !finite(max)) return true;
    struct Probe final : btBroadphaseAabbCallback {
        Probe(const PhysicsBackend& backend, LayerMask mask, bool triggers)
            : backend(backend), mask(mask), triggers(triggers) {}
        bool process(const btBroadphaseProxy* proxy) override {
            // Once set, `found` is not evaluated again, so a later object that fails the filter
            // cannot undo it even if the broadphase keeps calling after a false return.
            if (!found)
                found = backend.mayQuery(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                         triggers);
            return !found;
        }
        const PhysicsBackend& backend;
        LayerMask mask;
        bool triggers;
        bool found = false;
    } probe(*this, mask, triggers);
    const_cast<btDiscreteDynamicsWorld&>(world_).getBroadphase()->aabbTest(toBt(min), toBt(max), probe);
    return probe.found;
}

} // namespace seaside
