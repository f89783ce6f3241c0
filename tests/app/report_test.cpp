// The summary line's wall-clock time: short, in the unit that reads best, never in exponent form.
#include "app/report.h"

#include <gtest/gtest.h>

namespace seaside {
namespace {

TEST(Report, WallTimeReadsInSecondsOrMilliseconds) {
    const std::pair<double, const char*> cases[] = {
        {0, "0.00 ms"},      {4.5929e-05, "0.05 ms"}, {0.00118312, "1.18 ms"}, {0.0099, "9.90 ms"},
        {0.0921837, "0.09 s"}, {0.35, "0.35 s"},      {9.994, "9.99 s"},        {123.4, "123 s"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(wallTime(seconds), text) << seconds;
}

} // namespace
} // namespace seaside
