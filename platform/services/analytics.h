// Analytics: the publisher's reports of a play's start and finish. The latest reports are kept in
// memory in order (the run report) and each is appended as one JSON line to the analytics file,
// which is opened only when a report is made and rotated when it reaches its size limit.
#pragma once

#include "platform/core/recent_entries.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace seaside {

struct Time;

struct AnalyticsReport {
    enum class Kind { GameStarted, GameFinished };
    Kind kind = Kind::GameStarted;
    int64_t frame = 0;
    double time = 0;                  // scaled seconds since start
    std::optional<std::string> level; // GameStarted: the level as text, if given
    float score = 0;                  // GameFinished
};

class Analytics {
public:
    // An empty file keeps the reports in memory only.
    Analytics(const Time& time, std::filesystem::path file);

    void gameStarted(std::optional<std::string> level = std::nullopt);
    void gameFinished(float score);

    // The last `kRecentEntries` reports in order, with the number no longer kept.
    const RecentEntries<AnalyticsReport>& reports() const { return reports_; }
    const std::filesystem::path& file() const { return file_; }

    // A report that would take the file past this size first renames it to "<file>.1", replacing
    // the older one, and starts the file anew: the newest reports and one older file are kept.
    static constexpr uintmax_t kRotationBytes = uintmax_t{1} << 20;
    uintmax_t rotationBytes() const { return rotationBytes_; }
    void setRotationBytes(uintmax_t bytes) { rotationBytes_ = bytes; }
    // "<file>.1".
    std::filesystem::path olderFile() const;

    // "gameStarted" or "gameFinished".
    static const char* kindName(AnalyticsReport::Kind kind);
    // The report as one line of JSON, without the line break: {"report":..,"frame":..,"time":..,
    // "level": text or null | "score": number}. Text that is not valid UTF-8 is written with
    // replacement characters; a score that is not a finite number is written as null.
    static std::string jsonLine(const AnalyticsReport& report);
    // $XDG_DATA_HOME/seaside/analytics.jsonl, else $HOME/.local/share/seaside/analytics.jsonl.
    static std::filesystem::path defaultPath();

private:
    void add(AnalyticsReport report);
    bool append(const std::string& line);
    void rotateFor(uintmax_t lineBytes);

    const Time* time_;
    std::filesystem::path file_;
    RecentEntries<AnalyticsReport> reports_;
    uintmax_t rotationBytes_ = kRotationBytes;
    bool rotationFailing_ = false; // likewise for a file that cannot be moved aside
    // Set after a failed write, so a missing disk logs one error, not one per report.
    bool failing_ = false;
};

} // namespace seaside
