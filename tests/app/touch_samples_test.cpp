// The kit's touch playground and framing samples through the command: lint, a replay that taps,
// drags (once completed, once through the cancel zone), swipes, holds an interface item and
// pushes the joystick, and the framing scene on a portrait and a tall screen.
#include "command.h"

#include <nlohmann/json.hpp>

namespace seaside::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTouchBuild = SEASIDE_SOURCE_DIR "/content/kit/touch.build.json";
constexpr const char* kFramingBuild = SEASIDE_SOURCE_DIR "/content/kit/framing.build.json";

class TouchSamplesTest : public CommandTest {
protected:
    nlohmann::json play(const std::string& build, const std::string& arguments) {
        const fs::path report = dir_ / "report.json";
        const Outcome result = run("play --headless '" + build + "' " + arguments + " --prefs '" +
                                   (dir_ / "p.db").string() + "' --report '" + report.string() + "'");
        EXPECT_EQ(result.status, 0) << result.err;
        return nlohmann::json::parse(readFile(report));
    }
};

TEST_F(TouchSamplesTest, BothSamplesLintClean) {
    for (const char* build : {kTouchBuild, kFramingBuild}) {
        const Outcome lint = run(std::string("lint '") + build + "'");
        EXPECT_EQ(lint.status, 0) << build << "\n" << lint.err;
    }
}

TEST_F(TouchSamplesTest, TheReplayedGesturesReachEveryTouchComponent) {
    const nlohmann::json report =
        play(kTouchBuild, "--input '" SEASIDE_SOURCE_DIR "/tests/app/replays/touch.replay' --frames 720");
    EXPECT_EQ(report["log"]["error"], 0);
    const nlohmann::json& prefs = report["prefs"];
    EXPECT_EQ(prefs["touchTaps"], 2) << "both tap targets";
    EXPECT_EQ(prefs["touchDrags"], 1) << "the drag through the cancel zone does not count";
    EXPECT_EQ(prefs["touchHolds"], 1) << "released beside the item";
    EXPECT_EQ(prefs["touchJoystick"], 1);
    // Four swipes, and each drag across the board swipes as well.
    EXPECT_EQ(prefs["touchSwipes"], 6);
}

TEST_F(TouchSamplesTest, WithoutInputThePlaygroundRunsQuietly) {
    const nlohmann::json report = play(kTouchBuild, "--seconds 3");
    EXPECT_EQ(report["log"]["error"], 0);
    EXPECT_EQ(report["log"]["info"], 6) << "the path mover names its six points";
    EXPECT_TRUE(report["prefs"].empty());
}

TEST_F(TouchSamplesTest, TheFramingSceneRunsOnPortraitAndTallScreens) {
    for (const char* screen : {"1080x1920", "1080x2400"}) {
        SCOPED_TRACE(screen);
        const nlohmann::json report = play(kFramingBuild, std::string("--seconds 8 --screen ") + screen);
        EXPECT_EQ(report["log"]["error"], 0);
        EXPECT_EQ(report["screen"]["height"], std::stoi(std::string(screen).substr(5)));
    }
}

} // namespace
} // namespace seaside::test
