/*
 * Writes the unit vector from a start to an end into the direction setting, taking both ends from
 * scene objects or from stored points. The result is computed and written within the call. A
 * missing input leaves the direction unchanged.
 */
#include "kit/getset/G_AddGetDirection.h"

#include "kit/getset/vector_angle.h"
#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
constexpr const char* kInputTypeNames[] = {"Nothing", "InputObjects", "InputVector3"};
} // namespace

void G_AddGetDirection::OnTriggerGetDistance() {
    // Checked before the mode, so neither branch reads its inputs without a place to store the
    // result.
    if (!direction.usable()) return;
    if (selectInputType == InputType::InputObjects) {
        if (!fromObject || !toObject) return;
        // End minus start: from (1, 0, 0) to (4, 0, 4) the difference is (3, 0, 4) with length 5,
        // stored as (0.6, 0, 0.8).
        direction.Value((toObject->transform().position() - fromObject->transform().position()).normalized());
    } else if (selectInputType == InputType::InputVector3) {
        // Each setting is read once into a local, so the check and the subtraction work on the
        // same values.
        const Vector3 from = fromPosition.Value(), to = toPosition.Value();
        if (notZero(from) && notZero(to)) direction.Value((to - from).normalized());
    }
}

void G_AddGetDirection::reflect(TypeBuilder<G_AddGetDirection>& type) {
    type.name("Tarvell.GetSet.G_AddGetDirection").menu("_Tarvell/GetSet/G_AddGetDirection");
    type.field("selectInputType", &G_AddGetDirection::selectInputType)
        .enumNames(kInputTypeNames)
        .hint("HINT: Select objects or points as inputs!");
    type.field("fromObject", &G_AddGetDirection::fromObject).hint("HINT: Object the direction starts at!");
    type.field("toObject", &G_AddGetDirection::toObject).hint("HINT: Object the direction points to!");
    type.field("fromPosition", &G_AddGetDirection::fromPosition).hint("HINT: Point the direction starts at!");
    type.field("toPosition", &G_AddGetDirection::toPosition).hint("HINT: Point the direction points to!");
    type.field("direction", &G_AddGetDirection::direction).hint("HINT: Receives the unit direction!");
    type.entry("OnTriggerGetDistance", &G_AddGetDirection::OnTriggerGetDistance);
}

} // namespace seaside::kit
