#include "platform/core/random.h"

#include <algorithm>

namespace seaside {
namespace {

uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

// xoshiro256**: fast, and the same sequence on every platform (unlike the standard distributions).
void Random::reseed(uint64_t seed) {
    for (uint64_t& s : state_)
        s = splitMix(seed);
}

uint64_t Random::next() {
    uint64_t result = rotl(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int32_t Random::range(int32_t min, int32_t max) {
    if (max == min) return min;
    const int64_t low = std::min(min, max), high = std::max(min, max);
    const uint64_t span = static_cast<uint64_t>(high - low);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    do
        draw = next();
    while (draw >= limit);
    const int64_t offset = static_cast<int64_t>(draw % span);
    return static_cast<int32_t>(min < max ? min + offset : min - offset);
}

float Random::range(float min, float max) {
    // 24 random bits over [0, 1], both ends reachable; the clamp keeps rounding inside the range.
    const float unit = static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
    const float value = min + (max - min) * unit;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

} // namespace seaside
