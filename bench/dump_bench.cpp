// What dumping a run costs: the sample game played headless by the autopilot for 300 simulated
// seconds, as `seaside play --headless --seconds 300` runs it, once with every report section
// (variables, objects, interface, the log's lines recorded all along) dumped at the end and the
// report serialised, once without. Goal: the dump adds less than 5 % to the wall time.
#include "app/autopilot.h"
#include "app/dump.h"
#include "app/report.h"
#include "bench_ratio.h"
#include "sample_game.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

namespace {

using namespace seaside;
using bench::kSampleBuild;
constexpr double kSimulatedSeconds = 300.0;

void play(benchmark::State& state, bool dump) {
    bench::prepareSampleGame();
    size_t reportBytes = 0;
    double reportSeconds = 0;
    for (auto _ : state) {
        bench::SampleGame game;
        Engine& engine = game.engine;
        std::optional<RunLog> log;
        if (dump) log.emplace();
        if (!game.load(state)) return;
        Autopilot autopilot(engine);
        while (engine.time().unscaledTime < kSimulatedSeconds) {
            autopilot.beforeFrame();
            engine.frame();
            if (log) log->stamp(engine.time());
        }
        const auto reportStarted = std::chrono::steady_clock::now();
        const nlohmann::json report =
            runReport(engine, {.build = kSampleBuild.string(), .dump = dump ? kDumpEverything : 0u,
                               .log = log ? &*log : nullptr});
        reportBytes = report.dump(2).size();
        reportSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - reportStarted).count();
        benchmark::DoNotOptimize(reportBytes);
    }
    state.counters["report_kB"] = static_cast<double>(reportBytes) / 1024.0;
    // The report alone (built and serialised), per run.
    state.counters["report_ms"] = reportSeconds * 1000.0 / static_cast<double>(state.iterations());
}

void BM_Play300sDumpEverything(benchmark::State& state) { play(state, true); }
void BM_Play300sNoDump(benchmark::State& state) { play(state, false); }
BENCHMARK(BM_Play300sNoDump)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Play300sDumpEverything)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return seaside::bench::runWithRatios(argc, argv, {{"BM_Play300sDumpEverything/iterations:3", "BM_Play300sNoDump/iterations:3"}});
}
