// Numbers to and from text the same on every standard library, and the engine's own float maths
// functions that make the native and the web build compute the same world.
#include "platform/core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace seaside::test {
namespace {

// One input and what parsing must give. When ok is false, the other two expected values are not
// looked at.
struct ParseCase {
    const char* text;
    bool ok;
    double value;
    size_t used; // characters read
};

TEST(Numbers, ParsingFollowsFromCharsRules) {
    const double inf = std::numeric_limits<double>::infinity();
    // Parsing takes the longest valid number at the start. In "1e" the exponent has no digits, so
    // only the 1 is read; "0x1p3" stops after the 0 because hexadecimal is not recognised. A
    // leading plus sign or space is refused, not skipped.
    const ParseCase cases[] = {
        {"0", true, 0, 1},           {"-2.5", true, -2.5, 4},   {"3e2", true, 300, 3},
        {"1.5E-3x", true, 0.0015, 6}, {".5", true, 0.5, 2},     {"5.", true, 5, 2},
        {"1e", true, 1, 1},           {"1e+", true, 1, 1},       {"inf", true, inf, 3},
        {"-Infinity", true, -inf, 9}, {"0x1p3", true, 0, 1},     {"+1", false, 0, 0},
        {" 1", false, 0, 0},          {"", false, 0, 0},         {"-", false, 0, 0},
        {".", false, 0, 0},           {"e5", false, 0, 0},
    };
    for (const ParseCase& c : cases) {
        const std::string text = c.text;
        // No case expects 42, so the checks can tell an untouched value from a written one.
        double value = 42;
        // The text is passed as a pair of pointers, so its end is given by position and not by a
        // terminating zero.
        const auto [end, error] = parseFloating(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(error == std::errc(), c.ok) << '"' << c.text << '"';
        if (!c.ok) {
            EXPECT_EQ(value, 42) << "a failed parse leaves the value: " << c.text;
            continue;
        }
        EXPECT_EQ(value, c.value) << c.text;
        // The returned end marks the first unread character: "1.5E-3x" gives 6 and leaves the x to
        // the caller.
        EXPECT_EQ(static_cast<size_t>(end - text.data()), c.used) << c.text;
    }
}

TEST(Numbers, OutOfRangeAndNaN) {
    double big = 7;
    const std::string huge = "1e400";
    // A double ends near 1.8e308, so 1e400 does not fit. The error is reported and the 7 stored
    // before must survive.
    EXPECT_EQ(parseFloating(huge.data(), huge.data() + huge.size(), big).ec, std::errc::result_out_of_range);
    EXPECT_EQ(big, 7);
    float single = 7;
    // Above the largest float, about 3.4e38, but well within a double. The range that counts is
    // that of the variable being filled.
    const std::string beyondFloat = "1e39";
    EXPECT_EQ(parseFloating(beyondFloat.data(), beyondFloat.data() + beyondFloat.size(), single).ec,
              std::errc::result_out_of_range);
    const std::string nan = "nan";
    // The text "nan" is a valid number as far as the error code goes, so callers that cannot use
    // NaN have to test the value.
    EXPECT_EQ(parseFloating(nan.data(), nan.data() + nan.size(), single).ec, std::errc());
    EXPECT_TRUE(std::isnan(single));
    // Floats are read straight to float, not through a double (which could round twice).
    const std::string halfway = "1.00000005960464477539062500000001";
    parseFloating(halfway.data(), halfway.data() + halfway.size(), single);
    EXPECT_EQ(single, std::nextafter(1.0f, 2.0f));
}

TEST(Numbers, ShortestTextReadsBackTheSameFloat) {
    // The list includes both zeros, the largest float, the smallest subnormal and values such as
    // 1/3 that have no short decimal form.
    const float values[] = {0.0f, -0.0f, 0.1f, 1.0f / 3, 1e-38f, 3.4028235e38f, 123456.78f, -2.5f, 1e10f,
                            std::numeric_limits<float>::denorm_min()};
    for (float value : values) {
        char text[32];
        const auto [end, error] = formatShortest(text, text + sizeof text, value);
        ASSERT_EQ(error, std::errc());
        float back = 0;
        // Parsing stops at the end returned by the formatter, because the buffer is not
        // terminated.
        parseFloating(text, end, back);
        // Compared as bits because 0.0 == -0.0 would hide a lost sign.
        EXPECT_EQ(bitCast<uint32_t>(back), bitCast<uint32_t>(value)) << std::string(text, end);
    }
    char text[32];
    EXPECT_EQ(std::string(text, formatShortest(text, text + sizeof text, 0.1f).ptr), "0.1");
    EXPECT_EQ(std::string(text, formatShortest(text, text + sizeof text, 2.0f).ptr), "2");
    // "0.125" needs five characters and the buffer offers two, so the call must report the
    // shortage.
    EXPECT_EQ(formatShortest(text, text + 2, 0.125f).ec, std::errc::value_too_large);
    // 2.25 is exact in binary and lies midway between 2.2 and 2.3; the tie goes to the even digit.
    EXPECT_EQ(std::string(text, formatFixed(text, text + sizeof text, 2.25f, 1).ptr), "2.2");
    // Rounds to zero at one decimal but keeps its minus sign.
    EXPECT_EQ(std::string(text, formatFixed(text, text + sizeof text, -0.04f, 1).ptr), "-0.0");
}

// Bit patterns make comparisons exact. Neighbouring finite floats of one sign have consecutive
// patterns, which is why ulps() can count the steps between two floats by subtracting them.
uint32_t bitsOf(float value) { return bitCast<uint32_t>(value); }

// Units in the last place between two finite floats of the same sign.
int64_t ulps(float a, float b) { return std::llabs(int64_t(bitsOf(a)) - int64_t(bitsOf(b))); }

// The engine's functions, not the C library's, answer every call: for these inputs glibc's sinf
// is one unit off the correctly rounded result, the engine's is not. (volatile: no compile-time
// folding.)
TEST(FloatFunctions, TheEnginesDefinitionsAreCalled) {
    // Input and expected sine are given as bit patterns, so no decimal conversion can blur a
    // difference of one unit.
    const uint32_t inputs[][2] = {{0x3f026ec8, 0x3ef9b97f}, {0x3f04dd90, 0x3efdf5f4}, {0x3f07dc10, 0x3f01924d}};
    for (const auto& [input, expected] : inputs) {
        volatile float x = bitCast<float>(input);
        EXPECT_EQ(bitsOf(std::sin(static_cast<float>(x))), expected) << std::hex << input;
    }
}

// Within one unit of the last place of the exact value (taken from double precision).
TEST(FloatFunctions, CloseToTheExactValues) {
    int64_t worst = 0;
    // About 7300 samples from -50 to 50.
    for (float x = -50; x < 50; x += 0.0137f) {
        // Read through a volatile pointer so that the compiler cannot work out the results itself
        // and must call the functions.
        const float v = *static_cast<volatile float*>(&x);
        const double d = v;
        // The float arguments, exact in double.
        const float unit = v / 50, positive = std::fabs(v) + 1e-3f;
        // The references start from the floats after rounding. The error made in v / 50 is then
        // shared by both sides and does not count against the function. Dividing by 50 keeps the
        // arcsine and arccosine inputs within -1 to 1, and the logarithms get at least 0.001.
        const double du = unit, dp = positive;
        const std::pair<float, double> results[] = {
            {std::sin(v), std::sin(d)},
            {std::cos(v), std::cos(d)},
            {std::tan(v), std::tan(d)},
            {std::atan(v), std::atan(d)},
            {std::atan2(v, 0.7f), std::atan2(d, 0.7)},
            {std::acos(unit), std::acos(du)},
            {std::asin(unit), std::asin(du)},
            {std::exp(v), std::exp(d)},
            {std::exp2(v), std::exp2(d)},
            {std::log(positive), std::log(dp)},
            {std::log2(positive), std::log2(dp)},
            {std::pow(std::fabs(v), 0.37f), std::pow(std::fabs(d), double(0.37f))},
            {std::cbrt(v), std::cbrt(d)},
        };
        for (const auto& [ours, exact] : results) {
            // The distance in units makes sense only for finite floats of the same sign, so
            // references that become infinite or zero as a float are left out.
            if (std::isinf(static_cast<float>(exact)) || static_cast<float>(exact) == 0) continue;
            worst = std::max(worst, ulps(ours, static_cast<float>(exact)));
        }
    }
    // 0 would be the correctly rounded result throughout; 1 allows the neighbouring float.
    EXPECT_LE(worst, 1);
}

TEST(FloatFunctions, SpecialValuesAsTheCStandardSays) {
    const float inf = std::numeric_limits<float>::infinity();
    // Volatile stops the compiler from folding the calls. The casts below read each variable and
    // hand over a plain float.
    volatile float zero = 0, one = 1, two = 2, minusZero = -0.0f;
    // The sine of -0 is -0. An equality check would also accept +0, so the sign bit is examined.
    EXPECT_TRUE(std::signbit(std::sin(static_cast<float>(minusZero))));
    EXPECT_TRUE(std::isnan(std::sin(inf)) && std::isnan(std::cos(-inf)));
    EXPECT_EQ(std::cos(static_cast<float>(zero)), 1.0f);
    EXPECT_TRUE(std::isnan(std::acos(static_cast<float>(two))));
    EXPECT_EQ(std::acos(static_cast<float>(one)), 0.0f);
    EXPECT_EQ(std::asin(-static_cast<float>(one)), -1.57079637f);
    // With a negative second argument, the sign of the zero selects the side: +0 gives pi and -0
    // gives -pi.
    EXPECT_EQ(std::atan2(0.0f, -static_cast<float>(one)), 3.14159274f);
    EXPECT_EQ(std::atan2(-0.0f, -static_cast<float>(one)), -3.14159274f);
    EXPECT_TRUE(std::signbit(std::atan2(static_cast<float>(minusZero), static_cast<float>(one))));
    // Two infinities are treated as a diagonal direction; this one points to three quarters of pi.
    EXPECT_EQ(std::atan2(inf, -inf), 2.3561945f);
    EXPECT_EQ(std::pow(static_cast<float>(two), 10.0f), 1024.0f);
    // A negative base works with a whole exponent, where an odd one keeps the sign. With 0.5 there
    // is no real result, hence the NaN on the next line.
    EXPECT_EQ(std::pow(-static_cast<float>(two), 3.0f), -8.0f);
    EXPECT_TRUE(std::isnan(std::pow(-static_cast<float>(two), 0.5f)));
    EXPECT_EQ(std::pow(static_cast<float>(zero), -1.0f), inf);
    // Negative zero to an odd negative power keeps its sign and becomes minus infinity.
    EXPECT_EQ(std::pow(-static_cast<float>(zero), -3.0f), -inf);
    EXPECT_EQ(std::pow(-static_cast<float>(one), inf), 1.0f);
    // An exponent of zero gives 1 whatever the base, even NaN.
    EXPECT_EQ(std::pow(std::nanf(""), 0.0f), 1.0f);
    EXPECT_EQ(std::exp(static_cast<float>(zero)), 1.0f);
    // e^200 is about 7e86, beyond the largest float, and e^-200 is too small even for a subnormal,
    // so the pair ends at infinity and zero.
    EXPECT_EQ(std::exp(200.0f * static_cast<float>(one)), inf);
    EXPECT_EQ(std::exp(-200.0f * static_cast<float>(one)), 0.0f);
    EXPECT_EQ(std::log(static_cast<float>(one)), 0.0f);
    EXPECT_EQ(std::log(static_cast<float>(zero)), -inf);
    EXPECT_TRUE(std::isnan(std::log(-static_cast<float>(one))));
    EXPECT_EQ(std::cbrt(27.0f * static_cast<float>(one)), 3.0f);
    EXPECT_EQ(std::cbrt(-8.0f * static_cast<float>(one)), -2.0f);
}

} // namespace
} // namespace seaside::test
