// The touch playground in a real window: a tap, a drag from the start pad to the goal and a press
// on the interface item, made with the mouse through the X server, reach the touch components (the
// counts they save show in the report), and the joystick shows as its background and knob.
// Skipped without a display or xdotool.
#include "window_fixture.h"

#ifdef SEASIDE_WINDOW

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace seaside::test {
namespace {

namespace fs = std::filesystem;

// Window points (from the top-left, y down) of the playground on a 540 x 960 window: its camera
// looks straight down from 25 units, and its interface scales from 1080 x 1920.
struct WindowPoint {
    int x, y;
};
constexpr WindowPoint kTapA{131, 99};
constexpr WindowPoint kStartPad{84, 294};
constexpr WindowPoint kGoal{456, 294};
constexpr WindowPoint kHoldItem{110, 850};
constexpr WindowPoint kBeside{300, 700};
// The joystick's centre, and a point on its background beside the knob.
constexpr WindowPoint kKnob{420, 840};
constexpr WindowPoint kJoystickRing{420 + 65, 840};

// The red, green and blue of a window point of a screenshot, 0..255.
std::array<int, 3> pixel(const Picture& picture, WindowPoint p) {
    const size_t i = (static_cast<size_t>(p.y) * picture.width + p.x) * 3;
    return {picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
}

std::string at(WindowPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

class TouchWindowTest : public WindowCommandTest {
protected:
    TouchWindowTest() : WindowCommandTest("'" SEASIDE_SOURCE_DIR "/content/kit/touch.build.json' --screen 540x960") {}

    void SetUp() override {
        WindowCommandTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (std::system("command -v xdotool >/dev/null") != 0)
            GTEST_SKIP() << "xdotool missing (scripts/setup.sh installs it)";
    }
};

// Waits are wall-clock ones: the window runs at the wall clock's pace.
TEST_F(TouchWindowTest, ARealTapDragAndPressReachTheTouchComponents) {
    const fs::path report = dir_ / "touch.json";
    const fs::path recording = dir_ / "touch.replay";
    const fs::path shot = dir_ / "touch.png";
    std::ofstream script(dir_ / "drive.sh");
    script << "xdotool mousemove 0 0\n"
           << windowedCommand("--report '" + report.string() + "' --record '" + recording.string() +
                              "' --screenshot '" + shot.string() + "'")
           << " 2>'"
           << (dir_ / "seaside.err").string() << "' &\n"
           << "pid=$!\n"
           << "wid=$(timeout 60 xdotool search --sync --onlyvisible --all --pid $pid --name '^Seaside$' | head -n 1)\n"
           << "[ -n \"$wid\" ] || { kill $pid; wait $pid; exit 3; }\n"
           << "sleep 0.5\n"
           // A tap on the left target.
           << "xdotool windowraise $wid mousemove --sync --window $wid " << at(kTapA) << " click 1\n"
           << "sleep 0.5\n"
           // A drag from the start pad along the board to the goal.
           << "xdotool windowraise $wid mousemove --sync --window $wid " << at(kStartPad) << " mousedown 1\n"
           << "sleep 0.1\n"
           << "for step in $(seq 1 16); do\n"
           << "  sleep 0.05; xdotool mousemove --sync --window $wid $((" << kStartPad.x << " + (" << kGoal.x
           << " - " << kStartPad.x << ") * step / 16)) " << kGoal.y << "\n"
           << "done\n"
           << "sleep 0.2\n"
           << "xdotool mouseup 1\n"
           << "sleep 0.3\n"
           // A press on the interface item, let go beside it.
           << "xdotool mousemove --sync --window $wid " << at(kHoldItem) << " mousedown 1\n"
           << "sleep 0.3\n"
           << "xdotool mousemove --sync --window $wid " << at(kBeside) << " mouseup 1\n"
           << "sleep 0.5\n"
           << "kill -TERM $pid\n"
           << "for tick in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done\n"
           << "kill -KILL $pid 2>/dev/null\n"
           << "wait $pid\n";
    script.close();
    const Outcome drive = runCommand("bash '" + (dir_ / "drive.sh").string() + "'", dir_ / "drive.out",
                                     dir_ / "drive.err");
    const std::string seasideErr = readFile(dir_ / "seaside.err");
    ASSERT_EQ(drive.status, 0) << drive.err << seasideErr;

    const nlohmann::json played = nlohmann::json::parse(readFile(report));
    EXPECT_EQ(played["log"]["error"], 0) << seasideErr;
    const nlohmann::json& prefs = played["prefs"];
    EXPECT_EQ(prefs.value("touchTaps", 0), 1) << "the tap reached the touch on objects";
    EXPECT_EQ(prefs.value("touchDrags", 0), 1) << "the drag reached the goal from the start pad";
    EXPECT_EQ(prefs.value("touchHolds", 0), 1) << "the press and its release reached the item";

    const Picture picture = readPng(shot);
    ASSERT_FALSE(picture.rgb.empty()) << "a screenshot";
    ASSERT_EQ(picture.width, 540);
    const auto knob = pixel(picture, kKnob), ring = pixel(picture, kJoystickRing);
    EXPECT_GT(std::min({knob[0], knob[1], knob[2]}), 200) << "the light knob in the middle";
    EXPECT_LT(std::max({ring[0], ring[1], ring[2]}), 150) << "the dark background around it";

    // The recording plays headless to the same counts.
    const Outcome replay = run("play --headless '" SEASIDE_SOURCE_DIR "/content/kit/touch.build.json' --prefs '" +
                               (dir_ / "replay.db").string() + "' --input '" + recording.string() + "' --report '" +
                               (dir_ / "replayed.json").string() + "'");
    ASSERT_EQ(replay.status, 0) << replay.err;
    const nlohmann::json replayed = nlohmann::json::parse(readFile(dir_ / "replayed.json"));
    EXPECT_EQ(replayed["prefs"], prefs);
    EXPECT_TRUE(replayed["replay"]["firstDivergentFrame"].is_null()) << replayed["replay"];
}

} // namespace
} // namespace seaside::test

#endif // SEASIDE_WINDOW
