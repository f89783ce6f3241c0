// Value math: quaternion composition and Euler order, Euler read-back over the whole sphere,
// look rotations, the shared vector helpers and the damped spring step.
#include "vector_assertions.h"

#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace seaside {
namespace {

using test::near;
using test::sameRotation;

TEST(QuaternionTest, ProductTurnsByTheRightFactorFirst) {
    const Quaternion yaw = Quaternion::angleAxis(90, Vector3::up());
    const Quaternion pitch = Quaternion::angleAxis(90, Vector3::right());
    // pitch first: forward goes down, yaw leaves it there.
    EXPECT_TRUE(near((yaw * pitch) * Vector3::forward(), {0, -1, 0}));
    // Turning in two steps must agree with turning once by the product.
    EXPECT_TRUE(near(yaw * (pitch * Vector3::forward()), {0, -1, 0}));
    // yaw first: forward goes to x, pitch about x leaves it there.
    EXPECT_TRUE(near((pitch * yaw) * Vector3::forward(), {1, 0, 0}));
    // Compared as rotations, since q and -q turn things the same way.
    EXPECT_TRUE(sameRotation(yaw * yaw.inverse(), Quaternion::identity()));
}

// The product is written y, x, z because its right factor turns first. Changing the order of the
// factors would change the convention for all Euler angles.
TEST(QuaternionTest, EulerTurnsAboutZThenXThenY) {
    EXPECT_TRUE(
        sameRotation(Quaternion::euler({30, 40, 50}), Quaternion::angleAxis(40, Vector3::up()) *
                                                          Quaternion::angleAxis(30, Vector3::right()) *
                                                          Quaternion::angleAxis(50, Vector3::forward())));
    // x first would keep up pointing along z after the y turn; z, x, y sends it to x.
    EXPECT_TRUE(near(Quaternion::euler({90, 90, 0}) * Vector3::up(), {1, 0, 0}));
    // The roll about z comes first and sends up to -x; the turn of 90 about y then carries -x to
    // +z.
    EXPECT_TRUE(near(Quaternion::euler({0, 90, 90}) * Vector3::up(), {0, 0, 1}));
    EXPECT_TRUE(near(Quaternion::angleAxis(90, Vector3::forward()) * Vector3::up(), {-1, 0, 0}))
        << "roll tips up to the left";
}

// A turn about one axis must give the very bits of the three-factor product, signed zeros
// included: world hashes and replays hash rotations bit for bit.
TEST(QuaternionTest, EulerAboutOneAxisGivesTheBitsOfTheFullProduct) {
    // The reference: the three turns written out in full, with no shortcut for angles that are
    // zero.
    auto product = [](const Vector3& d) {
        return Quaternion::angleAxis(d.y, Vector3::up()) * Quaternion::angleAxis(d.x, Vector3::right()) *
               Quaternion::angleAxis(d.z, Vector3::forward());
    };
    // Compared as integers because == on floats would hide a difference between 0 and -0 and would
    // call a NaN unequal to itself.
    auto bits = [](const Quaternion& q) {
        return std::array{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z),
                          std::bit_cast<uint32_t>(q.w)};
    };
    // 1.2014e8 degrees halves to about 1,048,419 radians, just under 2^20 = 1,048,576, and
    // 1.2016e8 to about 1,048,594, just over it. The values 1e-38 and -1e-44 are subnormal floats.
    const float angles[] = {0.25f, -0.25f, 1e-3f, -45, 90, 179.5f, -200, 359, 720.5f, 1e-38f, -1e-44f,
                            // half angles on either side of 2^20 radians, and huge ones
                            1.2014e8f, -1.2016e8f, 3e9f, -1e30f,
                            0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The angle is tried on each axis in turn, while the two still axes take both signs of zero:
    // 12 combinations per angle. A shortcut that drops the still axes must still get the signs of
    // its zeros right.
    for (float angle : angles)
        for (float still0 : {0.0f, -0.0f})
            for (float still1 : {0.0f, -0.0f})
                for (const Vector3& d : {Vector3{angle, still0, still1}, Vector3{still0, angle, still1},
                                         Vector3{still0, still1, angle}})
                    EXPECT_EQ(bits(Quaternion::euler(d)), bits(product(d)))
                        << d.x << ", " << d.y << ", " << d.z;
}

// Worked out four parts at a time, the normalised product must still give the bits of the plain
// one: signed zeros, parts that cancel, tiny and huge parts, infinities and NaN.
TEST(QuaternionTest, NormalizedProductGivesTheBitsOfTheNormalisedPlainProduct) {
    auto bits = [](const Quaternion& q) {
        return std::array{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z),
                          std::bit_cast<uint32_t>(q.w)};
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // 1e30 times itself overflows a float to infinity, 1e-30 times itself underflows to zero, and
    // -3e-39 is subnormal already.
    const float parts[] = {0.0f, -0.0f, 1, -1, 0.5f, -0.70710677f, 1e-30f, -3e-39f, 1e30f, inf, -inf, nan};
    std::vector<Quaternion> quaternions = {Quaternion::identity(), Quaternion::euler({0.25f, 0, 0}),
                                           Quaternion::euler({0, -0.0f, -1e-3f}), Quaternion::euler({30, 40, 50}),
                                           {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f, -0.5f}};
    // The 144 pairs of parts add two quaternions each to the six above, 294 in all, so the loops
    // below compare 86,436 ordered pairs. Many are not of unit length, which is intended: the bits
    // must agree for them too.
    for (float a : parts)
        for (float b : parts) {
            quaternions.push_back({a, 0, b, 1});
            quaternions.push_back({-0.0f, a, 0.25f, b});
        }
    for (const Quaternion& a : quaternions)
        for (const Quaternion& b : quaternions)
            ASSERT_EQ(bits(Quaternion::normalizedProduct(a, b)), bits((a * b).normalized()))
                << a.x << " " << a.y << " " << a.z << " " << a.w << " times " << b.x << " " << b.y << " " << b.z << " "
                << b.w;
}

// Compares rotations and not angles, because different angles can mean one rotation: {180, 0, 0}
// turns like {0, 180, 180}. The steps of 15 in x land exactly on both poles, -90 and 90.
TEST(QuaternionTest, EulerAnglesGiveTheRotationBackEverywhere) {
    int checked = 0;
    for (float x = -180; x <= 180; x += 15)
        for (float y = -180; y <= 180; y += 20)
            for (float z = -180; z <= 180; z += 25) {
                const Quaternion q = Quaternion::euler({x, y, z});
                const Vector3 read = q.eulerAngles();
                for (float v : {read.x, read.y, read.z}) {
                    // Angles read back lie in [0, 360): a turn of -15 reads as 345.
                    ASSERT_GE(v, 0);
                    ASSERT_LT(v, 360);
                }
                ASSERT_TRUE(sameRotation(Quaternion::euler(read), q, 2e-4f)) << x << ", " << y << ", " << z;
                ++checked;
            }
    EXPECT_GT(checked, 0);
}

// At 89.99 degrees the sine is about 1.5e-8 short of 1, less than a float can tell from 1. Reading
// x from its sine alone would give 90, an error of 0.01 where 0.002 is allowed.
TEST(QuaternionTest, EulerAnglesNearThePolesKeepTheirPrecision) {
    for (float x : {89.9f, 89.99f, 89.999f, 89.9999f, 90.0f, -89.99f, -89.9995f, -90.0f}) {
        const Quaternion q = Quaternion::euler({x, 25, 70});
        const Vector3 read = q.eulerAngles();
        // Negative angles read back from the top of the range, so 270.01 is folded to -89.99
        // before comparing.
        EXPECT_NEAR(read.x > 180 ? read.x - 360 : read.x, x, 2e-3) << x;
        EXPECT_TRUE(sameRotation(Quaternion::euler(read), q, 2e-4f)) << x;
    }
}

TEST(QuaternionTest, LookRotationTurnsForwardOntoTheDirectionWithUpAboveIt) {
    struct Case {
        Vector3 forward, up;
    };
    // Besides plain directions, the list has some of other lengths, some parallel or opposite to
    // up, and one with a zero up. In those last kinds up says nothing about the roll, yet the
    // result must still be a proper rotation.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}}, {{-1, 0, -1}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 1, 0}}, {{0, -5, 0}, {0, 1, 0}},
        {{1, 1, 0}, {0, 0, 1}},  {{0, 0, 2}, {0, 0, 1}}, {{3, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::lookRotation(c.forward, c.up);
        const Vector3 dir = c.forward.normalized();
        EXPECT_TRUE(near(q * Vector3::forward(), dir))
            << c.forward.x << " " << c.forward.y << " " << c.forward.z;
        const Vector3 up = q * Vector3::up();
        // Holds for the degenerate cases as well: up stays of unit length and at right angles to
        // the direction.
        EXPECT_NEAR(up.length(), 1, 1e-5);
        EXPECT_NEAR(Vector3::dot(up, dir), 0, 1e-5);
        // Up is kept as well as it can be: never pointing away from the wanted up.
        if (Vector3::cross(c.up, dir).length() > 1e-3f) {
            // Left out when up is zero or lies along the direction, as no choice of roll is then
            // better than another.
            EXPECT_GT(Vector3::dot(up, c.up), 0);
        }
    }
    // A zero direction has nothing to look at, so the answer is no turn at all.
    EXPECT_EQ(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(VectorTest, NormalisingAndComparingUseTheGameThresholds) {
    // Too short to have a direction, so it becomes zero. Together with the next check this places
    // the threshold between 0.000009 and 0.00002.
    EXPECT_EQ((Vector3{0, 0.000009f, 0}.normalized()), Vector3::zero());
    EXPECT_TRUE(near(Vector3{0, 0.00002f, 0}.normalized(), {0, 1, 0}));
    EXPECT_TRUE(near(Vector3{3, 0, 4}.normalized(), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(Vector3::approximately({1, 2, 3}, {1, 2, 3.000009f}));
    EXPECT_FALSE(Vector3::approximately({1, 2, 3}, {1, 2, 3.00002f}));
}

// Factors outside 0 to 1 give exactly the nearer end, never a point beyond it.
TEST(VectorTest, LerpClampsItsFactor) {
    const Vector3 a{0, 0, 0}, b{10, -10, 2};
    EXPECT_EQ(Vector3::lerp(a, b, 0.5f), (Vector3{5, -5, 1}));
    EXPECT_EQ(Vector3::lerp(a, b, -1), a);
    EXPECT_EQ(Vector3::lerp(a, b, 2), b);
}

TEST(AngleTest, AngleInterpolationTakesTheShorterArc) {
    struct Case {
        float from, to, t, expected;
    };
    // The result is start plus part of the shorter arc and is not wrapped: halfway from 350 to 10
    // is 360, not 0, and halfway from -170 to 170 is -180. Whole turns in the goal drop out, so
    // 750 counts as 30.
    const Case cases[] = {
        {0, 90, 0.5f, 45},       {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 180, 0.5f, 90},
        {-170, 170, 0.5f, -180}, {0, 720 + 30, 1, 30}, {20, 40, 2, 40},    {20, 40, -1, 20},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(lerpAngle(c.from, c.to, c.t), c.expected, 1e-4)
            << c.from << " -> " << c.to << " at " << c.t;
    EXPECT_NEAR(deltaAngle(10, 350), -20, 1e-4);
    EXPECT_NEAR(deltaAngle(350, 10), 20, 1e-4);
    // Half a turn is equally far both ways; the positive one is chosen whichever sign the goal
    // has.
    EXPECT_NEAR(deltaAngle(0, 180), 180, 1e-4);
    EXPECT_NEAR(deltaAngle(0, -180), 180, 1e-4);
}

TEST(SpringTest, DampedSpringSettlesOnTheGoalWithoutOvershoot) {
    // Passed by reference and carried from step to step. A fresh velocity for each step would lose
    // the spring's motion.
    Vector3 velocity;
    Vector3 position{0, 0, 0};
    const Vector3 goal{10, 0, -4};
    float previousDistance = Vector3::distance(position, goal);
    // 300 steps of 1/60 make 5 seconds, more than 16 times the smoothing time of 0.3, which is
    // ample for settling to within 0.001.
    for (int i = 0; i < 300; ++i) {
        position = Vector3::smoothDamp(position, goal, velocity, 0.3f, 1.0f / 60);
        const float distance = Vector3::distance(position, goal);
        // The slack of 1e-6 allows for rounding once the position has all but arrived.
        ASSERT_LE(distance, previousDistance + 1e-6f) << "step " << i;
        ASSERT_LE(position.x, goal.x + 1e-5f);
        previousDistance = distance;
    }
    EXPECT_TRUE(near(position, goal, 1e-3f));
}

TEST(SpringTest, SpringStepOfZeroTimeChangesNothing) {
    Vector3 velocity{1, 2, 3};
    const Vector3 current{1e7f, 0.1f, -3};
    // Compared exactly: a step without time must not even round the position, and must not divide
    // by the zero time and spoil the velocity.
    EXPECT_EQ(Vector3::smoothDamp(current, {0, 0, 0}, velocity, 0.5f, 0), current);
    EXPECT_EQ(velocity, (Vector3{1, 2, 3}));
}

TEST(SpringTest, SpringStepThatWouldOvershootStopsAtTheGoal) {
    // At 100 units a second towards a goal one unit away, a step of a whole second would carry far
    // past it.
    Vector3 velocity{100, 0, 0};
    const Vector3 out = Vector3::smoothDamp({0, 0, 0}, {1, 0, 0}, velocity, 1, 1);
    EXPECT_EQ(out, (Vector3{1, 0, 0}));
    // The speed is dropped along with the overshoot; otherwise the next step would leave the goal
    // again.
    EXPECT_EQ(velocity, Vector3::zero());
}

// The first check goes through deltaAngle because a heading a hair below 0 reads back as almost
// 360, which a plain comparison with 0 would reject.
TEST(QuaternionTest, RotateTowardsTurnsAtMostTheGivenAngleAlongTheShorterArc) {
    const Quaternion from = Quaternion::euler({0, 350, 0});
    const Quaternion to = Quaternion::euler({0, 30, 0});
    // 40 degrees apart through 0: a 10-degree step lands on 0, not on 340.
    EXPECT_NEAR(deltaAngle(0, rotateTowards(from, to, 10).eulerAngles().y), 0, 1e-3f);
    // A step at least as large as the turn ends on the goal; none keeps the start.
    EXPECT_NEAR(rotateTowards(from, to, 90).eulerAngles().y, 30, 1e-3f);
    EXPECT_NEAR(rotateTowards(from, to, 0).eulerAngles().y, 350, 1e-3f);
}

} // namespace
} // namespace seaside
