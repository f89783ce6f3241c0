// Value types of the game: 32-bit float vectors, quaternions and colours, with the game's
// conventions (docs/coordinates.md): y up, forward (0, 0, 1), Euler angles in degrees.
#pragma once

#include <cmath>
#include <numbers>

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
    Vector3 normalized() const;
    static float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 cross(const Vector3& a, const Vector3& b);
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
    static Quaternion angleAxis(float degrees, const Vector3& axis);
    // The rotation that turns (0, 0, 1) into forward and keeps (0, 1, 0) as close to up as it can;
    // identity for a zero forward.
    static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Euler angles in degrees, each in [0, 360), such that euler() gives this rotation back. At
    // x = 90 or 270 only y and z together are fixed; z then reads 0.
    Vector3 eulerAngles() const;
    // The inverse of a unit quaternion.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;

    // a * b turns by b first, then by a.
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(const Vector3& v) const;
    friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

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
