// How the animation components turn their ease selection, delay and loop count into tween
// settings: the selections that name no curve start nothing, pingPong loops back and forth.
#pragma once

#include "platform/services/tween.h"

#include <cstdint>
#include <optional>

namespace seaside::kit {

// Settings of a tween with this selection, or nothing when the selection starts no tween.
std::optional<TweenSettings> animationSettings(AnimEaseType selection, float delay, int32_t loopCount);

} // namespace seaside::kit
