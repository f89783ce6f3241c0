// Easing curves: the selection's fixed numbering and names, every curve at a few points against
// the textbook formulas, exact ends, clamping, and the selections that name no curve.
#include "platform/services/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace seaside {
namespace {

// The number and name of each selection are written out by hand here, so reordering or renaming an
// enumerator fails the test even when the enum and its name table are changed together.
TEST(EaseSelection, NumberingAndNamesAreTheOnesScenesStore) {
    struct Case {
        AnimEaseType type;
        int value;
        const char* name;
    };
    const Case cases[] = {
        {AnimEaseType::notUsed, 0, "notUsed"},
        {AnimEaseType::linear, 1, "linear"},
        {AnimEaseType::easeOutQuad, 2, "easeOutQuad"},
        {AnimEaseType::easeInQuad, 3, "easeInQuad"},
        {AnimEaseType::easeInOutQuad, 4, "easeInOutQuad"},
        {AnimEaseType::easeInCubic, 5, "easeInCubic"},
        {AnimEaseType::easeOutCubic, 6, "easeOutCubic"},
        {AnimEaseType::easeInOutCubic, 7, "easeInOutCubic"},
        {AnimEaseType::easeInQuart, 8, "easeInQuart"},
        {AnimEaseType::easeOutQuart, 9, "easeOutQuart"},
        {AnimEaseType::easeInOutQuart, 10, "easeInOutQuart"},
        {AnimEaseType::easeInQuint, 11, "easeInQuint"},
        {AnimEaseType::easeOutQuint, 12, "easeOutQuint"},
        {AnimEaseType::easeInOutQuint, 13, "easeInOutQuint"},
        {AnimEaseType::easeInSine, 14, "easeInSine"},
        {AnimEaseType::easeOutSine, 15, "easeOutSine"},
        {AnimEaseType::easeInOutSine, 16, "easeInOutSine"},
        {AnimEaseType::easeInExpo, 17, "easeInExpo"},
        {AnimEaseType::easeOutExpo, 18, "easeOutExpo"},
        {AnimEaseType::easeInOutExpo, 19, "easeInOutExpo"},
        {AnimEaseType::easeInCirc, 20, "easeInCirc"},
        {AnimEaseType::easeOutCirc, 21, "easeOutCirc"},
        {AnimEaseType::easeInOutCirc, 22, "easeInOutCirc"},
        {AnimEaseType::easeInBounce, 23, "easeInBounce"},
        {AnimEaseType::easeOutBounce, 24, "easeOutBounce"},
        {AnimEaseType::easeInOutBounce, 25, "easeInOutBounce"},
        {AnimEaseType::easeInBack, 26, "easeInBack"},
        {AnimEaseType::easeOutBack, 27, "easeOutBack"},
        {AnimEaseType::easeInOutBack, 28, "easeInOutBack"},
        {AnimEaseType::easeInElastic, 29, "easeInElastic"},
        {AnimEaseType::easeOutElastic, 30, "easeOutElastic"},
        {AnimEaseType::easeInOutElastic, 31, "easeInOutElastic"},
        {AnimEaseType::easeSpring, 32, "easeSpring"},
        {AnimEaseType::easeShake, 33, "easeShake"},
        {AnimEaseType::punch, 34, "punch"},
        {AnimEaseType::once, 35, "once"},
        {AnimEaseType::clamp, 36, "clamp"},
        {AnimEaseType::pingPong, 37, "pingPong"},
        {AnimEaseType::customCurve, 38, "customCurve"},
    };
    // A selection added to the enum fails here until it gets a row above. This is an assertion
    // that stops the test, because the loop below uses each row's number as an index into the name
    // table.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(kAnimEaseTypeCount));
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.value) << c.name;
        // Wrapping one side in std::string compares the characters; two plain C strings would be
        // compared by address.
        EXPECT_EQ(std::string(kAnimEaseTypeNames[c.value]), c.name);
    }
}

// hasCurve and easeFunction must agree: where the first says no, the second returns null. The last
// two casts lie one step outside the numbering at either end, so values that match no enumerator
// are covered too.
TEST(EaseSelection, SelectionsWithoutACurveStartNothing) {
    for (AnimEaseType type :
         {AnimEaseType::notUsed, AnimEaseType::once, AnimEaseType::clamp, AnimEaseType::customCurve,
          static_cast<AnimEaseType>(-1), static_cast<AnimEaseType>(kAnimEaseTypeCount)}) {
        // Prints the number instead of the name, since the two values outside the range have no
        // entry in the name table.
        EXPECT_FALSE(hasCurve(type)) << static_cast<int>(type);
        EXPECT_EQ(easeFunction(type), nullptr);
    }
    // The curves fill 1 (linear) to 34 (punch) without a gap. After them only 37, pingPong, has
    // one, so it is checked separately below.
    for (int value = 1; value <= 34; ++value)
        EXPECT_TRUE(hasCurve(static_cast<AnimEaseType>(value))) << kAnimEaseTypeNames[value];
    EXPECT_TRUE(hasCurve(AnimEaseType::pingPong));
}

// Values of the textbook formulas, worked out in double precision.
TEST(EaseCurves, MatchTheFormulasInside) {
    struct Case {
        AnimEaseType type;
        float at[5]; // f(0.1), f(0.25), f(0.5), f(0.75), f(0.9)
    };
    // Rows can be checked by hand: easeOutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and easeInExpo
    // at 0.1 is 2 to the power -9 = 0.001953125. In and out forms mirror each other, so
    // easeOutBack at 0.1 is 1 minus easeInBack at 0.9, that is 1 - 0.59117202 = 0.40882798. Back
    // and elastic curves leave the range 0 to 1 on purpose, and pingPong equals linear here.
    const Case cases[] = {
        {AnimEaseType::linear, {0.1, 0.25, 0.5, 0.75, 0.9}},
        {AnimEaseType::easeOutQuad, {0.19, 0.4375, 0.75, 0.9375, 0.99}},
        {AnimEaseType::easeInQuad, {0.01, 0.0625, 0.25, 0.5625, 0.81}},
        {AnimEaseType::easeInOutQuad, {0.02, 0.125, 0.5, 0.875, 0.98}},
        {AnimEaseType::easeInCubic, {0.001, 0.015625, 0.125, 0.421875, 0.729}},
        {AnimEaseType::easeOutCubic, {0.271, 0.578125, 0.875, 0.984375, 0.999}},
        {AnimEaseType::easeInOutCubic, {0.004, 0.0625, 0.5, 0.9375, 0.996}},
        {AnimEaseType::easeInQuart, {0.0001, 0.00390625, 0.0625, 0.31640625, 0.6561}},
        {AnimEaseType::easeOutQuart, {0.3439, 0.68359375, 0.9375, 0.99609375, 0.9999}},
        {AnimEaseType::easeInOutQuart, {0.0008, 0.03125, 0.5, 0.96875, 0.9992}},
        {AnimEaseType::easeInQuint, {1e-05, 0.0009765625, 0.03125, 0.237304688, 0.59049}},
        {AnimEaseType::easeOutQuint, {0.40951, 0.762695312, 0.96875, 0.999023438, 0.99999}},
        {AnimEaseType::easeInOutQuint, {0.00016, 0.015625, 0.5, 0.984375, 0.99984}},
        {AnimEaseType::easeInSine, {0.0123116594, 0.0761204675, 0.292893219, 0.617316568, 0.843565535}},
        {AnimEaseType::easeOutSine, {0.156434465, 0.382683432, 0.707106781, 0.923879533, 0.987688341}},
        {AnimEaseType::easeInOutSine, {0.0244717419, 0.146446609, 0.5, 0.853553391, 0.975528258}},
        {AnimEaseType::easeInExpo, {0.001953125, 0.00552427173, 0.03125, 0.176776695, 0.5}},
        {AnimEaseType::easeOutExpo, {0.5, 0.823223305, 0.96875, 0.994475728, 0.998046875}},
        {AnimEaseType::easeInOutExpo, {0.001953125, 0.015625, 0.5, 0.984375, 0.998046875}},
        {AnimEaseType::easeInCirc, {0.00501256289, 0.0317541634, 0.133974596, 0.338562172, 0.564110106}},
        {AnimEaseType::easeOutCirc, {0.435889894, 0.661437828, 0.866025404, 0.968245837, 0.994987437}},
        {AnimEaseType::easeInOutCirc, {0.0101020514, 0.0669872981, 0.5, 0.933012702, 0.989897949}},
        {AnimEaseType::easeInBounce, {0.011875, 0.02734375, 0.234375, 0.52734375, 0.924375}},
        {AnimEaseType::easeOutBounce, {0.075625, 0.47265625, 0.765625, 0.97265625, 0.988125}},
        {AnimEaseType::easeInOutBounce, {0.03, 0.1171875, 0.5, 0.8828125, 0.97}},
        {AnimEaseType::easeInBack, {-0.01431422, -0.0641365625, -0.0876975, 0.182590312, 0.59117202}},
        {AnimEaseType::easeOutBack, {0.40882798, 0.817409688, 1.0876975, 1.06413656, 1.01431422}},
        {AnimEaseType::easeInOutBack, {-0.037518552, -0.0996818437, 0.5, 1.09968184, 1.03751855}},
        {AnimEaseType::easeInElastic, {0.001953125, -0.00552427173, -0.015625, 0.0883883476, -0.25}},
        {AnimEaseType::easeOutElastic, {1.25, 0.911611652, 1.015625, 1.00552427, 0.998046875}},
        {AnimEaseType::easeInOutElastic, {-0.0009765625, -0.0078125, 0.5, 1.0078125, 1.00097656}},
        {AnimEaseType::easeSpring, {0.312876642, 0.663336709, 1.0510158, 0.986345141, 1.00421815}},
        {AnimEaseType::easeShake, {0.352, 1, 0, -1, -0.352}},
        {AnimEaseType::punch, {0.962989661, 0.0970830306, 0.00947754282, -0.00863320674, 0.00183745886}},
        {AnimEaseType::pingPong, {0.1, 0.25, 0.5, 0.75, 0.9}},
    };
    // The order must match the columns of Case::at. The ends are absent because they are compared
    // exactly in the next test, while these inner points need a tolerance for float rounding.
    const float points[5] = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};
    for (const Case& c : cases)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(ease(c.type, points[i]), c.at[i], 2e-6f)
                << kAnimEaseTypeNames[static_cast<int>(c.type)] << " at t = " << points[i];
}

// Starts at 1 because 0 is notUsed. Each curve is held to the same ends, whether it is called
// through ease or through its function pointer.
TEST(EaseCurves, EndsAreExactAndProgressIsClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int value = 1; value < kAnimEaseTypeCount; ++value) {
        const auto type = static_cast<AnimEaseType>(value);
        // Selections without a curve must be skipped before the pointer call further down, as
        // easeFunction returns null for them.
        if (!hasCurve(type)) continue;
        SCOPED_TRACE(kAnimEaseTypeNames[value]);
        // These two swing around the start value and finish on it, so their end is 0. The others,
        // pingPong included, finish on 1.
        const bool returnsToStart = type == AnimEaseType::easeShake || type == AnimEaseType::punch;
        const float end = returnsToStart ? 0.0f : 1.0f;
        EXPECT_EQ(ease(type, 0), 0.0f);
        EXPECT_EQ(ease(type, 1), end);
        // Without clamping, easeInQuad would give 0.25 at -0.5 and 2.25 at 1.5, so progress
        // outside the range has to be caught before the formula.
        EXPECT_EQ(ease(type, -0.5f), 0.0f);
        EXPECT_EQ(ease(type, 1.5f), end);
        // NaN fails every ordered comparison, so a clamp made only of "below 0" and "above 1"
        // tests would let it through. It has to count as the start.
        EXPECT_EQ(ease(type, nan), 0.0f);
        EXPECT_EQ(easeFunction(type)(1), end) << "the function pointer pins the ends too";
        // Continuous into the ends: no jump at either side.
        EXPECT_NEAR(ease(type, 1e-6f), 0.0f, 0.01f);
        // The margin has to admit steep and offset curves: the easeOutExpo formula gives about
        // 0.99902 near 1, and easeInCirc is still about 0.0014 short of its end one millionth
        // before it.
        EXPECT_NEAR(ease(type, 1 - 1e-6f), end, 0.01f);
    }
}

TEST(EaseCurves, SpringOvershootsThenSettles) {
    float highest = 0;
    for (int i = 1; i < 1000; ++i)
        highest = std::max(highest, ease(AnimEaseType::easeSpring, i / 1000.0f));
    EXPECT_GT(highest, 1.04f);
    EXPECT_NEAR(ease(AnimEaseType::easeSpring, 0.99f), 1.0f, 5e-3f);
}

// Hitting the key values alone would not fix the shape between them, so each key is also
// approached from both sides to check that the curve is level there.
TEST(EaseCurves, ShakeAndPunchPassThroughTheirKeysWithFlatTangents) {
    struct Key {
        AnimEaseType type;
        float t, f;
    };
    // The punch keys shrink in size from 0.9976 to 0.0019 as the swing dies away. Shake reaches a
    // full 1 and -1 at the quarter points.
    const Key keys[] = {
        {AnimEaseType::easeShake, 0.25f, 1},
        {AnimEaseType::easeShake, 0.75f, -1},
        {AnimEaseType::punch, 0.112586f, 0.9976035f},
        {AnimEaseType::punch, 0.3120486f, -0.1720615f},
        {AnimEaseType::punch, 0.5524869f, -0.03141804f},
        {AnimEaseType::punch, 0.8838775f, 0.001939224f},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.t);
        EXPECT_NEAR(ease(k.type, k.t), k.f, 1e-6f);
        // Zero slope at a key: a step of 0.001 beside it moves the value far less than 0.001.
        EXPECT_NEAR(ease(k.type, k.t - 1e-3f), k.f, 3e-4f);
        // Near a flat key the change grows with the square of the step, so it stays tiny. The
        // tightest case is the left side of the first punch key: the curve climbs 0.9976 within
        // 0.112586, and a step of 0.001 there moves it about 0.00024, just under the limit of
        // 0.0003.
        EXPECT_NEAR(ease(k.type, k.t + 1e-3f), k.f, 3e-4f);
    }
}

} // namespace
} // namespace seaside
