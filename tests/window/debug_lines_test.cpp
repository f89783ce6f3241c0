// What the window draws of the frame's debug lines: segments projected through the main camera,
// over the scene, cut where they run behind the camera, and gone once nobody asks for them.
#include "window_fixture.h"

#include "platform/render/camera.h"
#include "platform/ui/ui.h"

namespace seaside::test {
namespace {

using DebugLinesTest = WindowTest;

constexpr Color kMagenta{1, 0, 1, 1};

// Asks for its segment from its drawing hook, each frame it is enabled.
class LineMaker : public Component {
public:
    Vector3 from, to;
    void onDraw() override { engine().ui().debugLine(from, to, kMagenta); }
    static void reflect(TypeBuilder<LineMaker>& type) { type.name("Test.Window.LineMaker"); }
};

int magentaAround(const Picture& picture, const Vector3& screen) {
    int count = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const int x = static_cast<int>(screen.x) + dx, y = static_cast<int>(screen.y) + dy;
            if (x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
                within(picture.at(x, y), pixelOf(kMagenta), 40))
                ++count;
        }
    return count;
}

TEST_F(DebugLinesTest, ASegmentIsDrawnWhereTheCameraSeesItAndCutAtTheNearPlane) {
    Camera& camera = mainCamera({0, 0, -5}, {0, 0, 0});
    LineMaker& maker = engine.createObject("Maker").addComponent<LineMaker>();
    maker.from = {-1, 0.5f, 0};
    maker.to = {1, -0.5f, 0};
    Picture picture = draw();
    EXPECT_GT(magentaAround(picture, camera.worldToScreenPoint({0, 0, 0})), 3);
    EXPECT_GT(magentaAround(picture, camera.worldToScreenPoint({-0.5f, 0.25f, 0})), 3);
    EXPECT_EQ(magentaAround(picture, camera.worldToScreenPoint({0, 1, 0})), 0);

    // From beside the camera to far behind it: only the part in front shows, where it should.
    maker.from = {1, 0, 5};
    maker.to = {1, 0, -50};
    picture = draw();
    EXPECT_GT(magentaAround(picture, camera.worldToScreenPoint({1, 0, 2})), 3);
    EXPECT_EQ(magentaAround(picture, camera.worldToScreenPoint({-1, 0, 2})), 0) << "no mirrored part";

    maker.setEnabled(false);
    picture = draw();
    EXPECT_EQ(magentaAround(picture, camera.worldToScreenPoint({1, 0, 2})), 0);
}

} // namespace
} // namespace seaside::test
