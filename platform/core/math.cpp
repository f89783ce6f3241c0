#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace seaside {
namespace {

// Euler angles are read in double precision.
constexpr double kRadToDegExact = kRadToDegOf<double>;

float wrapDegrees(double degrees) {
    float wrapped = static_cast<float>(std::fmod(degrees, 360.0));
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative angle rounds up to 360; adding 0 turns -0 into 0.
    return wrapped >= 360.0f ? 0.0f : wrapped + 0.0f;
}

} // namespace

Vector3 Vector3::lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * clamp01(t);
}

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

Quaternion math_detail::eulerProduct(const Vector3& degrees) {
    return Quaternion::angleAxis(degrees.y, Vector3::up()) * Quaternion::angleAxis(degrees.x, Vector3::right()) *
           Quaternion::angleAxis(degrees.z, Vector3::forward());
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
    // Read back from the rotation matrix R = Ry Rx Rz, in double: R12 = -sin x,
    // R02 = cos x sin y, R22 = cos x cos y.
    const Quaternion q = normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    const double r00 = 1 - 2 * (qy * qy + qz * qz), r01 = 2 * (qx * qy - qw * qz),
                 r02 = 2 * (qx * qz + qw * qy);
    const double r12 = 2 * (qy * qz - qw * qx);
    const double r20 = 2 * (qx * qz - qw * qy), r21 = 2 * (qy * qz + qw * qx),
                 r22 = 1 - 2 * (qx * qx + qy * qy);
    const double cosX = std::sqrt(r02 * r02 + r22 * r22);
    const double ex = std::atan2(-r12, cosX);
    double ey, ez;
    if (cosX > 1e-5) {
        ey = std::atan2(r02, r22);
        // z from Ry(-y) R = Rx Rz, whose first row is (cos z, -sin z, 0) whatever x is: z then
        // agrees with the y just read, also close to the poles where y alone is imprecise.
        const double cy = std::cos(ey), sy = std::sin(ey);
        ez = std::atan2(-(cy * r01 - sy * r21), cy * r00 - sy * r20);
    } else {
        // At the pole only y - z (x = 90) or y + z (x = 270) is fixed: all of it goes to y.
        // With z = 0: R00 = cos y, R20 = -sin y.
        ez = 0;
        ey = std::atan2(-r20, r00);
    }
    return {wrapDegrees(ex * kRadToDegExact), wrapDegrees(ey * kRadToDegExact),
            wrapDegrees(ez * kRadToDegExact)};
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

Quaternion rotateTowards(const Quaternion& from, Quaternion to, float maxDegrees) {
    float cosine = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    if (cosine < 0) {
        to = {-to.x, -to.y, -to.z, -to.w};
        cosine = -cosine;
    }
    const float halfAngle = std::acos(std::min(cosine, 1.0f));
    const float angle = static_cast<float>(2.0f * halfAngle * kRadToDegExact);
    if (angle <= maxDegrees) return to;
    if (maxDegrees <= 0) return from;
    const float t = maxDegrees / angle;
    const float sine = std::sin(halfAngle);
    const float a = std::sin((1 - t) * halfAngle) / sine;
    const float b = std::sin(t * halfAngle) / sine;
    return Quaternion{a * from.x + b * to.x, a * from.y + b * to.y, a * from.z + b * to.z, a * from.w + b * to.w}
        .normalized();
}

} // namespace seaside
