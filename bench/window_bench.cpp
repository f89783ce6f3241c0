// One windowed frame of the sample game at 540 x 960: the engine's frame plus drawing and
// presenting it, at the build's render settings and with the costly effects switched off. Run it
// under a display (`xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/window_bench`);
// without one it draws into an invisible surface. Goal: under 16 ms a frame at the build's settings.
#include "app/autopilot.h"
#include "game/game_types.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_settings.h"

#include <benchmark/benchmark.h>

#ifdef SEASIDE_WINDOW
#include "platform/window/window.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace seaside;

const std::filesystem::path kSampleBuild = SEASIDE_SOURCE_DIR "/content/build.json";
// The autopilot's first level with its crowd at its largest.
constexpr int kWarmUpFrames = 1500;

enum class Look { Build, NoShadows, NoAntialiasing, NoShadowsNoAntialiasing, Plain };

void BM_WindowFrame(benchmark::State& state, Look look) {
    Log::setQuiet(true);
    registerEveryLayer();
    EngineConfig config;
    config.memoryPrefs = true;
    config.memoryAnalytics = true;
    Engine engine(config);
    Content content(engine);
    if (!content.loadBuild(kSampleBuild) || !engine.loadSceneNow(0)) {
        state.SkipWithError("the sample build does not load");
        return;
    }
    WindowOptions options{.width = 540, .height = 960, .resizable = false};
    const char* display = std::getenv("DISPLAY");
    options.offscreen = !display || !*display;
    std::string error;
    std::unique_ptr<Window> window = Window::open(engine, options, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    if (auto* settings = engine.assets().find<RenderSettings>("Render")) {
        if (look == Look::NoShadows || look == Look::NoShadowsNoAntialiasing) settings->shadows = false;
        if (look == Look::NoAntialiasing || look == Look::NoShadowsNoAntialiasing) settings->antialiasing = 0;
        if (look == Look::Plain) *settings = RenderSettings{};
    }
    Autopilot autopilot(engine);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        window->pollEvents();
        autopilot.beforeFrame();
        engine.frame();
    }
    for (auto _ : state) {
        window->pollEvents();
        autopilot.beforeFrame();
        engine.frame();
        window->present();
    }
    state.counters["width"] = window->drawableWidth();
    state.counters["height"] = window->drawableHeight();
}
BENCHMARK_CAPTURE(BM_WindowFrame, build_settings, Look::Build)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK_CAPTURE(BM_WindowFrame, no_shadows, Look::NoShadows)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK_CAPTURE(BM_WindowFrame, no_msaa, Look::NoAntialiasing)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK_CAPTURE(BM_WindowFrame, no_shadows_no_msaa, Look::NoShadowsNoAntialiasing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);
BENCHMARK_CAPTURE(BM_WindowFrame, plain, Look::Plain)->Unit(benchmark::kMillisecond)->Iterations(120);

} // namespace
#endif

BENCHMARK_MAIN();
