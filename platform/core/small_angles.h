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

inline double sine(double r) {
    const double z = r * r;
    return r + r * z * (-1.0 / 6 + z * (1.0 / 120));
}

// In two halves that are worked out side by side: the bounds leave room for any order of the
// terms, and a turn waits on this chain.
inline double cosine(double r) {
    const double z = r * r;
    return (1.0 + z * -0.5) + z * z * (1.0 / 24 + z * (-1.0 / 720));
}

// Both ends of the interval round to the same float: so does every value between them. Compared
// as bits, so that -0 and +0 count as different.
inline bool roundsAlike(double value, double bound) {
    return __builtin_bit_cast(uint32_t, static_cast<float>(value - bound)) ==
           __builtin_bit_cast(uint32_t, static_cast<float>(value + bound));
}

// sinf(x) and cosf(x) for 0 < |x| <= kReach, when both polynomials settle them; false leaves the
// few others to sinf and cosf.
inline bool sineCosine(float x, float& s, float& c) {
    const double r = x;
    const double sr = sine(r), cr = cosine(r);
    if (!roundsAlike(sr, __builtin_fabs(r) * kSineBound) || !roundsAlike(cr, kCosineBound)) return false;
    s = static_cast<float>(sr);
    c = static_cast<float>(cr);
    return true;
}

} // namespace seaside::small_angles
