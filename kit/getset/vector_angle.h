// The vector rules the spatial queries share: the unsigned angle between two directions and the
// test for a point left at the origin, in single precision.
#pragma once

#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace seaside::kit {

// Degrees, 0 to 180; 0 when either vector is (nearly) zero.
inline float angleBetween(const Vector3& a, const Vector3& b) {
    const float d = std::sqrt(a.sqrLength() * b.sqrLength());
    if (d < 1e-15f) return 0;
    return std::acos(std::clamp(Vector3::dot(a, b) / d, -1.0f, 1.0f)) * 57.29578f;
}

// A point authored as (0, 0, 0) counts as not given.
inline bool notZero(const Vector3& point) {
    return !Vector3::approximately(point, Vector3::zero());
}

// A heading in degrees as a horizontal direction: 0 along +z, 90 along +x.
inline Vector3 headingDirection(float degrees) {
    const float radians = degrees * 0.017453292f;
    return {std::sin(radians), 0, std::cos(radians)};
}

} // namespace seaside::kit
