/*
 * Turns two positions into a unit bearing and writes the angle between it and a forward vector
 * into the angle setting. The selector decides where the inputs come from: two scene objects, or
 * two stored points plus a separate object that supplies the forward. A call with a missing input
 * leaves the setting as it was.
 */
#include "kit/getset/G_AddGetAngle.h"

#include "kit/getset/vector_angle.h"
#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
constexpr const char* kInputTypeNames[] = {"Nothing", "InputObjects", "InputVector3"};
} // namespace

// The bearing runs from the observer to the measured thing, against the observer's forward.
void G_AddGetAngle::OnTriggerGetAngle() {
    if (selectInputType == InputType::InputObjects) {
        if (!fromObject || !toObject) return;
        // With the observer at (0, 0, 0) and the measured object at (0, 0, 5), the bearing is (0,
        // 0, 1), which lies 0 degrees off a forward of (0, 0, 1).
        const Vector3 bearing = (fromObject->transform().position() - toObject->transform().position()).normalized();
        angle.Value(angleBetween(bearing, toObject->transform().forward()));
    } else if (selectInputType == InputType::InputVector3) {
        const Vector3 from = fromPosition.Value(), to = toPosition.Value();
        if (!notZero(from) || !notZero(to) || !fromTarget) return;
        // Points have no facing, so the forward comes from fromTarget; that object's own position
        // plays no part in the result.
        angle.Value(angleBetween((from - to).normalized(), fromTarget->transform().forward()));
    }
}

void G_AddGetAngle::reflect(TypeBuilder<G_AddGetAngle>& type) {
    type.name("Tarvell.GetSet.G_AddGetAngle").menu("_Tarvell/GetSet/G_AddGetAngle");
    type.field("selectInputType", &G_AddGetAngle::selectInputType)
        .enumNames(kInputTypeNames)
        .hint("HINT: Select objects or points as inputs!");
    type.field("fromObject", &G_AddGetAngle::fromObject).hint("HINT: Object whose bearing is measured!");
    type.field("toObject", &G_AddGetAngle::toObject).hint("HINT: Observer whose forward is the reference!");
    type.field("fromTarget", &G_AddGetAngle::fromTarget).hint("HINT: Observer whose forward is used for points!");
    type.field("fromPosition", &G_AddGetAngle::fromPosition).hint("HINT: Point whose bearing is measured!");
    type.field("toPosition", &G_AddGetAngle::toPosition).hint("HINT: The observer's point!");
    type.field("angle", &G_AddGetAngle::angle).hint("HINT: Receives the angle in degrees!");
    type.entry("OnTriggerGetAngle", &G_AddGetAngle::OnTriggerGetAngle);
}

} // namespace seaside::kit
