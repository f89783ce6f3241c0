/*
 * Resolves the target list into a list of 3D bodies once, before the first frame; a push request
 * then walks both lists by index. Mode, direction, strength and step are common to all bodies of a
 * request, and only the axes come from the single target. A push does not look bodies up again, so
 * editing the target list later changes the axes and the number of pairs, not the collected
 * bodies.
 */
#include "kit/physics/G_AddForceTargets.h"

#include "kit/physics/force_push.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"

#include <iterator>

namespace seaside::kit {
namespace {
// Five modes and seven directions, the full 3D lists. The values matter as well as the counts,
// since the members are passed to the shared functions as plain integers.
static_assert(std::size(kApplyForceModeNames) == G_AddForceTargets::kApplyForceModeCount);
static_assert(std::size(kForceDirectionNames) == G_AddForceTargets::kForceDirectionTypeCount);

// Null means no second log line: a push in Force mode leaves just "AddingForce!".
const char* modeLine(G_AddForceTargets::ApplyForceMode mode) {
    switch (mode) {
    case G_AddForceTargets::ApplyForceMode::Impulse: return "Impulse!";
    case G_AddForceTargets::ApplyForceMode::VelocityChange: return "VelocityChange!";
    case G_AddForceTargets::ApplyForceMode::Acceleration: return "Acceleration!";
    default: return nullptr;
    }
}
} // namespace

void G_AddForceTargets::onFirstFrame() { rigidBodyList = collectBodies(targetList, object().name()); }

// Body i takes its axes from entry i of the target list, so a target without a body shifts the
// axes of the bodies after it.
void G_AddForceTargets::OnTriggerAddingForce() {
    if (!isEnableAddingForce) return;
    // Logged before mode and direction are checked, so this line can appear without a body being
    // pushed. The mode line below likewise comes before the direction check.
    Log::info("AddingForce!");
    const std::optional<ForceMode> mode = physicsForceMode(static_cast<int32_t>(selectForceMode));
    if (!mode) return;
    if (const char* line = modeLine(selectForceMode)) Log::info(line);
    const auto direction = static_cast<int32_t>(selectForceDirection);
    if (!isPushDirection(direction, kForceDirectionTypeCount)) return;

    const float amount = forceSmooth.Value();
    const float step = engine().time().deltaTime;
    // The shorter list sets the end: three targets with two collected bodies run indexes 0 and 1
    // only.
    for (size_t i = 0; i < rigidBodyList.size() && i < targetList.size(); ++i) {
        RigidBody* body = rigidBodyList[i].get();
        SceneObject* axes = targetList[i].get();
        // An empty reference on either side skips this pair and the loop goes on. With an axis of
        // (0, 1, 0), an amount of 50 and a step of 0.02 the push is (0, 1, 0).
        if (body && axes) body->AddForce(pushAxis(axes->transform(), direction) * amount * step, *mode);
    }
}

void G_AddForceTargets::OnTriggerEnableAddingForce() { isEnableAddingForce = true; }
void G_AddForceTargets::OnTriggerDisableAddingForce() { isEnableAddingForce = false; }

void G_AddForceTargets::reflect(TypeBuilder<G_AddForceTargets>& type) {
    type.name("Tarvell.Physicses.G_AddForceTargets").menu("_Tarvell/Physics/G_AddForceTargets");
    type.field("targetList", &G_AddForceTargets::targetList).hint("HINT: Objects whose rigidbodies are pushed!");
    type.field("selectForceDirection", &G_AddForceTargets::selectForceDirection)
        .enumNames(kForceDirectionNames)
        .hint("HINT: Select the axis of each target to push along!");
    type.field("selectForceMode", &G_AddForceTargets::selectForceMode)
        .enumNames(kApplyForceModeNames)
        .hint("HINT: Select the force mode!");
    type.field("forceSmooth", &G_AddForceTargets::forceSmooth).hint("HINT: Amount of the force per second!");
    // Marked runtimeOnly because onFirstFrame fills it from targetList.
    type.field("rigidBodyList", &G_AddForceTargets::rigidBodyList)
        .hint("HINT: Rigidbodies of the targets, found before the first frame!")
        .runtimeOnly();
    type.field("isEnableAddingForce", &G_AddForceTargets::isEnableAddingForce).hint("HINT: Pushes only while true!");
    type.entry("OnTriggerAddingForce", &G_AddForceTargets::OnTriggerAddingForce);
    type.entry("OnTriggerEnableAddingForce", &G_AddForceTargets::OnTriggerEnableAddingForce);
    type.entry("OnTriggerDisableAddingForce", &G_AddForceTargets::OnTriggerDisableAddingForce);
}

} // namespace seaside::kit
