// The `seaside` command as tools call it: exit codes, report contents, lint and schema output.
#include "command.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using seaside::test::Outcome;
using seaside::test::readFile;
using seaside::test::runCommand;

using CommandTest = seaside::test::CommandTest;

TEST_F(CommandTest, HelpAndVersionPrintToStandardOutput) {
    // Checks `out` rather than `err`: asked-for help is a result on standard output, while the
    // usage errors in the tests below are looked for on standard error.
    Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"play", "lint", "schema"}) EXPECT_NE(help.out.find(word), std::string::npos) << word;

    Outcome playHelp = run("play --help");
    EXPECT_EQ(playHelp.status, 0);
    // Each flag is searched as a plain substring, so wording and order of the help may change
    // freely, but a renamed or dropped flag fails with its name printed.
    for (const char* flag : {"--headless", "--autopilot", "--seconds", "--frames", "--scene", "--seed", "--screen", "--input", "--prefs", "--report", "--screenshot", "--record"})
        EXPECT_NE(playHelp.out.find(flag), std::string::npos) << flag;

    Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    // `rfind` with position 0 can match only at the very start, so this is a prefix test: it gives
    // 0 when the text begins with "seaside " and npos otherwise, whatever version number follows.
    EXPECT_EQ(version.out.rfind("seaside ", 0), 0u) << version.out;
}

TEST_F(CommandTest, UsageErrorsExitWithTwo) {
    // The list mixes a missing and an unknown subcommand, an unknown flag, values that do not
    // parse, a zero screen side, and pairs of options that exclude each other. They share status
    // 2, which these tests keep apart from status 1 for content that is at fault.
    for (const char* arguments : {"", "fly", "play --no-such-flag", "play --frames many", "play --scene -1", "play --screen 12x", "play --screen 0x100",
                                 "play --autopilot --input replay.txt", "play --record r.replay --input replay.txt"}) {
        Outcome result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments << "\n" << result.err;
    }
}

TEST_F(CommandTest, NumbersOutsideTheirRangeAreUsageErrorsNamingTheOptionAndTheRange) {
    // `arguments` is appended to "play --headless " and `message` must occur somewhere in standard
    // error. A message that stops before "found" leaves the echoed value unchecked.
    struct Case {
        const char* arguments;
        const char* message;
    };
    // Most cases sit just past a limit or defeat a naive number parser: 31536001 and 2147483648
    // are one above their maximum, 9223372036854775808 does not fit a signed 64-bit integer,
    // 18446744073709551616 is one more than a 64-bit seed can hold, 1e39 is too large for a float,
    // and "2s" has a valid number followed by a leftover letter. A parser that wraps, clamps or
    // stops early would accept some of them.
    const Case cases[] = {
        {"--seconds nan", "--seconds: expected simulated seconds from 0 to 31536000, found \"nan\""},
        {"--seconds inf", "--seconds: expected simulated seconds from 0 to 31536000, found \"inf\""},
        {"--seconds 1e39", "--seconds: expected simulated seconds from 0 to 31536000, found \"1e39\""},
        {"--seconds 31536001", "--seconds: expected simulated seconds from 0 to 31536000"},
        {"--seconds -0.5", "--seconds: expected simulated seconds from 0 to 31536000"},
        {"--seconds 2s", "--seconds: expected simulated seconds from 0 to 31536000, found \"2s\""},
        {"--frames 9223372036854775808", "--frames: expected a frame count from 0 to 2147483647"},
        {"--frames 2147483648", "--frames: expected a frame count from 0 to 2147483647, found \"2147483648\""},
        {"--frames -1", "--frames: expected a frame count from 0 to 2147483647"},
        {"--frames 1.5", "--frames: expected a frame count from 0 to 2147483647"},
        {"--seed -1", "--seed: expected a whole number from 0 to 18446744073709551615, found \"-1\""},
        {"--seed 18446744073709551616", "--seed: expected a whole number from 0 to 18446744073709551615"},
        {"--seed 99999999999999999999999", "--seed: expected a whole number from 0 to 18446744073709551615"},
        {"--scene 99999999999", "--scene: expected a build index from 0 to 2147483647"},
        {"--screen 99999999999x100", "--screen: expected WxH with sides from 1 to 16384"},
        {"--screen 100x16385", "--screen: expected WxH with sides from 1 to 16384"},
        {"--screen -5x100", "--screen: expected WxH with sides from 1 to 16384"},
    };
    for (const Case& c : cases) {
        // No build is named here, so the complaint has to come from the option itself and not from
        // anything in a build.
        const Outcome result = run(std::string("play --headless ") + c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments << "\n" << result.err;
        // The status alone would not do: a misspelled option also gives 2. The message proves that
        // the range check of this very option refused the value.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << "\n" << result.err;
    }
}

TEST_F(CommandTest, HeadlessPlayWritesTheReport) {
    const fs::path report = dir_ / "report.json";
    // The store is a new file in the test folder, so no values saved by an earlier run can reach
    // the report. The single quotes keep a path with spaces together in the shell.
    Outcome result = run("play --headless " + sample() + " --frames 30 --seed 7 --prefs '" + (dir_ / "p.db").string() +
                     "' --report '" + report.string() + "'");
    // This must be an ASSERT: after a failed run there may be no report, `readFile` then returns
    // an empty string, and parsing that throws instead of showing the command's own error text.
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json json = nlohmann::json::parse(readFile(report));
    EXPECT_EQ(json["frames"], 30);
    // At 60 frames per simulated second, 30 frames make 30 / 60 = 0.5 s. The tolerance absorbs the
    // rounding of summed frame times.
    EXPECT_NEAR(json["simulatedSeconds"].get<double>(), 0.5, 1e-6);
    // No --scene is given, so play starts with the first scene of the build, and the same index
    // must come first in `scenesLoaded`.
    EXPECT_EQ(json["activeScene"]["index"], 0);
    EXPECT_TRUE(json["activeScene"]["name"].is_string());
    EXPECT_EQ(json["scenesLoaded"].front(), 0);
    EXPECT_TRUE(json["log"]["info"].is_number_integer());
    EXPECT_TRUE(json["log"]["error"].is_number_integer());
    EXPECT_TRUE(json["prefs"].is_object());
    // The car is null in a scene without a game manager, as the kit values test shows, so its
    // fields may only be read once it is known to be an object.
    ASSERT_TRUE(json["car"].is_object()) << json.dump(2);
    EXPECT_EQ(json["car"]["position"].size(), 3u);
    EXPECT_NEAR(json["car"]["heading"].get<double>(), 0.0, 1.0) << "the car starts along +z";
    EXPECT_NE(result.err.find("played 30 frames"), std::string::npos) << result.err;
}

TEST_F(CommandTest, SecondsAreSimulatedAtTheTargetFrameRate) {
    const fs::path report = dir_ / "report.json";
    Outcome result = run("play --headless " + sample() + " --seconds 2 --prefs '" + (dir_ / "p.db").string() +
                     "' --report '" + report.string() + "'");
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json json = nlohmann::json::parse(readFile(report));
    // 2 s at 60 frames per second is exactly 120 frames; one frame more or less from rounding
    // fails the test.
    EXPECT_EQ(json["frames"], 120);
}

TEST_F(CommandTest, SameSeedGivesTheSameReport) {
    // Runs the same seed and frame count under a given name. Report and store are both named after
    // it, so the second run cannot read values that the first one saved, which would make the
    // reports differ for a reason other than the seed.
    auto reportOf = [&](const std::string& name) {
        const fs::path report = dir_ / name;
        Outcome result = run("play --headless " + sample() + " --frames 120 --seed 3 --prefs '" +
                         (dir_ / (name + ".db")).string() + "' --report '" + report.string() + "'");
        // EXPECT and not ASSERT, because the fatal macros return without a value and this lambda
        // returns the report.
        EXPECT_EQ(result.status, 0) << result.err;
        nlohmann::json json = nlohmann::json::parse(readFile(report));
        // Wall-clock time differs from run to run even when the simulation is identical, so it is
        // taken out before the comparison. Any other field that depends on the machine would have
        // to be erased here too.
        json.erase("realSeconds");
        return json;
    };
    EXPECT_EQ(reportOf("a.json"), reportOf("b.json"));
}

TEST_F(CommandTest, TheReportListsTheLastFramesLabelsAndThePluginsFeedback) {
    const fs::path report = dir_ / "watchtower.json";
    Outcome result = run("play --headless '" SEASIDE_SOURCE_DIR "/content/kit/watchtower.build.json' --seconds 6 --screen 640x480 --prefs '" +
                         (dir_ / "p.db").string() + "' --report '" + report.string() + "'");
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json json = nlohmann::json::parse(readFile(report));
    // Guards the access to element 0 below; an empty list would otherwise be read out of bounds.
    ASSERT_EQ(json["labels"].size(), 1u) << json.dump(2);
    const nlohmann::json& label = json["labels"][0];
    // The text follows from the fixed frame time: 1000 / 60 = 16.67 ms, shown as 16.7. It does not
    // depend on how fast the test machine runs.
    EXPECT_EQ(label["text"], "16.7 ms (60 FPS)");
    EXPECT_EQ(label["alignment"], "UpperLeft");
    // The rectangle covers the whole screen, so it must repeat the size given with --screen
    // 640x480; change both together.
    EXPECT_EQ(label["rect"], nlohmann::json::parse("[0, 0, 640, 480]"));
    EXPECT_EQ(label["fontSize"], 22);
    // The alarm's pulses come through the package; the plugin was switched on but not called.
    EXPECT_GT(json["haptics"]["warning"].get<int>(), 0);
    EXPECT_EQ(json["hapticFeedback"]["warning"], 0);
    EXPECT_EQ(json["log"]["error"], 0);
}

TEST_F(CommandTest, KitValuesSceneFeedsSavedValuesIntoTheReport) {
    const fs::path report = dir_ / "values.json";
    Outcome result = run("play --headless '" SEASIDE_SOURCE_DIR "/content/kit/build.json' --scene 4 --seconds 1.5 --prefs '" +
                         (dir_ / "p.db").string() + "' --report '" + report.string() + "'");
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json json = nlohmann::json::parse(readFile(report));
    // This scene has no game manager, so the report carries an explicit null for the car. Scripts
    // in the scene leave their results in the store, and the checks below read them from there.
    EXPECT_TRUE(json["car"].is_null()) << "no game manager, no car";
    const nlohmann::json& prefs = json["prefs"];
    // A repeating timer from 0.1 s every 0.25 s ticks six times by 1.5 s.
    EXPECT_EQ(prefs["ticks"], 6);
    EXPECT_EQ(prefs["score"], 3.0);
    // The ticks fall at 0.1, 0.35, 0.6, 0.85, 1.1 and 1.35 s; the next, at 1.6 s, is past the end.
    // With the flip on activation that makes seven flips, an odd number, so the lamp ends opposite
    // to how it began. Changing --seconds can change this value as well as the tick count.
    EXPECT_EQ(prefs["lamp"], "off") << "the switch flips once on activation and once per tick";
    // The fourth tick comes at 0.85 s, well before the run ends at 1.5 s.
    EXPECT_EQ(prefs["reachedFourTicks"], 1);
    EXPECT_EQ(prefs["oneShotTimer"], "fired");
}

// Without a display a windowed play says so and plays headless.
TEST_F(CommandTest, WithoutADisplayPlayFallsBackToTheHeadlessAutopilot) {
    const fs::path report = dir_ / "report.json";
    // Calls `runCommand` directly because `env -u` has to come before the executable, to hide a
    // display that the developer's desktop may offer. The data folder must then be set here by
    // hand, as `run` would have done.
    Outcome result = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" + (dir_ / "data").string() +
                                    "' '" SEASIDE_EXE "' play " + sample() + " --frames 40 --prefs '" +
                                    (dir_ / "p.db").string() + "' --report '" + report.string() + "'",
                                dir_ / "out.txt", dir_ / "err.txt");
    ASSERT_EQ(result.status, 0) << result.err;
    // Only the end of the sentence is compared; the reason printed before the semicolon may vary.
    EXPECT_NE(result.err.find("; playing headless with the autopilot\n"), std::string::npos) << result.err;
    const nlohmann::json json = nlohmann::json::parse(readFile(report));
    // Neither --headless nor --autopilot is on the command line, so true here can only come from
    // the fallback.
    EXPECT_EQ(json["autopilot"], true);
    EXPECT_EQ(json["frames"], 40);
    EXPECT_EQ(json["screen"]["width"], 1080) << "the headless screen";
}

TEST_F(CommandTest, FaultyBuildPlaysNothingAndLeavesThePrefsAlone) {
    // The manifest itself is well formed; the fault lies one level down, in the scene it lists, so
    // play has to read the scene to find it.
    const fs::path manifest = write("broken/build.json", R"({ "format": 1, "scenes": ["scenes/a.scene.json"] })");
    write("broken/scenes/a.scene.json", "{ \"format\": 1,\n  \"objects\": [ { \"id\": \"x\", \"components\": [ { \"type\": \"NoSuchType\" } ] } ] }");
    const fs::path prefs = dir_ / "untouched.db";
    Outcome result = run("play --headless '" + manifest.string() + "' --frames 5 --prefs '" + prefs.string() + "'");
    // Status 1 means the command line was fine but the content was not; a bad option gives 2.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("scenes/a.scene.json"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("NoSuchType"), std::string::npos) << result.err;
    // The store named by --prefs must not even be created. That shows the build is refused before
    // anything is saved.
    EXPECT_FALSE(fs::exists(prefs));
}

TEST_F(CommandTest, SceneOutsideTheBuildIsAFault) {
    // 99 is within the option's own range of 0 to 2147483647, so it parses. It can be refused only
    // after the build is read and its scenes are known, hence status 1, where "--scene -1" gives
    // 2.
    Outcome result = run("play --headless " + sample() + " --scene 99 --prefs '" + (dir_ / "p.db").string() + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("--scene 99"), std::string::npos) << result.err;
}

TEST_F(CommandTest, LintReportsEveryFaultAndPassesTheSample) {
    // "content/kit" is a folder and not a manifest file, so the list also covers lint being
    // pointed at a directory.
    for (const char* build : {"content/build.json", "content/kit/build.json", "content/kit", "content/kit/physics.build.json",
                              "content/kit/watchtower.build.json", "content/kit/parallax.build.json"}) {
        Outcome clean = run(std::string("lint '" SEASIDE_SOURCE_DIR "/") + build + "'");
        EXPECT_EQ(clean.status, 0) << build << "\n" << clean.err;
    }

    // A clean lint says what it checked: each template once, an instance as one object of its scene.
    const fs::path small = write("small/build.json", R"({ "format": 1, "scenes": ["scenes/a.scene.json"] })");
    write("small/scenes/a.scene.json", R"({ "format": 1, "objects": [
      { "id": "x", "components": [ { "type": "Canvas" } ] },
      { "template": "templates/t.json" }, { "template": "templates/t.json" } ] })");
    write("small/templates/t.json", R"({ "format": 1, "object": { "components": [ { "type": "RectTransform" } ] } })");
    Outcome counted = run("lint '" + small.string() + "'");
    EXPECT_EQ(counted.status, 0) << counted.err;
    // The three files are manifest, scene and template. The scene counts three objects, "x" and
    // two instances, and the template adds its own one, which makes four. The components are the
    // Canvas and the template's RectTransform; counting them again for each instance would give
    // three.
    EXPECT_EQ(counted.out, small.string() + ": ok, checked 3 files, 0 assets, 4 objects, 2 components\n");

    // The two scenes fail in different ways: one parses but uses the id "x" twice, the other
    // breaks off in mid-array. Both names must appear, so lint may not stop at the first bad file.
    const fs::path manifest = write("broken/build.json", R"({ "format": 1, "scenes": ["scenes/a.scene.json", "scenes/b.scene.json"] })");
    write("broken/scenes/a.scene.json", R"({ "format": 1, "objects": [ { "id": "x" }, { "id": "x" } ] })");
    write("broken/scenes/b.scene.json", R"({ "format": 1, "objects": [ )");
    Outcome broken = run("lint '" + manifest.string() + "'");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("scenes/a.scene.json"), std::string::npos) << broken.err;
    EXPECT_NE(broken.err.find("scenes/b.scene.json"), std::string::npos) << broken.err;
}

TEST_F(CommandTest, LintReadsEveryModelAndNamesTheBrokenOnes) {
    const fs::path manifest =
        write("models/build.json", R"({ "format": 1, "scenes": ["scenes/a.scene.json"], "assets": ["assets/"] })");
    // The scene uses only the model "junk". The asset "gone" is used nowhere, yet it must be
    // reported too, so models are checked from the asset list and not from the scenes.
    write("models/scenes/a.scene.json", R"({ "format": 1, "objects": [ { "name": "Rock",
      "components": [ { "type": "MeshRenderer", "model": "junk" } ] } ] })");
    write("models/assets/models.asset.json", R"({ "format": 1, "assets": [
      {"type": "Model", "name": "junk", "path": "models/junk.glb"},
      {"type": "Model", "name": "gone", "path": "models/gone.glb"} ] })");
    // The text starts with the four letters that open a binary glTF file, so looking at those
    // alone would let it pass. "gone.glb" is deliberately never written.
    write("models/models/junk.glb", "glTF but not really");
    Outcome broken = run("lint '" + manifest.string() + "'");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("models/junk.glb"), std::string::npos) << broken.err;
    EXPECT_NE(broken.err.find("models/gone.glb"), std::string::npos) << broken.err;
    // One fault per model: the renderer that refers to "junk" must not add a third for the same
    // cause.
    EXPECT_NE(broken.err.find("2 fault(s)"), std::string::npos) << broken.err;

    // Play has to refuse the same build with status 1, though it sums the models up in a message
    // of its own.
    Outcome play = run("play --headless '" + manifest.string() + "' --prefs '" + (dir_ / "m.db").string() + "'");
    EXPECT_EQ(play.status, 1);
    EXPECT_NE(play.err.find("model(s) or picture(s) cannot be read"), std::string::npos) << play.err;
}

TEST_F(CommandTest, SchemaIsJson) {
    Outcome result = run("schema");
    ASSERT_EQ(result.status, 0) << result.err;
    // Standard output must be one JSON document and nothing else, as the parser throws on any text
    // before or after it.
    const nlohmann::json schema = nlohmann::json::parse(result.out);
    EXPECT_TRUE(schema.is_object());
    EXPECT_NE(result.out.find("G_AddSetInteger"), std::string::npos);
}

// Runtime state of the game and the kit is neither accepted in a scene nor offered by the schema.
TEST_F(CommandTest, RuntimeFieldsAreRefusedByLintAndLeftOutOfTheSchema) {
    const fs::path scene = write("runtime/level.scene.json", R"({ "format": 1, "objects": [
  { "id": "manager", "components": [ { "type": "GameManager", "minimumCarSpeed": 0.5, "totalSceneCount": 42 } ] },
  { "id": "setter", "components": [ { "type": "G_AddSetInteger", "selectedEnums": [3, 99, -7] } ] } ] })");
    // Lint gets a lone scene file here, with no manifest around it.
    Outcome lint = run("lint '" + scene.string() + "'");
    EXPECT_EQ(lint.status, 1);
    // The message gives file, line and a JSON pointer: the first object's first component is
    // /objects/0/components/0. Moving the manager within the scene changes both places.
    EXPECT_NE(lint.err.find("level.scene.json:2: at /objects/0/components/0/totalSceneCount: field \"totalSceneCount\" "
                            "of GameManager is runtime state, not authored"),
              std::string::npos)
        << lint.err;
    EXPECT_NE(lint.err.find("field \"selectedEnums\" of G_AddSetInteger is runtime state, not authored"), std::string::npos)
        << lint.err;
    EXPECT_EQ(lint.err.find("minimumCarSpeed"), std::string::npos) << "an authored field passes";

    Outcome result = run("schema");
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json defs = nlohmann::json::parse(result.out)["$defs"];
    const nlohmann::json& manager = defs["component:GameManager"]["properties"];
    // Finding the authored field first proves that the right definition was looked up; without it,
    // the absence checked next would mean little.
    EXPECT_TRUE(manager.contains("minimumCarSpeed"));
    EXPECT_FALSE(manager.contains("totalSceneCount"));
    // The schema keys this component by its full dotted name, while the scene above uses the short
    // one.
    EXPECT_FALSE(defs["component:Tarvell.GetSet.G_AddSetInteger"]["properties"].contains("selectedEnums"));
}

// A scene file plays with the build around it, from that scene; --scene takes a name too.
TEST_F(CommandTest, SceneFilesAndSceneNamesPickTheFirstScene) {
    auto activeScene = [&](const std::string& arguments) {
        const fs::path report = dir_ / "report.json";
        // The calls share one report path, so the old file is removed first; otherwise a run that
        // wrote nothing would be judged by the report of the call before it.
        fs::remove(report);
        Outcome result = run("play --headless " + arguments + " --prefs '" + (dir_ / "p.db").string() + "' --report '" +
                             report.string() + "'");
        EXPECT_EQ(result.status, 0) << arguments << "\n" << result.err;
        return nlohmann::json::parse(readFile(report))["activeScene"];
    };
    const nlohmann::json level1 = activeScene("'" SEASIDE_SOURCE_DIR "/content/scenes/level_01.scene.json' --seconds 5");
    EXPECT_EQ(level1, (nlohmann::json{{"index", 0}, {"name", "level_01"}}));
    // Indices count from 0 in manifest order, so level_03 is index 2, and level_02 below is index
    // 1.
    EXPECT_EQ(activeScene("'" SEASIDE_SOURCE_DIR "/content/scenes/level_03.scene.json' --frames 2")["index"], 2);
    EXPECT_EQ(activeScene(sample() + " --scene level_02 --frames 2")["index"], 1);

    // A scene the manifest does not list is one scene more, after the build's own.
    write("game/build.json", R"({ "format": 1, "scenes": ["scenes/a.scene.json"] })");
    write("game/scenes/a.scene.json", R"({ "format": 1, "objects": [] })");
    // The draft lies two folders below its manifest, so the build is found by walking upwards from
    // the scene file.
    const fs::path draft = write("game/scenes/drafts/b.scene.json", R"({ "format": 1, "objects": [ { "id": "x" } ] })");
    // The manifest's one scene keeps index 0 and the draft becomes index 1. Its name is the file
    // name without ".scene.json".
    EXPECT_EQ(activeScene("'" + draft.string() + "' --frames 2"), (nlohmann::json{{"index", 1}, {"name", "b"}}));

    struct Refused {
        std::string arguments;
        int status;
        std::string message;
    };
    // Nothing may write a build.json directly into the test folder: it would lie above this scene
    // and be taken for its build.
    const fs::path lone = write("lone/c.scene.json", R"({ "format": 1, "objects": [] })");
    // Only the second case gives 2, since naming the scene both by file and by --scene is a
    // contradiction in the command line. The others are well formed but point to content that is
    // missing or of the wrong kind.
    const std::vector<Refused> refused = {
        {"'" + lone.string() + "'", 1, "no build.json in the folder of " + lone.string() +
                                           " or above it; play the scene from its build: seaside play BUILD --scene c\n"},
        {"'" + draft.string() + "' --scene 0", 2, "names the scene already"},
        {sample() + " --scene level_9", 1, "--scene level_9: the build has no scene of that name (its scenes: level_01 "},
        {"'" SEASIDE_SOURCE_DIR "/content/templates/ui.json'", 1,
         "this is a template file, not a build manifest; play a scene file (named *.scene.json)"},
    };
    // Each case is checked for status and message, because three of the four share status 1.
    for (const Refused& r : refused) {
        Outcome result = run("play --headless " + r.arguments + " --frames 2 --prefs '" + (dir_ / "q.db").string() + "'");
        EXPECT_EQ(result.status, r.status) << r.arguments << "\n" << result.err;
        EXPECT_NE(result.err.find(r.message), std::string::npos) << r.arguments << "\n" << result.err;
    }
}

// Warnings are printed with their place; only --strict makes them fail the lint.
TEST_F(CommandTest, LintWarningsPassUnlessStrict) {
    const fs::path manifest = write("warned/build.json", R"({ "format": 1, "scenes": ["scenes/a.scene.json"] })");
    write("warned/scenes/a.scene.json", R"({ "format": 1, "objects": [
  { "name": "Countdown", "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "3" } ] } ] })");
    const std::string warning =
        "scenes/a.scene.json:2: at /objects/0: warning: the Text of \"Countdown\" lies outside any Canvas";
    Outcome lenient = run("lint '" + manifest.string() + "'");
    EXPECT_EQ(lenient.status, 0) << lenient.err;
    // The warning goes to standard error while the "ok" line still appears on standard output, so
    // a tool can read the verdict without sorting out warnings.
    EXPECT_NE(lenient.err.find(warning), std::string::npos) << lenient.err;
    EXPECT_NE(lenient.err.find("lint: 0 fault(s), 1 warning(s)\n"), std::string::npos) << lenient.err;
    EXPECT_NE(lenient.out.find(": ok, checked "), std::string::npos) << lenient.out;

    Outcome strict = run("lint --strict '" + manifest.string() + "'");
    EXPECT_EQ(strict.status, 1) << strict.err;
    // The count stays a count of warnings; --strict changes only the exit status and this closing
    // remark.
    EXPECT_NE(strict.err.find("1 warning(s), which --strict counts as faults"), std::string::npos) << strict.err;

    Outcome game = run("lint --strict " + sample());
    EXPECT_EQ(game.status, 0) << game.err;
    // Comparing with the empty string also means that a clean lint prints no "0 fault(s)" summary
    // on standard error.
    EXPECT_EQ(game.err, "") << "the sample game draws no warning";
}

} // namespace
