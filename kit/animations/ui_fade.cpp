/*
 * Blends two alphas linearly: from 0 to 1 over 2 seconds, 0.5 elapsed gives 0.25.
 */
#include "kit/animations/ui_fade.h"

#include "platform/core/math.h"

namespace seaside::kit {

float fadeAlpha(float from, float to, float elapsed, float duration) {
    const float fraction = duration > 0 ? clamp01(elapsed / duration) : 1.0f;
    return from + (to - from) * fraction;
}

} // namespace seaside::kit
