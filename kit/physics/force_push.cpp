/*
 * Turns the numbers behind the components' enumerations into axes and force modes, and a target
 * list into bodies. The components declare separate enumerations, so plain integers are passed and
 * the case numbers here must match the member order in each of them. Unknown numbers give a zero
 * vector or nullopt.
 */
#include "kit/physics/force_push.h"

#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/core/scene_object.h"

namespace seaside::kit {

Vector3 pushAxis(const Transform& transform, int32_t direction) {
    switch (direction) {
    case 1: return transform.up();
    case 2: return -transform.up();
    case 3: return -transform.right();
    case 4: return transform.right();
    case 5: return transform.forward();
    case 6: return -transform.forward();
    default: return Vector3::zero();
    }
}

Vector3 fixedAxis(int32_t direction) {
    switch (direction) {
    case 1: return {0, 1, 0};
    case 2: return {0, -1, 0};
    case 3: return {-1, 0, 0};
    case 4: return {1, 0, 0};
    case 5: return {0, 0, 1};
    case 6: return {0, 0, -1};
    default: return Vector3::zero();
    }
}

std::optional<ForceMode> physicsForceMode(int32_t applyForceMode) {
    switch (applyForceMode) {
    case 1: return ForceMode::Force;
    case 2: return ForceMode::Impulse;
    case 3: return ForceMode::VelocityChange;
    case 4: return ForceMode::Acceleration;
    // Callers must test the result before using it; Nothing (0) ends up here too.
    default: return std::nullopt;
    }
}

std::vector<Ref<RigidBody>> collectBodies(const std::vector<Ref<SceneObject>>& targets, const std::string& owner) {
    std::vector<Ref<RigidBody>> bodies;
    for (const Ref<SceneObject>& target : targets) {
        // A failed entry leaves no placeholder, so three targets with one failure give two bodies.
        // A target listed twice contributes its body twice.
        if (!target) {
            Log::error("Target not found on: " + owner);
        } else if (RigidBody* body = target->getComponent<RigidBody>()) {
            bodies.emplace_back(body);
        } else {
            Log::error("Rigidbody missing on: " + target->name());
        }
    }
    return bodies;
}

} // namespace seaside::kit
