/*
 * Separates finding from turning: each activation settles targetToLookAt, by reference or by tag,
 * and every frame turns target towards that object's present position. With the type at Nothing,
 * activation changes nothing and frames go on with whatever was found before.
 */
#include "kit/getset/G_AddSetLookAtTarget.h"

#include "platform/core/engine.h"

#include <string>

namespace seaside::kit {
namespace {
constexpr const char* kTargetTypeNames[] = {"Nothing", "UseTag", "UseObject"};
} // namespace

// Nothing found keeps the previous look-at target.
void G_AddSetLookAtTarget::onActivate() {
    if (selectTargetType == targetType::UseObject) {
        if (targetObject) targetToLookAt = targetObject;
    } else if (selectTargetType == targetType::UseTag) {
        // An unusable reference counts as an empty tag, which ends the search before the engine is
        // asked.
        const std::string tag = targetTag.usable() ? targetTag.Value() : std::string();
        if (tag.empty()) return;
        // The search runs once per activation, so an object tagged later is not noticed until the
        // next one.
        if (SceneObject* found = engine().findWithTag(tag)) targetToLookAt = Ref<SceneObject>(found);
    }
}

void G_AddSetLookAtTarget::onFrame() {
    // Both references are tested each frame, since either may be unset.
    if (target && targetToLookAt) target->transform().lookAt(targetToLookAt->transform().position());
}

void G_AddSetLookAtTarget::reflect(TypeBuilder<G_AddSetLookAtTarget>& type) {
    type.name("Tarvell.GetSet.G_AddSetLookAtTarget").menu("_Tarvell/GetSet/G_AddSetLookAtTarget");
    type.field("target", &G_AddSetLookAtTarget::target).hint("HINT: Object that turns!");
    type.field("selectTargetType", &G_AddSetLookAtTarget::selectTargetType)
        .enumNames(kTargetTypeNames)
        .hint("HINT: Select how the object to look at is found!");
    type.field("targetObject", &G_AddSetLookAtTarget::targetObject).hint("HINT: Object to look at!");
    type.field("targetTag", &G_AddSetLookAtTarget::targetTag).hint("HINT: Tag of the object to look at!");
    type.field("targetToLookAt", &G_AddSetLookAtTarget::targetToLookAt)
        .hint("HINT: Object looked at, found on activation!")
        .runtimeOnly();
}

} // namespace seaside::kit
