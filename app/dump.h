// The sections a run report can hold beside its summary (`seaside play --dump`): the variables,
// every scene object with its components' fields, the interface elements and the log's lines, at
// the end of the run and in snapshots at chosen frames or game times (`--dump-at`).
#pragma once

#include "platform/core/log.h"
#include "platform/core/recent_entries.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace seaside {

class Engine;
struct Time;

enum DumpSection : uint32_t {
    DumpVariables = 1u << 0,
    DumpObjects = 1u << 1,
    DumpUi = 1u << 2,
    DumpLog = 1u << 3,
};
inline constexpr uint32_t kDumpEverything = DumpVariables | DumpObjects | DumpUi | DumpLog;

// "variables,objects,ui,log" (any of them, in any order) into bits; false with the error.
bool parseDumpSections(const std::string& text, uint32_t& sections, std::string& error);

// A moment of the run a snapshot is taken at: after frame N (0: after the first scene loaded,
// before any frame), or after the first frame whose game time reached S seconds. Written "N" or
// "Ss".
struct DumpMoment {
    bool gameTime = false;
    int64_t frame = 0;
    double seconds = 0;
    std::string text; // as given, to name the snapshot
};

// "60,120,2.5s" into moments; false with the error.
bool parseDumpMoments(const std::string& text, std::vector<DumpMoment>& moments, std::string& error);

// The log lines of a run with the frame and game time each was written at: the last
// `kRecentEntries`, with the number of earlier lines no longer kept.
class RunLog {
public:
    struct Line {
        int64_t frame = 0;
        double gameSeconds = 0;
        LogLevel level = LogLevel::Info;
        std::string text;
    };

    // Gives the lines written since the last call the current frame and time.
    void stamp(const Time& time);
    const RecentEntries<Line>& lines() const { return lines_; }

private:
    LogCapture capture_;
    RecentEntries<Line> lines_;
};

// The chosen sections as members of `out`: "variables", "objects", "ui", and the log's lines as
// "lines" inside `out["log"]` beside its counts. The lines need the run's log; without one they
// are left out.
void addDumpSections(Engine& engine, uint32_t sections, const RunLog* log, nlohmann::json& out);

// A float as the double its shortest text reads as, so 0.1f is written 0.1.
double shortest(float value);

} // namespace seaside
