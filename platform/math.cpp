#include "platform/math.h"

#include <algorithm>
#include <numbers>

namespace seaside {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

float wrapDegrees(double degrees) {
    float wrapped = static_cast<float>(std::fmod(degrees, 360.0));
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative angle rounds up to 360; adding 0 turns -0 into 0.
    return wrapped >= 360.0f ? 0.0f : wrapped + 0.0f;
}

} // namespace

Vector3 Vector3::normalized() const {
    float len = length();
    return len < 0.00001f ? zero() : *this / len;
}

Vector3 Vector3::cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Vector3::lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * clamp01(t); }

Vector3 Vector3::smoothDamp(const Vector3& current, const Vector3& goal, Vector3& velocity, float smoothTime,
                            float dt) {
    // goal + (current - goal) need not round back to current, so a still step returns it as is.
    if (!(dt > 0)) return current;
    const float omega = 2.0f / std::max(0.0001f, smoothTime);
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - goal;
    const Vector3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * k;
    Vector3 output = goal + (change + temp) * k;
    if (dot(goal - current, output - goal) > 0) {
        output = goal;
        velocity = zero();
    }
    return output;
}

Quaternion Quaternion::angleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(const Vector3& degrees) {
    Quaternion qx = angleAxis(degrees.x, Vector3::right());
    Quaternion qy = angleAxis(degrees.y, Vector3::up());
    Quaternion qz = angleAxis(degrees.z, Vector3::forward());
    return qy * qx * qz;
}

Quaternion Quaternion::lookRotation(const Vector3& forwardDirection, const Vector3& upDirection) {
    const Vector3 forward = forwardDirection.normalized();
    if (forward == Vector3::zero()) return identity();
    Vector3 right = Vector3::cross(upDirection, forward).normalized();
    // Up parallel to forward (or zero): any right angle to forward will do, the world x axis first.
    if (right == Vector3::zero()) right = Vector3::cross(Vector3::up(), forward).normalized();
    if (right == Vector3::zero()) right = Vector3::cross(Vector3::forward(), forward).normalized();
    const Vector3 up = Vector3::cross(forward, right);
    // The quaternion of the rotation matrix with columns (right, up, forward).
    const float trace = right.x + up.y + forward.z;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(up.z - forward.y) / s, (forward.x - right.z) / s, (right.y - up.x) / s, 0.25f * s};
    } else if (right.x > up.y && right.x > forward.z) {
        float s = std::sqrt(1.0f + right.x - up.y - forward.z) * 2;
        q = {0.25f * s, (up.x + right.y) / s, (forward.x + right.z) / s, (up.z - forward.y) / s};
    } else if (up.y > forward.z) {
        float s = std::sqrt(1.0f + up.y - right.x - forward.z) * 2;
        q = {(up.x + right.y) / s, 0.25f * s, (forward.y + up.z) / s, (forward.x - right.z) / s};
    } else {
        float s = std::sqrt(1.0f + forward.z - right.x - up.y) * 2;
        q = {(forward.x + right.z) / s, (forward.y + up.z) / s, 0.25f * s, (right.y - up.x) / s};
    }
    return q.normalized();
}

Vector3 Quaternion::eulerAngles() const {
    // Read back from the rotation matrix of y * x * z, in double so angles near the poles keep
    // their precision: m12 = -sin x, m02 = cos x sin y, m22 = cos x cos y, m10 = cos x sin z,
    // m11 = cos x cos z.
    const Quaternion q = normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    const double sinX = 2.0 * (qw * qx - qy * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy), m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double cosX = std::sqrt(m02 * m02 + m22 * m22);
    const double ex = std::atan2(sinX, cosX);
    double ey, ez;
    if (cosX > 1e-4) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz));
    } else {
        // At the pole only y - z (x = 90) or y + z (x = 270) is fixed: all of it goes to y.
        // With z = 0: m00 = cos y, m20 = -sin y.
        ez = 0;
        ey = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz));
    }
    return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

Quaternion Quaternion::normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (!(len >= 1e-12f)) return identity();
    return {x / len, y / len, z / len, w / len};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * w + Vector3::cross(u, t);
}

float deltaAngle(float fromDegrees, float toDegrees) {
    float delta = std::fmod(toDegrees - fromDegrees, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta <= -180.0f) delta += 360.0f;
    return delta;
}

float lerpAngle(float fromDegrees, float toDegrees, float t) {
    return fromDegrees + deltaAngle(fromDegrees, toDegrees) * clamp01(t);
}

} // namespace seaside
