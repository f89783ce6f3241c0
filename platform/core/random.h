// The one seeded random generator: the same seed gives the same run on every machine.
#pragma once

#include <cstdint>

namespace seaside {

class Random {
public:
    explicit Random(uint64_t seed = 0) { reseed(seed); }
    void reseed(uint64_t seed);

    // The bound `max` is never drawn: [min, max), or (max, min] when min > max; min when equal.
    int32_t range(int32_t min, int32_t max);
    // Both ends included, in either order.
    float range(float min, float max);
    // [0, 1]
    float value() { return range(0.0f, 1.0f); }
    uint64_t next();

private:
    uint64_t state_[4];
};

} // namespace seaside
