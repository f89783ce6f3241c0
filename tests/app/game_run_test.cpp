// The sample game through the command: the autopilot plays level after level the same way twice,
// and a replay fails a level, retries it and plays it again.
#include "command.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using seaside::test::CommandTest;
using seaside::test::Outcome;
using seaside::test::readFile;

// Adds to the command fixture a way to play the sample game and look at both results of a run: the
// report, which `play` returns, and standard error, which it keeps in `err_` for `summary`. A
// second `play` overwrites `err_`, so the text always belongs to the latest run.
class GameRunTest : public CommandTest {
protected:
    // Plays the sample game with a fresh store of its own and returns the report.
    nlohmann::json play(const std::string& name, const std::string& arguments) {
        const std::filesystem::path report = dir_ / (name + ".json");
        // Report and store take their names from `name`; two runs in one test need different
        // names, or the second would start from the first one's saved progress.
        Outcome result = run("play --headless " + sample() + " " + arguments + " --prefs '" +
                             (dir_ / (name + ".db")).string() + "' --report '" + report.string() + "'");
        EXPECT_EQ(result.status, 0) << result.err;
        err_ = result.err;
        return nlohmann::json::parse(readFile(report));
    }

    // The last line on standard error: the run's summary.
    std::string summary() const {
        // Trailing newlines are skipped first, so that the search for the line's start does not
        // stop at the newline that ends it.
        const size_t end = err_.find_last_not_of('\n');
        const size_t start = err_.rfind('\n', end);
        // For "a\nbc\n" `end` is 3 and `start` is 1, so two characters from index 2 give "bc".
        // With a single line `start` is npos and the text is taken from 0. Empty text gives an
        // empty line, as npos + 1 wraps to a length of 0.
        return err_.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
    }

    std::string err_;

    // Reduces the analytics entries to their kinds in the order they were reported, so a test can
    // compare the whole sequence at once.
    static std::vector<std::string> reportKinds(const nlohmann::json& report) {
        std::vector<std::string> kinds;
        for (const nlohmann::json& entry : report["analytics"]) kinds.push_back(entry["report"]);
        return kinds;
    }
};

TEST_F(GameRunTest, AutopilotCompletesLevelsInARowTheSameWayTwice) {
    nlohmann::json first = play("first", "--autopilot --seconds 300 --seed 11");
    nlohmann::json second = play("second", "--autopilot --seconds 300 --seed 11");
    first.erase("realSeconds");
    second.erase("realSeconds");
    EXPECT_EQ(first, second) << "the same seed must give the same run";

    const std::vector<int> loaded = first["scenesLoaded"];
    // Fatal, because the next check copies the first three elements.
    ASSERT_GE(loaded.size(), 3u) << first.dump(2);
    EXPECT_EQ(std::vector<int>(loaded.begin(), loaded.begin() + 3), (std::vector<int>{0, 1, 2}));

    // One start and one finish per level left, in that order.
    const std::vector<std::string> kinds = reportKinds(first);
    // Each level left behind gives a start and a finish: three scenes loaded mean two levels left
    // and at least four reports. A fifth may follow for the level still in play, hence "at least".
    ASSERT_GE(kinds.size(), 2 * (loaded.size() - 1));
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(kinds[i], i % 2 == 0 ? "gameStarted" : "gameFinished") << i;
    for (const nlohmann::json& entry : first["analytics"])
        if (entry["report"] == "gameFinished") {
            EXPECT_EQ(entry["score"], 0.0);
        }

    // The saved index must be that of the scene loaded last, so a later session would continue at
    // the level this run had reached.
    EXPECT_EQ(first["prefs"]["loadScene_index"], loaded.back());
    EXPECT_GE(first["prefs"]["display_index"].get<int>(), static_cast<int>(loaded.size()));
    for (const char* kind : {"light", "medium", "success"}) EXPECT_GT(first["haptics"][kind].get<int>(), 0) << kind;
    EXPECT_EQ(first["log"]["error"], 0);
    EXPECT_EQ(first["autopilot"], true);
    // The girls' animators set triggers on every frame: five minutes fill that record only.
    nlohmann::json dropped = first["recordsDropped"];
    EXPECT_GT(dropped["animations"].get<int64_t>(), 0);
    // The one count that may differ from zero is checked, then set to zero, so the whole object
    // can be compared; a record kind added later fails here until it is listed.
    dropped["animations"] = 0;
    EXPECT_EQ(dropped, nlohmann::json({{"scenesLoaded", 0}, {"analytics", 0}, {"animations", 0}, {"sounds", 0},
                                       {"hapticPulses", 0}, {"hapticFeedback", 0}, {"vibrator", 0}, {"logLines", 0}}));

    // The summary and the per-minute progress lines say how the levels went.
    const int completed = static_cast<int>(loaded.size()) - 1;
    EXPECT_EQ(first["levels"], (nlohmann::json{{"started", completed + 1}, {"completed", completed}, {"failed", 0}, {"reloads", 0}}));
    // `err_` holds the second run by now while `completed` comes from the first; that works
    // because both reports were found equal above.
    EXPECT_NE(summary().find(": " + std::to_string(completed + 1) + " levels started, " + std::to_string(completed) +
                             " completed, 0 failed, 0 reloads; game state level_started; active scene "),
              std::string::npos)
        << summary();
    EXPECT_NE(summary().find("; report " + (dir_ / "second.json").string() + "; log "), std::string::npos) << summary();
    // The first progress line falls at 60 s × 60 = 3600 frames. The level counts in it are exact,
    // so a change to the autopilot or the levels' length may need new numbers here.
    EXPECT_NE(err_.find("seaside: 3600 frames, 60 s simulated: 3 levels started, 2 completed, 0 failed, 0 reloads; "
                        "game state level_started\n"),
              std::string::npos)
        << err_;
}

TEST_F(GameRunTest, ReplayThatFailsALevelAndRetriesReloadsTheSameScene) {
    // Start, then swipe hard right until the car leaves the road and falls; retry long after.
    std::ostringstream replay;
    // The replay carries its own seed and screen size, so the command line below gives neither.
    // The positions in the swipe are pixels of that 1080x1920 screen.
    replay << "seaside-replay 1\nversion 0.1.0\nseed 5\nscreen 1080x1920\n"
           << "10 click Start Button\n"
           << "20 down 540 700\n";
    // The pointer moves 12 pixels a frame: x is 552 at frame 21 and 1260 at frame 80, beyond the
    // right edge of the screen at 1080.
    for (int frame = 21; frame <= 80; ++frame) replay << frame << " move " << 540 + 12 * (frame - 20) << " 700\n";
    replay << "600 click Retry Button\n"
           << "660 click Start Button\n";
    const std::filesystem::path file = write("fail.replay", replay.str());

    // The run must outlast the last click at frame 660, so that the second start is already in the
    // report.
    const nlohmann::json report = play("fail", "--frames 700 --input '" + file.string() + "'");
    // Scene 0 appears twice: a retry loads the same scene again instead of going on to the next.
    EXPECT_EQ(report["scenesLoaded"], (std::vector<int>{0, 0}));
    EXPECT_EQ(report["gameState"], "level_started");
    EXPECT_EQ(report["caption"], "LEVEL 2") << "the caption counts plays";
    EXPECT_EQ(report["prefs"]["display_index"], 2);
    EXPECT_FALSE(report["prefs"].contains("loadScene_index")) << "a retry leaves the next-level index alone";
    // A failed level reports "gameFinished" just as a completed one does; only the `levels` counts
    // below tell them apart.
    EXPECT_EQ(reportKinds(report), (std::vector<std::string>{"gameStarted", "gameFinished", "gameStarted"}));
    EXPECT_EQ(report["log"]["error"], 0) << "every click found its button";
    EXPECT_EQ(report["autopilot"], false);
    EXPECT_EQ(report["levels"], (nlohmann::json{{"started", 2}, {"completed", 0}, {"failed", 1}, {"reloads", 1}}));
    // "1 reload" stands in the singular here, where the autopilot test expects "0 reloads".
    EXPECT_NE(summary().find(": 2 levels started, 0 completed, 1 failed, 1 reload; game state level_started; "
                             "active scene 0 'level_01'; report "),
              std::string::npos)
        << summary();
}

} // namespace
