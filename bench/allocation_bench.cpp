// Heap allocations of a steady-state frame, counted by replacing the global operator new: frame
// and after-frame hooks, repeating scheduled calls and a waiting routine. The goal is none.
#include "bench_ratio.h"

#include "platform/core/engine.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so allocations made while other globals are still being constructed are
// counted too. Relaxed order is enough for plain totals.
std::atomic<uint64_t> allocationCount{0};
std::atomic<uint64_t> allocatedBytes{0};

// Returns null on failure, which the nothrow forms pass on and countedOrThrow turns into
// bad_alloc.
void* countedAllocation(std::size_t size, std::size_t alignment = 0) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // Counts the size asked for, before the rounding below.
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, while operator new owes a real
    // pointer even for zero bytes.
    if (size == 0) size = 1;
    if (alignment > alignof(std::max_align_t)) {
        // aligned_alloc wants a multiple of the alignment: 100 bytes at alignment 64 become 128.
        size = (size + alignment - 1) / alignment * alignment;
        return std::aligned_alloc(alignment, size);
    }
    return std::malloc(size);
}

void* countedOrThrow(std::size_t size, std::size_t alignment = 0) {
    if (void* p = countedAllocation(size, alignment)) return p;
    throw std::bad_alloc();
}
} // namespace

// The plain, array, aligned and nothrow forms all go through the same counter, so an allocation
// cannot slip past by choosing another form.
void* operator new(std::size_t size) { return countedOrThrow(size); }
void* operator new[](std::size_t size) { return countedOrThrow(size); }
void* operator new(std::size_t size, std::align_val_t a) { return countedOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return countedAllocation(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return countedAllocation(size, static_cast<std::size_t>(a));
}
// Memory from both malloc and aligned_alloc goes back through free, so these forms can ignore size
// and alignment. They must stay replaced along with operator new, or blocks would go to a
// mismatched deallocator.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

using namespace seaside;

namespace {

class BenchMover : public Component {
public:
    // DoNotOptimize keeps the compiler from dropping the counter. The hook itself allocates
    // nothing, so what is measured comes from the engine around it.
    void onFrame() override { benchmark::DoNotOptimize(++frames_); }
    void onLateFrame() override { benchmark::DoNotOptimize(frames_); }
    static void reflect(TypeBuilder<BenchMover>& type) { type.name("Bench.Mover"); }

private:
    int64_t frames_ = 0;
};

class BenchSpawner : public Component {
public:
    void onCreate() override {
        scheduleRepeating("Spawn", 0.0f, 0.0f);   // every frame
        scheduleRepeating("Pulse", 0.1f, 0.25f);  // every few frames
        startRoutine(blink());
    }
    void Spawn() { benchmark::DoNotOptimize(++spawned_); }
    void Pulse() { benchmark::DoNotOptimize(++pulses_); }
    static void reflect(TypeBuilder<BenchSpawner>& type) {
        type.name("Bench.Spawner");
        // These strings must match the names given to scheduleRepeating above.
        type.action("Spawn", &BenchSpawner::Spawn);
        type.action("Pulse", &BenchSpawner::Pulse);
    }

private:
    // Never finishes, so its coroutine frame is created once, in onCreate, and the measured frames
    // only resume it.
    Routine blink() {
        for (;;) {
            benchmark::DoNotOptimize(++blinks_);
            co_await seconds(0.05f);
        }
    }
    int64_t spawned_ = 0, pulses_ = 0, blinks_ = 0;
};

// Restarts a delayed call by name every frame, as a debounce does; the name is longer than the
// standard library's short-string buffer.
class BenchDebounce : public Component {
public:
    // The first frame finds nothing pending and only schedules; later ones cancel and schedule
    // again. While frames are shorter than 0.5 s the call keeps being pushed back, so the cost
    // measured is that of restarting it, not of running it.
    void onFrame() override {
        if (isPending("TriggerRespawnLater")) cancel("TriggerRespawnLater");
        schedule("TriggerRespawnLater", 0.5f);
    }
    void TriggerRespawnLater() { benchmark::DoNotOptimize(++respawns_); }
    static void reflect(TypeBuilder<BenchDebounce>& type) {
        type.name("Bench.Debounce");
        type.action("TriggerRespawnLater", &BenchDebounce::TriggerRespawnLater);
    }

private:
    int64_t respawns_ = 0;
};

constexpr int kMovers = 1000;
// Long enough for every queue and list to reach its steady size.
constexpr int kWarmUpFrames = 120;

// Warms the engine up outside the timed loop, then adds up how far the counters move across each
// frame.
void measureFrames(benchmark::State& state, Engine& engine) {
    engine.runFrames(kWarmUpFrames);
    uint64_t allocations = 0, bytes = 0;
    for (auto _ : state) {
        // Read right around engine.frame() so that the benchmark's own work between iterations
        // stays out. The counters are shared by the whole process, so allocations on other threads
        // during the frame count as well.
        const uint64_t countBefore = allocationCount.load(std::memory_order_relaxed);
        const uint64_t bytesBefore = allocatedBytes.load(std::memory_order_relaxed);
        engine.frame();
        allocations += allocationCount.load(std::memory_order_relaxed) - countBefore;
        bytes += allocatedBytes.load(std::memory_order_relaxed) - bytesBefore;
    }
    // kAvgIterations divides the total by the iterations: 50 allocations in 1000 frames show as
    // 0.05, so even rare growth of a buffer stays visible.
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["bytes_per_frame"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// With 1000 movers and two hooks each, a single allocation per hook call would show as about 2000
// per frame, well apart from what the one spawner could add.
void BM_SteadyFrameHooksAndCalls(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kMovers; ++i) engine.createObject("Mover").addComponent<BenchMover>();
    engine.createObject("Spawner").addComponent<BenchSpawner>();
    measureFrames(state, engine);
}
BENCHMARK(BM_SteadyFrameHooksAndCalls);

// Keeps the same movers and swaps the spawner for the debounce, so a difference between the two
// results points to cancelling and scheduling by name.
void BM_SteadyFrameCallsByName(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kMovers; ++i) engine.createObject("Mover").addComponent<BenchMover>();
    engine.createObject("Debounce").addComponent<BenchDebounce>();
    measureFrames(state, engine);
}
BENCHMARK(BM_SteadyFrameCallsByName);

} // namespace

int main(int argc, char** argv) {
    // Asks for each type once before the benchmarks start, outside the measured frames.
    Registry::typeOf<BenchMover>();
    Registry::typeOf<BenchSpawner>();
    Registry::typeOf<BenchDebounce>();
    // No pairs are given, as the results here are counters rather than times to compare; the
    // reporter then prints no ratio section.
    return seaside::bench::runWithRatios(argc, argv, {});
}
