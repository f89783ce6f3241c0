// Adds or subtracts a step on a shared Var_Integer (wrapping around at 32 bits), itself or through
// a local running total, and fires its response list after each count.
#pragma once

#include "kit/getset/Counter.h"
#include "kit/variables/Var_Integer.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetCounterInteger : public Counter<int32_t, Var_Integer, Reference_Integer> {
public:
    static void reflect(TypeBuilder<G_AddSetCounterInteger>& type);
};

} // namespace seaside::kit
