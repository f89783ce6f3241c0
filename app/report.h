// The run report of `seaside play` (docs/play.md): one JSON object summing up a run, the same for
// headless and windowed runs, and the summary line on standard error.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace seaside {

class Engine;
class ReplayPlayer;

struct ReportSource {
    std::string build;
    uint64_t seed = 0;
    bool autopilot = false;               // the autopilot played
    const ReplayPlayer* replay = nullptr; // the replay played, if any
    double realSeconds = 0;               // wall-clock time of the frames
};

nlohmann::json runReport(Engine& engine, const ReportSource& source);

// "seaside: played N frames ..." on standard error.
void printSummary(const Engine& engine, const nlohmann::json& report);

// False, after one line on standard error naming the file, when it cannot be written.
bool writeReport(const std::filesystem::path& file, const nlohmann::json& report);

} // namespace seaside
