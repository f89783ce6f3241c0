// The engine's log: information and error lines, counted for the run report, and a capture
// that tests use to read what was written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace seaside {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void info(std::string_view text);
    static void error(std::string_view text);

    static int infoCount();
    static int errorCount();
    static void resetCounts();

    // Lines still go to standard error unless quiet (tests and headless runs keep it quiet).
    static void setQuiet(bool quiet);

private:
    static void write(LogLevel level, std::string_view text);
};

// Captures every line written while it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    int count(LogLevel level) const;
    bool contains(LogLevel level, std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* outer_;
};

} // namespace seaside
