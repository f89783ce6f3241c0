// The step of the Bullet world: the sync of what changed since the last one, the simulation, the
// pose write-back, and the contact and volume events it leaves.
#include "platform/physics/backend/bullet_world.h"

#include "platform/physics/backend/bullet_vehicle.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

namespace seaside {
// ---- The step -----------------------------------------------------------------------------------

void PhysicsBackend::step(float seconds) {
    // The new count marks the pairs seen in this step; queueEnded ends those still carrying an
    // older one.
    ++stepCount_;
    // Colliders go before bodies because they mark bodies for the rebuild that syncBodies carries
    // out. The vehicles follow, so that their wheel impulses enter this simulation.
    syncColliders();
    syncBodies(seconds);
    if (vehicles_) vehicles_->step(seconds);
    // With 0 as the most substeps Bullet runs one step of exactly the given length, with no
    // leftover time and no interpolated poses.
    world_.stepSimulation(seconds, 0, seconds);
    // Poses are written before any event goes out, so receivers find the objects where the step
    // left them.
    writeBack();
    gatherTouches();
    queueTouching();
    queueEnded();
    events_.sortFrom(0);
    // Delivery comes last because receivers may remove colliders, while the stages before it still
    // use raw records and manifolds.
    deliver();
}

void PhysicsBackend::syncColliders() {
    // Colliders first: a changed scale or layer, a moved static collider, a collider moved
    // relative to its body.
    std::vector<ColliderRecord*> reshaped, reparented;
    // Work that can erase a record or rebuild a body is only noted in this loop and done after it.
    // A reshape that fails removes its collider, which would disturb the container being walked.
    for (auto& owned : colliders_) {
        ColliderRecord& record = *owned;
        const Collider& collider = *record.collider;
        const Transform& t = collider.transform();
        if (!record.body && !record.object) {
            // Left without a place by its body's departure while a hook kept it active.
            if (collider.isActiveAndEnabled()) {
                BodyRecord* owner = ownerFor(collider);
                attach(record, owner);
                if (owner) owner->needsRebuild = true;
            }
            continue;
        }
        // A static collider whose chain and centre are as at the last step is where it was
        // placed, at the scale its shape was built for.
        const bool unmoved = !record.body && record.checkedChain.same(t) &&
                             sameBits(record.checkedCenter, collider.center());
        // The chain is taken again only at the end of the static branch. A collider that leaves
        // the loop earlier, or sits on a body, therefore gets the full check next time.
        if (!unmoved) record.checkedChain.clear();
        if (t.parent() != record.placedParent) {
            // Under another parent it may belong to another body, or to none.
            reparented.push_back(&record);
            continue;
        }
        if (!unmoved && t.lossyScale() != record.scale) {
            reshaped.push_back(&record);
            continue;
        }
        if (collider.object().layer() != record.layer) {
            record.layer = collider.object().layer();
            // A solid on a body has no object of its own, so only its layer is noted; the body's
            // own layer is handled in syncBodies.
            if (record.object) refilter(*record.object);
        }
        if (!record.body) {
            if (unmoved) continue;
            if (t.transformPoint(collider.center()) != record.placedPosition ||
                t.rotation() != record.placedRotation) {
                placeStatic(record);
                world_.updateSingleAabb(record.object.get());
            }
            record.checkedCenter = collider.center();
            // Taken after the pose has been checked or placed, so at the next step an unchanged
            // chain vouches for the placed pose without computing world transforms.
            record.checkedChain.take(t, finite(record.scale) && finite(record.placedPosition) &&
                                            finite(record.placedRotation));
        } else if (!record.trigger && &collider.object() != &record.body->body->object()) {
            // This solid sits on a child object, so a new local pose shifts it within the body's
            // shape. A collider on the body's own object moves with the body and needs no such
            // check.
            if (t.localPosition() != record.placedLocalPosition ||
                t.localRotation() != record.placedLocalRotation ||
                t.localScale() != record.placedLocalScale) {
                record.placedLocalPosition = t.localPosition();
                record.placedLocalRotation = t.localRotation();
                record.placedLocalScale = t.localScale();
                // Marking rather than rebuilding means several moved children cost their body one
                // rebuild.
                record.body->needsRebuild = true;
            }
        }
    }
    // The old body is rebuilt without the collider before the new owner takes it, since both would
    // otherwise refer to the same shape for a while.
    for (ColliderRecord* record : reparented) {
        BodyRecord* previous = record->body;
        if (detach(*record) && previous) rebuildBody(*previous);
        BodyRecord* owner = ownerFor(*record->collider);
        attach(*record, owner);
        if (owner && owner->needsRebuild) rebuildBody(*owner);
    }
    for (ColliderRecord* record : reshaped)
        refreshShape(*record);
}

// Then the bodies: a changed layer, a rebuild the colliders asked for, a move by someone else,
// a kinematic move target, the drag of the step.
void PhysicsBackend::syncBodies(float seconds) {
    for (auto& owned : bodies_) {
        BodyRecord& body = *owned;
        RigidBody& component = *body.body;
        btRigidBody& rb = *body.rigidBody;
        if (component.object().layer() != body.layer) {
            body.layer = component.object().layer();
            if (body.inWorld) refilter(rb);
        }
        // Rebuilt before the pose and velocity work below, so that work acts on the body's current
        // shape.
        if (body.needsRebuild) rebuildBody(body);
        followTransform(body);
        if (body.hasMoveTarget && rb.isKinematicObject()) {
            // Bullet gives the body the velocity that takes it there in this step.
            rb.setWorldTransform(bodyFrame(body, body.movePosition, body.moveRotation));
            // Triggers go to the target with their body, so this step tests them there.
            for (ColliderRecord* c : body.triggers)
                placeTrigger(*c);
        }
        if (!rb.isKinematicObject() && rb.isActive()) {
            // Drag 2 over 0.02 s gives 1 / 1.04, about 0.96. The factor stays above zero for
            // finite input, so even strong drag slows a body without turning it round; negative
            // drag counts as none.
            const float linear = 1.0f / (1.0f + std::max(0.0f, component.drag()) * seconds);
            const float angular = 1.0f / (1.0f + std::max(0.0f, component.angularDrag()) * seconds);
            if (linear != 1.0f) rb.setLinearVelocity(rb.getLinearVelocity() * linear);
            if (angular != 1.0f) rb.setAngularVelocity(rb.getAngularVelocity() * angular);
        }
        // Kept because the solver changes the velocity during the step, while events report how
        // fast the two approached before the contact acted.
        body.velocityBeforeStep = rb.getLinearVelocity();
        if (!rb.isKinematicObject())
            for (ColliderRecord* c : body.triggers)
                placeTrigger(*c);
    }
}

void PhysicsBackend::writeBack() {
    for (auto& owned : bodies_) {
        BodyRecord& body = *owned;
        btRigidBody& rb = *body.rigidBody;
        // A kinematic body is written only when it had a target, others only while awake, so the
        // transforms of resting bodies are left untouched.
        const bool moved = rb.isKinematicObject() ? body.hasMoveTarget : rb.isActive();
        // A target lasts for one step; it is cleared even when nothing is written.
        body.hasMoveTarget = false;
        if (!moved) continue;
        const btTransform& frame = rb.getWorldTransform();
        const Quaternion rotation = fromBt(frame.getRotation());
        Transform& t = body.body->transform();
        t.setRotation(rotation);
        // Undoes bodyFrame: with no rotation, an origin at (0, 1.5, 0) and centre of mass (0, 0.5,
        // 0) give position (0, 1, 0).
        t.setPosition(fromBt(frame.getOrigin()) - rotation * body.body->centerOfMass());
        // Read back, so rounding in the transform does not look like a move by someone else.
        body.writtenPosition = t.position();
        body.writtenRotation = t.rotation();
    }
}

// ---- Events -------------------------------------------------------------------------------------

Vector3 PhysicsBackend::velocityBefore(const ColliderRecord& record) const {
    if (!record.body) return {};
    const btRigidBody& rb = *record.body->rigidBody;
    // Bullet works out a kinematic body's velocity from its move during the step, so the value
    // saved before it would be out of date.
    return fromBt(rb.isKinematicObject() ? rb.getLinearVelocity() : record.body->velocityBeforeStep);
}

// Tells whether a stay event has a listener, on the collider's own object or on its body's. The
// second is skipped when both are the same object.
bool PhysicsBackend::heard(const ColliderRecord& record, bool volume) const {
    const uint32_t hook = volume ? HookVolumeStay : HookContactStay;
    auto listens = [&](const SceneObject& object) {
        for (const auto& component : object.components())
            if (component->type().hooks & hook) return true;
        return false;
    };
    const SceneObject& own = record.collider->object();
    if (listens(own)) return true;
    return record.body && &record.body->body->object() != &own && listens(record.body->body->object());
}

// Removes each id from the other's partner list. The last entry fills the gap, so order is not
// kept: dropping 4 from 4, 7, 9 leaves 9, 7. A record already gone is passed over.
void PhysicsBackend::unlinkPartners(uint64_t a, uint64_t b) {
    auto unlink = [&](uint64_t from, uint64_t partner) {
        if (ColliderRecord* record = colliders_.find(from)) {
            auto& list = record->partners;
            if (auto at = std::find(list.begin(), list.end(), partner); at != list.end()) {
                *at = list.back();
                list.pop_back();
            }
        }
    };
    unlink(a, b);
    unlink(b, a);
}

void PhysicsBackend::gatherTouches() {
    touches_.clear();
    uint32_t order = 0;
    // The collider an object stands for whatever the point, or null for a compound body.
    auto single = [](const btCollisionObject* object) -> ColliderRecord* {
        if (object->getUserIndex() == kBodyRecord &&
            static_cast<const BodyRecord*>(object->getUserPointer())->compound)
            return nullptr;
        return colliderOf(object, -1);
    };
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(i);
        const int contacts = manifold->getNumContacts();
        // Bullet keeps manifolds for objects whose bounds overlap without touching.
        if (contacts == 0) continue;
        ColliderRecord* first = single(manifold->getBody0());
        ColliderRecord* second = single(manifold->getBody1());
        // A null can also mean an object with no collider record; only a body's user index makes
        // it a compound.
        const bool compound = (!first && manifold->getBody0()->getUserIndex() == kBodyRecord) ||
                              (!second && manifold->getBody1()->getUserIndex() == kBodyRecord);
        if (!compound) {
            if (!first || !second || first == second) continue;
            for (int j = 0; j < contacts; ++j)
                if (manifold->getContactPoint(j).getDistance() <= kTouchDistance) {
                    // Point -1 stands for the whole manifold, as all its points belong to the same
                    // two colliders. One point close enough is sufficient to record it.
                    touches_.push_back({keyOf(*first, *second), first, second, manifold, -1, order++});
                    break;
                }
            continue;
        }
        // Points on a compound body may belong to different child colliders, so each becomes its
        // own touch. Four floor contacts shared by two children give four touches under two keys.
        for (int j = 0; j < contacts; ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > kTouchDistance) continue;
            ColliderRecord* a = colliderOf(manifold->getBody0(), point.m_index0);
            ColliderRecord* b = colliderOf(manifold->getBody1(), point.m_index1);
            if (!a || !b || a == b) continue;
            touches_.push_back({keyOf(*a, *b), a, b, manifold, j, order++});
        }
    }
    // queueTouching needs touches of one pair side by side. The order number settles ties, since
    // std::sort does not keep equal items in place.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) {
        return a.key == b.key ? a.order < b.order : a.key < b.key;
    });
}

void PhysicsBackend::queueTouching() {
    for (size_t i = 0; i < touches_.size();) {
        const Touch& head = touches_[i];
        ColliderRecord& low = head.first->id < head.second->id ? *head.first : *head.second;
        ColliderRecord& high = &low == head.first ? *head.second : *head.first;
        // A key not yet in the map is a new pair and begins; a known one stays.
        auto [it, inserted] = pairs_.try_emplace(head.key);
        PairState& state = it->second;
        Event event;
        if (inserted) {
            state.low = low.collider;
            state.high = high.collider;
            state.volume = low.trigger || high.trigger;
            // Each side notes the other, so endPairsOf finds a collider's pairs without searching
            // the whole map.
            low.partners.push_back(high.id);
            high.partners.push_back(low.id);
            event.kind = detail::EventKind::Begin;
        } else {
            event.kind = detail::EventKind::Stay;
        }
        // Set before the skip below, or queueEnded would end a touching pair merely because nobody
        // listens to it.
        state.seenStep = stepCount_;
        if (event.kind == detail::EventKind::Stay && !heard(low, state.volume) && !heard(high, state.volume)) {
            // Passes over the pair's whole run of touches, otherwise the next one would be taken
            // for another pair.
            while (i < touches_.size() && touches_[i].key == head.key)
                ++i;
            continue;
        }
        event.low = head.key.low;
        event.high = head.key.high;
        event.volume = state.volume;
        event.lowCollider = low.collider;
        event.highCollider = high.collider;
        event.lowBody = low.body ? low.body->body : nullptr;
        event.highBody = high.body ? high.body->body : nullptr;
        event.pointsBegin = events_.pointCount();
        Vector3 normalSum;
        // Normals are turned to point from high to low, and the impulse sums what low receives.
        // For a ball as low on a floor as high, the normal is (0, 1, 0) whichever of them is
        // Bullet's body 0.
        auto add = [&](const Touch& touch, const btManifoldPoint& p) {
            // Bullet's normal points from the manifold's body 1 to its body 0.
            const Vector3 normal = fromBt(touch.first == &low ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
            events_.addPoint({fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f), normal,
                              p.getDistance()});
            normalSum += normal;
            event.impulse += normal * p.getAppliedImpulse();
        };
        for (; i < touches_.size() && touches_[i].key == head.key; ++i) {
            const Touch& touch = touches_[i];
            if (touch.point >= 0) {
                add(touch, touch.manifold->getContactPoint(touch.point));
                continue;
            }
            // The manifold was recorded for at least one close point; the others must pass the
            // same distance test here.
            for (int j = 0; j < touch.manifold->getNumContacts(); ++j)
                if (const btManifoldPoint& p = touch.manifold->getContactPoint(j);
                    p.getDistance() <= kTouchDistance)
                    add(touch, p);
        }
        event.pointsCount = events_.pointCount() - event.pointsBegin;
        // The points' normals count equally: (0, 1, 0) and (1, 0, 0) give about (0.71, 0.71, 0).
        event.normal = normalSum.normalized();
        // The velocity of high as seen from low.
        event.relativeVelocity = velocityBefore(high) - velocityBefore(low);
        events_.push(event);
    }
}

// Must follow queueTouching, which stamps the pairs still touching. The rest are queued, unlinked
// and erased in that order, because the first two still read the map entry.
void PhysicsBackend::queueEnded() {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seenStep == stepCount_) {
            ++it;
            continue;
        }
        queueEnd(it->first, it->second);
        unlinkPartners(it->first.low, it->first.high);
        it = pairs_.erase(it);
    }
}

// An end carries no points, normal or impulse. The bodies are asked of the colliders themselves,
// so both must still exist at this moment.
void PhysicsBackend::queueEnd(const PairKey& key, const PairState& state) {
    Event event;
    event.low = key.low;
    event.high = key.high;
    event.kind = detail::EventKind::End;
    event.volume = state.volume;
    event.lowCollider = state.low;
    event.highCollider = state.high;
    event.lowBody = state.low->attachedRigidBody();
    event.highBody = state.high->attachedRigidBody();
    events_.push(event);
}

void PhysicsBackend::endPairsOf(ColliderRecord& record) {
    if (record.partners.empty()) return;
    // Only the ends added here are sorted; events queued earlier, perhaps under delivery now, keep
    // their places.
    const size_t mark = events_.mark();
    // The list is moved out first because unlinkPartners edits record.partners, which would upset
    // a loop over it.
    const std::vector<uint64_t> partners = std::move(record.partners);
    record.partners.clear();
    for (uint64_t partner : partners) {
        // Keys hold the smaller id first: record 9 with partner 4 looks up 4, 9.
        const PairKey key = record.id < partner ? PairKey{record.id, partner} : PairKey{partner, record.id};
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        queueEnd(key, it->second);
        pairs_.erase(it);
        unlinkPartners(record.id, partner);
    }
    events_.sortFrom(mark);
}

void PhysicsBackend::deliver() {
    // A begin or stay holds while its pair does: a receiver may have ended it meanwhile.
    events_.deliver([&](const Event& event) { return pairs_.contains(PairKey{event.low, event.high}); });
}

} // namespace seaside
