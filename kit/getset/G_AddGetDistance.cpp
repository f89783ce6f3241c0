/*
 * Measures between two scene objects or two stored points and writes the result into
 * currentDistance within the call. Both modes share the check on that setting, then each checks
 * its own inputs. When one is missing, the last stored distance stays in place.
 */
#include "kit/getset/G_AddGetDistance.h"

#include "kit/getset/vector_angle.h"
#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
// Labels for InputType in enumerator order, so a new enumerator needs its name at the same
// position.
constexpr const char* kInputTypeNames[] = {"Nothing", "InputObjects", "InputValues"};
} // namespace

void G_AddGetDistance::OnTriggerGetCurrentDistance() {
    if (!currentDistance.usable()) return;
    if (selectInputType == InputType::InputObjects) {
        if (!fromObject || !toObject) return;
        // World positions are compared, so objects under different parents measure correctly: (0,
        // 0, 0) and (3, 0, 4) are 5 apart, whichever comes first.
        currentDistance.Value(Vector3::distance(fromObject->transform().position(), toObject->transform().position()));
    } else if (selectInputType == InputType::InputValues) {
        const Vector3 from = fromPosition.Value(), to = toPosition.Value();
        // If either point fails notZero, nothing is written, not even a zero distance.
        if (notZero(from) && notZero(to)) currentDistance.Value(Vector3::distance(from, to));
    }
}

void G_AddGetDistance::reflect(TypeBuilder<G_AddGetDistance>& type) {
    type.name("Tarvell.GetSet.G_AddGetDistance").menu("_Tarvell/GetSet/G_AddGetDistance");
    type.field("selectInputType", &G_AddGetDistance::selectInputType)
        .enumNames(kInputTypeNames)
        .hint("HINT: Select objects or points as inputs!");
    type.field("fromObject", &G_AddGetDistance::fromObject).hint("HINT: First object!");
    type.field("toObject", &G_AddGetDistance::toObject).hint("HINT: Second object!");
    type.field("fromPosition", &G_AddGetDistance::fromPosition).hint("HINT: First point!");
    type.field("toPosition", &G_AddGetDistance::toPosition).hint("HINT: Second point!");
    type.field("currentDistance", &G_AddGetDistance::currentDistance).hint("HINT: Receives the distance!");
    type.entry("OnTriggerGetCurrentDistance", &G_AddGetDistance::OnTriggerGetCurrentDistance);
}

} // namespace seaside::kit
