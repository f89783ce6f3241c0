// Session recordings: the input written reads back as the very same events, with checkpoints every
// 60 frames and after the last one, and a recorded run replays to the same report.
#include "command.h"

#include "app/recorder.h"
#include "app/replay.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/world_hash.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

namespace seaside {
namespace {

namespace fs = std::filesystem;
using Kind = ReplayEvent::Kind;
using test::CommandTest;
using test::Outcome;
using test::readFile;

TEST_F(CommandTest, ARecordingReadsBackAsTheSameEventsWithCheckpoints) {
    // The captured error output is compared as a whole further down, so ordinary log lines have to
    // stay out of it. The setting is shared by the process and is turned back after the capture.
    Log::setQuiet(true);
    Engine engine(EngineConfig{.seed = 42, .memoryPrefs = true, .memoryAnalytics = true});
    // The size has to be set before the recorder opens, because the recording keeps the size it
    // finds then.
    engine.input().setScreenSize(540, 960);
    engine.createObject("Car");
    std::string error;
    std::unique_ptr<SessionRecorder> recorder =
        SessionRecorder::open(dir_ / "session.replay", engine, 42, "content/build.json", error);
    ASSERT_TRUE(recorder) << error;

    // Values a decimal text would round: the file must give back the same floats.
    const std::map<int64_t, std::vector<ReplayEvent>> input = {
        {1, {{.kind = Kind::Down, .position = {0.1f, 959.999f}}}},
        {2,
         {{.kind = Kind::Move, .position = {1e-7f, -3.5f}},
          {.kind = Kind::Move, .position = {1.0f / 3, 2e9f}}}},
        {61,
         {{.kind = Kind::Click, .name = "Retry Button"},
          {.kind = Kind::Axis, .name = "Horizontal", .value = -1.0f / 3}}},
        {150, {{.kind = Kind::Up, .position = {540, 0}}}},
    };
    // The world's hash after each frame, gathered independently of the recorder and compared with
    // its checkpoints at the end.
    std::map<int64_t, uint64_t> hashes;
    testing::internal::CaptureStderr();
    for (int64_t frame = 1; frame <= 150; ++frame) {
        // Events are recorded before the frame that uses them. The first one is recorded before
        // the first call of frame() and has to come back with frame number 1.
        if (auto found = input.find(frame); found != input.end())
            for (const ReplayEvent& event : found->second)
                recorder->record(event);
        // Two changes in a row, at frames 100 and 101, show that only the first is reported. The
        // replay's header keeps 540x960 in spite of both.
        if (frame == 100) engine.input().setScreenSize(600, 960);
        if (frame == 101) engine.input().setScreenSize(700, 960);
        engine.frame();
        recorder->afterFrame();
        hashes[frame] = worldHash(engine);
    }
    // Finishing adds the checkpoint after the last frame, 150, which is no multiple of 60.
    ASSERT_TRUE(recorder->finish(error)) << error;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(
        err,
        "seaside: the screen is now 600x960; the recording keeps 540x960, so its replay may diverge from "
        "frame 100 on\n")
        << "one line, at the first change";
    Log::setQuiet(false);

    const std::optional<Replay> replay = readReplay(dir_ / "session.replay", error);
    ASSERT_TRUE(replay) << error;
    EXPECT_FALSE(replay->version.empty());
    EXPECT_EQ(replay->seed, 42u);
    EXPECT_EQ(replay->screenWidth, 540);
    EXPECT_EQ(replay->screenHeight, 960);

    std::vector<ReplayEvent> expected;
    // The map is ordered by frame, so the flat list comes out in the order of recording. Each
    // event is copied because its frame number, which the table gives only as the key, has to be
    // filled in.
    for (const auto& [frame, events] : input)
        for (ReplayEvent event : events) {
            event.frame = frame;
            expected.push_back(event);
        }
    std::vector<ReplayEvent> recorded, checkpoints;
    // The condition selects one of the two vectors itself, not a copy, so push_back reaches the
    // right list.
    for (const ReplayEvent& event : replay->events)
        (event.kind == Kind::Hash ? checkpoints : recorded).push_back(event);
    ASSERT_EQ(recorded.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(recorded[i].frame, expected[i].frame);
        EXPECT_EQ(recorded[i].kind, expected[i].kind);
        // Exact comparison is intended for the floats here: a value that changed in its last bit
        // on the way through the file would make a replay drift.
        EXPECT_EQ(recorded[i].position, expected[i].position);
        EXPECT_EQ(recorded[i].name, expected[i].name);
        EXPECT_EQ(recorded[i].value, expected[i].value);
    }
    ASSERT_EQ(checkpoints.size(), 3u);
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        const int64_t frame = std::vector<int64_t>{60, 120, 150}[i];
        EXPECT_EQ(checkpoints[i].frame, frame);
        EXPECT_EQ(checkpoints[i].hash, hashes[frame]) << "frame " << frame;
    }
}

TEST_F(CommandTest, AHeadlessAutopilotRecordingReplaysToTheSameReport) {
    const fs::path recording = dir_ / "run.replay";
    // Each run has its own preferences file, so the replay does not start from what the recorded
    // run stored.
    auto play = [&](const std::string& name, const std::string& arguments) {
        const fs::path report = dir_ / (name + ".json");
        const Outcome result =
            run("play --headless " + sample() + " --seed 4 --prefs '" + (dir_ / (name + ".db")).string() +
                "' --report '" + report.string() + "' " + arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        return nlohmann::json::parse(readFile(report));
    };
    nlohmann::json recorded =
        play("recorded", "--autopilot --frames 250 --screen 720x1280 --record '" + recording.string() + "'");
    // Neither a frame count nor a screen size is given, so both have to come from the recording
    // for the reports to agree.
    nlohmann::json replayed = play("replayed", "--input '" + recording.string() + "'");

    // For 250 frames the checkpoints are at 60, 120, 180, 240 and 250, which makes five.
    EXPECT_EQ(replayed["replay"]["hashChecks"], 5) << "every 60 frames and after the last";
    EXPECT_TRUE(replayed["replay"]["firstDivergentFrame"].is_null());
    EXPECT_GT(replayed["replay"]["events"].get<int>(), 100) << "the start tap and the steering swipes";
    EXPECT_EQ(replayed["screen"]["width"], 720) << "the recording's screen";
    EXPECT_EQ(recorded["autopilot"], true);
    EXPECT_EQ(replayed["autopilot"], false);
    // These three differ by nature: the real time taken, who played, and the section about the
    // replay. All other entries have to match.
    for (const char* who : {"realSeconds", "autopilot", "replay"}) {
        recorded.erase(who);
        replayed.erase(who);
    }
    EXPECT_EQ(recorded, replayed);
    // Shows that the level was under way, so the equal reports do not just describe two idle
    // games.
    EXPECT_EQ(recorded["gameState"], "level_started");
}

TEST_F(CommandTest, ARecordingThatCannotBeWrittenPlaysNothing) {
    const Outcome result = run("play --headless " + sample() + " --frames 10 --prefs '" +
                               (dir_ / "p.db").string() + "' --report '" + (dir_ / "r.json").string() +
                               "' --record '" + (dir_ / "no/such/folder/r.replay").string() + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("no/such/folder/r.replay: cannot write the recording; nothing was played"),
              std::string::npos)
        << result.err;
    // The recording is opened before the run leaves any trace, so neither a report nor a
    // preferences file may exist after the failure.
    EXPECT_FALSE(fs::exists(dir_ / "r.json"));
    EXPECT_FALSE(fs::exists(dir_ / "p.db"));
}

} // namespace
} // namespace seaside
