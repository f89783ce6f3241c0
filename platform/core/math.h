// Value types of the game: 32-bit float vectors, quaternions and colours, with the game's
// conventions (docs/coordinates.md): y up, forward (0, 0, 1), Euler angles in degrees.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/core/small_angles.h"
#include "platform/core/numbers.h"

namespace seaside {

// Radians per degree and degrees per radian, correctly rounded for T; the plain names are the
// float ones that game values use.
template <class T> inline constexpr T kDegToRadOf = static_cast<T>(std::numbers::pi_v<long double> / 180);
template <class T> inline constexpr T kRadToDegOf = static_cast<T>(180 / std::numbers::pi_v<long double>);
inline constexpr float kDegToRad = kDegToRadOf<float>;
inline constexpr float kRadToDeg = kRadToDegOf<float>;

struct Vector2 {
    float x = 0, y = 0;

    friend bool operator==(const Vector2&, const Vector2&) = default;
    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }

    friend bool operator==(const Vector3&, const Vector3&) = default;
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }

    float sqrLength() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(sqrLength()); }
    // The zero vector below length 0.00001.
    Vector3 normalized() const {
        float len = length();
        return len < 0.00001f ? zero() : *this / len;
    }
    static float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // a + (b - a) * clamp(t, 0, 1)
    static Vector3 lerp(const Vector3& a, const Vector3& b, float t);
    static float distance(const Vector3& a, const Vector3& b) { return (a - b).length(); }
    // Equal when the squared length of the difference is below 1e-10.
    static bool approximately(const Vector3& a, const Vector3& b) { return (a - b).sqrLength() < 1e-10f; }
    // One step of the critically damped spring from current towards goal: smoothing time in
    // seconds (at least 0.0001), no speed limit; velocity is kept by the caller between steps.
    // It never overshoots the goal, and a step of dt = 0 changes nothing.
    static Vector3 smoothDamp(const Vector3& current, const Vector3& goal, Vector3& velocity,
                              float smoothTime, float dt);
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Degrees; turns about z first, then about x, then about y (all world axes), so
    // euler(v) == angleAxis(v.y, up) * angleAxis(v.x, right) * angleAxis(v.z, forward).
    static Quaternion euler(const Vector3& degrees);
    static Quaternion angleAxis(float degrees, const Vector3& axis) {
        const Vector3 n = axis.normalized();
        const float half = degrees * kDegToRad * 0.5f;
        // sin(±0) is ±0 and cos(±0) is 1 exactly: still axes cost no calls and give the same bits.
        const float s = half == 0 ? half : std::sin(half);
        const float c = half == 0 ? 1.0f : std::cos(half);
        return fromHalfAngle(n, s, c);
    }
    // The turn about the unit axis n whose half angle has sine s and cosine c.
    static constexpr Quaternion fromHalfAngle(const Vector3& n, float s, float c) {
        return {n.x * s, n.y * s, n.z * s, c};
    }
    // The rotation that turns (0, 0, 1) into forward and keeps (0, 1, 0) as close to up as it can;
    // identity for a zero forward.
    static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Euler angles in degrees, each in [0, 360), such that euler() gives this rotation back. At
    // x = 90 or 270 only y and z together are fixed; z then reads 0.
    Vector3 eulerAngles() const;
    // The inverse of a unit quaternion.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const {
        const float len = std::sqrt(x * x + y * y + z * z + w * w);
        if (!(len >= 1e-12f)) return identity();
        return {x / len, y / len, z / len, w / len};
    }

    // (a * b).normalized(), bit for bit, four parts at a time.
    static Quaternion normalizedProduct(const Quaternion& a, const Quaternion& b);
    // a * b turns by b first, then by a.
    constexpr Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(const Vector3& v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::cross(u, v) * 2.0f;
        return v + t * w + Vector3::cross(u, t);
    }
    friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

namespace math_detail {

// euler() of a turn about one axis, the two other angles ±0, is the sine and cosine of the half
// angle in their places and zeros elsewhere, signed as the product signs them. Those signs depend
// only on the signs of the still angles, the sine and the cosine, so they are worked out here once
// by the product itself, for each axis and each of the 16 sign patterns (still angles in x, y, z
// order in bits 0 and 1, the sine in bit 2, the cosine in bit 3).
constexpr Quaternion eulerSignPattern(int axis, int signs) {
    const float still[2] = {signs & 1 ? -0.0f : 0.0f, signs & 2 ? -0.0f : 0.0f};
    const float sine = signs & 4 ? -0.5f : 0.5f, cosine = signs & 8 ? -0.5f : 0.5f;
    Quaternion turns[3];
    constexpr Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int i = 0, stillIndex = 0; i < 3; ++i)
        turns[i] = i == axis ? Quaternion::fromHalfAngle(axes[i], sine, cosine)
                             : Quaternion::fromHalfAngle(axes[i], still[stillIndex++], 1.0f);
    return turns[1] * turns[0] * turns[2];
}

struct EulerSignPatterns {
    Quaternion turn[3][16];
    constexpr EulerSignPatterns() {
        for (int axis = 0; axis < 3; ++axis)
            for (int signs = 0; signs < 16; ++signs) turn[axis][signs] = eulerSignPattern(axis, signs);
    }
};
inline constexpr EulerSignPatterns kEulerSignPatterns;

// The sine and the cosine come out of the product unchanged, in the axis's place and in w.
constexpr bool eulerSignPatternsHoldSineAndCosine() {
    for (int axis = 0; axis < 3; ++axis)
        for (int signs = 0; signs < 16; ++signs) {
            const Quaternion& q = kEulerSignPatterns.turn[axis][signs];
            const float parts[3] = {q.x, q.y, q.z};
            if (parts[axis] != (signs & 4 ? -0.5f : 0.5f) || q.w != (signs & 8 ? -0.5f : 0.5f)) return false;
        }
    return true;
}
static_assert(eulerSignPatternsHoldSineAndCosine());

// euler() of any angles: the product of the three turns, out of line so that the one-axis turn
// inlines where it is hot.
Quaternion eulerProduct(const Vector3& degrees);

using Lanes = float __attribute__((vector_size(16)));
using LaneBits = uint32_t __attribute__((vector_size(16)));

inline Lanes lanesOf(const Quaternion& q) { return Lanes{q.x, q.y, q.z, q.w}; }
inline Lanes flipped(Lanes v, LaneBits signs) { return reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(v) ^ signs); }

} // namespace math_detail

// Each part's sum runs in operator*'s order, a subtraction being the addition of the negated
// term: that gives the same bits for every part that is not NaN, and a NaN part makes both
// normalisations the identity.
inline Quaternion Quaternion::normalizedProduct(const Quaternion& a, const Quaternion& b) {
    using math_detail::flipped;
    using math_detail::Lanes;
    using math_detail::LaneBits;
    constexpr uint32_t n = 0x80000000u;
    const Lanes o = math_detail::lanesOf(b);
    Lanes p = a.w * o;
    p += a.x * flipped(__builtin_shufflevector(o, o, 3, 2, 1, 0), LaneBits{0, n, 0, n});
    p += a.y * flipped(__builtin_shufflevector(o, o, 2, 3, 0, 1), LaneBits{0, 0, n, n});
    p += a.z * flipped(__builtin_shufflevector(o, o, 1, 0, 3, 2), LaneBits{n, 0, 0, n});
    return Quaternion{p[0], p[1], p[2], p[3]}.normalized();
}

inline Quaternion Quaternion::euler(const Vector3& degrees) {
    // A turn about one axis: one sine and one cosine, no products.
    // ±0 has no bits but the sign.
    auto still = [](float a) { return (bitCast<uint32_t>(a) << 1) == 0; };
    auto sign = [](float a) { return static_cast<int>(bitCast<uint32_t>(a) >> 31); };
    const int axis = still(degrees.y) && still(degrees.z)   ? 0
                     : still(degrees.x) && still(degrees.z) ? 1
                     : still(degrees.x) && still(degrees.y) ? 2
                                                            : -1;
    if (axis >= 0) {
        // Picked, not indexed: the turn's whole chain of operations waits on it.
        const float angle = axis == 0 ? degrees.x : axis == 1 ? degrees.y : degrees.z;
        const float half = angle * kDegToRad * 0.5f;
        // No turn, and half angles from 2^20 radians on or not finite, take the general path
        // below. Every other half angle has a sine and a cosine that are not zero (the float
        // functions' check goes through every float for it), as the sign patterns need: the
        // decision is made before the sine and cosine, so that nothing but the signs waits for
        // them.
        if (half != 0 && std::fabs(half) < 0x1p20f) {
            const int stillSigns = sign(axis == 0 ? degrees.y : degrees.x) | sign(axis == 2 ? degrees.y : degrees.z) << 1;
            float s, c;
            int signs;
            if (std::fabs(half) <= small_angles::kReach && small_angles::sineCosine(half, s, c)) [[likely]] {
                // The sine of a small angle has its sign and the cosine is positive: the signs
                // need not wait for them.
                signs = stillSigns | sign(half) << 2;
            } else {
                s = std::sin(half);
                c = std::cos(half);
                signs = stillSigns | sign(s) << 2 | sign(c) << 3;
            }
            Quaternion q = math_detail::kEulerSignPatterns.turn[axis][signs];
            (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = s;
            q.w = c;
            return q;
        }
    }
    return math_detail::eulerProduct(degrees);
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline float clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

// The shortest signed turn from one angle to another, in (-180, 180] degrees.
float deltaAngle(float fromDegrees, float toDegrees);
// Interpolates angles along the shorter arc; t is clamped to 0..1.
float lerpAngle(float fromDegrees, float toDegrees, float t);
// Turns `from` towards `to` along the shorter arc by at most `maxDegrees`.
Quaternion rotateTowards(const Quaternion& from, Quaternion to, float maxDegrees);

} // namespace seaside
