// Branches a response list on two flags: each check that finds them equal schedules the list
// after its delay (no pending test, so every successful check answers).
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

namespace seaside::kit {

class G_AddConditionBoolean : public Component {
public:
    Reference_Boolean target_1;
    Reference_Boolean target_2;
    Reference_Float delayTime;
    ResponseList targetEvents;

    void OnTriggerCheckBoolean();

    static void reflect(TypeBuilder<G_AddConditionBoolean>& type);

private:
    void TriggerEvents();
};

} // namespace seaside::kit
