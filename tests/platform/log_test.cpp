// The engine's log: line counts by level and captures that nest.
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <memory>

namespace seaside {
namespace {

// Quiet is a setting of the whole log, not of one test, so it is switched back off when each test
// ends.
class LogTest : public ::testing::Test {
public:
    LogTest() { Log::setQuiet(true); }
    ~LogTest() override { Log::setQuiet(false); }
};

TEST_F(LogTest, CountsLinesByLevel) {
    // The counts are shared by the whole process, so lines from earlier tests are cleared first.
    Log::resetCounts();
    Log::info("Execute_LevelCompleteActions");
    Log::info("AddingForce!");
    Log::error("Rigidbody missing on: Car");
    EXPECT_EQ(Log::infoCount(), 2);
    EXPECT_EQ(Log::errorCount(), 1);
    Log::resetCounts();
    EXPECT_EQ(Log::infoCount(), 0);
    EXPECT_EQ(Log::errorCount(), 0);
}

TEST_F(LogTest, CapturesNestAndEachSeesTheLinesOfItsLifetime) {
    LogCapture outer;
    Log::info("before");
    {
        LogCapture inner;
        Log::error("during");
        EXPECT_EQ(inner.lines().size(), 1u);
        EXPECT_TRUE(inner.contains(LogLevel::Error, "dur"));
        EXPECT_FALSE(inner.contains(LogLevel::Info, "during")) << "the level counts";
    }
    Log::info("after");
    // The inner capture does not take its line away from the outer one, which holds "before",
    // "during" and "after" in that order.
    ASSERT_EQ(outer.lines().size(), 3u);
    EXPECT_EQ(outer.lines()[1].text, "during");
    EXPECT_EQ(outer.count(LogLevel::Info), 2);
    EXPECT_EQ(outer.count(LogLevel::Error), 1);
    outer.clear();
    EXPECT_TRUE(outer.lines().empty());
}

TEST_F(LogTest, CaptureEndingBeforeAnInnerOneLeavesNoDanglingLink) {
    // Held by pointers so that the older capture can end first, which scopes would not allow.
    auto first = std::make_unique<LogCapture>();
    auto second = std::make_unique<LogCapture>();
    first.reset();
    Log::info("still captured");
    EXPECT_EQ(second->lines().size(), 1u);
    second.reset();
    // With both gone, a new capture must start from an empty chain.
    LogCapture fresh;
    Log::info("only here");
    EXPECT_EQ(fresh.lines().size(), 1u);
}

} // namespace
} // namespace seaside
