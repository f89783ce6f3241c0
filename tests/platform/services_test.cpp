// Engine stand-in services: the animator's trigger record, haptic pulses by kind and the
// vibrator, and the analytics reports kept in memory and appended to their file.
#include "engine_fixture.h"
#include "platform/reflect/platform_types.h"
#include "platform/services/analytics.h"
#include "platform/services/animator.h"
#include "platform/services/haptics.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace seaside {
namespace {

namespace fs = std::filesystem;

// ---- Animator ------------------------------------------------------------------------------------

class ServicesAnimatorTest : public test::EngineTest {
protected:
    // Runs before each test of this fixture, so the platform types are registered before the first
    // Animator is added.
    ServicesAnimatorTest() { registerPlatformTypes(); }
    // Puts each animator on an object of its own, since the record identifies animators by their
    // object's name.
    Animator& animator(const std::string& name) { return engine.createObject(name).addComponent<Animator>(); }
};

TEST_F(ServicesAnimatorTest, TriggerCallsAreRecordedWithFrameAndObject) {
    Animator& girl = animator("girl_01");
    Animator& other = animator("girl_02");
    // Entries carry the number of frames run so far: 2 for the first trigger, then 3 for the calls
    // made after the next frame.
    engine.runFrames(2);
    girl.SetTrigger("anim_idle");
    engine.frame();
    other.SetTrigger("anim_dance");
    girl.ResetTrigger("anim_idle");
    girl.SetTrigger("anim_run");

    using Entry = AnimationRecord::Entry;
    // All animators share one record, which keeps the order of the calls across objects. The last
    // field tells a set (true) from a reset (false).
    const std::vector<Entry> expected = {
        {2, "girl_01", "anim_idle", true},
        {3, "girl_02", "anim_dance", true},
        {3, "girl_01", "anim_idle", false},
        {3, "girl_01", "anim_run", true},
    };
    EXPECT_EQ(engine.animations().entries(), expected);
    // The set triggers belong to each animator, unlike the shared record: the first one's reset
    // and run leave the second one alone.
    EXPECT_FALSE(girl.isTriggerSet("anim_idle"));
    EXPECT_TRUE(girl.isTriggerSet("anim_run"));
    EXPECT_TRUE(other.isTriggerSet("anim_dance"));
    EXPECT_FALSE(other.isTriggerSet("anim_run"));
}

TEST_F(ServicesAnimatorTest, TriggerStaysSetUntilResetAndRepeatsAreRecorded) {
    Animator& girl = animator("girl");
    for (int frame = 0; frame < 3; ++frame) {
        girl.SetTrigger("anim_dance");
        engine.frame();
    }
    // Setting a trigger that is already set leaves the animator's list at one name, while the
    // record gains an entry for each of the three calls.
    EXPECT_EQ(girl.setTriggers(), (std::vector<std::string>{"anim_dance"}));
    EXPECT_EQ(engine.animations().entries().size(), 3u);
    // Resetting one that is not set is still a call the caller made.
    girl.ResetTrigger("Walk_1");
    EXPECT_EQ(engine.animations().entries().back(), (AnimationRecord::Entry{3, "girl", "Walk_1", false}));
    EXPECT_TRUE(girl.isTriggerSet("anim_dance"));
}

TEST_F(ServicesAnimatorTest, DisabledAnimatorStillRecords) {
    Animator& girl = animator("girl");
    // Disabling the component stops neither the record nor the animator's own state.
    girl.setEnabled(false);
    girl.SetTrigger("anim_sit_left");
    ASSERT_EQ(engine.animations().entries().size(), 1u);
    EXPECT_TRUE(girl.isTriggerSet("anim_sit_left"));
}

TEST_F(ServicesAnimatorTest, FullRecordCountsWhatItDrops) {
    Animator& girl = animator("girl");
    // With room for two entries, the four calls below leave two recorded and two counted as
    // dropped. Clearing the record also resets that count.
    engine.animations().setCapacity(2);
    for (const char* trigger : {"a", "b", "c", "d"})
        girl.SetTrigger(trigger);
    EXPECT_EQ(engine.animations().entries().size(), 2u);
    EXPECT_EQ(engine.animations().dropped(), 2);
    EXPECT_TRUE(girl.isTriggerSet("d")) << "the animator's own state does not depend on the record";
    engine.animations().clear();
    EXPECT_EQ(engine.animations().dropped(), 0);
}

TEST_F(ServicesAnimatorTest, TriggersAreEntryPoints) {
    Animator& girl = animator("girl");
    // Looks the methods up by name, as a caller without the C++ type would. Both pointers are
    // checked before use, and the argument kind says that invoke() expects a string.
    const MethodInfo* set = girl.type().entryPoint("SetTrigger");
    const MethodInfo* reset = girl.type().entryPoint("ResetTrigger");
    ASSERT_TRUE(set && reset);
    EXPECT_EQ(set->arg, ArgKind::String);
    set->invoke(&girl, std::string("anim_walk_1"));
    EXPECT_TRUE(girl.isTriggerSet("anim_walk_1"));
    reset->invoke(&girl, std::string("anim_walk_1"));
    EXPECT_FALSE(girl.isTriggerSet("anim_walk_1"));
}

// ---- Haptics -------------------------------------------------------------------------------------

class ServicesHapticsTest : public test::EngineTest {};

TEST_F(ServicesHapticsTest, KindsHaveTheirLowerCaseNames) {
    const std::pair<HapticKind, const char*> names[] = {
        {HapticKind::None, "none"},           {HapticKind::Light, "light"},
        {HapticKind::Medium, "medium"},       {HapticKind::Heavy, "heavy"},
        {HapticKind::Rigid, "rigid"},         {HapticKind::Soft, "soft"},
        {HapticKind::Selection, "selection"}, {HapticKind::Success, "success"},
        {HapticKind::Warning, "warning"},     {HapticKind::Failure, "failure"},
    };
    for (const auto& [kind, name] : names) {
        SCOPED_TRACE(name);
        EXPECT_STREQ(hapticKindName(kind), name);
        EXPECT_EQ(hapticKindFromName(name), kind);
    }
    // Names are matched with their exact case, so an unknown spelling gives no value instead of
    // falling back to None. In the other direction, a number outside the enum still gets a
    // printable name.
    EXPECT_EQ(hapticKindFromName("Light"), std::nullopt);
    EXPECT_STREQ(hapticKindName(static_cast<HapticKind>(42)), "unknown");
}

TEST_F(ServicesHapticsTest, PulsesAreRecordedAndCountedByKind) {
    Haptics& haptics = engine.haptics();
    std::vector<Rumble> rumbles;
    // The callback holds a reference to the local vector, so it must not be called after this test
    // body ends.
    haptics.setRumbleBackend([&](const Rumble& rumble) { rumbles.push_back(rumble); });

    haptics.play(HapticKind::Light);
    engine.frame();
    haptics.play(HapticKind::Light);
    haptics.play(HapticKind::Success);
    // None and the two values outside the enum are ignored completely. Of the six play() calls
    // three count, and the same three reach the rumble backend.
    haptics.play(HapticKind::None);
    haptics.play(static_cast<HapticKind>(-1));
    haptics.play(static_cast<HapticKind>(99));

    const std::pair<HapticKind, int64_t> counts[] = {
        {HapticKind::Light, 2},
        {HapticKind::Success, 1},
        {HapticKind::Medium, 0},
        {HapticKind::None, 0},
    };
    for (const auto& [kind, count] : counts)
        EXPECT_EQ(haptics.count(kind), count) << hapticKindName(kind);
    // Asking for a kind outside the enum gives 0, so callers need no range check of their own.
    EXPECT_EQ(haptics.count(static_cast<HapticKind>(99)), 0);
    EXPECT_EQ(haptics.total(), 3);
    ASSERT_EQ(haptics.pulses().size(), 3u);
    EXPECT_EQ(haptics.pulses()[0].frame, 0);
    EXPECT_EQ(haptics.pulses()[1].frame, 1);
    EXPECT_EQ(haptics.pulses()[2].kind, HapticKind::Success);
    EXPECT_EQ(rumbles,
              (std::vector<Rumble>{Haptics::rumbleOf(HapticKind::Light), Haptics::rumbleOf(HapticKind::Light),
                                   Haptics::rumbleOf(HapticKind::Success)}));

    haptics.clear();
    EXPECT_EQ(haptics.total(), 0);
    EXPECT_TRUE(haptics.pulses().empty());
}

TEST_F(ServicesHapticsTest, EveryKindButNoneRumbles) {
    for (size_t i = 0; i < kHapticKindCount; ++i) {
        const auto kind = static_cast<HapticKind>(i);
        SCOPED_TRACE(hapticKindName(kind));
        const Rumble rumble = Haptics::rumbleOf(kind);
        const bool rumbles = rumble.strength > 0 && rumble.strength <= 1 && rumble.milliseconds > 0;
        // Checks both directions: a real kind must have a strength above 0 and up to 1 with a
        // positive length, and None must fail that test. A kind added without a rumble fails here.
        EXPECT_EQ(rumbles, kind != HapticKind::None);
    }
}

TEST_F(ServicesHapticsTest, VibratorCallsAreRecordedAndRumble) {
    Vibrator& vibrator = engine.haptics().vibrator();
    std::vector<Rumble> rumbles;
    engine.haptics().setRumbleBackend([&](const Rumble& rumble) { rumbles.push_back(rumble); });
    EXPECT_TRUE(vibrator.hasVibrator());

    vibrator.vibrate(250);
    engine.frame();
    // The durations alternate between pause and vibration, beginning with a pause, and -1 means no
    // repeat.
    vibrator.vibrate({0, 100, 50, 200}, -1);
    vibrator.cancel();

    using Kind = Vibrator::Call::Kind;
    ASSERT_EQ(vibrator.calls().size(), 3u);
    EXPECT_EQ(vibrator.calls()[0].kind, Kind::Vibrate);
    EXPECT_EQ(vibrator.calls()[0].milliseconds, 250);
    EXPECT_EQ(vibrator.calls()[0].frame, 0);
    EXPECT_EQ(vibrator.calls()[1].kind, Kind::Pattern);
    EXPECT_EQ(vibrator.calls()[1].pattern, (std::vector<int64_t>{0, 100, 50, 200}));
    EXPECT_EQ(vibrator.calls()[1].frame, 1);
    EXPECT_EQ(vibrator.calls()[2].kind, Kind::Cancel);
    // The backend gets one rumble per call. The pattern becomes its vibrating parts added up, 100
    // + 200 = 300 ms, without the 50 ms pause; cancel() sends zero strength and length to stop the
    // motor.
    EXPECT_EQ(rumbles, (std::vector<Rumble>{{1, 250}, {1, 300}, {0, 0}}));
    EXPECT_EQ(engine.haptics().total(), 0) << "vibrator calls are not impact pulses";
}

TEST_F(ServicesHapticsTest, BadVibrationsAreRefused) {
    struct Case {
        const char* name;
        std::vector<int64_t> pattern;
        int32_t repeat;
        const char* message;
    };
    // The repeat index must be -1 or the position of a duration. Two durations allow -1, 0 and 1,
    // so 2 and -2 are refused; an empty pattern has no position at all, so even 0 is refused.
    const Case cases[] = {
        {"negative duration in a pattern", {0, -5}, -1, "cannot be negative"},
        {"repeat past the end", {0, 100}, 2, "repeat index 2 is outside its 2 durations"},
        {"repeat below -1", {0, 100}, -2, "repeat index -2"},
        {"repeat in an empty pattern", {}, 0, "repeat index 0"},
    };
    Vibrator& vibrator = engine.haptics().vibrator();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a message left by an earlier one cannot satisfy the check.
        log.clear();
        vibrator.vibrate(c.pattern, c.repeat);
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message));
    }
    log.clear();
    vibrator.vibrate(-1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "vibrate for -1 ms refused"));
    // A refused call leaves no entry, neither from the cases above nor from the negative duration.
    EXPECT_TRUE(vibrator.calls().empty());

    vibrator.vibrate({0, 100, 50}, 1);
    EXPECT_EQ(vibrator.calls().size(), 1u) << "a repeat index inside the pattern is fine";
}

// ---- Analytics -----------------------------------------------------------------------------------

class ServicesAnalyticsTest : public testing::Test {
protected:
    ServicesAnalyticsTest() {
        Log::setQuiet(true);
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // string then holds the real folder name. If it fails, root_ stays empty.
        std::string pattern = (fs::temp_directory_path() / "seaside_analytics_XXXXXX").string();
        if (mkdtemp(pattern.data())) root_ = pattern;
    }
    // Engines are locals of the test bodies, so they are gone before their folder is removed.
    // Quiet logging is a static setting and has to be switched back for the tests that follow.
    ~ServicesAnalyticsTest() override {
        fs::remove_all(root_);
        Log::setQuiet(false);
    }

    // Each caller passes a path under root_, which keeps the reports out of the user's real data
    // directory.
    EngineConfig config(fs::path file) const {
        return EngineConfig{.memoryPrefs = true, .analyticsPath = std::move(file)};
    }

    // A file that does not exist gives an empty list, which the rotation test relies on when there
    // is no older file. A last line without a break is returned like the others.
    static std::vector<std::string> lines(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    static std::vector<nlohmann::json> parsed(const fs::path& file) {
        std::vector<nlohmann::json> out;
        for (const std::string& line : lines(file)) {
            // A bad line fails the test but does not end it: parse() is told not to throw and
            // returns a discarded value, so the remaining lines are still checked.
            EXPECT_TRUE(nlohmann::json::accept(line)) << "not one JSON value: " << line;
            out.push_back(nlohmann::json::parse(line, nullptr, false));
        }
        return out;
    }

    LogCapture log;
    fs::path root_;
};

TEST_F(ServicesAnalyticsTest, ReportsAreAppendedAsJsonLinesInOrder) {
    ASSERT_FALSE(root_.empty());
    // Neither of the two folders exists yet; the first report has to create them.
    const fs::path file = root_ / "data" / "seaside" / "analytics.jsonl";
    Engine engine(config(file));
    engine.analytics().gameStarted();
    engine.runFrames(3);
    engine.analytics().gameFinished(0);
    engine.analytics().gameStarted("4");

    // Read while the engine is still alive, so each report must reach the file when it is made,
    // not at shutdown.
    const std::vector<nlohmann::json> written = parsed(file);
    ASSERT_EQ(written.size(), 3u);
    // Compares the whole object, so an added or missing field fails too. A report without a level
    // writes null instead of leaving the field out.
    EXPECT_EQ(written[0],
              nlohmann::json::parse(R"({"report":"gameStarted","frame":0,"time":0.0,"level":null})"));
    EXPECT_EQ(written[1]["report"], "gameFinished");
    EXPECT_EQ(written[1]["score"], 0.0);
    EXPECT_EQ(written[1]["frame"], 3);
    EXPECT_NEAR(written[1]["time"].get<double>(), 3.0 / 60.0, 1e-6);
    EXPECT_EQ(written[2]["level"], "4");

    // The same reports, in the same order, stay in memory for the run report.
    const auto& reports = engine.analytics().reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].kind, AnalyticsReport::Kind::GameStarted);
    EXPECT_EQ(reports[0].level, std::nullopt);
    EXPECT_EQ(reports[1].kind, AnalyticsReport::Kind::GameFinished);
    EXPECT_EQ(reports[2].level, "4");
    EXPECT_EQ(lines(file)[1], Analytics::jsonLine(reports[1]));
}

TEST_F(ServicesAnalyticsTest, LaterRunsAppendToTheSameFile) {
    const fs::path file = root_ / "analytics.jsonl";
    for (int run = 0; run < 2; ++run) {
        // The engine is destroyed at the end of each round, so the second one opens a file that
        // already holds a line.
        Engine engine(config(file));
        engine.analytics().gameStarted(std::to_string(run));
    }
    const std::vector<nlohmann::json> written = parsed(file);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["level"], "0");
    EXPECT_EQ(written[1]["level"], "1");
}

TEST_F(ServicesAnalyticsTest, NothingIsWrittenWithoutAReport) {
    const fs::path file = root_ / "seaside" / "analytics.jsonl";
    {
        // The inner scope ends the engine before the folder is checked, so a write during shutdown
        // would be noticed as well.
        Engine engine(config(file));
        engine.runFrames(5);
        EXPECT_TRUE(engine.analytics().reports().empty());
        EXPECT_FALSE(engine.loadSceneNow(0)) << "a build without scenes";
    }
    EXPECT_FALSE(fs::exists(file.parent_path())) << "neither the file nor its folder is made";
}

TEST_F(ServicesAnalyticsTest, MemoryOnlyReportsTouchNoFile) {
    EngineConfig memory = config(root_ / "analytics.jsonl");
    // Takes precedence over the path already set in the config: file() is empty and the folder
    // stays so.
    memory.memoryAnalytics = true;
    Engine engine(memory);
    engine.analytics().gameStarted();
    EXPECT_EQ(engine.analytics().reports().size(), 1u);
    EXPECT_TRUE(engine.analytics().file().empty());
    EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(ServicesAnalyticsTest, UnusualValuesStillMakeValidLines) {
    const fs::path file = root_ / "analytics.jsonl";
    Engine engine(config(file));
    // The last two bytes are not valid UTF-8, which JSON text requires. The check below covers the
    // part before them and leaves open what they turn into.
    engine.analytics().gameStarted(std::string("level \"7\"\n\xff\xfe"));
    engine.analytics().gameFinished(std::numeric_limits<float>::quiet_NaN());
    engine.analytics().gameFinished(std::numeric_limits<float>::infinity());
    engine.analytics().gameFinished(12.5f);

    const std::vector<nlohmann::json> written = parsed(file);
    ASSERT_EQ(written.size(), 4u);
    const std::string level = written[0]["level"];
    EXPECT_EQ(level.rfind("level \"7\"\n", 0), 0u) << "quotes and line breaks are escaped, not lost";
    // JSON has no notation for NaN or infinity, so both scores are written as null.
    EXPECT_TRUE(written[1]["score"].is_null());
    EXPECT_TRUE(written[2]["score"].is_null());
    EXPECT_EQ(written[3]["score"], 12.5);
    EXPECT_TRUE(std::isnan(engine.analytics().reports()[1].score)) << "memory keeps the value as given";
}

TEST_F(ServicesAnalyticsTest, ALineLeftUnfinishedIsNotJoinedToTheNext) {
    const fs::path file = root_ / "analytics.jsonl";
    std::ofstream(file, std::ios::binary) << R"({"report":"gameStarted","fr)";
    Engine engine(config(file));
    engine.analytics().gameFinished(0);
    // Uses lines() rather than parsed() because the first line is broken on purpose. The new
    // report has to begin with a line break of its own, or both would end up as one unreadable
    // line.
    const std::vector<std::string> written = lines(file);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_TRUE(nlohmann::json::accept(written[1]));
}

// Reports are numbered by their level text, so the files show which reports they hold.
TEST_F(ServicesAnalyticsTest, AFullFileMovesAsideAndOnlyTheNewestAndOneOlderAreKept) {
    struct Case {
        const char* name;
        uintmax_t limit;
        int reports;
        std::vector<std::string> newest, older;
    };
    // Each line is {"report":"gameStarted","frame":0,"time":0.0,"level":"N"} and its break: 58 bytes.
    const Case cases[] = {
        {"under the limit", 200, 3, {"0", "1", "2"}, {}},
        {"three lines a file", 200, 7, {"6"}, {"3", "4", "5"}},
        {"exactly full", 174, 6, {"3", "4", "5"}, {"0", "1", "2"}},
        {"a line longer than the limit is written whole", 10, 3, {"2"}, {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so no case finds files left by another.
        const fs::path file = root_ / c.name / "analytics.jsonl";
        Engine engine(config(file));
        // The file moves aside when the next line would take it past the limit. With 200, three
        // lines make 174 bytes and a fourth would make 232. Report 3 therefore moves 0 to 2 aside,
        // and report 6 replaces those with 3 to 5. With 174, three lines fit exactly. With 10, no
        // line fits, yet each is written whole to a fresh file.
        engine.analytics().setRotationBytes(c.limit);
        for (int i = 0; i < c.reports; ++i) engine.analytics().gameStarted(std::to_string(i));
        auto levels = [&](const fs::path& f) {
            std::vector<std::string> out;
            for (const nlohmann::json& line : parsed(f)) out.push_back(line["level"]);
            return out;
        };
        EXPECT_EQ(levels(file), c.newest);
        EXPECT_EQ(levels(engine.analytics().olderFile()), c.older);
        EXPECT_EQ(engine.analytics().olderFile(), file.string() + ".1");
        // The older file is replaced at each move, not shifted on to a further number, so disk use
        // stays bounded.
        EXPECT_FALSE(fs::exists(file.string() + ".2"));
        // Rotation affects the files alone; the reports in memory are all still there.
        EXPECT_EQ(engine.analytics().reports().size(), static_cast<size_t>(c.reports));
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(ServicesAnalyticsTest, AFileThatCannotMoveAsideLogsOnceAndKeepsGrowing) {
    const fs::path file = root_ / "analytics.jsonl";
    // A folder stands where the older file would go.
    fs::create_directories(root_ / "analytics.jsonl.1" / "occupied");
    Engine engine(config(file));
    engine.analytics().setRotationBytes(100);
    // Two lines of about 59 bytes pass the limit of 100, so each report from the second on tries
    // to move the file and fails. The error is logged for the first failure, and the lines go on
    // being appended.
    for (int i = 0; i < 4; ++i) engine.analytics().gameFinished(0);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, file.string()));
    EXPECT_EQ(lines(file).size(), 4u) << "no report is lost";
}

TEST_F(ServicesAnalyticsTest, AFileThatCannotBeWrittenLogsOnceAndKeepsTheReports) {
    // A plain file stands where the folder should be.
    std::ofstream(root_ / "blocked") << "x";
    const fs::path file = root_ / "blocked" / "analytics.jsonl";
    Engine engine(config(file));
    engine.analytics().gameStarted();
    engine.analytics().gameFinished(0);
    // Both reports fail to reach the disk, but the second failure is silent, so a long run does
    // not flood the log.
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, file.string()));
    EXPECT_EQ(engine.analytics().reports().size(), 2u);
}

TEST_F(ServicesAnalyticsTest, DefaultFileIsUnderTheUsersDataDirectory) {
    struct Case {
        const char* name;
        const char* dataHome; // null: unset
        fs::path expected;
    };
    const Case cases[] = {
        {"data home set", "/data/home", "/data/home/seaside/analytics.jsonl"},
        {"relative data home ignored", "relative/dir", "/home/player/.local/share/seaside/analytics.jsonl"},
        {"no data home", nullptr, "/home/player/.local/share/seaside/analytics.jsonl"},
    };
    // A null pointer means the variable was not set, which must be told apart from an empty value
    // when restoring.
    const char* savedHome = std::getenv("HOME");
    const char* savedData = std::getenv("XDG_DATA_HOME");
    // Copies the text before the first setenv, which may invalidate what getenv returned. After
    // this the pointers serve just for the null checks.
    const std::string home = savedHome ? savedHome : "", data = savedData ? savedData : "";
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dataHome)
            setenv("XDG_DATA_HOME", c.dataHome, 1);
        else
            unsetenv("XDG_DATA_HOME");
        // EXPECT rather than ASSERT, so that a failed case still reaches the code below that
        // restores the environment for the rest of the process.
        EXPECT_EQ(Analytics::defaultPath(), c.expected);
    }
    if (savedHome)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
    if (savedData)
        setenv("XDG_DATA_HOME", data.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace seaside
