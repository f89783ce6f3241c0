// The contact and volume events of a physics world, 3D or 2D: during the step the backend queues
// them (pairs, kinds, contact points, all in buffers kept from step to step), then one dispatcher
// delivers them to the components. Private to the physics subsystems: platform/physics and
// platform/physics2d include it, nothing else does.
//
// A dimension D says what the events carry and which hooks hear them:
//   Collider, Body, Vector, Point, Contact, Volume           the types of that world
//   kFlipPoints, flip(Point&)                                 whether a point turns for the other side
//   kContactHooks[3], kVolumeHooks[3]                         the Component hooks by EventKind
//   contact(own, other, otherBody, points, normal, velocity, impulse), volume(own, other, otherBody)
#pragma once

#include "platform/core/component.h"
#include "platform/core/fault.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

namespace seaside::detail {

enum class EventKind : uint8_t { Begin, Stay, End };

// One pair's event as the lower id's side sees it: `normal` points from the higher id's party
// into the lower one's, `relativeVelocity` is the higher one's minus the lower one's, `impulse`
// is the one the solver gave the lower side. Ends carry no points.
template <class D> struct PairEvent {
    uint64_t low = 0, high = 0; // the colliders' ids: the pair
    EventKind kind = EventKind::Begin;
    bool volume = false;
    Ref<typename D::Collider> lowCollider, highCollider;
    Ref<typename D::Body> lowBody, highBody;
    uint32_t pointsBegin = 0, pointsCount = 0;
    typename D::Vector normal, relativeVelocity, impulse;

    auto pair() const { return std::tie(low, high, volume); }
};

template <class D> class PairEventQueue {
public:
    using Event = PairEvent<D>;
    using Point = typename D::Point;

    // The backend's side: points first, then the event that names them.
    uint32_t pointCount() const { return static_cast<uint32_t>(points_.size()); }
    void addPoint(const Point& point) { points_.push_back(point); }
    void push(const Event& event) { events_.push_back(event); }
    // Events queued from `mark` on are put in pair order.
    size_t mark() const { return events_.size(); }
    void sortFrom(size_t mark) {
        std::sort(events_.begin() + static_cast<std::ptrdiff_t>(mark), events_.end(),
                  [](const Event& a, const Event& b) { return a.pair() < b.pair(); });
    }

    // Delivers the queued events in order. `holds(event)` tells whether a begin or stay is still
    // true: a receiver of an earlier event may have ended its pair. Events queued during delivery
    // (a receiver took a collider out) wait their turn, so a receiver hears a pair begin before it
    // hears it end. Each event is one walk (docs/engine.md): its receivers on both sides are taken
    // before either side hears it, so a component added meanwhile first hears the next event, and
    // one disabled or deactivated meanwhile is not visited.
    template <class Holds> void deliver(Holds&& holds) {
        if (delivering_) return;
        delivering_ = true;
        for (size_t i = 0; i < events_.size(); ++i) {
            const Event event = events_[i]; // the queue may grow under the receivers
            if (event.kind != EventKind::End && !holds(event)) continue;
            deliverOne(event);
        }
        events_.clear();
        points_.clear();
        delivering_ = false;
    }

private:
    void deliverOne(const Event& event) {
        typename D::Collider* low = event.lowCollider.get();
        typename D::Collider* high = event.highCollider.get();
        if (!low || !high) return;
        receivers_.clear();
        gather(*low, event.lowBody.get());
        const size_t split = receivers_.size();
        gather(*high, event.highBody.get());
        const size_t end = receivers_.size();
        if (split > 0) {
            const std::span<const Point> points(points_.data() + event.pointsBegin, event.pointsCount);
            tell(event, *low, *high, event.highBody.get(), points, 1.0f, 0, split);
        }
        if (split == end || !event.lowCollider || !event.highCollider) return;
        std::span<const Point> points(points_.data() + event.pointsBegin, event.pointsCount);
        if constexpr (D::kFlipPoints) {
            flipped_.assign(points.begin(), points.end());
            for (Point& point : flipped_)
                D::flip(point);
            points = flipped_;
        }
        tell(event, *high, *low, event.lowBody.get(), points, -1.0f, split, end);
    }

    // The active, enabled components of the collider's object, then of its body's object when
    // that is another one.
    void gather(typename D::Collider& collider, typename D::Body* body) {
        auto take = [&](SceneObject& object) {
            if (!object.activeInHierarchy()) return;
            for (const auto& component : object.components())
                if (component->isActiveAndEnabled()) receivers_.emplace_back(component.get());
        };
        take(collider.object());
        if (body && &body->object() != &collider.object()) take(body->object());
    }

    // One side hears the event: `own` is its collider, `other` the other party's. `sign` turns
    // the lower side's vectors into this side's.
    void tell(const Event& event, typename D::Collider& own, typename D::Collider& other,
              typename D::Body* otherBody, std::span<const Point> points, float sign, size_t from,
              size_t to) {
        const auto kind = static_cast<size_t>(event.kind);
        if (event.volume) {
            const auto record = D::volume(own, other, otherBody);
            visit(from, to, [&](Component& c) { (c.*D::kVolumeHooks[kind])(record); });
        } else {
            const auto record = D::contact(own, other, otherBody, points, event.normal * sign,
                                           event.relativeVelocity * sign, event.impulse * sign);
            visit(from, to, [&](Component& c) { (c.*D::kContactHooks[kind])(record); });
        }
    }

    template <class Call> void visit(size_t from, size_t to, Call&& call) {
        for (size_t i = from; i < to; ++i) {
            Component* component = receivers_[i].get();
            // During a deactivation the object is inactive before each component's own hook.
            if (component && component->isActiveAndEnabled() && component->object().activeInHierarchy())
                guarded(component, [&] { call(*component); });
        }
    }

    std::vector<Event> events_;
    std::vector<Point> points_;
    std::vector<Point> flipped_;
    std::vector<Ref<Component>> receivers_;
    bool delivering_ = false;
};

} // namespace seaside::detail
