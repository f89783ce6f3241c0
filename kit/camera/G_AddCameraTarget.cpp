/*
 * Connects its object to the scene's framing component purely by name, through the type registry.
 * onActivate finds the first active object that carries the component and then, by
 * selectTargetType, registers this object, makes it the default target, or starts repeated
 * distance checks that add or remove it. These steps share multipleTargets, so the search has to
 * come before them.
 */
#include "kit/camera/G_AddCameraTarget.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
// Follows the numbering of TargetType; the assertion catches a missing name but not a swapped one.
constexpr const char* kTargetTypeNames[] = {"Nothing", "Normal", "Default", "Booth"};
static_assert(std::size(kTargetTypeNames) == G_AddCameraTarget::kTargetTypeCount);

// The result is null while no type of this name is registered. framing() tests for that, so a
// component obtained from it implies that the type exists.
const TypeInfo* framingType() {
    return Registry::global().find("Tarvell.CameraController.G_AddCameraMultipleTargets");
}
} // namespace

// Placed fresh, it checks its distance twice a second.
G_AddCameraTarget::G_AddCameraTarget() { frequency.constantValue = 0.5f; }

// The link holds the object, and the component is fetched anew on each call, so one that has since
// been removed from the object yields null.
Component* G_AddCameraTarget::framing() const {
    const TypeInfo* type = framingType();
    return type && multipleTargets ? multipleTargets->getComponent(*type) : nullptr;
}

void G_AddCameraTarget::callFraming(std::string_view entryPoint) {
    Component* component = framing();
    if (!component) return;
    // A name the type does not offer is skipped silently. The argument is this component's own
    // object, the one to be framed.
    if (const MethodInfo* method = framingType()->entryPoint(entryPoint))
        method->invoke(component, Argument{Ref<SceneObject>(&object())});
}

// Each activation of a normal target starts another series of checks; none is tested for.
void G_AddCameraTarget::onActivate() {
    // Cleared first, so an activation that finds no framing object does not keep the one from an
    // earlier activation.
    multipleTargets = nullptr;
    if (const TypeInfo* type = framingType()) {
        engine().forEachObject([&](SceneObject& candidate) {
            // Returning true goes on to the next object and false ends the search, so the first
            // match visited wins.
            if (!candidate.activeInHierarchy() || !candidate.getComponent(*type)) return true;
            multipleTargets = &candidate;
            return false;
        });
    }
    switch (selectTargetType) {
    case TargetType::Booth:
        callFraming("SetAsDefaultTarget");
        callFraming("OnRegisterAsTarget");
        break;
    case TargetType::Default:
        // Makes the object the centre for the distance checks of normal targets without adding it
        // to the framed list, unlike Booth, which does both.
        callFraming("SetAsDefaultTarget");
        break;
    case TargetType::Normal:
        // The direct call settles the membership during activation itself; the series then repeats
        // the check by its registered name.
        TriggerCheckDistance();
        scheduleRepeating("TriggerCheckDistance", 0, frequency.Value());
        break;
    default:
        break;
    }
}

// At exactly the radius the membership stays as it is.
void G_AddCameraTarget::TriggerCheckDistance() {
    Component* component = framing();
    if (!component) return;
    Vector3 center;
    if (const FieldInfo* field = framingType()->field("defaultTarget")) {
        // The cast bypasses type checking, so it must match the declared type of defaultTarget in
        // G_AddCameraMultipleTargets.
        const auto* target = static_cast<const Ref<SceneObject>*>(field->address(component));
        if (*target) center = (*target)->transform().position();
    }
    const float distance = Vector3::distance(transform().position(), center);
    const float radius = targetDistance.Value();
    // With a radius of 5, a distance of 4.9 registers and 5.1 removes. No earlier result is
    // remembered, since the framing ignores repeated registrations and removals of unlisted
    // objects.
    if (distance < radius) callFraming("OnRegisterAsTarget");
    else if (distance > radius) callFraming("OnRemoveAsTarget");
}

void G_AddCameraTarget::reflect(TypeBuilder<G_AddCameraTarget>& type) {
    type.name("Tarvell.CameraController.G_AddCameraTarget").menu("_Tarvell/Camera/G_AddCameraTarget");
    type.field("selectTargetType", &G_AddCameraTarget::selectTargetType)
        .enumNames(kTargetTypeNames)
        .hint("HINT: Select how this object joins the framing!");
    type.field("targetDistance", &G_AddCameraTarget::targetDistance)
        .hint("HINT: Join radius around the default target!");
    type.field("frequency", &G_AddCameraTarget::frequency).hint("HINT: Seconds between distance checks!");
    type.field("multipleTargets", &G_AddCameraTarget::multipleTargets)
        .runtimeOnly()
        .hint("HINT: Object of the scene's framing component, found on activation!");
    type.action("TriggerCheckDistance", &G_AddCameraTarget::TriggerCheckDistance);
}

} // namespace seaside::kit
