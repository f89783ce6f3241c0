// The kit's view samples played headless: the watchtower (a turning guard whose view is cut by
// walls, walkers, the alarm's response lists, the frame-rate label) and the 2D parallax scene.
#include "kit_fixture.h"

#include "kit/getset/G_AddSetFieldOfView.h"
#include "kit/getset/G_AddSetParallax_2D.h"
#include "platform/content/content.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/services/haptics.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <string>

namespace seaside::kit::test {
namespace {

class KitViewSamples : public KitTest {
protected:
    void load(const std::string& build) {
        Content content(engine);
        ASSERT_TRUE(content.loadBuild(std::string(SEASIDE_SOURCE_DIR "/content/kit/") + build))
            << (content.issues().empty() ? "" : content.issues().front().text());
        ASSERT_EQ(loadTextures(engine.assets(), content.root()), 0u);
        ASSERT_TRUE(engine.loadSceneNow(0));
    }
    SceneObject& named(std::string_view name) {
        SceneObject* found = engine.findByName(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    void expectNoErrors() {
        for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    LogCapture log;
};

TEST_F(KitViewSamples, TheWatchtowerGuardSeesWalkersAndRaisesTheAlarm) {
    load("watchtower.build.json");
    auto* view = named("GuardView").getComponent<G_AddSetFieldOfView>();
    ASSERT_NE(view, nullptr);
    const float startHeading = named("Guard").transform().eulerAngles().y;
    run(10);
    expectNoErrors();
    // The guard turned, and its view mesh holds the rays and the edges the walls cut.
    EXPECT_NE(named("Guard").transform().eulerAngles().y, startHeading);
    ASSERT_NE(view->viewMesh(), nullptr);
    EXPECT_GT(view->viewMesh()->vertices().size(), 71u);
    EXPECT_FALSE(view->GetVisibleTargets().empty());
    EXPECT_TRUE(log.contains(LogLevel::Info, "AlarmOn (SceneObject) : Intruder in sight"));
    EXPECT_GT(engine.haptics().count(HapticKind::Warning), 0);
    const std::vector<UiLabel>& labels = engine.ui().labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "16.7 ms (60 FPS)");
}

TEST_F(KitViewSamples, TheParallaxLayersFollowTheCameraAndStepAhead) {
    load("parallax.build.json");
    auto* near = named("GrassA").getComponent<G_AddSetParallax_2D>();
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->targetLength, 24);
    run(10);
    expectNoErrors();
    const float camera = named("Main Camera").transform().position().x;
    EXPECT_GT(camera, 25);
    // The near layer moves with the world: its first copy was left behind and stepped ahead.
    EXPECT_EQ(near->startPosition, 48);
    // Every layer still covers the camera's centre with one of its copies.
    for (const char* layer : {"Mountains", "Hills", "Grass"}) {
        SCOPED_TRACE(layer);
        const auto covers = [&](const std::string& name) {
            const Bounds b = named(name).getComponent<SpriteRenderer>()->bounds();
            return b.min().x <= camera && camera <= b.max().x;
        };
        EXPECT_TRUE(covers(std::string(layer) + "A") || covers(std::string(layer) + "B"));
    }
}

} // namespace
} // namespace seaside::kit::test
