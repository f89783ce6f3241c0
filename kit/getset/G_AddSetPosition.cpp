/*
 * Writes a position in two stages. The entry point checks the trigger selection and schedules
 * TriggerSetValue by name; that action then picks the source, adds the offset and writes in the
 * chosen space. Inputs and modes are read when the action runs, so changes made during the delay
 * count.
 */
#include "kit/getset/G_AddSetPosition.h"

#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
// Each table follows the order and length of its enum, so a change to one must be made in the
// other.
constexpr const char* kTimerEventNames[] = {"Nothing", "OnTrigger"};
constexpr const char* kSetPositionTypeNames[] = {"Nothing", "WorldPosition", "LocalPosition"};
constexpr const char* kPositionInputTypeNames[] = {"Nothing", "UseValue", "UseTarget"};
} // namespace

void G_AddSetPosition::OnTriggerSetPosition() {
    // The string is the name under which reflect registers the action; the two must stay the same.
    if (selectTriggerEvent == TimerEvent::OnTrigger) scheduleUnlessPending(*this, "TriggerSetValue", delayTime);
}

void G_AddSetPosition::TriggerSetValue() {
    if (!target) return;
    Vector3 position;
    switch (selectPositionInputType) {
    case PositionInputType::UseValue:
        // A value of (1, 2, 0) with offset (0, 0.5, 0) gives (1, 2.5, 0).
        position = newValue.Value() + offset.Value();
        break;
    case PositionInputType::UseTarget:
        // A missing source leaves the target where it is, instead of moving it to the bare offset.
        if (!targetObject) return;
        // With the source at x 5 and offset 1, LocalPosition under an unrotated, unscaled parent
        // at x 10 ends at world x 16.
        position = targetObject->transform().position() + offset.Value();
        break;
    default:
        return;
    }
    // Local takes the point as it stands, so a source's world point lands in parent space.
    if (selectSetPositionType == SetPositionType::WorldPosition)
        target->transform().setPosition(position);
    else if (selectSetPositionType == SetPositionType::LocalPosition)
        target->transform().setLocalPosition(position);
}

void G_AddSetPosition::reflect(TypeBuilder<G_AddSetPosition>& type) {
    type.name("Tarvell.GetSet.G_AddSetPosition").menu("_Tarvell/GetSet/G_AddSetPosition");
    type.field("selectTriggerEvent", &G_AddSetPosition::selectTriggerEvent)
        .enumNames(kTimerEventNames)
        .hint("HINT: Select when the position is written!");
    type.field("delayTime", &G_AddSetPosition::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the position is written!");
    type.field("target", &G_AddSetPosition::target).hint("HINT: Object that is moved!");
    type.field("selectSetPositionType", &G_AddSetPosition::selectSetPositionType)
        .enumNames(kSetPositionTypeNames)
        .hint("HINT: Select world or local position!");
    type.field("selectPositionInputType", &G_AddSetPosition::selectPositionInputType)
        .enumNames(kPositionInputTypeNames)
        .hint("HINT: Select where the new position comes from!");
    type.field("newValue", &G_AddSetPosition::newValue).hint("HINT: New position!");
    type.field("targetObject", &G_AddSetPosition::targetObject).hint("HINT: Object whose position is taken!");
    type.field("offset", &G_AddSetPosition::offset).hint("HINT: Offset added to the new position!");
    type.entry("OnTriggerSetPosition", &G_AddSetPosition::OnTriggerSetPosition);
    type.action("TriggerSetValue", &G_AddSetPosition::TriggerSetValue);
}

} // namespace seaside::kit
