/*
 * Registers the animation components with the type registry, scene and interface variants alike,
 * under one family. A new component of this group needs its include and its own line in the
 * function below.
 */
#include "kit/kit_registration.h"

#include "kit/animations/G_AddAnimationMoveLinear.h"
#include "kit/animations/G_AddAnimationRotate.h"
#include "kit/animations/G_AddAnimationScale.h"
#include "kit/animations/G_OnAnimMovePath.h"
#include "kit/animations/UI_AddAnimationFadingImage.h"
#include "kit/animations/UI_AddAnimationFadingText.h"
#include "kit/animations/UI_AddAnimationMoveLinear.h"
#include "kit/animations/UI_AddAnimationRotate.h"
#include "kit/animations/UI_AddAnimationScale.h"
#include "kit/animations/UI_AddAnimationTrigger.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerAnimationTypes() {
    // Must stay a named local: it then lives until the function returns and spans the
    // registrations below, while an unnamed temporary would be destroyed before the first of them.
    const Registry::Family family("animations", "Kit: animations");
    Registry::typeOf<G_AddAnimationMoveLinear>();
    Registry::typeOf<G_AddAnimationRotate>();
    Registry::typeOf<G_AddAnimationScale>();
    Registry::typeOf<UI_AddAnimationMoveLinear>();
    Registry::typeOf<UI_AddAnimationRotate>();
    Registry::typeOf<UI_AddAnimationScale>();
    Registry::typeOf<UI_AddAnimationFadingImage>();
    Registry::typeOf<UI_AddAnimationFadingText>();
    Registry::typeOf<UI_AddAnimationTrigger>();
    Registry::typeOf<G_OnAnimMovePath>();
}

} // namespace seaside::kit
