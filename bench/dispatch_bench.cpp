// Per-frame dispatch: an engine frame visiting N frame-hook components beside a raw loop of virtual
// calls over N heap objects, and an empty frame beside a frame with 10k components that hook nothing.
#include "bench_ratio.h"
#include "raw_baseline.h"

#include "platform/core/engine.h"

#include <memory>
#include <vector>

using namespace seaside;

namespace {

// Two frame-hook types, each on half of the objects.
class BenchTicker : public Component {
public:
    void onFrame() override {
        ++ticks_;
        benchmark::DoNotOptimize(ticks_);
    }
    static void reflect(TypeBuilder<BenchTicker>& type) { type.name("Bench.Ticker"); }

private:
    int64_t ticks_ = 0;
};

class BenchCountdown : public Component {
public:
    void onFrame() override {
        --remaining_;
        benchmark::DoNotOptimize(remaining_);
    }
    static void reflect(TypeBuilder<BenchCountdown>& type) { type.name("Bench.Countdown"); }

private:
    int64_t remaining_ = 0;
};

// Overrides no per-frame hook, so frames never visit it.
class BenchIdle : public Component {
public:
    void onCreate() override { benchmark::DoNotOptimize(created_ = true); }
    static void reflect(TypeBuilder<BenchIdle>& type) { type.name("Bench.Idle"); }

private:
    bool created_ = false;
};

template <class A, class B = A> void populate(Engine& engine, int count) {
    for (int i = 0; i < count; ++i) {
        SceneObject& object = engine.createObject("Bench");
        if (i < count / 2)
            object.addComponent<A>();
        else
            object.addComponent<B>();
    }
    // First-frame hooks run and the hook lists settle before timing starts.
    engine.frame();
}

void BM_EngineFrameHooks(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    populate<BenchTicker, BenchCountdown>(engine, count);
    for (auto _ : state) engine.frame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineFrameHooks)->Arg(1000)->Arg(10000);

void BM_RawVirtualCalls(benchmark::State& state) {
    bench::runRawVirtualCalls(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RawVirtualCalls)->Arg(1000)->Arg(10000);

void BM_EngineFrameEmpty(benchmark::State& state) {
    Engine engine;
    engine.createScene("Empty");
    engine.frame();
    for (auto _ : state) engine.frame();
}
BENCHMARK(BM_EngineFrameEmpty);

void BM_EngineFrameIdle(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    populate<BenchIdle>(engine, count);
    for (auto _ : state) engine.frame();
    state.counters["components"] = count;
}
BENCHMARK(BM_EngineFrameIdle)->Arg(10000);

} // namespace

int main(int argc, char** argv) {
    Registry::typeOf<BenchTicker>();
    Registry::typeOf<BenchCountdown>();
    Registry::typeOf<BenchIdle>();
    return seaside::bench::runWithRatios(argc, argv,
                                         {{"BM_EngineFrameHooks/1000", "BM_RawVirtualCalls/1000"},
                                          {"BM_EngineFrameHooks/10000", "BM_RawVirtualCalls/10000"},
                                          {"BM_EngineFrameIdle/10000", "BM_EngineFrameEmpty"}});
}
