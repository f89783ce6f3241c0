#include "kit/kit_types.h"

#include "platform/engine.h"

namespace seaside {

void registerKitTypes() {
}

} // namespace seaside
