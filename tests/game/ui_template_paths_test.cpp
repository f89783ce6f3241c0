// A level scene reaches into the sample interface template by id path: "ui/start" is the start
// button of the `ui` instance.
#include "game_fixture.h"
#include "platform/content/content.h"
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace seaside::game::test {
namespace {

namespace fs = std::filesystem;

TEST(UiTemplatePathTest, StartButtonOfTheSampleInterfaceIsReachedFromALevelScene) {
    Log::setQuiet(true);
    registerEveryLayer();
    // mkdtemp replaces the six X characters inside this string, so the root path must be taken
    // from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "seaside_ui_paths_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    // The sample content with a level of its own beside it.
    fs::copy(SEASIDE_SOURCE_DIR "/content", root, fs::copy_options::recursive);
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the content is loaded.
    std::ofstream(root / "probe.build.json") << R"({ "format": 1, "scenes": ["scenes/probe.scene.json"], "assets": ["assets/"] })";
    std::ofstream(root / "scenes/probe.scene.json") << R"({ "format": 1, "objects": [
      {"template": "templates/ui.json", "id": "ui"},
      { "id": "probe", "components": [ { "type": "Button", "onClick": [
          {"target": "ui/start", "call": "SetActive", "argument": false} ] } ] } ] })";

    Engine engine(testConfig());
    Content content(engine);
    const bool loaded = content.loadBuild(root / "probe.build.json");
    std::string faults;
    // The issues are gathered so that a failed load reports its reasons in the assertion message.
    for (const ContentIssue& issue : content.issues()) faults += issue.text() + "\n";
    ASSERT_TRUE(loaded) << faults;
    // Index 0 is the probe scene, the only one its build file lists.
    ASSERT_TRUE(engine.loadSceneNow(0));

    SceneObject* start = engine.findByName("Start Button");
    ASSERT_NE(start, nullptr);
    SceneObject* probe = engine.findByName("probe");
    ASSERT_NE(probe, nullptr);
    probe->getComponent<Button>()->onClick.invoke();
    EXPECT_FALSE(start->activeSelf()) << "the start button inside the ui instance was switched off";
    // The ui instance is the first object in the scene file, hence root 0, and the button lies two
    // levels below it. This rules out a button of the same name elsewhere.
    EXPECT_EQ(&start->transform().parent()->parent()->object(), engine.activeScene()->roots[0])
        << "it is the button of the instance";
    fs::remove_all(root);
}

} // namespace
} // namespace seaside::game::test
