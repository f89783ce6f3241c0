#include "kit/animations/anim_ease.h"

namespace seaside::kit {

std::optional<TweenSettings> animationSettings(AnimEaseType selection, float delay, int32_t loopCount) {
    TweenSettings settings;
    settings.delay = delay;
    settings.loops = loopCount;
    if (selection == AnimEaseType::pingPong) {
        settings.ease = AnimEaseType::linear;
        settings.pingPong = true;
        return settings;
    }
    // hasCurve also refuses values outside the enumeration read from a scene.
    if (!hasCurve(selection)) return std::nullopt;
    settings.ease = selection;
    return settings;
}

} // namespace seaside::kit
