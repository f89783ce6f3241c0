/*
 * Maps an ease selection to a curve and evaluates it at a progress value. Each interior formula is
 * wrapped by the curve template, which clamps the input and fixes the end values, so the formulas
 * may assume 0 < t < 1 and need not hit their ends exactly. The wrapped functions sit in a table
 * indexed by the selection's number, which easeFunction reads with a range check and ease calls
 * with a linear fallback. Nothing here holds state, so a result depends on the arguments alone.
 */
#include "platform/services/ease.h"

#include <cmath>
#include <numbers>

namespace seaside {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
// The in-out form halves its output, which would halve the dip too; the larger factor brings it
// back to about 0.1 at each end.
constexpr float kBackInOutOvershoot = 1.70158f * 1.525f;
// Elastic: the amplitude equals the change, so the phase shift is a quarter period.
constexpr float kElasticPeriod = 0.3f;
// At t = 0 this puts the sine at -1, which cancels the +1 in outElastic so that it starts from 0.
constexpr float kElasticShift = kElasticPeriod / 4;
constexpr float kElasticAngular = 2 * kPi / kElasticPeriod;

// The interior of each curve, for 0 < t < 1; the ends are pinned by curve<> below.
float linear(float t) {
    return t;
}

float inQuad(float t) {
    return t * t;
}
float outQuad(float t) {
    return -t * (t - 2);
}
// The in-out curves double t and join two half-height pieces at 0.5. Here t = 0.25 becomes 0.5 and
// gives 0.125; t = 0.75 becomes 1.5, then 0.5 after the shift, and gives 0.875.
float inOutQuad(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t;
    t -= 1;
    return -0.5f * (t * (t - 2) - 1);
}

float inCubic(float t) {
    return t * t * t;
}
float outCubic(float t) {
    t -= 1;
    return t * t * t + 1;
}
float inOutCubic(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t + 2);
}

float inQuart(float t) {
    return t * t * t * t;
}
// An even power loses the sign of the shifted t, so the result is negated here, unlike in the
// cubic and quintic forms: t = 0.5 gives -(0.0625 - 1) = 0.9375.
float outQuart(float t) {
    t -= 1;
    return -(t * t * t * t - 1);
}
float inOutQuart(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t * t;
    t -= 2;
    return -0.5f * (t * t * t * t - 2);
}

float inQuint(float t) {
    return t * t * t * t * t;
}
float outQuint(float t) {
    t -= 1;
    return t * t * t * t * t + 1;
}
float inOutQuint(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t * t * t + 2);
}

float inSine(float t) {
    return 1 - std::cos(t * (kPi / 2));
}
float outSine(float t) {
    return std::sin(t * (kPi / 2));
}
float inOutSine(float t) {
    return -0.5f * (std::cos(kPi * t) - 1);
}

// Near t = 0 this approaches 2^-10, about 0.001, rather than 0; the wrapper supplies the exact
// start. outExpo falls short of 1 by the same amount.
float inExpo(float t) {
    return std::exp2(10 * (t - 1));
}
float outExpo(float t) {
    return 1 - std::exp2(-10 * t);
}
float inOutExpo(float t) {
    t *= 2;
    if (t < 1) return 0.5f * std::exp2(10 * (t - 1));
    return 0.5f * (2 - std::exp2(-10 * (t - 1)));
}

// The root is real only for t within -1..1, which the clamped input guarantees; the shifts in the
// other two forms stay in that range as well.
float inCirc(float t) {
    return -(std::sqrt(1 - t * t) - 1);
}
float outCirc(float t) {
    t -= 1;
    return std::sqrt(1 - t * t);
}
float inOutCirc(float t) {
    t *= 2;
    if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
    t -= 2;
    return 0.5f * (std::sqrt(1 - t * t) + 1);
}

// Four parabolas of the same steepness, each moved to its own lowest point. Because k equals d *
// d, each piece reaches 1 where it ends: at t = 1 / d the first gives exactly k / (d * d) = 1, and
// the next starts from 1 again and falls to 0.75.
float outBounce(float t) {
    constexpr float k = 7.5625f, d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}
float inBounce(float t) {
    return 1 - outBounce(1 - t);
}
float inOutBounce(float t) {
    if (t < 0.5f) return inBounce(t * 2) * 0.5f;
    return outBounce(t * 2 - 1) * 0.5f + 0.5f;
}

float inBack(float t) {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
float outBack(float t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}
float inOutBack(float t) {
    constexpr float s = kBackInOutOvershoot;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

float inElastic(float t) {
    t -= 1;
    return -(std::exp2(10 * t) * std::sin((t - kElasticShift) * kElasticAngular));
}
float outElastic(float t) {
    return std::exp2(-10 * t) * std::sin((t - kElasticShift) * kElasticAngular) + 1;
}
float inOutElastic(float t) {
    // Moves t to -1..1 so the swing is widest at the middle. At 0 the wave is -1 and both branches
    // give 0.5, so they meet.
    t = t * 2 - 1;
    const float wave = std::sin((t - kElasticShift) * kElasticAngular);
    if (t < 0) return -0.5f * std::exp2(10 * t) * wave;
    return 0.5f * std::exp2(-10 * t) * wave + 1;
}

float spring(float t) {
    const float rest = 1 - t;
    // The sine speeds up with t while the power of the remaining distance damps it. It overshoots
    // early, giving about 1.05 at t = 0.5, and settles on 1 as rest reaches 0.
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(rest, 2.2f) + t) * (1 + 1.2f * rest);
}

// Keys (t, f) joined by cubic Hermite segments with zero slope at every key.
struct Key {
    float t, f;
};
// Needs at least two keys in strictly rising t, or the division below could be by zero. The search
// stops at the last segment. For shake at t = 0.375 the segment runs from (0.25, 1) to (0.75, -1),
// s is 0.25, the weight 0.15625 and the result 0.6875.
template <size_t N> float throughKeys(const Key (&keys)[N], float t) {
    size_t i = 1;
    while (i < N - 1 && t >= keys[i].t)
        ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const float s = (t - a.t) / (b.t - a.t);
    return a.f + (b.f - a.f) * (s * s * (3 - 2 * s));
}

constexpr Key kShakeKeys[] = {{0, 0}, {0.25f, 1}, {0.75f, -1}, {1, 0}};
constexpr Key kPunchKeys[] = {{0, 0},
                              {0.112586f, 0.9976035f},
                              {0.3120486f, -0.1720615f},
                              {0.4316337f, 0.07030682f},
                              {0.5524869f, -0.03141804f},
                              {0.6549395f, 0.003909959f},
                              {0.770987f, -0.009817753f},
                              {0.8838775f, 0.001939224f},
                              {1, 0}};

float shake(float t) {
    return throughKeys(kShakeKeys, t);
}
float punch(float t) {
    return throughKeys(kPunchKeys, t);
}

// A curve as callers see it: t clamped to 0..1 (NaN as 0), exact values at both ends.
template <float (*Interior)(float), int End> float curve(float t) {
    // Written as a negation because each comparison with NaN is false, so NaN lands here instead
    // of reaching the formula.
    if (!(t > 0)) return 0;
    if (t >= 1) return static_cast<float>(End);
    return Interior(t);
}

// The position is the stored selection number, so entries must follow the enumeration, including
// its out-before-in order for the quadratics.
constexpr EaseFunction kCurves[] = {
    nullptr,                // notUsed
    curve<linear, 1>,       // linear
    curve<outQuad, 1>,      // easeOutQuad
    curve<inQuad, 1>,       // easeInQuad
    curve<inOutQuad, 1>,    // easeInOutQuad
    curve<inCubic, 1>,      // easeInCubic
    curve<outCubic, 1>,     // easeOutCubic
    curve<inOutCubic, 1>,   // easeInOutCubic
    curve<inQuart, 1>,      // easeInQuart
    curve<outQuart, 1>,     // easeOutQuart
    curve<inOutQuart, 1>,   // easeInOutQuart
    curve<inQuint, 1>,      // easeInQuint
    curve<outQuint, 1>,     // easeOutQuint
    curve<inOutQuint, 1>,   // easeInOutQuint
    curve<inSine, 1>,       // easeInSine
    curve<outSine, 1>,      // easeOutSine
    curve<inOutSine, 1>,    // easeInOutSine
    curve<inExpo, 1>,       // easeInExpo
    curve<outExpo, 1>,      // easeOutExpo
    curve<inOutExpo, 1>,    // easeInOutExpo
    curve<inCirc, 1>,       // easeInCirc
    curve<outCirc, 1>,      // easeOutCirc
    curve<inOutCirc, 1>,    // easeInOutCirc
    curve<inBounce, 1>,     // easeInBounce
    curve<outBounce, 1>,    // easeOutBounce
    curve<inOutBounce, 1>,  // easeInOutBounce
    curve<inBack, 1>,       // easeInBack
    curve<outBack, 1>,      // easeOutBack
    curve<inOutBack, 1>,    // easeInOutBack
    curve<inElastic, 1>,    // easeInElastic
    curve<outElastic, 1>,   // easeOutElastic
    curve<inOutElastic, 1>, // easeInOutElastic
    curve<spring, 1>,       // easeSpring
    curve<shake, 0>,        // easeShake
    curve<punch, 0>,        // punch
    nullptr,                // once
    nullptr,                // clamp
    curve<linear, 1>,       // pingPong
    nullptr,                // customCurve
};
// Catches a missing or extra entry, but not two entries swapped.
static_assert(std::size(kCurves) == kAnimEaseTypeCount);

} // namespace

EaseFunction easeFunction(AnimEaseType type) {
    // The signed index lets a negative stored number fail the range check instead of reading
    // before the table.
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < kAnimEaseTypeCount ? kCurves[index] : nullptr;
}

float ease(AnimEaseType type, float t) {
    EaseFunction f = easeFunction(type);
    // The fallback goes through the wrapper too, so t is still clamped: once at 1.5 gives 1.
    return f ? f(t) : curve<linear, 1>(t);
}

} // namespace seaside
