// Draws a uniformly random integer from [minValue, maxValue) into a reference at once, then fires
// its response list after a delay, at most one call pending at a time.
#pragma once

#include "kit/variables/Var_Integer.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

namespace seaside::kit {

class G_AddSetRandomInteger : public Component {
public:
    Reference_Integer minValue;
    Reference_Integer maxValue;  // never drawn
    Reference_Integer targetInteger;
    float delayTime = 0;
    ResponseList targetEvents;

    void OnTriggerSetRandomInteger();

    static void reflect(TypeBuilder<G_AddSetRandomInteger>& type);

private:
    void TriggerEvents();
};

} // namespace seaside::kit
