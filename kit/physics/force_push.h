// What the kit's force and velocity components share: the push axes on an object's own axes,
// the fixed velocity axes, the force modes handed to the physics and the bodies of a target list.
#pragma once

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/world.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace seaside {
class RigidBody;
class SceneObject;
class Transform;
} // namespace seaside

namespace seaside::kit {

// Member names of the kit's ApplyForceMode and ForceDirectionType (3D); each component declares
// its own enumeration and checks it against these.
inline constexpr const char* kApplyForceModeNames[] = {"Nothing", "Force", "Impulse", "VelocityChange",
                                                       "Acceleration"};
inline constexpr const char* kForceDirectionNames[] = {"Nothing", "Up",      "Down",    "Left",
                                                       "Right",   "Forward", "Backward"};
// The 2D members are the first ones of the 3D lists.
inline constexpr const char* kApplyForceModeNames2D[] = {"Nothing", "Force", "Impulse"};
inline constexpr const char* kForceDirectionNames2D[] = {"Nothing", "Up", "Down", "Left", "Right"};

// Members 1..count-1 of a ForceDirectionType name a direction; Nothing and unknown values do not.
constexpr bool isPushDirection(int32_t direction, int32_t count) { return direction >= 1 && direction < count; }

// Direction members 1..6 (Up, Down, Left, Right, Forward, Backward) as a unit axis of the
// transform in world space: up, -up, -right, right, forward, -forward. Zero for any other value.
Vector3 pushAxis(const Transform& transform, int32_t direction);
// The same members as fixed world axes: (0,1,0), (0,-1,0), (-1,0,0), (1,0,0), (0,0,1), (0,0,-1).
Vector3 fixedAxis(int32_t direction);

// ApplyForceMode members 1..4 (Force, Impulse, VelocityChange, Acceleration); none otherwise.
std::optional<ForceMode> physicsForceMode(int32_t applyForceMode);

// The rigid body of each target in order; a target without one is skipped with the error line
// "Rigidbody missing on: <name>", an empty entry with "Target not found on: <owner>".
std::vector<Ref<RigidBody>> collectBodies(const std::vector<Ref<SceneObject>>& targets, const std::string& owner);

} // namespace seaside::kit
