// The baseline of the dispatch benchmarks: what a hand-written game loop does with the same
// objects. With two implementations the compiler cannot turn the virtual call into a direct one.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace seaside::bench {

class RawBehaviour {
public:
    virtual ~RawBehaviour() = default;
    virtual void tick() = 0;
};

class RawTicker : public RawBehaviour {
public:
    void tick() override {
        ++ticks_;
        benchmark::DoNotOptimize(ticks_);
    }

private:
    int64_t ticks_ = 0;
};

class RawCountdown : public RawBehaviour {
public:
    void tick() override {
        --remaining_;
        benchmark::DoNotOptimize(remaining_);
    }

private:
    int64_t remaining_ = 0;
};

// One virtual call per object per iteration, half the objects of each type.
inline void runRawVirtualCalls(benchmark::State& state, int count) {
    std::vector<std::unique_ptr<RawBehaviour>> objects;
    for (int i = 0; i < count; ++i) {
        if (i < count / 2)
            objects.push_back(std::make_unique<RawTicker>());
        else
            objects.push_back(std::make_unique<RawCountdown>());
    }
    for (auto _ : state)
        for (auto& object : objects) object->tick();
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace seaside::bench
