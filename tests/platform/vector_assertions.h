// Assertions on vectors and rotations with a tolerance, printing both sides on failure.
#pragma once

#include "platform/core/math.h"

#include <gtest/gtest.h>

namespace seaside::test {

inline ::testing::AssertionResult near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    if ((actual - expected).length() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// Same rotation: the same images of the axes (q and -q are the same rotation).
inline ::testing::AssertionResult sameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-4f) {
    for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()})
        if (auto r = near(a * axis, b * axis, tolerance); !r) return r;
    return ::testing::AssertionSuccess();
}

} // namespace seaside::test
