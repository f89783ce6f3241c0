// What the windowed player's workbench costs while its inspector is closed: the sample game played
// by the autopilot for 60 simulated seconds, once bare, once with what the workbench does every
// frame around it (the play controls, a look at the watched content folder, the hidden
// inspector keeping the log's last lines), and that part of a frame alone. Goal: no measurable
// difference: the workbench's part under 0.1 % of a frame.
#include "app/autopilot.h"
#include "app/workbench/hot_reload.h"
#include "app/workbench/play_controls.h"
#include "bench_ratio.h"
#include "game/game_types.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/window/inspector.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

namespace {

using namespace seaside;

const std::filesystem::path kSampleBuild = SEASIDE_SOURCE_DIR "/content/build.json";
constexpr double kSimulatedSeconds = 60.0;

void play(benchmark::State& state, bool workbench) {
    Log::setQuiet(true);
    registerEveryLayer();
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine(EngineConfig{.memoryPrefs = true, .memoryAnalytics = true});
        Content content(engine);
        if (!content.loadBuild(kSampleBuild) || !engine.loadSceneNow(0)) {
            state.SkipWithError("the sample build does not load");
            return;
        }
        Autopilot autopilot(engine);
        PlayControls controls;
        std::optional<Inspector> inspector;
        std::optional<HotReload> reload;
        if (workbench) {
            inspector.emplace(engine, content.root());
            reload.emplace(engine, kSampleBuild, content.root());
            std::string error;
            if (!reload->watch(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        state.ResumeTiming();
        while (engine.time().unscaledTime < kSimulatedSeconds) {
            if (workbench) {
                controls.restartIfAsked(engine);
                if (!controls.frameDue()) continue;
            }
            autopilot.beforeFrame();
            engine.frame();
            if (workbench) {
                reload->poll();
                inspector->draw();
            }
        }
    }
}

// The workbench's own part of one frame, alone: what the whole-run pair above cannot resolve in
// the noise of a shared machine.
void BM_WorkbenchFrameClosed(benchmark::State& state) {
    Log::setQuiet(true);
    registerEveryLayer();
    Engine engine(EngineConfig{.memoryPrefs = true, .memoryAnalytics = true});
    Content content(engine);
    if (!content.loadBuild(kSampleBuild)) {
        state.SkipWithError("the sample build does not load");
        return;
    }
    PlayControls controls;
    Inspector inspector(engine, content.root());
    HotReload reload(engine, kSampleBuild, content.root());
    std::string error;
    if (!reload.watch(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        controls.restartIfAsked(engine);
        benchmark::DoNotOptimize(controls.frameDue());
        reload.poll();
        inspector.draw();
    }
}

void BM_PlayBare(benchmark::State& state) { play(state, false); }
void BM_PlayWorkbenchClosed(benchmark::State& state) { play(state, true); }

BENCHMARK(BM_PlayBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlayWorkbenchClosed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WorkbenchFrameClosed);

} // namespace

int main(int argc, char** argv) {
    return seaside::bench::runWithRatios(argc, argv,
                                         {{"BM_PlayWorkbenchClosed/iterations:3", "BM_PlayBare/iterations:3"}});
}
