/*
 * Each line passes through one function that counts it, copies it to the live captures and then
 * prints it. Captures form a list linked from innermost to outermost, its head in the shared
 * state: constructing one pushes it, destroying one unlinks it.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace seaside {
namespace {

struct LogState {
    int infoLines = 0;
    int errorLines = 0;
    bool quiet = false;
    LogCapture* capture = nullptr;
    std::shared_ptr<spdlog::logger> logger = spdlog::stderr_color_st("seaside");
};

// Built on first use, so logging from another file's static initialiser finds it ready.
LogState& state() {
    static LogState instance;
    return instance;
}

} // namespace

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    (level == LogLevel::Info ? s.infoLines : s.errorLines)++;
    for (LogCapture* c = s.capture; c; c = c->outer_)
        c->lines_.push_back({level, std::string(text)});
    // Quiet stops only the printing; counts and captures are already updated.
    if (s.quiet) return;
    // The text goes in as an argument, so braces in it are not read as format fields.
    if (level == LogLevel::Info)
        s.logger->info("{}", text);
    else
        s.logger->error("{}", text);
}

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}
int Log::infoCount() {
    return state().infoLines;
}
int Log::errorCount() {
    return state().errorLines;
}
void Log::resetCounts() {
    state().infoLines = state().errorLines = 0;
}
void Log::setQuiet(bool quiet) {
    state().quiet = quiet;
}

LogCapture::LogCapture() : outer_(state().capture) {
    state().capture = this;
}

LogCapture::~LogCapture() {
    // Unlinked wherever it sits, so a capture that outlives an inner one cannot leave it dangling.
    for (LogCapture** link = &state().capture; *link; link = &(*link)->outer_)
        if (*link == this) {
            *link = outer_;
            return;
        }
}

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (const LogLine& line : lines_)
        n += line.level == level;
    return n;
}

// The text must lie within a single line; empty text matches any line of that level.
bool LogCapture::contains(LogLevel level, std::string_view text) const {
    for (const LogLine& line : lines_)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

} // namespace seaside
