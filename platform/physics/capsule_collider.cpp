/*
 * Keeps a capsule's radius, length and axis, calling shapeChanged after each store so an active
 * collider's new shape reaches the physics backend.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside {
namespace {
constexpr const char* kDirectionNames[] = {"X", "Y", "Z"};
// The names are in enumerator order and Z has value 2, so the table needs 2 + 1 = 3 entries. A new
// axis after Z must extend this check too.
static_assert(std::size(kDirectionNames) == static_cast<size_t>(CapsuleCollider::Direction::Z) + 1);
} // namespace

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(Direction direction) {
    direction_ = direction;
    shapeChanged();
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& type) {
    type.name("Seaside.Physics.CapsuleCollider");
    reflectCommon(type);
    type.field("radius", &CapsuleCollider::radius_).range(0, 1e6f).hint("Radius in local units");
    type.field("height", &CapsuleCollider::height_).range(0, 1e6f).hint("Total length, ends included");
    type.field("direction", &CapsuleCollider::direction_)
        .enumNames(kDirectionNames)
        .hint("The local axis the capsule lies along");
}

} // namespace seaside
