#include "kit/getset/G_AddSetCounterInteger.h"

#include "platform/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kCounterTypeNames[] = {"Nothing", "Increment", "Decrement"};
static_assert(std::size(kCounterTypeNames) == G_AddSetCounterInteger::kCounterTypeCount);
constexpr const char* kVariableTypeNames[] = {"Nothing", "UseLocal", "UseReference"};
static_assert(std::size(kVariableTypeNames) == G_AddSetCounterInteger::kVariableTypeCount);

// 32-bit arithmetic that wraps around instead of overflowing.
int32_t wrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t wrappingSubtract(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
} // namespace

// A clone or a reloaded scene counts from 0 again.
void G_AddSetCounterInteger::onCreate() { counter = 0; }

void G_AddSetCounterInteger::OnTriggerSetCounter() {
    if (selectCounterType != CounterType::Increment && selectCounterType != CounterType::Decrement) return;
    if (selectUseVariable != VariableType::UseLocal && selectUseVariable != VariableType::UseReference) return;
    if (!targetVariable) return;
    const int32_t step = targetValue.Value();
    const auto count = [&](int32_t from) {
        return selectCounterType == CounterType::Increment ? wrappingAdd(from, step) : wrappingSubtract(from, step);
    };
    if (selectUseVariable == VariableType::UseReference) {
        targetVariable->Value = count(targetVariable->Value);
    } else {
        counter = count(counter);
        targetVariable->Value = counter;
    }
    targetEvents.invoke();
}

void G_AddSetCounterInteger::reflect(TypeBuilder<G_AddSetCounterInteger>& type) {
    type.name("Tarvell.GetSet.G_AddSetCounterInteger").menu("_Tarvell/GetSet/G_AddSetCounterInteger");
    type.field("selectCounterType", &G_AddSetCounterInteger::selectCounterType)
        .enumNames(kCounterTypeNames)
        .hint("HINT: Add or subtract the step!");
    type.field("selectUseVariable", &G_AddSetCounterInteger::selectUseVariable)
        .enumNames(kVariableTypeNames)
        .hint("HINT: Count on a local total or on the variable itself!");
    type.field("targetVariable", &G_AddSetCounterInteger::targetVariable)
        .hint("HINT: Integer variable that gets the result!");
    type.field("targetValue", &G_AddSetCounterInteger::targetValue).hint("HINT: Step added or subtracted!");
    type.field("targetEvents", &G_AddSetCounterInteger::targetEvents).hint("HINT: Events fired after each count!");
    type.entry("OnTriggerSetCounter", &G_AddSetCounterInteger::OnTriggerSetCounter);
}

} // namespace seaside::kit
