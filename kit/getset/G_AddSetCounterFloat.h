// Adds or subtracts a step on a shared Var_Float (single precision, no bounds), itself or through
// a local running total, and fires its response list after each count.
#pragma once

#include "kit/getset/Counter.h"
#include "kit/variables/Var_Float.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetCounterFloat : public Counter<float, Var_Float, Reference_Float> {
public:
    static void reflect(TypeBuilder<G_AddSetCounterFloat>& type);
};

} // namespace seaside::kit
