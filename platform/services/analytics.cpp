#include "platform/services/analytics.h"

#include "platform/core/log.h"
#include "platform/core/time.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>

namespace seaside {
namespace {

// A run that died while writing can leave a last line without its break; the next report starts
// on a line of its own so it stays readable.
bool endsMidLine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    return in.get() != '\n';
}

} // namespace

Analytics::Analytics(const Time& time, std::filesystem::path file) : time_(&time), file_(std::move(file)) {}

void Analytics::gameStarted(std::optional<std::string> level) {
    add({.kind = AnalyticsReport::Kind::GameStarted, .level = std::move(level)});
}

void Analytics::gameFinished(float score) {
    add({.kind = AnalyticsReport::Kind::GameFinished, .score = score});
}

void Analytics::add(AnalyticsReport report) {
    report.frame = time_->frameCount;
    report.time = time_->time;
    reports_.push(std::move(report));
    if (!file_.empty()) append(jsonLine(reports_.back()));
}

std::filesystem::path Analytics::olderFile() const {
    return file_.string() + ".1";
}

// A file that would grow past the limit moves aside first; a file of one report longer than the
// limit is still written whole. Several copies of the game may share the file: a rename is atomic,
// and each report opens the file anew, so none is written to a file that was moved long ago.
void Analytics::rotateFor(uintmax_t lineBytes) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file_, error);
    if (error || size == 0 || size + lineBytes <= rotationBytes_) return;
    std::filesystem::rename(file_, olderFile(), error);
    if (error && !rotationFailing_)
        Log::error(fmt::format("analytics file \"{}\" cannot be moved to \"{}\" ({}); it grows past {} bytes",
                               file_.string(), olderFile().string(), error.message(), rotationBytes_));
    rotationFailing_ = static_cast<bool>(error);
}

bool Analytics::append(const std::string& line) {
    std::error_code error;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
    std::ofstream out;
    if (!error) {
        rotateFor(line.size() + 1);
        const bool breakFirst = endsMidLine(file_);
        out.open(file_, std::ios::app | std::ios::binary);
        if (out) out << (breakFirst ? "\n" : "") << line << '\n' << std::flush;
    }
    if (!error && out) {
        failing_ = false;
        return true;
    }
    if (!failing_) {
        const std::string reason = error ? error.message() : std::strerror(errno);
        Log::error(fmt::format(
            "analytics file \"{}\" cannot be written ({}); reports are kept for the run report only",
            file_.string(), reason));
    }
    failing_ = true;
    return false;
}

const char* Analytics::kindName(AnalyticsReport::Kind kind) {
    return kind == AnalyticsReport::Kind::GameStarted ? "gameStarted" : "gameFinished";
}

std::string Analytics::jsonLine(const AnalyticsReport& report) {
    nlohmann::ordered_json line;
    line["report"] = kindName(report.kind);
    line["frame"] = report.frame;
    line["time"] = report.time;
    if (report.kind == AnalyticsReport::Kind::GameStarted) {
        line["level"] =
            report.level ? nlohmann::ordered_json(*report.level) : nlohmann::ordered_json(nullptr);
    } else {
        line["score"] = std::isfinite(report.score) ? nlohmann::ordered_json(report.score)
                                                    : nlohmann::ordered_json(nullptr);
    }
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::filesystem::path Analytics::defaultPath() {
    // As for the preference store: a relative data home is ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / "seaside" / "analytics.jsonl";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / ".local" / "share" / "seaside" / "analytics.jsonl";
}

} // namespace seaside
