// The counter behind G_AddSetCounterInteger and G_AddSetCounterFloat: adds or subtracts a step,
// on the shared variable itself or on a local running total copied into it, then fires its list.
#pragma once

#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>
#include <iterator>
#include <type_traits>

namespace seaside::kit {

// Value is the number type counted in, Variable the shared object whose Value field is written,
// and Step a setting whose Value() gives the amount. The fields stay public so that reflectMembers
// can register them through the deriving type T.
template <class Value, class Variable, class Step> class Counter : public Component {
public:
    enum class CounterType : int32_t { Nothing, Increment, Decrement };
    // Derived from the last enumerator, so Decrement must stay last: 2 + 1 gives the 3 names the
    // assert below expects.
    static constexpr int32_t kCounterTypeCount = static_cast<int32_t>(CounterType::Decrement) + 1;
    enum class VariableType : int32_t { Nothing, UseLocal, UseReference };
    static constexpr int32_t kVariableTypeCount = static_cast<int32_t>(VariableType::UseReference) + 1;
    static constexpr const char* kCounterTypeNames[] = {"Nothing", "Increment", "Decrement"};
    static constexpr const char* kVariableTypeNames[] = {"Nothing", "UseLocal", "UseReference"};
    static_assert(std::size(kCounterTypeNames) == kCounterTypeCount);
    static_assert(std::size(kVariableTypeNames) == kVariableTypeCount);

    CounterType selectCounterType = CounterType::Nothing;
    VariableType selectUseVariable = VariableType::Nothing;
    Variable* targetVariable = nullptr;
    Step targetValue;  // the step
    ResponseList targetEvents;
    Value counter = 0;  // local running total; not stored with the scene

    // A clone or a reloaded scene counts from 0 again.
    void onCreate() override { counter = 0; }

    // Both selectors must hold a working choice and the variable must be set; otherwise nothing is
    // counted and the list does not fire.
    void OnTriggerSetCounter() {
        if (selectCounterType != CounterType::Increment && selectCounterType != CounterType::Decrement) return;
        if (selectUseVariable != VariableType::UseLocal && selectUseVariable != VariableType::UseReference) return;
        if (!targetVariable) return;
        const Value step = targetValue.Value();
        const bool down = selectCounterType == CounterType::Decrement;
        const auto count = [&](Value from) { return counted(from, step, down); };
        // Counting on the reference picks up changes made elsewhere: a variable at 10 with step 2
        // becomes 12.
        if (selectUseVariable == VariableType::UseReference) {
            targetVariable->Value = count(targetVariable->Value);
        } else {
            // The local total overwrites the variable without reading it: with counter 0, step 2
            // and the variable at 10, it becomes 2, then 4.
            counter = count(counter);
            targetVariable->Value = counter;
        }
        // Fires after the write, so a response that reads the variable sees the new count.
        targetEvents.invoke();
    }

protected:
    template <class T> static void reflectMembers(TypeBuilder<T>& type, const char* variableHint) {
        type.field("selectCounterType", &T::selectCounterType)
            .enumNames(kCounterTypeNames)
            .hint("HINT: Add or subtract the step!");
        type.field("selectUseVariable", &T::selectUseVariable)
            .enumNames(kVariableTypeNames)
            .hint("HINT: Count on a local total or on the variable itself!");
        type.field("targetVariable", &T::targetVariable).hint(variableHint).required();
        type.field("targetValue", &T::targetValue).hint("HINT: Step added or subtracted!");
        type.field("targetEvents", &T::targetEvents).hint("HINT: Events fired after each count!");
        type.entry("OnTriggerSetCounter", &T::OnTriggerSetCounter);
    }

private:
    // Integers wrap around at 32 bits instead of overflowing; floats stay single precision.
    static Value counted(Value from, Value step, bool down) {
        // The branch not taken is discarded at compile time, so a float Value never goes through
        // the uint32_t casts.
        if constexpr (std::is_integral_v<Value>) {
            // Unsigned arithmetic is defined modulo 2^32, while signed overflow is not: for a
            // 32-bit Value, 2147483647 + 1 gives 2147483648 here, which converts back to
            // -2147483648.
            const auto a = static_cast<uint32_t>(from), b = static_cast<uint32_t>(step);
            return static_cast<Value>(down ? a - b : a + b);
        } else {
            return down ? from - step : from + step;
        }
    }
};

} // namespace seaside::kit
