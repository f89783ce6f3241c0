// The headless runner: plays a build without a window, as fast as the machine allows, and sums
// the run up in a JSON report.
#pragma once

#include "app/replay.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace seaside {

struct PlayOptions {
    std::filesystem::path build;
    std::optional<float> seconds;  // real seconds of the simulated clock
    std::optional<int64_t> frames;
    int scene = 0;
    uint64_t seed = 0;
    int screenWidth = 1080;   // the screen the game measures pointer movement on
    int screenHeight = 1920;
    std::filesystem::path prefs;   // empty: the user's default store
    std::filesystem::path report;  // empty: no report
    std::optional<Replay> replay;  // input to inject (--input)
    bool autopilot = false;        // the autopilot plays (--autopilot); never with a replay
};

// Runs until the frame count or the time is reached (whichever comes first; 10 s when neither
// is given, or with a replay until its last event). Returns the exit status: 0 on success, 1 when
// the content or the run failed (a replay that diverged from its hashes included).
int playHeadless(const PlayOptions& options);

} // namespace seaside
