// Easing curves of tweens: the ease selection scenes store by number, and each curve as a pure
// function f(t) of progress t in 0..1 (the eased value is start + (end - start) * f(t)).
#pragma once

#include <cstdint>
#include <iterator>

namespace seaside {

// Scenes store the selection as its integer value, so the numbering is fixed. The quadratic
// family lists ease-out before ease-in; every other family is in, out, in-out.
enum class AnimEaseType : int32_t {
    notUsed,
    linear,
    easeOutQuad,
    easeInQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    easeSpring,
    easeShake,
    punch,
    once,
    clamp,
    pingPong,
    customCurve,
};
inline constexpr int32_t kAnimEaseTypeCount = static_cast<int32_t>(AnimEaseType::customCurve) + 1;

inline constexpr const char* kAnimEaseTypeNames[] = {
    "notUsed",        "linear",           "easeOutQuad", "easeInQuad",   "easeInOutQuad",  "easeInCubic",
    "easeOutCubic",   "easeInOutCubic",   "easeInQuart", "easeOutQuart", "easeInOutQuart", "easeInQuint",
    "easeOutQuint",   "easeInOutQuint",   "easeInSine",  "easeOutSine",  "easeInOutSine",  "easeInExpo",
    "easeOutExpo",    "easeInOutExpo",    "easeInCirc",  "easeOutCirc",  "easeInOutCirc",  "easeInBounce",
    "easeOutBounce",  "easeInOutBounce",  "easeInBack",  "easeOutBack",  "easeInOutBack",  "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "easeSpring",  "easeShake",    "punch",          "once",
    "clamp",          "pingPong",         "customCurve",
};
static_assert(std::size(kAnimEaseTypeNames) == kAnimEaseTypeCount);

using EaseFunction = float (*)(float t);

// The curve of a selection; null for the selections that name no curve (notUsed, once, clamp,
// customCurve, and values outside the enumeration). pingPong's curve is linear: the back and
// forth is the tween's looping, not its curve.
EaseFunction easeFunction(AnimEaseType type);
inline bool hasCurve(AnimEaseType type) {
    return easeFunction(type) != nullptr;
}
// f(t) of the selection; t is clamped to 0..1 (NaN counts as 0) and both ends are exact: 0 at
// t = 0, and at t = 1 the value the curve ends on (1; 0 for easeShake and punch). A selection
// without a curve gives t.
float ease(AnimEaseType type, float t);

} // namespace seaside
