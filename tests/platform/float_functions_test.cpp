// The process's sine, cosine and tangent (platform/core/float_functions.cpp) give the bits of
// their full series (seaside::float_reference) on inputs spread over every exponent and the ones
// where the reduction or the rounding is delicate. Every float input is compared by
// tests/tools/float_functions_check.cpp, which takes minutes.
#include "platform/core/detail/float_reference.h"
#include "platform/core/numbers.h"
#include "platform/core/small_angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace seaside::test {
namespace {

uint32_t bitsOf(float value) { return bitCast<uint32_t>(value); }

std::vector<float> spreadInputs() {
    std::vector<float> inputs;
    // A prime stride over the bit patterns: every exponent, both signs, varied mantissas.
    for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 4093) inputs.push_back(bitCast<float>(uint32_t(bits)));
    const float inf = std::numeric_limits<float>::infinity();
    for (float special : {0.0f, 1e-45f, 1.1754942e-38f, 1.17549435e-38f, 3.4028235e38f, inf, std::nanf(""),
                          bitCast<float>(0x7fa00001u), bitCast<float>(0x7fc12345u)}) {
        inputs.push_back(special);
        inputs.push_back(-special);
    }
    // Around multiples of pi/4 (the quadrant's edges and its middles) and near the end of the
    // exact reduction (2^20), a few units either side.
    auto around = [&](double value) {
        const uint32_t bits = bitsOf(static_cast<float>(value));
        for (uint32_t offset = 0; offset <= 6; ++offset) {
            inputs.push_back(bitCast<float>(bits - 3 + offset));
            inputs.push_back(-bitCast<float>(bits - 3 + offset));
        }
    };
    const double quarterPi = 0.785398163397448309616;
    for (int k = 1; k < 20000; ++k) around(k * quarterPi);
    for (int k = 1 << 20; k < (1 << 20) + 2000; k += 3) around(k * quarterPi);
    for (double huge : {1e6, 1e9, 1e15, 1e20, 1e30, 1e38}) around(huge);
    return inputs;
}

TEST(FloatFunctions, SineCosineAndTangentGiveTheBitsOfTheirSeries) {
    const std::vector<float> inputs = spreadInputs();
    int differences = 0;
    for (float x : inputs) {
        float s, c, seriesSine, seriesCosine;
        sincosf(x, &s, &c);
        float_reference::sincosf(x, &seriesSine, &seriesCosine);
        const uint32_t got[] = {bitsOf(sinf(x)), bitsOf(cosf(x)), bitsOf(s), bitsOf(c), bitsOf(tanf(x))};
        const uint32_t want[] = {bitsOf(float_reference::sinf(x)), bitsOf(float_reference::cosf(x)),
                                 bitsOf(seriesSine), bitsOf(seriesCosine), bitsOf(float_reference::tanf(x))};
        for (int i = 0; i < 5; ++i) {
            if (got[i] == want[i]) continue;
            static const char* const kNames[] = {"sinf", "cosf", "sincosf sine", "sincosf cosine", "tanf"};
            if (++differences <= 10)
                ADD_FAILURE() << kNames[i] << "(" << std::hexfloat << x << "): 0x" << std::hex << got[i]
                              << ", the series 0x" << want[i];
        }
    }
    EXPECT_EQ(differences, 0);
}

// Quaternion::euler works out the sine and cosine of a small turn's half angle inline; where that
// answers, it must be the series' answer too (every float is compared by the check program).
TEST(FloatFunctions, TheInlineSineAndCosineOfSmallTurnsGiveTheBitsOfTheSeries) {
    std::vector<float> inputs;
    for (uint32_t bits = 1; bits <= bitsOf(float(small_angles::kReach)) + 2; bits += 997) {
        inputs.push_back(bitCast<float>(bits));
        inputs.push_back(-bitCast<float>(bits));
    }
    int answered = 0, differences = 0;
    for (float x : inputs) {
        float s, c, seriesSine, seriesCosine;
        if (!(std::fabs(x) <= small_angles::kReach) || !small_angles::sineCosine(x, s, c)) continue;
        ++answered;
        float_reference::sincosf(x, &seriesSine, &seriesCosine);
        if ((bitsOf(s) != bitsOf(seriesSine) || bitsOf(c) != bitsOf(seriesCosine)) && ++differences <= 10)
            ADD_FAILURE() << std::hexfloat << x << ": " << s << ", " << c << ", the series " << seriesSine << ", "
                          << seriesCosine;
    }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(answered, static_cast<int>(inputs.size()) * 9 / 10) << "the inline way should settle nearly all";
}

} // namespace
} // namespace seaside::test
