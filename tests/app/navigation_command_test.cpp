// `seaside bake` and the baked meshes as lint and play see them, on a copy of the courtyard sample:
// fresh files are used, changed scenes and damaged files are reported by lint and rebuilt by play.
#include "command.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using seaside::test::Outcome;
using seaside::test::readFile;

class NavigationCommand : public seaside::test::CommandTest {
protected:
    // Each test works on its own copy of the kit, so baking, editing and damaging files leaves the
    // source tree alone. The base class comes first because the copy goes into its folder. The
    // mesh that may come with the copy is removed, so each test starts unbaked; removing a file
    // that is not there is no error.
    void SetUp() override {
        CommandTest::SetUp();
        fs::copy(SEASIDE_SOURCE_DIR "/content/kit", dir_ / "kit", fs::copy_options::recursive);
        fs::remove(dir_ / "kit/scenes/courtyard.navmesh");
    }
    std::string build() const { return "'" + (dir_ / "kit/navigation.build.json").string() + "'"; }
    fs::path baked() const { return dir_ / "kit/scenes/courtyard.navmesh"; }

    // A headless run's report.
    nlohmann::json play(const std::string& extra = "") {
        const fs::path report = dir_ / "report.json";
        const Outcome result = run("play --headless " + build() + " --seconds 3 --report '" + report.string() + "' " + extra);
        EXPECT_EQ(result.status, 0) << result.err;
        return nlohmann::json::parse(readFile(report));
    }
};

TEST_F(NavigationCommand, BakeWritesTheMeshThatPlayAndLintThenUse) {
    const Outcome bake = run("bake " + build());
    ASSERT_EQ(bake.status, 0) << bake.err;
    EXPECT_NE(bake.out.find("scenes/courtyard.navmesh: baked"), std::string::npos) << bake.out;
    ASSERT_TRUE(fs::exists(baked()));

    const Outcome lint = run("lint " + build());
    EXPECT_EQ(lint.status, 0) << lint.err;
    const nlohmann::json report = play();
    // No info line means that play used the baked file. The tests below expect exactly one such
    // line when the mesh has to be rebuilt.
    EXPECT_EQ(report["log"]["info"], 0);
    EXPECT_EQ(report["log"]["error"], 0);
}

TEST_F(NavigationCommand, AChangedSceneMakesTheBakedMeshStale) {
    ASSERT_EQ(run("bake " + build()).status, 0);
    const fs::path scene = dir_ / "kit/scenes/courtyard.scene.json";
    nlohmann::json doc = nlohmann::json::parse(readFile(scene));
    // Moves one wall after the bake, so the mesh on disk no longer fits the scene. The empty
    // default lets objects without an id pass through the search.
    for (nlohmann::json& object : doc["objects"])
        if (object.value("id", "") == "wall_a") object["position"][0] = -4;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before lint reads it.
    std::ofstream(scene) << doc.dump(1);

    const Outcome lint = run("lint " + build());
    // The same stale file fails the lint but not the game: play rebuilds the mesh and logs one
    // info line and no error.
    EXPECT_EQ(lint.status, 1);
    EXPECT_NE(lint.err.find("scenes/courtyard.navmesh: stale"), std::string::npos) << lint.err;
    const nlohmann::json report = play();
    EXPECT_EQ(report["log"]["info"], 1);
    EXPECT_EQ(report["log"]["error"], 0);
}

TEST_F(NavigationCommand, TruncatedAndForeignBakedFilesAreRefusedByLintAndRebuiltByPlay) {
    for (const char* damage : {"truncated", "foreign"}) {
        SCOPED_TRACE(damage);
        // Baking again at the start of each round replaces the file damaged in the round before.
        ASSERT_EQ(run("bake " + build()).status, 0);
        // The truncated file keeps its proper beginning and loses its last 100 bytes, while the
        // foreign one is wrong from the first byte. Both have to be refused.
        if (std::string(damage) == "truncated")
            fs::resize_file(baked(), fs::file_size(baked()) - 100);
        else
            std::ofstream(baked(), std::ios::binary) << "PNG? no, just text";
        const Outcome lint = run("lint " + build());
        EXPECT_EQ(lint.status, 1);
        EXPECT_NE(lint.err.find("unreadable baked navigation mesh"), std::string::npos) << lint.err;
        const nlohmann::json report = play();
        EXPECT_EQ(report["log"]["info"], 1);
        EXPECT_EQ(report["log"]["error"], 0);
    }
}

TEST_F(NavigationCommand, TwoRunsWithOneSeedGiveTheSameAgentPositions) {
    // Nothing is baked here, so the mesh is built anew in each run and its building has to be
    // repeatable too.
    const nlohmann::json first = play("--seed 11");
    const nlohmann::json second = play("--seed 11");
    EXPECT_EQ(first["worldHash"], second["worldHash"]);
    // A different seed must change the hash. Otherwise the equality above could hold merely
    // because the hash does not notice the agents.
    EXPECT_NE(play("--seed 12")["worldHash"], first["worldHash"]);
}

TEST_F(NavigationCommand, BakeOfABrokenBuildWritesNothing) {
    write("broken/build.json", R"({"format": 1, "scenes": ["scenes/none.scene.json"]})");
    const Outcome bake = run("bake '" + (dir_ / "broken/build.json").string() + "'");
    EXPECT_EQ(bake.status, 1);
    EXPECT_NE(bake.err.find("nothing was baked"), std::string::npos) << bake.err;
    // A wrong flag gives status 2, whereas the build that names a missing scene gave status 1.
    EXPECT_EQ(run("bake --no-such-flag").status, 2);
}

} // namespace
