// Hot reload of content: a clean change reloads the active scene with the variables kept (or set
// back when asked), a faulty one leaves the game as it was with its faults, and mending it
// reloads; the watcher hands changes over once they settle. Also `play --headless --watch --loop`.
#include "app/workbench/file_watcher.h"
#include "app/workbench/hot_reload.h"
#include "command.h"
#include "game/game_types.h"
#include "platform/content/content.h"
#include "platform/content/field_reader.h"
#include "platform/content/field_writer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

namespace seaside::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string scene(float x) {
    return R"({ "format": 1, "objects": [ { "name": "Box", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [ { "type": "MeshRenderer" } ] } ] })";
}

// Runs an engine inside the test process on a small build in the test folder: one scene with a box
// and one variable, `I_Score`. Tests rewrite those files, then read `boxX` to see which scene is
// loaded and `score` to see what became of the variable.
class HotReloadTest : public CommandTest {
protected:
    void SetUp() override {
        // The base must come first, since it empties and creates the folder that the files below
        // are written to.
        CommandTest::SetUp();
        Log::setQuiet(true);
        registerEveryLayer();
        write("build.json", R"({ "format": 1, "scenes": ["scenes/main.scene.json"], "assets": ["assets/"] })");
        write("assets/vars.asset.json",
              R"({ "format": 1, "assets": [ { "type": "Var_Integer", "name": "I_Score", "Value": 3 } ] })");
        write("scenes/main.scene.json", scene(1));
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on a
        // loaded scene.
        ASSERT_TRUE(content.loadBuild(dir_ / "build.json"));
        ASSERT_TRUE(engine.loadSceneNow(0));
    }
    void TearDown() override {
        // The quiet flag is set on the `Log` class and outlives this fixture, so it is put back
        // for the tests that follow.
        Log::setQuiet(false);
        CommandTest::TearDown();
    }

    float boxX() const {
        const SceneObject* box = engine.findByName("Box");
        // Returns -1 when there is no box. No scene here uses that position, so a lost box cannot
        // pass for a loaded one.
        return box ? box->transform().position().x : -1;
    }
    // Reads the variable through its field description as JSON text. `I_Score` must exist in the
    // build, as the lookup is not checked.
    int32_t score() {
        return std::stoi(fieldJson(*engine.assets().find("I_Score")->type().field("Value"),
                                   *engine.assets().find("I_Score")));
    }
    void setScore(int32_t value) {
        DataAsset& asset = *engine.assets().find("I_Score");
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test goes on and would then show a
        // wrong score as well.
        ASSERT_TRUE(setFieldJson(engine, dir_, *asset.type().field("Value"), asset, std::to_string(value), error));
    }

    // `engine` must stay declared before `content`, which is built from a reference to it; members
    // are destroyed in reverse order, so `content` also goes first. Preferences and analytics are
    // kept in memory.
    Engine engine{EngineConfig{.memoryPrefs = true, .memoryAnalytics = true}};
    Content content{engine};
};

TEST_F(HotReloadTest, ACleanChangeReloadsTheSceneAndAFaultyOneLeavesTheGameAsItWas) {
    HotReload reload(engine, dir_ / "build.json", dir_);
    // 42 differs from the 3 in the asset file, so the check after the reload can tell a kept value
    // from one read again.
    setScore(42);
    write("scenes/main.scene.json", scene(2));
    EXPECT_EQ(reload.reload(), HotReload::Outcome::Reloaded);
    EXPECT_FLOAT_EQ(boxX(), 2);
    EXPECT_EQ(score(), 42) << "the variables keep the run's values";
    EXPECT_TRUE(reload.faults().empty());

    // The position has two numbers instead of three. The file is still valid JSON, so the fault is
    // found in reading the field and can name its exact place.
    write("scenes/main.scene.json", R"({ "format": 1, "objects": [ { "name": "Box", "position": [3, 0] } ] })");
    EXPECT_EQ(reload.reload(), HotReload::Outcome::Faulty);
    ASSERT_EQ(reload.faults().size(), 1u);
    const ContentIssue& fault = reload.faults().front();
    EXPECT_EQ(fault.file, "scenes/main.scene.json");
    EXPECT_EQ(fault.pointer, "/objects/0/position");
    EXPECT_EQ(fault.line, 1);
    // The box is still at 2, neither at the 3 of the faulty file nor gone, so the running scene
    // was not touched.
    EXPECT_FLOAT_EQ(boxX(), 2) << "the game goes on with the build it had";

    write("scenes/main.scene.json", scene(4));
    EXPECT_EQ(reload.reload(), HotReload::Outcome::Reloaded);
    EXPECT_TRUE(reload.faults().empty());
    EXPECT_FLOAT_EQ(boxX(), 4);
    // Each version of the scene has one MeshRenderer; a reload that left the old objects in place
    // would count more.
    EXPECT_EQ(engine.findAll<MeshRenderer>().size(), 1u) << "the old scene is gone";
}

TEST_F(HotReloadTest, VariablesStartAgainFromTheirFilesWhenAskedAndNewAssetsAreMade) {
    HotReload reload(engine, dir_ / "build.json", dir_);
    reload.resetVariables = true;
    setScore(42);
    // The new value 5 is neither the original 3 nor the run's 42, so reading it back proves the
    // changed file was used. `I_Lives` is new to the running engine.
    write("assets/vars.asset.json", R"({ "format": 1, "assets": [
        { "type": "Var_Integer", "name": "I_Score", "Value": 5 },
        { "type": "Var_Integer", "name": "I_Lives", "Value": 2 } ] })");
    ASSERT_EQ(reload.reload(), HotReload::Outcome::Reloaded);
    EXPECT_EQ(score(), 5);
    const DataAsset* lives = engine.assets().find("I_Lives");
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(fieldJson(*lives->type().field("Value"), const_cast<DataAsset&>(*lives)), "2");
}

TEST_F(HotReloadTest, TheWatcherHandsOverJsonChangesOnceTheySettle) {
    std::string error;
    std::unique_ptr<FileWatcher> watcher = FileWatcher::open(dir_, error);
    ASSERT_TRUE(watcher) << error;
    write("scenes/main.scene.json", scene(5));
    write("scenes/notes.txt", "not content");
    write("templates/new/crate.json", "{}"); // in a folder made after the watch began
    // The argument is how long changes must have been quiet. These are only just written, so with
    // 10 s nothing may be handed over yet.
    EXPECT_TRUE(watcher->poll(10s).empty()) << "not settled yet";
    std::vector<fs::path> changed;
    // Polls for up to 100 × 10 ms, about a second, and ends at the first batch, as notice of a
    // change can come late.
    for (int i = 0; i < 100 && changed.empty(); ++i) {
        std::this_thread::sleep_for(10ms);
        changed = watcher->poll(50ms);
    }
    ASSERT_FALSE(changed.empty());
    EXPECT_NE(std::find(changed.begin(), changed.end(), dir_ / "scenes/main.scene.json"), changed.end());
    EXPECT_EQ(std::find(changed.begin(), changed.end(), dir_ / "scenes/notes.txt"), changed.end());
    // The new folder is watched from now on.
    write("templates/new/crate.json", "{ }");
    // Without this the loop below would end at once on the first batch, which may already name the
    // same file.
    changed.clear();
    for (int i = 0; i < 100 && changed.empty(); ++i) {
        std::this_thread::sleep_for(10ms);
        changed = watcher->poll(50ms);
    }
    EXPECT_NE(std::find(changed.begin(), changed.end(), dir_ / "templates/new/crate.json"), changed.end());
}

// The command: a headless loop that watches its content, reloads clean changes, prints faults
// and goes on, and writes its report when stopped.
TEST_F(HotReloadTest, AHeadlessLoopWatchesItsContentAndEndsOnSigterm) {
    const fs::path err = dir_ / "loop.err", report = dir_ / "report.json", pid = dir_ / "loop.pid";
    // Started in the background, as `run` would wait for a loop that does not end by itself. The
    // shell writes the process id to a file so that the test can stop the loop later.
    const std::string command = "XDG_DATA_HOME='" + (dir_ / "data").string() + "' '" SEASIDE_EXE
                                "' play --headless --loop --watch --seconds 60 --dump objects --report '" +
                                report.string() + "' '" + (dir_ / "build.json").string() + "' >/dev/null 2>'" +
                                err.string() + "' & echo $! >'" + pid.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Waits up to 500 × 20 ms, about 10 s, until the text has appeared `count` times in all. The
    // log is read from the start each time, so a second reload has to be awaited with 2, not with
    // 1.
    const auto waitFor = [&](const std::string& text, size_t count) {
        for (int i = 0; i < 500; ++i) {
            const std::string seen = readFile(err);
            size_t found = 0;
            for (size_t at = seen.find(text); at != std::string::npos; at = seen.find(text, at + 1)) ++found;
            if (found >= count) return true;
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << "no \"" << text << "\" (" << count << ") in:\n" << readFile(err);
        return false;
    };
    // A file changed before the watch is set up might go unnoticed, so nothing is written until
    // the command says it is watching.
    ASSERT_TRUE(waitFor("watching", 1));
    write("scenes/main.scene.json", scene(2));
    EXPECT_TRUE(waitFor("content reloaded", 1));
    write("scenes/main.scene.json", R"({ "format": 1, "objects": [ { "name": "Box", "position": [3, 0] } ] })");
    // The fault must be seen before the file is mended; two quick writes could be handed over as
    // one change and the faulty version never be read.
    EXPECT_TRUE(waitFor("scenes/main.scene.json:1: at /objects/0/position:", 1));
    EXPECT_TRUE(waitFor("the game goes on with the build it had", 1));
    write("scenes/main.scene.json", scene(6));
    EXPECT_TRUE(waitFor("content reloaded", 2));

    ASSERT_EQ(std::system(("kill -TERM $(cat '" + pid.string() + "')").c_str()), 0);
    nlohmann::json written;
    for (int i = 0; i < 500 && written.is_null(); ++i) {
        std::this_thread::sleep_for(20ms);
        // The report may be read while it is still being written. Parsing without exceptions gives
        // a discarded value for partial text, which is turned back into null so that the loop
        // tries again.
        written = nlohmann::json::parse(readFile(report), nullptr, false);
        if (written.is_discarded()) written = nullptr;
    }
    ASSERT_TRUE(written.is_object()) << readFile(err);
    bool boxSeen = false;
    for (const nlohmann::json& object : written["objects"])
        if (object["name"] == "Box") {
            boxSeen = true;
            // 6 is the position from the last, mended scene, so the report describes the game
            // after the second reload.
            EXPECT_EQ(object["position"][0], 6);
        }
    // Without this flag a report that lists no box at all would pass, because the loop would check
    // nothing.
    EXPECT_TRUE(boxSeen);
}

TEST_F(HotReloadTest, WatchingNeedsALoop) {
    // A wrong combination of options, hence status 2; the message must name the missing --loop.
    const Outcome result = run("play --headless --watch");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("--loop"), std::string::npos) << result.err;
}

} // namespace
} // namespace seaside::test
