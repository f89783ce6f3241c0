#include "kit/animations/G_AddAnimationMoveLinear.h"
#include "kit/animations/G_AddAnimationRotate.h"
#include "kit/animations/G_AddAnimationScale.h"
#include "kit/kit_registration.h"

#include "platform/engine.h"

namespace seaside::kit {

void registerAnimationTypes() {
    Registry::typeOf<G_AddAnimationMoveLinear>();
    Registry::typeOf<G_AddAnimationRotate>();
    Registry::typeOf<G_AddAnimationScale>();
}

} // namespace seaside::kit
