/*
 * Computes a percentage on demand from three float references and stores it in a fourth. The class
 * has no frame hook, so the result changes only when the entry point is called, not when an input
 * does.
 */
#include "kit/getset/G_AddSetNumberToPercent.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kTriggerEventNames[] = {"Nothing", "OnTrigger"};
// Stops the build when the number of names differs from the count, which is OnTrigger's value plus
// one.
static_assert(std::size(kTriggerEventNames) == G_AddSetNumberToPercent::kTriggerEventCount);
} // namespace

// Single precision, in this order, so scenes get the same rounding everywhere.
void G_AddSetNumberToPercent::OnTriggerCalculatePercentage() {
    // Current 30, maximum 120 and a last divisor of 100 give 3000, then 25, then 0.25; a last
    // divisor of 1 leaves 25.
    const float scaled = currentValue.Value() * 100.0f;
    const float share = scaled / maximumValue.Value();
    calculatedValue.Value(share / devidedValue.Value());
}

void G_AddSetNumberToPercent::reflect(TypeBuilder<G_AddSetNumberToPercent>& type) {
    type.name("Tarvell.GetSet.G_AddSetNumberToPercent").menu("_Tarvell/GetSet/G_AddSetNumberToPercent");
    type.field("selectTriggerEvent", &G_AddSetNumberToPercent::selectTriggerEvent)
        .enumNames(kTriggerEventNames)
        .hint("HINT: Kept for the editor; every call calculates!");
    type.field("currentValue", &G_AddSetNumberToPercent::currentValue).hint("HINT: Current amount!");
    type.field("maximumValue", &G_AddSetNumberToPercent::maximumValue).hint("HINT: Amount that makes 100 percent!");
    type.field("devidedValue", &G_AddSetNumberToPercent::devidedValue).hint("HINT: The percentage is divided by this!");
    type.field("calculatedValue", &G_AddSetNumberToPercent::calculatedValue).hint("HINT: Float that gets the result!");
    type.entry("OnTriggerCalculatePercentage", &G_AddSetNumberToPercent::OnTriggerCalculatePercentage);
}

} // namespace seaside::kit
