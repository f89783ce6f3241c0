// The sine and cosine of small angles (|r| up to 1/16, such as the half angle of a turn in one
// frame): Taylor polynomials, alternating series whose first term left out bounds their error,
//   sine:   |r|^7 / 7! <= 1.2e-11 |r|  (through r^5)
//   cosine: r^8 / 8!   <= 5.8e-15      (through r^6)
// Rounding adds at most 2^-51 |r| (sine) or 2^-51 (cosine) to each of them and to the full series,
// whose own truncation is below 1e-21; the bounds below hold all of that with room (over 1.6x).
// Where both ends of the bound round to the same float, so does the series: that float is the
// answer of sinf and cosf (platform/core/float_functions.cpp).
//
// Inline for Quaternion::euler's turns; no <cmath>, which float_functions.cpp must not see. The
// project builds without fused multiply-adds, so every caller rounds these alike.
#pragma once

#include <cstdint>

namespace seaside::small_angles {

constexpr double kReach = 0.0625;
constexpr double kSineBound = 0x1p-35; // times |r|
constexpr double kCosineBound = 0x1p-41;
// The coefficients of r^3 and r^5, and of r^4 and r^6.
constexpr double kSine3 = -1.0 / 6, kSine5 = 1.0 / 120;
constexpr double kCosine4 = 1.0 / 24, kCosine6 = -1.0 / 720;

inline double sine(double r) {
    const double z = r * r;
    return r + r * z * (kSine3 + z * kSine5);
}

// In two halves that are worked out side by side: the bounds leave room for any order of the
// terms, and a turn waits on this chain.
inline double cosine(double r) {
    const double z = r * r;
    return (1.0 + z * -0.5) + z * z * (kCosine4 + z * kCosine6);
}

// Both ends of the interval round to the same float: so does every value between them. Compared
// as bits, so that -0 and +0 count as different.
inline bool roundsAlike(double value, double bound) {
    return __builtin_bit_cast(uint32_t, static_cast<float>(value - bound)) ==
           __builtin_bit_cast(uint32_t, static_cast<float>(value + bound));
}

// sinf(x) and cosf(x) for 0 < |x| <= kReach, when both polynomials settle them; false leaves the
// few others to sinf and cosf. The sine in the first of two lanes and the cosine in the second,
// each worked out with the operations of sine() and cosine() in their order.
inline bool sineCosine(float x, float& s, float& c) {
    using Doubles = double __attribute__((vector_size(16)));
    using Floats = float __attribute__((vector_size(8)));
    const double r = x, z = r * r;
    const Doubles tail = Doubles{kSine3, kCosine4} + z * Doubles{kSine5, kCosine6};
    const Doubles value = Doubles{r, 1.0 + z * -0.5} + Doubles{r, z} * z * tail;
    const Doubles bound = {__builtin_fabs(r) * kSineBound, kCosineBound};
    const Floats low = __builtin_convertvector(value - bound, Floats);
    const Floats high = __builtin_convertvector(value + bound, Floats);
    if (__builtin_bit_cast(uint64_t, low) != __builtin_bit_cast(uint64_t, high)) return false;
    const Floats answer = __builtin_convertvector(value, Floats);
    s = answer[0];
    c = answer[1];
    return true;
}

} // namespace seaside::small_angles
