// Headless play of the sample game with the autopilot: simulated seconds per wall second and the
// process's peak resident memory. Goals: at least 200 times real time, under 64 MB.
#include "app/autopilot.h"
#include "sample_game.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

namespace {

using namespace seaside;
constexpr float kSimulatedSeconds = 60.0f;

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// One minute of the first level onwards, from a fresh store, as `seaside play --autopilot` runs it.
void BM_HeadlessPlay(benchmark::State& state) {
    bench::prepareSampleGame();
    double simulated = 0;
    double wall = 0;
    for (auto _ : state) {
        bench::SampleGame game;
        Engine& engine = game.engine;
        if (!game.load(state)) return;
        Autopilot autopilot(engine);
        const auto started = std::chrono::steady_clock::now();
        while (engine.time().unscaledTime < kSimulatedSeconds) {
            autopilot.beforeFrame();
            engine.frame();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        simulated += engine.time().unscaledTime;
    }
    state.counters["times_real_time"] = simulated / wall;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_HeadlessPlay)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
