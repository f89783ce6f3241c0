// What a run shows of itself (`seaside play --dump`, `--dump-at`, `--set-pref`) and the level tests
// written as data (`seaside test`), through the command.
#include "command.h"

#include <expat.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using seaside::test::CommandTest;
using seaside::test::Outcome;
using seaside::test::readFile;

// The single quotes belong to the value, so it can be put straight into a command line. kTests has
// none and gets them where it is used.
const std::string kKitBuild = "'" SEASIDE_SOURCE_DIR "/content/kit/build.json'";
const std::string kTests = SEASIDE_SOURCE_DIR "/content/tests";

class RunInsideTest : public CommandTest {
protected:
    // Runs one headless game and returns its parsed report. Report and preferences files are named
    // after `name`: play("first", ...) uses first.json and first.db. Two runs in one test need
    // different names, or the second would start from what the first stored.
    nlohmann::json play(const std::string& name, const std::string& arguments) {
        const std::filesystem::path report = dir_ / (name + ".json");
        Outcome result = run("play --headless " + arguments + " --prefs '" + (dir_ / (name + ".db")).string() +
                             "' --report '" + report.string() + "'");
        EXPECT_EQ(result.status, 0) << result.err;
        return nlohmann::json::parse(readFile(report));
    }

    // A test file in the test folder whose build is the sample game or the kit's.
    std::string testFile(const std::string& name, const std::string& text) {
        return write(name, text).string();
    }
};

TEST_F(RunInsideTest, DumpGivesEachSectionTheSameOnTwoRunsWithOneSeed) {
    const std::string arguments = kKitBuild + " --seconds 2 --seed 4 --dump variables,objects,ui,log";
    nlohmann::json first = play("first", arguments);
    nlohmann::json second = play("second", arguments);
    // Real time differs from run to run, so it is taken out before comparing. Everything else in
    // the two reports has to be equal.
    first.erase("realSeconds");
    second.erase("realSeconds");
    EXPECT_EQ(first, second);

    EXPECT_EQ(first["variables"]["I_Level"]["type"], "Var_Integer");
    EXPECT_TRUE(first["variables"]["I_Level"]["value"].is_number_integer());
    // Without this, an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(first["objects"].empty());
    for (const nlohmann::json& object : first["objects"]) {
        for (const char* key : {"id", "name", "path", "tag", "layer", "active", "activeInHierarchy", "position",
                                "localPosition", "rotation", "localRotation", "scale", "localScale", "components"})
            EXPECT_TRUE(object.contains(key)) << key << " in " << object.dump();
        for (const nlohmann::json& component : object["components"])
            EXPECT_TRUE(component.contains("type") && component.contains("enabled") && component["fields"].is_object());
    }
    // Fields as the scene file writes them: a reference to a variable by name.
    const auto level = std::find_if(first["objects"].begin(), first["objects"].end(),
                                    [](const nlohmann::json& o) { return o["id"] == "level"; });
    // The lines below dereference the iterator, so a missing object has to end the test here.
    ASSERT_NE(level, first["objects"].end());
    EXPECT_EQ((*level)["path"], "LevelRig/LevelController");
    EXPECT_EQ((*level)["components"][0]["fields"]["loadIndex"], (nlohmann::json{{"variable", "I_Level"}}));
    EXPECT_TRUE(first["ui"].is_array());
    EXPECT_TRUE(first["log"]["lines"].is_array());
    EXPECT_TRUE(first["log"].contains("info"));
}

TEST_F(RunInsideTest, InterfaceAndLogLinesOfTheSampleGame) {
    // The three moments are given in both notations, as frame numbers and as seconds of game time.
    const nlohmann::json report =
        play("ui", sample() + " --autopilot --seed 1 --frames 1700 --dump ui,log --dump-at 0,30,0.25s");
    // Pairs each moment as written on the command line with the frame expected for it. At 60
    // frames a second, 0.25s is 0.25 * 60 = frame 15.
    const std::vector<std::pair<std::string, int64_t>> taken = {{"0", 0}, {"30", 30}, {"0.25s", 15}};
    ASSERT_EQ(report["snapshots"].size(), taken.size());
    std::vector<std::pair<std::string, int64_t>> moments;
    for (const nlohmann::json& snapshot : report["snapshots"]) moments.emplace_back(snapshot["at"], snapshot["frame"]);
    // Both lists are sorted the same way, as text first, so this comparison does not depend on the
    // order of snapshots in the report.
    std::sort(moments.begin(), moments.end());
    std::vector<std::pair<std::string, int64_t>> wanted = taken;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(moments, wanted);

    // This part does depend on order: the first snapshot is read as the one at frame 0, when the
    // game still waits for its start button.
    const nlohmann::json& start = report["snapshots"][0];
    EXPECT_EQ(start["gameState"], "game_idle");
    const auto button = std::find_if(start["ui"].begin(), start["ui"].end(),
                                     [](const nlohmann::json& e) { return e["name"] == "Start Button"; });
    ASSERT_NE(button, start["ui"].end());
    EXPECT_EQ((*button)["visible"], true);
    EXPECT_EQ((*button)["interactable"], true);
    EXPECT_EQ((*button)["rect"].size(), 4u);
    EXPECT_EQ((*button)["alpha"].is_number(), true);

    const nlohmann::json& lines = report["log"]["lines"];
    // Exactly one line is expected from the whole run. The assertion also protects the indexing
    // below, and a failure prints all the lines found.
    ASSERT_EQ(lines.size(), 1u) << lines.dump();
    EXPECT_EQ(lines[0]["text"], "Execute_LevelCompleteActions");
    EXPECT_EQ(lines[0]["level"], "info");
    // A loose lower bound: the autopilot has to play for more than 1000 of the 1700 frames before
    // the level completes, yet small changes in timing do not break the test.
    EXPECT_GT(lines[0]["frame"].get<int>(), 1000);
}

TEST_F(RunInsideTest, SetPrefStoresTypedValuesBeforeTheFirstFrame) {
    // Without a prefix the value's form decides its type: 5 is an integer, 2.5 a float, hello a
    // text. A prefix overrides that, so float:3 is stored as a float and text:12 stays a text.
    // Only the first equals sign separates key from value, which makes g=x=y the key g with the
    // value x=y.
    const nlohmann::json report =
        play("prefs", kKitBuild + " --frames 1 --set-pref a=5 --set-pref b=2.5 --set-pref c=int:7 --set-pref d=float:3 "
                                  "--set-pref e=text:12 --set-pref f=hello --set-pref 'g=x=y'");
    const nlohmann::json& prefs = report["prefs"];
    // The type is checked apart from the value because the JSON library compares numbers across
    // types: an integer 3 would equal 3.0.
    EXPECT_TRUE(prefs["a"].is_number_integer() && prefs["a"] == 5);
    EXPECT_TRUE(prefs["b"].is_number_float() && prefs["b"] == 2.5);
    EXPECT_TRUE(prefs["c"].is_number_integer() && prefs["c"] == 7);
    EXPECT_TRUE(prefs["d"].is_number_float() && prefs["d"] == 3.0);
    EXPECT_EQ(prefs["e"], "12");
    EXPECT_EQ(prefs["f"], "hello");
    EXPECT_EQ(prefs["g"], "x=y");

    // The kit's start-up scene reads its stored level before anything else runs. Each --set-pref
    // takes one value, so the build may follow it.
    const nlohmann::json started = play("start", "--frames 2 --set-pref I_CurrentLevel-Index=2 " + kKitBuild);
    // Scene 0 is the start-up scene, and scene 2 is loaded from the level index stored by
    // --set-pref. Two frames are enough for both.
    EXPECT_EQ(started["scenesLoaded"], (std::vector<int>{0, 2}));
}

TEST_F(RunInsideTest, BadDumpAndPrefArgumentsAreUsageErrors) {
    // Each entry breaks one rule: an unknown section, an empty section after the comma, a moment
    // that is no number, a negative moment, a missing equals sign, a fraction for an integer, and
    // a float that is not a number.
    for (const char* arguments : {"--dump everything", "--dump objects,", "--dump-at 10,x", "--dump-at -1",
                                  "--set-pref noequals", "--set-pref k=int:1.5", "--set-pref k=float:nan"}) {
        const Outcome result = run("play --headless " + kKitBuild + " --frames 1 " + arguments);
        // Status 2 means the command line was refused. Status 1 is what `test` returns when a
        // check fails, so the two must stay distinct.
        EXPECT_EQ(result.status, 2) << arguments << "\n" << result.err;
    }
}

TEST_F(RunInsideTest, TheSampleTestsPass) {
    const Outcome result = run("test -j 4 '" + kTests + "'");
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    // The number of passed tests is left out of the match, so adding a sample test needs no change
    // here.
    EXPECT_NE(result.out.find(" passed, 0 failed"), std::string::npos) << result.out;
}

// A template: BUILD and EXPECTED are replaced by valuesTest. The run lasts 1.5 seconds, or 90
// frames, so the check at frame 60 sees a value from the middle of the run, 4, while the stored
// pref is expected to be 6.
constexpr const char* kValuesTest = R"({ "format": 1, "build": "BUILD", "scene": 4, "seconds": 1.5,
  "checks": [
    { "check": "pref", "key": "ticks", "equals": 6 },
    { "check": "variable", "name": "I_Ticks", "at": 60, "equals": EXPECTED } ] })";

// `expected` goes in without quotes, so it has to be valid JSON by itself: "4" becomes the number
// 4. The search is case-sensitive, so BUILD does not match the member name "build" in front of it.
std::string valuesTest(const std::string& expected) {
    std::string text = kValuesTest;
    text.replace(text.find("BUILD"), 5, SEASIDE_SOURCE_DIR "/content/kit/build.json");
    text.replace(text.find("EXPECTED"), 8, expected);
    return text;
}

// The two files differ in one number only, so the different results can come from nothing but the
// second check. One failing test is enough to turn the status of the whole command to 1.
TEST_F(RunInsideTest, AWrongExpectedValueFailsNamingCheckValuesAndFrame) {
    const std::string good = testFile("good.test.json", valuesTest("4"));
    const std::string wrong = testFile("wrong.test.json", valuesTest("9"));
    const Outcome result = run("test '" + good + "' '" + wrong + "'");
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    // A test that gives no name is reported under its file name without the .test.json ending.
    EXPECT_NE(result.out.find("pass good"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("FAIL wrong"), std::string::npos) << result.out;
    // Checks are counted from 1 in the message, so check 2 is the variable check. The pref check
    // before it holds in both files.
    EXPECT_NE(result.out.find("check 2 (variable \"I_Ticks\") at frame 60: expected 9, observed 4"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("1 passed, 1 failed"), std::string::npos) << result.out;
}

// Collects the elements and attributes a JUnit reader looks at.
struct JunitRead {
    std::vector<std::string> elements;
    std::vector<std::string> testcases;
    int failures = 0;
    // Kept as text, just as the attributes stand in the XML, and therefore compared with "2" and
    // "1" below.
    std::string suiteTests, suiteFailures;
};

// Expat calls this at each opening tag. `data` is the JunitRead handed to XML_SetUserData.
void onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& read = *static_cast<JunitRead*>(data);
    read.elements.emplace_back(name);
    // Expat passes attributes as one flat array of name, value, name, value, closed by a null
    // pointer. Hence the step of two and the test on the name alone.
    for (int i = 0; attributes[i]; i += 2) {
        const std::string key = attributes[i], value = attributes[i + 1];
        if (std::string(name) == "testcase" && key == "name") read.testcases.push_back(value);
        if (std::string(name) == "testsuite" && key == "tests") read.suiteTests = value;
        if (std::string(name) == "testsuite" && key == "failures") read.suiteFailures = value;
    }
    if (std::string(name) == "failure") ++read.failures;
}

void onEnd(void*, const XML_Char*) {}

TEST_F(RunInsideTest, JunitReportIsWellFormedXml) {
    const std::string good = testFile("a.test.json", valuesTest("4"));
    std::string odd = valuesTest("9");
    // A replacement of length zero inserts the name in front of "build". After C++ and JSON have
    // undone their escapes, the name holds angle brackets, an ampersand, quotes and the control
    // character U+0001: the first ones need escaping in XML, and the last is not allowed in XML
    // 1.0 at all.
    odd.replace(odd.find("\"build\""), 0, "\"name\": \"<odd> & \\\"quoted\\\" \\u0001\", ");
    const std::string wrong = testFile("b.test.json", odd);
    const std::filesystem::path junit = dir_ / "junit.xml";
    const Outcome result = run("test --junit '" + junit.string() + "' '" + good + "' '" + wrong + "'");
    EXPECT_EQ(result.status, 1) << result.out << result.err;

    const std::string xml = readFile(junit);
    JunitRead read;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &read);
    XML_SetElementHandler(parser, onStart, onEnd);
    // The final 1 tells expat that this buffer is the whole document, so an element left open is
    // an error too and not just input still to come.
    const bool parsed = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
    EXPECT_TRUE(parsed) << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
                        << XML_GetCurrentLineNumber(parser) << "\n" << xml;
    // The parser is freed only after the message above has read its error code and line number.
    XML_ParserFree(parser);
    // Calling front() on an empty vector is undefined, so the test stops here if no element was
    // read.
    ASSERT_FALSE(read.elements.empty());
    EXPECT_EQ(read.elements.front(), "testsuites");
    EXPECT_EQ(read.testcases.size(), 2u);
    // Expat has already undone the escapes, so the name reads as it was given, except for the
    // control character: the report has U+FFFD, the replacement character, in its place. The three
    // bytes are its UTF-8 form.
    EXPECT_EQ(read.testcases[1], "<odd> & \"quoted\" \xEF\xBF\xBD");
    EXPECT_EQ(read.failures, 1);
    EXPECT_EQ(read.suiteTests, "2");
    EXPECT_EQ(read.suiteFailures, "1");
}

struct MalformedCase {
    const char* name;
    std::string text;
    std::string fault; // the start of standard error after the file's name
};

TEST_F(RunInsideTest, MalformedTestFilesExitTwoNamingFileLineAndPlace) {
    // An absolute path, because the test files are written to the test's own folder and not beside
    // the build. It is a bare member, without a comma, so that each case can place it where it
    // needs.
    const std::string build = "\"build\": \"" SEASIDE_SOURCE_DIR "/content/kit/build.json\"";
    // The line breaks in the texts matter, because the expected line number follows from them. In
    // "kind" two breaks stand before the faulty check, giving :3:, and in "json" one break gives
    // :2:. The path after "at" leads to the faulty member, or to the enclosing object when
    // something is missing from it.
    const std::vector<MalformedCase> cases = {
        {"kind", "{ \"format\": 1, " + build + ",\n  \"checks\": [\n    { \"check\": \"varible\", \"name\": \"x\", \"equals\": 1 } ] }",
         ":3: at /checks/0/check: unknown check kind \"varible\"; did you mean \"variable\"?"},
        {"format", "{ " + build + ", \"checks\": [] }", ":1: missing \"format\""},
        {"newer", "{ \"format\": 2, " + build + ", \"checks\": [] }", ":1: at /format: test format 2 is newer"},
        {"member", "{ \"format\": 1, " + build + ", \"seeed\": 1, \"checks\": [ { \"check\": \"gameState\", \"equals\": null } ] }",
         ":1: at /seeed: unknown member \"seeed\" of a test; did you mean \"seed\"?"},
        {"comparisons", "{ \"format\": 1, " + build + ",\n\"checks\": [\n{ \"check\": \"caption\", \"equals\": 1, \"less\": 2 } ] }",
         ":3: at /checks/0: more than one comparison"},
        {"none", "{ \"format\": 1, " + build + ", \"checks\": [ { \"check\": \"caption\" } ] }",
         ":1: at /checks/0: missing a comparison"},
        {"regex", "{ \"format\": 1, " + build + ", \"checks\": [ { \"check\": \"log\", \"pattern\": \"(\", \"equals\": 0 } ] }",
         ":1: at /checks/0/pattern: not a regular expression"},
        {"type", "{ \"format\": 1, " + build + ", \"checks\": [ { \"check\": \"component\", \"object\": \"a\", "
                 "\"component\": \"G_AddSetCounterIntegr\", \"field\": \"x\", \"equals\": 0 } ] }",
         ":1: at /checks/0/component: unknown component type \"G_AddSetCounterIntegr\"; did you mean \"G_AddSetCounterInteger\"?"},
        {"field", "{ \"format\": 1, " + build + ", \"checks\": [ { \"check\": \"component\", \"object\": \"a\", "
                  "\"component\": \"G_AddSetCounterInteger\", \"field\": \"targetValu\", \"equals\": 0 } ] }",
         ":1: at /checks/0/field: G_AddSetCounterInteger has no field \"targetValu\"; did you mean \"targetValue\"?"},
        {"at", "{ \"format\": 1, " + build + ", \"checks\": [ { \"check\": \"caption\", \"at\": \"soon\", \"equals\": 0 } ] }",
         ":1: at /checks/0/at: expected \"end\", a frame number or a game time"},
        {"players", "{ \"format\": 1, " + build + ", \"autopilot\": true, \"input\": [], \"checks\": [ { \"check\": \"caption\", \"equals\": 0 } ] }",
         ":1: at /input: a test is played by the autopilot or by its input, not both"},
        {"replay", "{ \"format\": 1, " + build + ", \"input\": [\"10 jump\"], \"checks\": [ { \"check\": \"caption\", \"equals\": 0 } ] }",
         ":1: at /input: the replay entries:"},
        {"build", "{ \"format\": 1, \"build\": \"nowhere/build.json\", \"checks\": [ { \"check\": \"caption\", \"equals\": 0 } ] }",
         ":1: at /build: no build manifest at"},
        {"json", "{ \"format\": 1,\n \"build\" 3 }", ":2: no JSON:"},
    };
    for (const MalformedCase& c : cases) {
        const std::string file = testFile(std::string(c.name) + ".test.json", c.text);
        const Outcome result = run("test '" + file + "'");
        EXPECT_EQ(result.status, 2) << c.name << "\n" << result.out << result.err;
        // With a start position of 0, rfind matches only at the very beginning, so this tests for
        // a prefix. Whatever the message says after the expected part is left open.
        EXPECT_EQ(result.err.rfind(file + c.fault, 0), 0u) << c.name << "\n" << result.err;
        EXPECT_EQ(result.out.find("passed"), std::string::npos) << c.name << ": nothing is played";
    }
}

TEST_F(RunInsideTest, TestSchemaNamesEveryCheckKind) {
    const Outcome result = run("schema --tests");
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json schema = nlohmann::json::parse(result.out);
    std::vector<std::string> kinds;
    // In the schema each kind of check is one alternative, recognised by the constant value of its
    // "check" member.
    for (const nlohmann::json& kind : schema["properties"]["checks"]["items"]["oneOf"])
        kinds.push_back(kind["properties"]["check"]["const"]);
    // The order is compared as well, so a new kind of check has to be added to this list at the
    // place where the schema puts it.
    EXPECT_EQ(kinds, (std::vector<std::string>{"variable", "pref", "object", "component", "ui", "log", "gameState",
                                               "caption", "activeScene", "scenesLoaded"}));
}

} // namespace
