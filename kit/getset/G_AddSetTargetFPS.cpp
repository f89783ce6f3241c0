/*
 * Sets the engine's target frame rate from one of two moments. The selector is a plain choice and
 * not a mask, so activation and the entry point cannot both be enabled. Either one leads to the
 * same private method, and the component does not put the earlier rate back on deactivation.
 */
#include "kit/getset/G_AddSetTargetFPS.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kTimerEventNames[] = {"Nothing", "OnActivate", "OnTrigger"};
static_assert(std::size(kTimerEventNames) == G_AddSetTargetFPS::kTimerEventCount);
constexpr int kFrameRate = 60;
} // namespace

void G_AddSetTargetFPS::onActivate() {
    if (selectTriggerEvent == TimerEvent::OnActivate) TriggerSetTargetFPS();
}

void G_AddSetTargetFPS::OnTriggerSetTargetFPS() {
    if (selectTriggerEvent == TimerEvent::OnTrigger) TriggerSetTargetFPS();
}

// Runs at once, not as a scheduled call. Any value but 0 means 60, whatever it says.
void G_AddSetTargetFPS::TriggerSetTargetFPS() {
    // Readings of 30, 120 and -1 all give 60, while a reading of 0 skips the assignment and keeps
    // the current rate.
    if (targetFPS.Value() != 0) engine().time().targetFrameRate = kFrameRate;
}

void G_AddSetTargetFPS::reflect(TypeBuilder<G_AddSetTargetFPS>& type) {
    type.name("Tarvell.GetSet.G_AddSetTargetFPS").menu("_Tarvell/GetSet/G_AddSetTargetFPS");
    type.field("selectTriggerEvent", &G_AddSetTargetFPS::selectTriggerEvent)
        .enumNames(kTimerEventNames)
        .hint("HINT: The moment that sets the frame rate!");
    type.field("targetFPS", &G_AddSetTargetFPS::targetFPS).hint("HINT: Any value but 0 sets 60 frames a second!");
    type.entry("OnTriggerSetTargetFPS", &G_AddSetTargetFPS::OnTriggerSetTargetFPS);
}

} // namespace seaside::kit
