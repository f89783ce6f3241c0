// Input replays: reading every command, refusing malformed files with their line, injecting events
// at their frames into a small authored menu, and hash checkpoints naming the divergent frame.
#include "command.h"

#include "app/replay.h"

#include "game/game_types.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/world_hash.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace seaside {
namespace {

namespace fs = std::filesystem;
using Kind = ReplayEvent::Kind;
using test::Outcome;
using test::readFile;
using test::runCommand;

const std::string kHeader = "seaside-replay 1\nversion 0.1.0\nseed 7\nscreen 800x600\n";

TEST(ReplayParse, ReadsTheHeaderAndEveryCommand) {
    const std::string text = "# recorded by hand\r\n"
                             "seaside-replay 1\r\n"
                             "\tversion 0.1.0-dev\n"
                             "\n"
                             "seed 18446744073709551615\n"
                             "screen 1080x1920\n"
                             "1 down 540 960.5\n"
                             "   # a comment between events\n"
                             "1 move -20 3e2\n"
                             "4 up 541.25 961\n"
                             "4\tclick   Start   Button  \n"
                             "9 axis Horizontal -0.5\n"
                             "9 axis Vertical 1\n"
                             "12 hash 0123456789ABCDEF";
    std::string error;
    const std::optional<Replay> replay = parseReplay(text, "tap.replay", error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->file, "tap.replay");
    EXPECT_EQ(replay->version, "0.1.0-dev");
    // This is 2^64 - 1, the largest seed a uint64_t holds. The table of malformed lines has the
    // next number up, which is refused.
    EXPECT_EQ(replay->seed, 18446744073709551615ull);
    EXPECT_EQ(replay->screenWidth, 1080);
    EXPECT_EQ(replay->screenHeight, 1920);
    // The last frame is that of the last event, here the hash checkpoint at 12.
    EXPECT_EQ(replay->lastFrame(), 12);

    // One row holds every field of an event. The fields a command doesn't use are expected at zero
    // or empty, so the comparison also shows that nothing leaks from one kind of event into
    // another.
    struct Expected {
        int64_t frame;
        Kind kind;
        Vector2 position;
        std::string name;
        float value;
        uint64_t hash;
        int line;
    };
    // The values compared exactly are ones a float holds without rounding, such as 960.5 and
    // 541.25. "3e2" reads as 300, the capital hex digits give the same hash as small ones, and the
    // button's name loses the spaces around it but keeps the three inside it.
    const std::vector<Expected> expected = {
        {1, Kind::Down, {540, 960.5f}, "", 0, 0, 7},
        {1, Kind::Move, {-20, 300}, "", 0, 0, 9},
        {4, Kind::Up, {541.25f, 961}, "", 0, 0, 10},
        {4, Kind::Click, {}, "Start   Button", 0, 0, 11},
        {9, Kind::Axis, {}, "Horizontal", -0.5f, 0, 12},
        {9, Kind::Axis, {}, "Vertical", 1, 0, 13},
        {12, Kind::Hash, {}, "", 0, 0x0123456789abcdefull, 14},
    };
    // An assertion rather than an expectation, because the loop below indexes the events by the
    // size of the expected list.
    ASSERT_EQ(replay->events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        const ReplayEvent& event = replay->events[i];
        EXPECT_EQ(event.frame, expected[i].frame);
        EXPECT_EQ(event.kind, expected[i].kind);
        EXPECT_EQ(event.position, expected[i].position);
        EXPECT_EQ(event.name, expected[i].name);
        EXPECT_EQ(event.value, expected[i].value);
        EXPECT_EQ(event.hash, expected[i].hash);
        EXPECT_EQ(event.line, expected[i].line);
    }
}

TEST(ReplayParse, RefusesMalformedLinesNamingTheLineAndWhatWasExpected) {
    // The line counts from 1, and the message is a fragment that has to occur somewhere in the
    // error, so a row may give just the part that matters to it.
    struct Case {
        std::string text;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"", 1, "expected 'seaside-replay 1' before the end of the file"},
        {"# only a comment\n", 2, "expected 'seaside-replay 1' before the end of the file"},
        {"hello\n", 1, "expected the header line 'seaside-replay 1', found 'hello'"},
        {"seaside-replay 2\n", 1, "expected replay format 1"},
        {"seaside-replay 1\nseed 3\n", 2, "expected 'version <runtime version>', found 'seed 3'"},
        {"seaside-replay 1\nversion 0.1.0\n", 3, "expected 'seed <n>' before the end of the file"},
        {"seaside-replay 1\nversion 0.1.0\nseed x\n", 3, "expected 'seed <n>' with a whole number 0 or more, found 'seed x'"},
        {"seaside-replay 1\nversion 0.1.0\nseed -1\n", 3, "expected 'seed <n>'"},
        {"seaside-replay 1\nversion 0.1.0\nseed 1\nscreen 0x600\n", 4, "expected 'screen <W>x<H>'"},
        {"seaside-replay 1\nversion 0.1.0\nseed 1\nscreen 800\n", 4, "expected 'screen <W>x<H>'"},
        {"seaside-replay 1\nversion 0.1.0\nseed 1\nscreen 800x600x2\n", 4, "expected 'screen <W>x<H>'"},
        {kHeader + "5 tap 1 2\n", 5,
         "expected a command (down, move, up, click, axis or hash) after the frame number, found '5 tap 1 2'"},
        {kHeader + "seed 3\n", 5, "expected a frame number (1..2147483647) at the start of the line, found 'seed 3'"},
        {kHeader + "0 down 1 2\n", 5, "expected a frame number (1..2147483647)"},
        {kHeader + "-3 down 1 2\n", 5, "expected a frame number (1..2147483647)"},
        {kHeader + "2.5 down 1 2\n", 5, "expected a frame number (1..2147483647)"},
        {kHeader + "5\n", 5, "expected a command after the frame number"},
        {kHeader + "5 down 1\n", 5, "expected '<frame> down <x> <y>' with two numbers (screen pixels), found '5 down 1'"},
        {kHeader + "5 move 1 y\n", 5, "expected '<frame> move <x> <y>' with two numbers"},
        {kHeader + "5 up 1 2 3\n", 5, "expected '<frame> up <x> <y>' with two numbers"},
        {kHeader + "5 down nan 2\n", 5, "expected '<frame> down <x> <y>' with two numbers"},
        {kHeader + "5 down 1 inf\n", 5, "expected '<frame> down <x> <y>' with two numbers"},
        {kHeader + "5 click   \n", 5, "expected '<frame> click <object name>'"},
        {kHeader + "5 axis Jump 0.5\n", 5, "expected '<frame> axis Horizontal <v>' or '<frame> axis Vertical <v>' with v from -1 to 1"},
        {kHeader + "5 axis Horizontal 1.5\n", 5, "with v from -1 to 1, found '5 axis Horizontal 1.5'"},
        {kHeader + "5 axis Horizontal\n", 5, "with v from -1 to 1"},
        {kHeader + "5 hash 123\n", 5, "expected '<frame> hash <16 hex digits>', found '5 hash 123'"},
        {kHeader + "5 hash 0123456789abcdeg\n", 5, "expected '<frame> hash <16 hex digits>'"},
        {kHeader + "5 hash 0123456789abcdef extra\n", 5, "expected '<frame> hash <16 hex digits>'"},
        {kHeader + "7 down 1 2\n\n5 up 1 2\n", 7, "expected frame 7 or later (events are in frame order), found '5 up 1 2'"},
        // The format is "1" as written: no leading zeros, no sign.
        {"seaside-replay 01\n", 1, "expected replay format 1 ('seaside-replay 1'; this runtime reads no other), found 'seaside-replay 01'"},
        {"seaside-replay +1\n", 1, "expected replay format 1"},
        {"seaside-replay 1.0\n", 1, "expected replay format 1"},
        // No raw bytes that are not text reach the log or the message.
        {kHeader + "5 click Start\xff Button\n", 5, "expected text in UTF-8, found '5 click Start\\xFF Button'"},
        {kHeader + "5 click \xc3\x28\n", 5, "expected text in UTF-8"},
        {kHeader + "5 click Start\x1b[2J\n", 5, "expected text without control characters, found '5 click Start\\u001B[2J'"},
        {kHeader + std::string("5 click A\0B\n", 12), 5, "expected text without control characters"},
        {kHeader + "2147483648 down 1 2\n", 5, "expected a frame number (1..2147483647)"},
        {kHeader + "9223372036854775808 down 1 2\n", 5, "expected a frame number (1..2147483647)"},
        {"seaside-replay 1\nversion 0.1.0\nseed 18446744073709551616\n", 3, "expected 'seed <n>'"},
        {"seaside-replay 1\nversion 0.1.0\nseed 1\nscreen 16385x600\n", 4, "expected 'screen <W>x<H>' with whole numbers 1..16384"},
        {kHeader + "5 click " + std::string(5000, 'a') + "\n", 5, "expected a line of at most 4096 bytes"},
    };
    for (const Case& c : cases) {
        // A failure inside the loop prints the text that caused it, as the rows share the same
        // checks.
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, "bad.replay", error));
        const std::string place = "bad.replay:" + std::to_string(c.line) + ": ";
        // Searching backwards from position 0 can match at the very start only, so this checks
        // that the error begins with the file and line. The message fragment may stand anywhere
        // after it.
        EXPECT_EQ(error.rfind(place, 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ReplayParse, AnUnreadableFileIsRefused) {
    std::string error;
    // The first argument is a path here; the overload used by the stream test takes an open stream
    // and a name for its messages.
    EXPECT_FALSE(readReplay("/no/such/dir/input.replay", error));
    EXPECT_NE(error.find("/no/such/dir/input.replay: cannot read the replay file"), std::string::npos) << error;
    // A device is no replay file, however much it would give.
    EXPECT_FALSE(readReplay("/dev/zero", error));
    // The whole text is compared, so the advice in brackets is part of what the reader promises.
    EXPECT_EQ(error, "/dev/zero: is a character device, not a replay file (give a file or a pipe)");
    EXPECT_FALSE(readReplay(fs::temp_directory_path(), error));
    EXPECT_NE(error.find("is a folder, not a replay file"), std::string::npos) << error;
}

// Zero bytes without end, as /dev/zero or a pipe from it gives them.
class EndlessZeros : public std::streambuf {
public:
    // The buffer starts full, so the first 4096 bytes are read without a call to underflow and are
    // not counted in handedOut.
    EndlessZeros() { setg(zeros_, zeros_, zeros_ + sizeof zeros_); }

    // Counts the bytes given out by refills, which shows how far a reader went beyond the first
    // buffer.
    size_t handedOut = 0;

private:
    // Called when the buffer has been read to its end. It makes the same zeros readable again and
    // returns the first of them as a character; as that is never the end-of-file value, the stream
    // has no end.
    int_type underflow() override {
        handedOut += sizeof zeros_;
        setg(zeros_, zeros_, zeros_ + sizeof zeros_);
        return 0;
    }
    char zeros_[4096] = {};
};

TEST(ReplayParse, AStreamIsReadALineAtATimeAndAnEndlessLineIsRefusedAtItsLimit) {
    EndlessZeros zeros;
    std::istream in(&zeros);
    std::string error;
    // A reader that first gathered the whole stream, or looked for a line break without a limit,
    // would not come back from this call.
    EXPECT_FALSE(readReplay(in, "zeros", error));
    EXPECT_EQ(error, "zeros:1: expected a line of at most 4096 bytes (is this a replay file?)");
    // With the 4096 bytes named in the message, this leaves room for two refills after the first
    // buffer: enough for a reader to notice the excess, too little for one that reads on.
    EXPECT_LE(zeros.handedOut, 2 * Replay::kMaxLineBytes) << "the reader stops at the limit";

    // The same text read from a stream and from memory gives the same replay.
    const std::string text = kHeader + "\r\n# a comment\n3 down 1 2\r\n4 click Start Button\n5 hash 0123456789abcdef";
    std::istringstream stream(text);
    const std::optional<Replay> streamed = readReplay(stream, "r", error);
    const std::optional<Replay> parsed = parseReplay(text, "r", error);
    // Both results are needed below, and the same error string serves both calls, so it holds what
    // the later call left there.
    ASSERT_TRUE(streamed && parsed) << error;
    ASSERT_EQ(streamed->events.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(streamed->events[i].line, parsed->events[i].line);
        EXPECT_EQ(streamed->events[i].name, parsed->events[i].name);
    }
    EXPECT_EQ(streamed->events[1].name, "Start Button");
    EXPECT_EQ(streamed->events[2].line, 9);

    // A line at the limit with a '\r' before its end is read whole both ways.
    const std::string atLimit = kHeader + "3 click " + std::string(Replay::kMaxLineBytes - 8, 'n') + "\r\n4 up 1 2\n";
    // "3 click " takes 8 bytes, so the name fills the line to exactly the limit and the '\r' is
    // one byte more. That byte belongs to the line ending and must not count against the limit.
    std::istringstream limitStream(atLimit);
    const std::optional<Replay> streamedAtLimit = readReplay(limitStream, "r", error);
    ASSERT_TRUE(streamedAtLimit) << error;
    ASSERT_EQ(streamedAtLimit->events.size(), 2u);
    // The long line is 5 and the next is 6. Had the reader split the long line at its limit, the
    // number would be higher.
    EXPECT_EQ(streamedAtLimit->events[1].line, 6);
}

// A menu on an 800 x 600 screen: "Start Button" (100 x 100 at the centre, over 350..450 x 250..350)
// hides the door, "Open Door" shows it again.
const char* kMenuScene = R"({ "format": 1, "objects": [
  { "id": "door", "name": "Door" },
  { "id": "canvas", "name": "Canvas", "components": [ { "type": "Canvas" } ],
    "children": [
      { "id": "start", "name": "Start Button",
        "components": [ { "type": "RectTransform" },
                        { "type": "Button", "onClick": [ { "target": "door", "call": "SetActive", "argument": false } ] } ] },
      { "id": "open", "name": "Open Door",
        "components": [ { "type": "RectTransform", "anchoredPosition": [0, 200] },
                        { "type": "Button", "onClick": [ { "target": "door", "call": "SetActive", "argument": true } ] } ] } ] } ] })";

// Gives each test its own folder with a one-scene build, and keeps the log off the console while
// log_ still captures it. The tests parse a replay, start an engine on it and then step the player
// and the engine by hand, frame by frame.
class ReplayPlayTest : public ::testing::Test {
protected:
    ReplayPlayTest() {
        registerEveryLayer();
        Log::setQuiet(true);
        // The test's name and the process id make the folder unique, so tests running side by side
        // in several processes don't write into each other's files.
        dir_ = fs::temp_directory_path() /
               ("seaside-replay-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        // Process ids are used again, so a folder may be left from a run that was cut short. It
        // goes first, because tests check that certain files do not exist.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything reads it. The same holds for the scene below.
        std::ofstream(dir_ / "build.json") << R"({ "format": 1, "scenes": ["scenes/menu.scene.json"] })";
        std::ofstream(dir_ / "scenes/menu.scene.json") << kMenuScene;
    }
    // Quiet is a setting of the whole process, so it is put back for the tests that follow.
    ~ReplayPlayTest() override {
        Log::setQuiet(false);
        fs::remove_all(dir_);
    }

    Replay replayOf(const std::string& events) {
        std::string error;
        std::optional<Replay> replay = parseReplay(kHeader + events, "menu.replay", error);
        EXPECT_TRUE(replay) << error;
        return replay.value_or(Replay{});
    }

    // A fresh engine with the menu loaded, on the replay's screen.
    std::unique_ptr<Engine> startEngine(const Replay& replay) {
        // The seed comes from the replay, and prefs and analytics are kept in memory, so that
        // earlier runs can't influence this one.
        auto engine = std::make_unique<Engine>(EngineConfig{.seed = replay.seed, .memoryPrefs = true, .memoryAnalytics = true});
        // The screen is set before the scene loads. The replay's pointer positions are pixels of
        // this screen: 400,300 hits the centred button only at 800x600.
        engine->input().setScreenSize(replay.screenWidth, replay.screenHeight);
        Content content(*engine);
        EXPECT_TRUE(content.loadBuild(dir_ / "build.json")) << (content.issues().empty() ? "" : content.issues()[0].text());
        // Index 0 is the first entry of "scenes" in build.json, the menu.
        EXPECT_TRUE(engine->loadSceneNow(0));
        return engine;
    }

    fs::path dir_;
    LogCapture log_;
};

TEST_F(ReplayPlayTest, EventsReachTheEngineBeforeTheirFrame) {
    const Replay replay = replayOf("3 down 400 300\n"
                                   "4 move 410 290\n"
                                   "4 axis Horizontal 0.75\n"
                                   "5 up 410 290\n"
                                   "7 click Open Door\n"
                                   "8 click Start Button\n"
                                   "8 axis Horizontal 0\n");
    std::unique_ptr<Engine> engine = startEngine(replay);
    ReplayPlayer player(*engine, replay);
    // The door is looked up while it is active and the pointer is kept. Once the start button has
    // hidden it, findByName no longer finds it, as the next test shows.
    SceneObject* door = engine->findByName("Door");
    ASSERT_NE(door, nullptr);

    // Row i is the state after frame i + 1. Input stays until an event changes it: the axis set at
    // frame 4 is still 0.75 at frame 7, and a click by name leaves the pointer at 410,290.
    struct AfterFrame {
        bool doorActive;
        bool pointerHeld;
        float horizontal;
        Vector2 pointer;
    };
    // The press and release on the start button click it before frame 5 runs.
    const AfterFrame expected[] = {
        {true, false, 0, {}},           {true, false, 0, {}},          {true, true, 0, {400, 300}},
        {true, true, 0.75f, {410, 290}}, {false, false, 0.75f, {410, 290}}, {false, false, 0.75f, {410, 290}},
        {true, false, 0.75f, {410, 290}}, {false, false, 0, {410, 290}},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("after frame " + std::to_string(i + 1));
        // The order matters: events of a frame go in before it runs, and checkpoints are compared
        // after it. Injecting after frame() would show each change one row late.
        player.injectEvents();
        engine->frame();
        player.checkHashes();
        // Frames count from 1, the same as in the replay's text. If this were off, every later row
        // would be compared with the wrong frame, so the test stops here.
        ASSERT_EQ(engine->time().frameCount, static_cast<int64_t>(i + 1));
        EXPECT_EQ(door->activeSelf(), expected[i].doorActive);
        EXPECT_EQ(engine->input().pointerHeld(), expected[i].pointerHeld);
        EXPECT_EQ(engine->input().axis("Horizontal"), expected[i].horizontal);
        EXPECT_EQ(engine->input().pointerPosition(), expected[i].pointer);
    }
    EXPECT_EQ(player.eventsInjected(), 7);
    EXPECT_EQ(player.hashChecks(), 0);
    EXPECT_FALSE(player.firstDivergentFrame());
    EXPECT_EQ(log_.count(LogLevel::Error), 0);
}

TEST_F(ReplayPlayTest, AClickOnAMissingButtonIsLoggedAndTheReplayGoesOn) {
    const Replay replay = replayOf("2 click Quit\n3 click Start Button\n");
    std::unique_ptr<Engine> engine = startEngine(replay);
    ReplayPlayer player(*engine, replay);
    for (int i = 0; i < 3; ++i) {
        player.injectEvents();
        engine->frame();
    }
    EXPECT_TRUE(log_.contains(LogLevel::Error, "Click on button 'Quit' refused: no object has that name"));
    // The start button was clicked at frame 3 and hid the door, and an inactive object is not
    // found by name. This shows that the refused click at frame 2 did not stop the later one.
    EXPECT_FALSE(engine->findByName("Door"));
    // The refused click counts as injected too.
    EXPECT_EQ(player.eventsInjected(), 2);
}

TEST_F(ReplayPlayTest, HashCheckpointsPassOnTheSameRunAndNameTheFirstDivergentFrame) {
    const std::string taps = "2 click Start Button\n5 click Open Door\n";
    // The hashes of an untouched run of the same input.
    std::vector<uint64_t> hashes;
    {
        const Replay replay = replayOf(taps);
        std::unique_ptr<Engine> engine = startEngine(replay);
        ReplayPlayer player(*engine, replay);
        for (int i = 0; i < 8; ++i) {
            player.injectEvents();
            engine->frame();
            // Entry i is the hash after frame i + 1, so the checkpoint for frame 3 uses hashes[2].
            hashes.push_back(worldHash(*engine));
        }
    }
    // Writes the same clicks with checkpoints at frames 3, 6 and 8. Combining a hash with 0 leaves
    // it as it is, while 1 flips its lowest bit, so a tampered replay still matches at 3 and
    // differs at 6 and 8.
    auto checkpoints = [&](uint64_t tamperedAtSix) {
        return "2 click Start Button\n3 hash " + worldHashText(hashes[2]) + "\n5 click Open Door\n6 hash " +
               worldHashText(hashes[5] ^ tamperedAtSix) + "\n8 hash " + worldHashText(hashes[7] ^ tamperedAtSix) + "\n";
    };

    for (uint64_t tampered : {0ull, 1ull}) {
        SCOPED_TRACE(tampered ? "tampered" : "faithful");
        // The capture lasts for the whole test, so it is emptied to count the errors of this pass
        // alone.
        log_.clear();
        const Replay replay = replayOf(checkpoints(tampered));
        std::unique_ptr<Engine> engine = startEngine(replay);
        ReplayPlayer player(*engine, replay);
        for (int i = 0; i < 8; ++i) {
            player.injectEvents();
            engine->frame();
            player.checkHashes();
        }
        // The checkpoint at 8 is still compared after the mismatch at 6, so both passes reach
        // three.
        EXPECT_EQ(player.hashChecks(), 3);
        if (!tampered) {
            EXPECT_FALSE(player.firstDivergentFrame());
            EXPECT_EQ(log_.count(LogLevel::Error), 0);
            continue;
        }
        EXPECT_EQ(player.firstDivergentFrame(), 6);
        // One line, at the first mismatch only.
        ASSERT_EQ(log_.count(LogLevel::Error), 1);
        EXPECT_TRUE(log_.contains(LogLevel::Error, "menu.replay:8: the run diverges from the replay at frame 6: world hash " +
                                                       worldHashText(hashes[5]) + ", the replay expects " +
                                                       worldHashText(hashes[5] ^ 1) + " (it last matched at frame 3)"));
    }
}

// ---- The command --------------------------------------------------------------------------------

class ReplayCommandTest : public ReplayPlayTest {
protected:
    // Runs the real program on the fixture's build and waits for it. The extra arguments are not
    // quoted, so one string may carry several options; the paths are quoted. The data folder is
    // moved into the test's own folder, away from the user's.
    Outcome play(const std::string& replayText, const std::string& arguments = "") {
        std::ofstream(dir_ / "input.replay") << replayText;
        const std::string command = "XDG_DATA_HOME='" + (dir_ / "data").string() + "' '" SEASIDE_EXE "' play --headless '" +
                                    (dir_ / "build.json").string() + "' --prefs '" + (dir_ / "p.db").string() +
                                    "' --report '" + report().string() + "' --input '" + (dir_ / "input.replay").string() +
                                    "' " + arguments;
        // A test may play more than once. Without this, a run that wrote no report would be judged
        // by the one before it.
        fs::remove(report());
        return runCommand(command, dir_ / "stdout.txt", dir_ / "stderr.txt");
    }
    fs::path report() const { return dir_ / "report.json"; }
    // Reads the file anew at each call, so it shows the latest run, and throws if that run left no
    // report.
    nlohmann::json reportJson() const { return nlohmann::json::parse(readFile(report())); }
};

TEST_F(ReplayCommandTest, PlaysTheReplayWithItsSeedAndScreenUntilItsLastEvent) {
    Outcome result = play(kHeader + "3 down 400 300\n5 up 400 300\n9 click Open Door\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json json = reportJson();
    // No --frames is given, so the run's length comes from the last event, at frame 9.
    EXPECT_EQ(json["frames"], 9);
    EXPECT_EQ(json["seed"], 7);
    EXPECT_EQ(json["screen"]["width"], 800);
    EXPECT_EQ(json["screen"]["height"], 600);
    // The whole object is compared, so a replay without checkpoints has to report its divergent
    // frame as null rather than leave it out.
    EXPECT_EQ(json["replay"], nlohmann::json::parse(R"({ "events": 3, "hashChecks": 0, "firstDivergentFrame": null })"));
    EXPECT_EQ(json["worldHash"].get<std::string>().size(), 16u);

    // The command line's own values win, and say so.
    result = play(kHeader + "3 down 400 300\n", "--frames 4 --seed 9 --screen 640x480");
    ASSERT_EQ(result.status, 0) << result.err;
    // The last event is at frame 3, and --frames carries the run one frame past it.
    EXPECT_EQ(reportJson()["frames"], 4);
    EXPECT_EQ(reportJson()["seed"], 9);
    EXPECT_EQ(reportJson()["screen"]["width"], 640);
    EXPECT_NE(result.err.find("--seed 9 replaces the replay's seed 7"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--screen 640x480 replaces the replay's screen 800x600"), std::string::npos) << result.err;
}

TEST_F(ReplayCommandTest, TheReportsHashIsTheCheckpointOfAFaithfulReplay) {
    const std::string taps = kHeader + "3 down 400 300\n5 up 400 300\n";
    ASSERT_EQ(play(taps, "--frames 12").status, 0);
    const std::string hashAt12 = reportJson()["worldHash"];
    // The second run has to give the same hash before a checkpoint made from the first can mean
    // anything.
    ASSERT_EQ(play(taps, "--frames 12").status, 0);
    EXPECT_EQ(reportJson()["worldHash"], hashAt12) << "the same input gives the same world";

    // The run goes on to frame 20 while the checkpoint is for 12, so the hash has to be taken at
    // its own frame and not at the end.
    Outcome faithful = play(taps + "12 hash " + hashAt12 + "\n", "--frames 20");
    EXPECT_EQ(faithful.status, 0) << faithful.err;
    EXPECT_EQ(reportJson()["replay"]["hashChecks"], 1);
    EXPECT_TRUE(reportJson()["replay"]["firstDivergentFrame"].is_null());

    // Without the tap the door stays, and the run no longer matches.
    Outcome diverged = play(kHeader + "12 hash " + hashAt12 + "\n", "--frames 20");
    // A divergence is told by the exit status as well as the report, though the run still plays
    // all of its frames.
    EXPECT_EQ(diverged.status, 1) << diverged.err;
    EXPECT_EQ(reportJson()["replay"]["firstDivergentFrame"], 12);
    EXPECT_EQ(reportJson()["frames"], 20) << "the run goes on after the divergence";
    EXPECT_NE(diverged.err.find("input.replay:5: the run diverges from the replay at frame 12"), std::string::npos)
        << diverged.err;
}

TEST_F(ReplayCommandTest, AMalformedReplayIsRefusedBeforeTheRun) {
    Outcome result = play(kHeader + "3 down 400 300\n2 up 400 300\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("input.replay:6: expected frame 3 or later"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(report())) << "nothing was played";
    // The folder is new for each test, so a missing prefs file shows that the program stopped
    // before creating it.
    EXPECT_FALSE(fs::exists(dir_ / "p.db"));
}

TEST_F(ReplayCommandTest, AReplayOfAnotherVersionPlaysWithAWarning) {
    Outcome result = play("seaside-replay 1\nversion 0.0.1\nseed 7\nscreen 800x600\n2 click Start Button\n");
    EXPECT_EQ(result.status, 0) << result.err;
    // The text is cut before this program's own version, so the test holds when that version
    // changes.
    EXPECT_NE(result.err.find("was recorded with seaside 0.0.1; this is "), std::string::npos) << result.err;
}

} // namespace
} // namespace seaside
