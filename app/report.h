// The run report of `seaside play` (docs/play.md): one JSON object summing up a run, the same for
// headless and windowed runs, and the summary line on standard error.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace seaside {

class Engine;
class ReplayPlayer;
class RunLog;
class LevelTally;

struct ReportSource {
    std::string build;
    uint64_t seed = 0;
    bool autopilot = false;               // the autopilot played
    const ReplayPlayer* replay = nullptr; // the replay played, if any
    double realSeconds = 0;               // wall-clock time of the frames
    uint32_t dump = 0;                    // DumpSection bits (--dump)
    const RunLog* log = nullptr;          // the run's log lines, for the log section
    const nlohmann::json* snapshots = nullptr; // --dump-at snapshots, in the order taken
    const LevelTally* levels = nullptr;   // the levels played, for `levels`
};

nlohmann::json runReport(Engine& engine, const ReportSource& source);

// The state at one moment (`at`, as --dump-at named it): frame, game time, active scene, scenes
// loaded, log counts, preferences, game state and caption, and the chosen sections.
nlohmann::json snapshotJson(Engine& engine, const std::string& at, uint32_t sections, const RunLog* log);

// A run's wall-clock time as the summary gives it: "0.35 s", "1.18 ms", "123 s".
std::string wallTime(double seconds);

// "seaside: played N frames ...: 2 levels started, 1 completed, ...; report FILE; log ..." on
// standard error; `reportFile` empty when no report was written.
void printSummary(const Engine& engine, const nlohmann::json& report, const LevelTally& levels,
                  const std::filesystem::path& reportFile);

// False, after one line on standard error naming the file, when it cannot be written.
bool writeReport(const std::filesystem::path& file, const nlohmann::json& report);

} // namespace seaside
