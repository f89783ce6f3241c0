#include "kit/getset/G_AddSetCounterFloat.h"

#include "platform/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kCounterTypeNames[] = {"Nothing", "Increment", "Decrement"};
static_assert(std::size(kCounterTypeNames) == G_AddSetCounterFloat::kCounterTypeCount);
constexpr const char* kVariableTypeNames[] = {"Nothing", "UseLocal", "UseReference"};
static_assert(std::size(kVariableTypeNames) == G_AddSetCounterFloat::kVariableTypeCount);
} // namespace

// A clone or a reloaded scene counts from 0 again.
void G_AddSetCounterFloat::onCreate() { counter = 0; }

// Single precision throughout, with no bounds.
void G_AddSetCounterFloat::OnTriggerSetCounter() {
    if (selectCounterType != CounterType::Increment && selectCounterType != CounterType::Decrement) return;
    if (selectUseVariable != VariableType::UseLocal && selectUseVariable != VariableType::UseReference) return;
    if (!targetVariable) return;
    const float step = targetValue.Value();
    const auto count = [&](float from) { return selectCounterType == CounterType::Increment ? from + step : from - step; };
    if (selectUseVariable == VariableType::UseReference) {
        targetVariable->Value = count(targetVariable->Value);
    } else {
        counter = count(counter);
        targetVariable->Value = counter;
    }
    targetEvents.invoke();
}

void G_AddSetCounterFloat::reflect(TypeBuilder<G_AddSetCounterFloat>& type) {
    type.name("Tarvell.GetSet.G_AddSetCounterFloat").menu("_Tarvell/GetSet/G_AddSetCounterFloat");
    type.field("selectCounterType", &G_AddSetCounterFloat::selectCounterType)
        .enumNames(kCounterTypeNames)
        .hint("HINT: Add or subtract the step!");
    type.field("selectUseVariable", &G_AddSetCounterFloat::selectUseVariable)
        .enumNames(kVariableTypeNames)
        .hint("HINT: Count on a local total or on the variable itself!");
    type.field("targetVariable", &G_AddSetCounterFloat::targetVariable).hint("HINT: Float variable that gets the result!");
    type.field("targetValue", &G_AddSetCounterFloat::targetValue).hint("HINT: Step added or subtracted!");
    type.field("targetEvents", &G_AddSetCounterFloat::targetEvents).hint("HINT: Events fired after each count!");
    type.entry("OnTriggerSetCounter", &G_AddSetCounterFloat::OnTriggerSetCounter);
}

} // namespace seaside::kit
