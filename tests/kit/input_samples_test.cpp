// The framing sample loaded from its files: the camera frames the four balls as they roll apart
// and together, and on a tall screen the aspect adaptation widens the zoom range.
#include "kit_fixture.h"

#include "kit/variables/Var_Float.h"
#include "platform/content/content.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace seaside::kit::test {
namespace {

class FramingSample : public KitTest {
protected:
    void load(int width, int height) {
        engine.input().setScreenSize(width, height);
        Content content(engine);
        ASSERT_TRUE(content.loadBuild(SEASIDE_SOURCE_DIR "/content/kit/framing.build.json"))
            << (content.issues().empty() ? "" : content.issues().front().text());
        ASSERT_TRUE(engine.loadSceneNow(0));
    }
    float minZoom() { return engine.assets().find<Var_Float>("F_FrameMinZoom")->Value; }
};

TEST_F(FramingSample, ThePortraitScreenKeepsTheAuthoredZoomAndTheCameraFollowsTheSpread) {
    load(1080, 1920);
    LogCapture log;
    run(0.2);
    EXPECT_EQ(minZoom(), 40);
    Camera* camera = Camera::main(engine);
    ASSERT_NE(camera, nullptr);
    const float together = camera->fieldOfView();
    run(2.3); // the balls have rolled apart
    const float apart = camera->fieldOfView();
    EXPECT_GT(apart, together + 5);
    run(3.5); // and back together
    EXPECT_LT(camera->fieldOfView(), apart - 5);
    EXPECT_NEAR(camera->transform().position().x, 0, 0.5f) << "the spread is symmetric";
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(FramingSample, ATallScreenWidensTheZoomRangeOnce) {
    load(1080, 2400);
    LogCapture log;
    run(0.2);
    EXPECT_EQ(minZoom(), 50);
    EXPECT_EQ(engine.assets().find<Var_Float>("F_FrameMaxZoom")->Value, 85);
    run(1);
    EXPECT_GE(Camera::main(engine)->fieldOfView(), 45);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

} // namespace
} // namespace seaside::kit::test
