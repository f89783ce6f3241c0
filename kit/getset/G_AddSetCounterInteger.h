// Adds or subtracts a step, either on the shared Var_Integer itself or on a local running total
// copied into it, and fires its response list after each count.
#pragma once

#include "kit/variables/Var_Integer.h"
#include "platform/component.h"
#include "platform/response_list.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetCounterInteger : public Component {
public:
    enum class CounterType : int32_t { Nothing, Increment, Decrement };
    static constexpr int32_t kCounterTypeCount = static_cast<int32_t>(CounterType::Decrement) + 1;
    enum class VariableType : int32_t { Nothing, UseLocal, UseReference };
    static constexpr int32_t kVariableTypeCount = static_cast<int32_t>(VariableType::UseReference) + 1;

    CounterType selectCounterType = CounterType::Nothing;
    VariableType selectUseVariable = VariableType::Nothing;
    Var_Integer* targetVariable = nullptr;
    Reference_Integer targetValue;  // the step
    ResponseList targetEvents;
    int32_t counter = 0;  // local running total; not stored with the scene

    void onCreate() override;

    void OnTriggerSetCounter();

    static void reflect(TypeBuilder<G_AddSetCounterInteger>& type);
};

} // namespace seaside::kit
