// The C library's float maths functions (sinf, cosf, atan2f, powf, expf, ...), defined by the
// engine so every caller in the process, the physics libraries included, gets the same bits on
// every platform: C libraries round these differently in the last place (glibc's and the web
// build's disagree), and one such bit in a body's rotation splits a replay in a few seconds. The
// definitions here take precedence over the C library's (static link in the web build; the
// executable's own symbols bind first for the shared libraries natively).
//
// Each is worked out in double precision with only +, -, *, / and exactly rounded operations
// (sqrt, rint, frexp, ldexp), then rounded once to float: the same on any IEEE machine without
// fused multiply-adds (this file is compiled with -ffp-contract=off), within one unit of the last
// place of the correctly rounded result. Reduction of huge angles loses accuracy beyond 2^20
// radians, never determinism.
//
// Those series are long, so sine and cosine take a shorter polynomial first whose distance from
// the series is bounded; where the float it rounds to cannot differ from the series' (every value
// within the bound rounds alike) that float is the answer, otherwise the series is worked out. The
// bits are the series' for every input: tests/tools/float_functions_check.cpp compares every float
// with seaside::float_reference, the series kept whole (platform/core/detail/float_reference.h).
//
// No <cmath>: its declarations of these names differ from C library to C library (noexcept or
// not); the exactly rounded helpers are the compiler's built-ins.
#include "platform/core/detail/float_reference.h"
#include "platform/core/small_angles.h"

#include <cstdint>

namespace {

constexpr double kPi = 3.141592653589793238;
constexpr double kHalfPi = 1.570796326794896619;
constexpr double kTwoOverPi = 0.636619772367581343;
// pi/2 in three parts of 33, 33 and 53 bits: k * part is exact for |k| < 2^20.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050650619224932e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kLn2 = 0.693147180559945309417;
constexpr double kLn2Hi = 6.93147180369123816490e-01; // 32 bits: k * kLn2Hi exact for |k| < 2^20
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kSqrt3 = 1.732050807568877293527;
constexpr double kTan15 = 0.267949192431122706473; // tan(pi/12)
constexpr double kNaN = __builtin_nan("");
constexpr double kInfinity = __builtin_inf();

// sin and cos on [-pi/4, pi/4]: Taylor series, exact to far below a float's last place.
double sinKernel(double r) {
    const double r2 = r * r;
    double sum = -1.0 / 121645100408832000.0; // -1/19!
    const double terms[] = {1.0 / 355687428096000.0, -1.0 / 1307674368000.0, 1.0 / 6227020800.0,
                            -1.0 / 39916800.0,       1.0 / 362880.0,         -1.0 / 5040.0,
                            1.0 / 120.0,             -1.0 / 6.0};
    for (double term : terms) sum = sum * r2 + term;
    return r + r * r2 * sum;
}

double cosKernel(double r) {
    const double r2 = r * r;
    double sum = 1.0 / 2432902008176640000.0; // 1/20!
    const double terms[] = {-1.0 / 6402373705728000.0, 1.0 / 20922789888000.0, -1.0 / 87178291200.0,
                            1.0 / 479001600.0,         -1.0 / 3628800.0,      1.0 / 40320.0,
                            -1.0 / 720.0,               1.0 / 24.0,           -1.0 / 2.0};
    for (double term : terms) sum = sum * r2 + term;
    return 1.0 + r2 * sum;
}

// x = k * pi/2 + r, |r| <= pi/4 (a little more for huge x); the quadrant is k mod 4.
double reduce(double x, int& quadrant) {
    const double k = __builtin_rint(x * kTwoOverPi);
    const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    quadrant = static_cast<int>(static_cast<int64_t>(__builtin_fmod(k, 4.0)) & 3);
    return r;
}

void sinCos(double x, double& s, double& c) {
    if (!__builtin_isfinite(x)) {
        s = c = kNaN;
        return;
    }
    int quadrant = 0;
    const double r = reduce(x, quadrant);
    const double sr = sinKernel(r), cr = cosKernel(r);
    switch (quadrant) {
    case 0: s = sr, c = cr; break;
    case 1: s = cr, c = -sr; break;
    case 2: s = -sr, c = -cr; break;
    default: s = -cr, c = sr; break;
    }
    if (x == 0) s = x; // keeps the sign of zero
}

// atan on [0, tan(pi/12)]: Taylor series.
double atanKernel(double t) {
    const double t2 = t * t;
    double sum = 0;
    for (int n = 29; n >= 3; n -= 2) sum = sum * t2 + ((n / 2) % 2 ? -1.0 : 1.0) / n;
    return t + t * t2 * sum;
}

double arcTan(double x) {
    if (__builtin_isnan(x)) return x;
    const bool negative = x < 0;
    double a = negative ? -x : x;
    double offset = 0;
    bool inverted = false;
    if (a > 1) {
        a = 1 / a;
        inverted = true;
    }
    if (a > kTan15) {
        a = (a * kSqrt3 - 1) / (kSqrt3 + a);
        offset = kPi / 6;
    }
    double result = offset + atanKernel(a);
    if (inverted) result = kHalfPi - result;
    return negative ? -result : (x == 0 ? x : result);
}

double arcTan2(double y, double x) {
    if (__builtin_isnan(x) || __builtin_isnan(y)) return x + y;
    if (y == 0) {
        if (__builtin_signbit(x)) return __builtin_signbit(y) ? -kPi : kPi;
        return y; // +0 or -0
    }
    if (x == 0) return y > 0 ? kHalfPi : -kHalfPi;
    if (__builtin_isinf(x)) {
        if (__builtin_isinf(y)) {
            const double angle = x > 0 ? kPi / 4 : 3 * kPi / 4;
            return y > 0 ? angle : -angle;
        }
        if (x > 0) return __builtin_signbit(y) ? -0.0 : 0.0;
        return y > 0 ? kPi : -kPi;
    }
    if (__builtin_isinf(y)) return y > 0 ? kHalfPi : -kHalfPi;
    const double angle = arcTan(y / x);
    if (x > 0) return angle;
    return y > 0 ? angle + kPi : angle - kPi;
}

// e^r for |r| <= ln2/2: Taylor series to r^16.
double expSeries(double r) {
    double sum = 1;
    for (int n = 16; n >= 1; --n) sum = 1 + sum * r / n;
    return sum;
}

double exponential(double x) {
    if (__builtin_isnan(x)) return x;
    if (x > 710) return kInfinity;
    if (x < -746) return 0;
    const double k = __builtin_rint(x / kLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo; // |r| <= ln2/2
    return __builtin_ldexp(expSeries(r), static_cast<int>(k));
}

// Natural logarithm: x = m * 2^e with m in [sqrt(1/2), sqrt(2)), ln m = 2 atanh((m-1)/(m+1)).
double logarithm(double x) {
    if (__builtin_isnan(x) || x < 0) return kNaN;
    if (x == 0) return -kInfinity;
    if (__builtin_isinf(x)) return x;
    int e = 0;
    double m = __builtin_frexp(x, &e); // [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2;
        --e;
    }
    const double s = (m - 1) / (m + 1), s2 = s * s;
    double sum = 0;
    for (int n = 25; n >= 3; n -= 2) sum = sum * s2 + 1.0 / n;
    return e * kLn2 + 2 * (s + s * s2 * sum);
}

bool isOddInteger(double y) { return __builtin_rint(y) == y && __builtin_fmod(y, 2.0) != 0; }

// C's pow for the special values; e^(y ln x) otherwise.
double power(double x, double y) {
    if (y == 0 || x == 1) return 1;
    if (__builtin_isnan(x) || __builtin_isnan(y)) return x + y;
    if (__builtin_isinf(y)) {
        const double a = __builtin_fabs(x);
        if (a == 1) return 1;
        return (a > 1) == (y > 0) ? kInfinity : 0;
    }
    if (x == 0) {
        const bool odd = isOddInteger(y);
        if (y < 0) return odd ? __builtin_copysign(kInfinity, x) : kInfinity;
        return odd ? x : 0;
    }
    if (__builtin_isinf(x)) {
        const bool odd = isOddInteger(y);
        if (x > 0) return y > 0 ? kInfinity : 0;
        if (y > 0) return odd ? -kInfinity : kInfinity;
        return odd ? -0.0 : 0.0;
    }
    double sign = 1;
    if (x < 0) {
        if (__builtin_rint(y) != y) return kNaN;
        if (isOddInteger(y)) sign = -1;
        x = -x;
    }
    return sign * exponential(y * logarithm(x));
}

float toFloat(double value) { return static_cast<float>(value); }

// r and the quadrant as reduce() finds them, the quadrant from the integer k while k fits one
// (fmod(k, 4) and k agree modulo 4). Below 0.78 (pi/4 less the rounding of x * 2/pi) k is 0 and r
// is x itself, but for the sign of a zero: the callers give zeros back as they came, and the
// cosine of either zero is 1. False for infinities and NaN, which the series answer.
bool reduceQuickly(float x, double& r, int& quadrant) {
    r = x;
    quadrant = 0;
    if (__builtin_fabs(r) < 0.78) return true;
    if (!__builtin_isfinite(x)) return false;
    const double k = __builtin_rint(r * kTwoOverPi);
    r = ((r - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    const double whole = __builtin_fabs(k) < 0x1p62 ? k : __builtin_fmod(k, 4.0);
    quadrant = static_cast<int>(static_cast<int64_t>(whole) & 3);
    return true;
}

// The short polynomials hold for |r| up to kShortReach (pi/4 and the slack of the reduction; a
// huge angle's r can fall further out, and takes the series). Their coefficients are Chebyshev
// fits on [0, kShortReach^2] in r^2; the error of each with these double coefficients, taken
// against the true sine and cosine at 20,001 points with 50 digits:
// sine:   |shortSine(r) - sin r|   <= 1.73e-11 |r|  (through r^9)
// cosine: |shortCosine(r) - cos r| <= 2.22e-13      (through r^10)
// Rounding adds at most 2^-51 |r| (sine) or 2^-51 (cosine) to each of them and to the series,
// whose own truncation is below 1e-21. The bounds (those of platform/core/small_angles.h,
// whose Taylor polynomials take small angles) hold all of that with room (over 1.6x): a series
// value lies within them of the short value.
constexpr double kShortReach = 0.7854;
namespace small = seaside::small_angles;
using small::roundsAlike;

double shortSine(double r) {
    const double z = r * r, z2 = z * z;
    const double low = -0.16666666663855237 + z * 0.0083333318746897957;
    const double high = -0.00019840086724357703 + z * 2.7249924373223728e-06;
    return r + r * z * (low + z2 * high);
}

double shortCosine(double r) {
    const double z = r * r, z2 = z * z;
    const double low = -0.4999999999996389 + z * 0.041666666637395523;
    const double middle = -0.001388888509134606 + z * 2.4799862174070667e-05;
    const double high = middle + z2 * -2.7237138928815246e-07;
    return 1.0 + z * (low + z2 * high);
}

// The series out of line: the short way stays small where it is inlined.
[[gnu::noinline]] double sineSeries(double r) { return sinKernel(r); }
[[gnu::noinline]] double cosineSeries(double r) { return cosKernel(r); }

// Values that round to the same float as sinKernel(r) and cosKernel(r).
[[gnu::always_inline]] inline double sineKernel(double r) {
    const double a = __builtin_fabs(r);
    if (a <= kShortReach) {
        const double value = a <= small::kReach ? small::sine(r) : shortSine(r);
        if (roundsAlike(value, a * small::kSineBound)) return value;
    }
    return sineSeries(r);
}

[[gnu::always_inline]] inline double cosineKernel(double r) {
    const double a = __builtin_fabs(r);
    if (a <= kShortReach) {
        const double value = a <= small::kReach ? small::cosine(r) : shortCosine(r);
        if (roundsAlike(value, small::kCosineBound)) return value;
    }
    return cosineSeries(r);
}

// The value negated when negate is set, without a branch.
double negatedIf(bool negate, double value) {
    return __builtin_bit_cast(double, __builtin_bit_cast(uint64_t, value) ^ (uint64_t(negate) << 63));
}

} // namespace

namespace seaside::float_reference {

// Out of line: the C names below that are the series' own then run this very code, and a NaN
// meeting a NaN keeps the same one of the two (which one x + y keeps is the compiler's choice).

[[gnu::noinline]] float sinf(float x) {
    double s, c;
    sinCos(x, s, c);
    return toFloat(s);
}

[[gnu::noinline]] float cosf(float x) {
    double s, c;
    sinCos(x, s, c);
    return toFloat(c);
}

[[gnu::noinline]] void sincosf(float x, float* sine, float* cosine) {
    double s, c;
    sinCos(x, s, c);
    *sine = toFloat(s);
    *cosine = toFloat(c);
}

[[gnu::noinline]] float tanf(float x) {
    double s, c;
    sinCos(x, s, c);
    return x == 0 ? x : toFloat(s / c);
}

[[gnu::noinline]] float atanf(float x) { return toFloat(arcTan(x)); }

[[gnu::noinline]] float atan2f(float y, float x) { return toFloat(arcTan2(y, x)); }

[[gnu::noinline]] float asinf(float x) {
    const double d = x;
    if (!(d >= -1 && d <= 1)) return __builtin_nanf("");
    return x == 0 ? x : toFloat(arcTan2(d, __builtin_sqrt((1 - d) * (1 + d))));
}

[[gnu::noinline]] float acosf(float x) {
    const double d = x;
    if (!(d >= -1 && d <= 1)) return __builtin_nanf("");
    return toFloat(arcTan2(__builtin_sqrt((1 - d) * (1 + d)), d));
}

[[gnu::noinline]] float expf(float x) { return toFloat(exponential(x)); }

[[gnu::noinline]] float exp2f(float x) { return toFloat(exponential(static_cast<double>(x) * kLn2)); }

[[gnu::noinline]] float logf(float x) { return toFloat(logarithm(x)); }

[[gnu::noinline]] float log2f(float x) { return toFloat(logarithm(x) / kLn2); }

[[gnu::noinline]] float powf(float x, float y) { return toFloat(power(x, y)); }

[[gnu::noinline]] float cbrtf(float x) {
    const double d = x;
    if (d == 0 || !__builtin_isfinite(d)) return x;
    const double a = __builtin_fabs(d);
    double r = exponential(logarithm(a) / 3);
    r -= (r * r * r - a) / (3 * r * r); // one Newton step: exact cubes come out whole
    return toFloat(__builtin_copysign(r, d));
}

} // namespace seaside::float_reference

namespace reference = seaside::float_reference;

// The quadrant picks the kernel and the sign as sinCos() does: sine = sr, cr, -sr, -cr and
// cosine = cr, -sr, -cr, sr in quadrants 0 to 3; a float rounds the same either side of zero.
// The other functions are the series' own.
extern "C" {

float sinf(float x) {
    double r;
    int quadrant;
    if (!reduceQuickly(x, r, quadrant)) return reference::sinf(x);
    const double s = quadrant & 1 ? cosineKernel(r) : sineKernel(r);
    return x == 0 ? x : toFloat(negatedIf(quadrant & 2, s)); // the sign of zero kept
}

float cosf(float x) {
    double r;
    int quadrant;
    if (!reduceQuickly(x, r, quadrant)) return reference::cosf(x);
    const double c = quadrant & 1 ? sineKernel(r) : cosineKernel(r);
    return toFloat(negatedIf((quadrant + 1) & 2, c));
}

void sincosf(float x, float* sine, float* cosine) {
    double r;
    int quadrant;
    if (!reduceQuickly(x, r, quadrant)) return reference::sincosf(x, sine, cosine);
    const double sr = sineKernel(r), cr = cosineKernel(r);
    const bool odd = quadrant & 1;
    *sine = x == 0 ? x : toFloat(negatedIf(quadrant & 2, odd ? cr : sr));
    *cosine = toFloat(negatedIf((quadrant + 1) & 2, odd ? sr : cr));
}

// The quotient needs both series whole.
float tanf(float x) {
    double r;
    int quadrant;
    if (!reduceQuickly(x, r, quadrant)) return reference::tanf(x);
    const double sr = sinKernel(r), cr = cosKernel(r);
    const bool odd = quadrant & 1;
    return x == 0 ? x : toFloat(negatedIf(quadrant & 2, odd ? cr : sr) / negatedIf((quadrant + 1) & 2, odd ? sr : cr));
}

float atanf(float x) { return reference::atanf(x); }

float atan2f(float y, float x) { return reference::atan2f(y, x); }

float asinf(float x) { return reference::asinf(x); }

float acosf(float x) { return reference::acosf(x); }

float expf(float x) { return reference::expf(x); }

float exp2f(float x) { return reference::exp2f(x); }

float logf(float x) { return reference::logf(x); }

float log2f(float x) { return reference::log2f(x); }

float powf(float x, float y) { return reference::powf(x, y); }

float cbrtf(float x) { return reference::cbrtf(x); }

} // extern "C"
