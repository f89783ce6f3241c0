// The alpha of a fade at a moment of it, shared by the image and label fades.
#pragma once

namespace seaside::kit {

// From `from` to `to` over `duration` seconds, `elapsed` into the fade; a duration of 0 or less
// (or NaN) gives the final alpha at once.
float fadeAlpha(float from, float to, float elapsed, float duration);

} // namespace seaside::kit
