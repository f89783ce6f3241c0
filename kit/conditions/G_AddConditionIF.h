// A second float condition, the same as G_AddConditionFloat under its own name; on creation it
// reports the selection's set bits.
#pragma once

#include "kit/conditions/FloatCondition.h"

namespace seaside::kit {

class G_AddConditionIF : public FloatCondition {
public:
    static void reflect(TypeBuilder<G_AddConditionIF>& type);
};

} // namespace seaside::kit
