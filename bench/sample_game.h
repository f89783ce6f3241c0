// The sample game as `seaside play --headless` builds it, for the benchmarks that play it: every
// layer's types registered, a fresh store in memory, the build loaded and its first scene open.
#pragma once

#include "game/game_types.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace seaside::bench {

inline const std::filesystem::path kSampleBuild = SEASIDE_SOURCE_DIR "/content/build.json";

// Once, before the first SampleGame: a quiet log and every layer's types.
inline void prepareSampleGame() {
    Log::setQuiet(true);
    registerEveryLayer();
}

struct SampleGame {
    Engine engine{config()};
    Content content{engine};

    // Loads the build and opens its first scene; false, with the benchmark skipped, when the
    // sample does not load.
    bool load(benchmark::State& state) {
        if (content.loadBuild(kSampleBuild) && engine.loadSceneNow(0)) return true;
        state.SkipWithError("the sample build does not load");
        return false;
    }

    static EngineConfig config() {
        EngineConfig config;
        config.memoryPrefs = true;
        config.memoryAnalytics = true;
        return config;
    }
};

} // namespace seaside::bench
