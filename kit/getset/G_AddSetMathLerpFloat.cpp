#include "kit/getset/G_AddSetMathLerpFloat.h"

#include "platform/core/engine.h"

#include <algorithm>
#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kTriggerEventNames[] = {"Nothing", "OnTrigger"};
static_assert(std::size(kTriggerEventNames) == G_AddSetMathLerpFloat::kTriggerEventCount);
} // namespace

// Calling it while running starts again from the start value.
void G_AddSetMathLerpFloat::OnTriggerLerpValue() {
    if (selectTriggerEvent != TriggerEvent::OnTrigger) return;
    isEnableLerp = true;
    targetTime = 0;
    targetTimeCarry_ = 0;
}

// The stop test compares floats exactly: an end value that a + (b - a) cannot reproduce keeps
// the run going, writing that value each frame.
void G_AddSetMathLerpFloat::onFrame() {
    if (!isEnableLerp) return;
    const float start = currentValue.Value();
    const float end = targetValue.Value();
    targetVariable.Value(start + (end - start) * std::clamp(targetTime, 0.0f, 1.0f));
    advanceTargetTime(0.5f * engine().time().deltaTime);
    if (targetVariable.Value() == targetValue.Value() || targetTime == lerpTime.Value()) {
        isEnableLerp = false;
        targetEvents.invoke();
    }
}

// A compensated sum: a plain float sum of 120 steps of 1/120 ends at 0.9999994, one frame short
// of the end value at 60 frames a second.
void G_AddSetMathLerpFloat::advanceTargetTime(float amount) {
    const float corrected = amount - targetTimeCarry_;
    const float sum = targetTime + corrected;
    targetTimeCarry_ = (sum - targetTime) - corrected;
    targetTime = sum;
}

void G_AddSetMathLerpFloat::reflect(TypeBuilder<G_AddSetMathLerpFloat>& type) {
    type.name("Tarvell.GetSet.G_AddSetMathLerpFloat").menu("_Tarvell/GetSet/G_AddSetMathLerpFloat");
    type.field("selectTriggerEvent", &G_AddSetMathLerpFloat::selectTriggerEvent)
        .enumNames(kTriggerEventNames)
        .hint("HINT: The entry point works only when set to OnTrigger!");
    type.field("targetVariable", &G_AddSetMathLerpFloat::targetVariable).hint("HINT: Float written every frame!");
    type.field("currentValue", &G_AddSetMathLerpFloat::currentValue).hint("HINT: Start of the interpolation!");
    type.field("targetValue", &G_AddSetMathLerpFloat::targetValue).hint("HINT: End of the interpolation!");
    type.field("lerpTime", &G_AddSetMathLerpFloat::lerpTime).hint("HINT: Also stops when the parameter equals this!");
    type.field("targetEvents", &G_AddSetMathLerpFloat::targetEvents).hint("HINT: Events fired once at the end!");
    type.field("isEnableLerp", &G_AddSetMathLerpFloat::isEnableLerp)
        .hint("HINT: Running flag, set while playing!")
        .runtimeOnly();
    type.field("targetTime", &G_AddSetMathLerpFloat::targetTime)
        .hint("HINT: Interpolation parameter, set while playing!")
        .runtimeOnly();
    type.entry("OnTriggerLerpValue", &G_AddSetMathLerpFloat::OnTriggerLerpValue);
}

} // namespace seaside::kit
