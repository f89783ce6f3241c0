// The run's log lines kept for the report's log section: stamped with their frame, and only the
// latest of them kept however long the run.
#include "app/dump.h"
#include "platform/core/time.h"

#include <gtest/gtest.h>

#include <string>

namespace seaside {
namespace {

TEST(RunLog, KeepsTheLatestLinesWithTheirFrame) {
    Log::setQuiet(true);
    RunLog log;
    Time time;
    for (size_t i = 0; i < kRecentEntries + 2; ++i) {
        time.frameCount = static_cast<int64_t>(i);
        Log::info("line " + std::to_string(i));
        log.stamp(time);
    }
    Log::error("last");
    log.stamp(time);
    Log::setQuiet(false);

    ASSERT_EQ(log.lines().size(), kRecentEntries);
    EXPECT_EQ(log.lines().dropped(), 3);
    EXPECT_EQ(log.lines().front().text, "line 3");
    EXPECT_EQ(log.lines().front().frame, 3);
    EXPECT_EQ(log.lines().back().text, "last");
    EXPECT_EQ(log.lines().back().level, LogLevel::Error);
    EXPECT_EQ(log.lines().back().frame, static_cast<int64_t>(kRecentEntries) + 1);
}

} // namespace
} // namespace seaside
