// Branches a response list on a comparison of two floats (equality is exact); on creation it
// reports the selection's set bits.
#pragma once

#include "kit/conditions/FloatCondition.h"

namespace seaside::kit {

class G_AddConditionFloat : public FloatCondition {
public:
    static void reflect(TypeBuilder<G_AddConditionFloat>& type);
};

} // namespace seaside::kit
