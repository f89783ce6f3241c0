// What the window draws of the scene: a lit box on a plane under the sky, where objects land on
// the screen for perspective and orthographic cameras, every renderer kind, what is hidden, and
// see-through colours.
#include "window_fixture.h"

#include "platform/render/line_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/render_settings.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/mesh_text.h"
#include "platform/window/detail/scene_drawer.h"

#include <functional>

namespace seaside::test {
namespace {

class SceneDrawingTest : public WindowTest {
public:
    MeshRenderer& shape(const std::string& name, MeshKind kind, const Vector3& position, const Color& color,
                        bool lit = true) {
        SceneObject& object = engine.createObject(name);
        object.transform().setPosition(position);
        auto& renderer = object.addComponent<MeshRenderer>();
        renderer.mesh = kind;
        renderer.setColor(color);
        if (!lit) renderer.ownMaterial().shader = "unlit";
        return renderer;
    }
};

constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

TEST_F(SceneDrawingTest, ARedBoxOnAGreyPlaneUnderTheSky) {
    mainCamera({0, 1.5f, -5}, {0, 0.5f, 0});
    shape("Box", MeshKind::Box, {0, 0.5f, 0}, kRed);
    shape("Ground", MeshKind::Plane, {0, 0, 0}, kGrey).transform().setLocalScale({5, 1, 5});

    const Picture picture = draw();
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    const Pixel centre = picture.at(kWidth / 2, kHeight / 2);
    // The box's face towards the camera: red, lit by the sun but not at full strength.
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.r, 240);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    EXPECT_TRUE(near(picture.at(2, kHeight - 3), pixelOf(kSkyColor)));
    // The ground below: an even grey, nothing like the sky.
    const Pixel ground = picture.at(2, 2);
    EXPECT_NEAR(ground.r, ground.g, 2);
    EXPECT_NEAR(ground.g, ground.b, 2);
    EXPECT_GT(ground.r, 60);
    // The top face faces the sun more than the front one does.
    const Vector3 top = Camera::main(engine)->worldToScreenPoint({0, 0.999f, 0.2f});
    EXPECT_GT(picture.at(top).r, centre.r + 20);
}

// Where a shape lands on the screen is where the camera's own conversion puts it, for both
// projections: nothing is mirrored or shifted.
TEST_F(SceneDrawingTest, ShapesLandWhereTheCameraPutsThem) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        SceneObject& holder = engine.createObject("Holder");
        Camera& camera = mainCamera({0, 0, -10}, {0, 0, 0});
        camera.transform().setParent(&holder.transform());
        camera.setOrthographic(orthographic);
        camera.setOrthographicSize(4);
        const Color colors[] = {{0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
        const Vector3 places[] = {{2.5f, 1.5f, 0}, {-2, -1, 3}, {0.5f, -1.5f, -4}};
        for (int i = 0; i < 3; ++i)
            shape("Sphere", MeshKind::Sphere, places[i], colors[i], false)
                .transform()
                .setParent(&holder.transform());

        const Picture picture = draw();
        for (int i = 0; i < 3; ++i) {
            const Vector3 at = camera.worldToScreenPoint(places[i]);
            EXPECT_TRUE(near(picture.at(at), pixelOf(colors[i]))) << "sphere " << i;
            // Mirrored through the screen's centre there is only sky.
            EXPECT_TRUE(near(picture.at(Vector2{kWidth - at.x, kHeight - at.y}), pixelOf(kSkyColor)))
                << "sphere " << i;
        }
        engine.destroy(holder);
        engine.frame();
    }
}

// Measures the run of a colour along the screen row through a point.
int widthAt(const Picture& picture, const Vector3& at, const Pixel& color) {
    int width = 0;
    for (int x = 0; x < picture.width; ++x)
        width += within(picture.at(x, static_cast<int>(at.y)), color, 3) ? 1 : 0;
    return width;
}

TEST_F(SceneDrawingTest, AnOrthographicCameraKeepsSizesAtEveryDepth) {
    Camera& camera = mainCamera({0, 0, -5}, {0, 0, 0});
    camera.setOrthographic(true);
    camera.setOrthographicSize(3);
    const Color green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    shape("Near", MeshKind::Box, {-1.5f, 0, 0}, green, false);
    shape("Far", MeshKind::Box, {1.5f, 0, 40}, blue, false);

    const Picture picture = draw();
    const int nearWidth = widthAt(picture, camera.worldToScreenPoint({-1.5f, 0, 0}), pixelOf(green));
    const int farWidth = widthAt(picture, camera.worldToScreenPoint({1.5f, 0, 40}), pixelOf(blue));
    // One unit out of six across 240 pixels of height: 40 pixels, whatever the depth.
    EXPECT_NEAR(nearWidth, 40, 2);
    EXPECT_NEAR(farWidth, 40, 2);

    camera.setOrthographic(false);
    const Picture perspective = draw();
    EXPECT_LT(widthAt(perspective, camera.worldToScreenPoint({1.5f, 0, 40}), pixelOf(blue)),
              widthAt(perspective, camera.worldToScreenPoint({-1.5f, 0, 0}), pixelOf(green)) / 4);
}

struct RendererCase {
    const char* name;
    std::function<void(SceneObject&)> build;
    bool drawn;
};

// Each case puts one renderer in front of the camera, unlit in pure red, and looks at the
// middle of the screen.
TEST_F(SceneDrawingTest, EveryRendererKindIsDrawnAndHiddenOnesAreNot) {
    const Color red{1, 0, 0, 1};
    const auto unlitRed = [&](Renderer& renderer) {
        renderer.setColor(red);
        renderer.ownMaterial().shader = "unlit";
    };
    const auto meshOf = [&](MeshKind kind) {
        return [=](SceneObject& object) {
            auto& renderer = object.addComponent<MeshRenderer>();
            renderer.mesh = kind;
            unlitRed(renderer);
        };
    };
    const std::vector<RendererCase> cases = {
        {"box", meshOf(MeshKind::Box), true},
        {"sphere", meshOf(MeshKind::Sphere), true},
        {"capsule", meshOf(MeshKind::Capsule), true},
        {"cylinder", meshOf(MeshKind::Cylinder), true},
        {"plane turned to the camera",
         [&](SceneObject& object) {
             object.transform().setEulerAngles({-90, 0, 0});
             object.transform().setLocalScale({0.1f, 1, 0.1f});
             meshOf(MeshKind::Plane)(object);
         },
         true},
        {"custom mesh",
         [&](SceneObject& object) {
             Mesh triangle;
             triangle.setVertices({{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}});
             triangle.setTriangles({0, 1, 2});
             object.addComponent<MeshFilter>().setMesh(triangle);
             meshOf(MeshKind::Custom)(object);
         },
         true},
        {"custom mesh without a filter", meshOf(MeshKind::Custom), false},
        {"skinned body",
         [&](SceneObject& object) {
             auto& body = object.addComponent<SkinnedMeshRenderer>();
             unlitRed(body);
         },
         true},
        {"line",
         [&](SceneObject& object) {
             auto& line = object.addComponent<LineRenderer>();
             line.positions = {{-2, 0, 0}, {2, 0, 0}};
             line.width = 0.4f;
             line.lineColor = {1, 0.5f, 0, 1};
             line.setColor({1, 0, 0.5f, 1}); // the line's colour times the material's
         },
         true},
        {"line without width",
         [&](SceneObject& object) {
             auto& line = object.addComponent<LineRenderer>();
             line.positions = {{-2, 0, 0}, {2, 0, 0}};
             line.width = 0;
             unlitRed(line);
         },
         false},
        {"disabled renderer",
         [&](SceneObject& object) {
             meshOf(MeshKind::Box)(object);
             object.getComponent<MeshRenderer>()->setEnabled(false);
         },
         false},
        {"inactive object",
         [&](SceneObject& object) {
             meshOf(MeshKind::Box)(object);
             object.setActive(false);
         },
         false},
        {"zero scale",
         [&](SceneObject& object) {
             meshOf(MeshKind::Box)(object);
             object.transform().setLocalScale({0, 0, 0});
         },
         false},
    };
    mainCamera({0, 0, -4}, {0, 0, 0});
    for (const RendererCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& object = engine.createObject(c.name);
        c.build(object);
        const Picture picture = draw();
        EXPECT_TRUE(near(picture.at(kWidth / 2, kHeight / 2), c.drawn ? pixelOf(red) : pixelOf(kSkyColor)));
        engine.destroy(object);
    }
}

TEST_F(SceneDrawingTest, SeeThroughColoursBlendOverWhatLiesBehind) {
    mainCamera({0, 0, -5}, {0, 0, 0});
    shape("Back", MeshKind::Box, {0, 0, 2}, {1, 0, 0, 1}, false);
    // Drawn before the opaque box in scene order, still blended over it.
    shape("Glass", MeshKind::Box, {0, 0, 0}, {0, 0, 1, 0.5f}, false);

    const Picture picture = draw();
    EXPECT_TRUE(near(picture.at(kWidth / 2, kHeight / 2), {128, 0, 128}, 4));
    // Beside the back box the glass shows the sky through it.
    const Vector3 side = Camera::main(engine)->worldToScreenPoint({0, 0.45f, 0});
    const Pixel sky = pixelOf(kSkyColor);
    EXPECT_TRUE(near(picture.at(side), {sky.r / 2, sky.g / 2, sky.b / 2 + 128}, 4));
}

int countNear(const Picture& picture, const Pixel& color, const Rect& area) {
    int count = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.yMax()); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x)
            count += x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
                     within(picture.at(x, y), color, 30);
    return count;
}

TEST_F(SceneDrawingTest, TextInTheSceneIsDrawnAtItsObjectAndNotBehindTheCamera) {
    Camera& camera = mainCamera({0, 0, -5}, {0, 0, 0});
    SceneObject& sign = engine.createObject("Sign");
    sign.transform().setPosition({2, 1, 0});
    MeshText& text = sign.addComponent<MeshText>();
    text.text = "HELLO";
    text.color = {1, 1, 0, 1};

    Picture picture = draw();
    const Vector3 at = camera.worldToScreenPoint({2, 1, 0});
    const Pixel yellow = pixelOf(text.color);
    EXPECT_GT(countNear(picture, yellow, {at.x - 60, at.y - 20, 120, 40}), 40);
    EXPECT_EQ(countNear(picture, yellow, {0, 0, kWidth, at.y - 30}), 0);

    sign.transform().setPosition({0, 0, -8});
    picture = draw();
    EXPECT_EQ(countNear(picture, yellow, {0, 0, kWidth, kHeight}), 0);
}

TEST_F(SceneDrawingTest, TextInTheSceneIsHiddenByWhatStandsInFrontOfIt) {
    Camera& camera = mainCamera({0, 0, -5}, {0, 0, 0});
    SceneObject& sign = engine.createObject("Sign");
    sign.transform().setPosition({0, 0, 2});
    MeshText& text = sign.addComponent<MeshText>();
    text.text = "HELLO";
    text.color = {1, 1, 0, 1};
    const Pixel yellow = pixelOf(text.color);
    MeshRenderer& wall = shape("Wall", MeshKind::Box, {0, 0, 0}, kGrey);
    wall.transform().setLocalScale({4, 2, 0.2f});
    const Vector3 at = camera.worldToScreenPoint({0, 0, 2});
    const Rect around{at.x - 60, at.y - 20, 120, 40};

    EXPECT_EQ(countNear(draw(), yellow, around), 0) << "behind the wall";
    sign.transform().setPosition({0, 0, -1});
    EXPECT_GT(countNear(draw(), yellow, around), 40) << "in front of it";
}

TEST_F(SceneDrawingTest, WithoutAMainCameraOnlyTheSkyIsDrawn) {
    shape("Box", MeshKind::Box, {0, 0, 0}, kRed);
    const Picture picture = draw();
    EXPECT_TRUE(near(picture.at(kWidth / 2, kHeight / 2), pixelOf(kSkyColor)));
}

// A glTF model draws its parts in their own colours, its picture on the textured one and the
// renderer's colour on a "tint" part, in place of the renderer's shape.
TEST_F(SceneDrawingTest, AModelDrawsItsPartsInsteadOfTheShape) {
    Model& girl = engine.assets().create<Model>("girl");
    girl.path = "models/girl.glb";
    std::string error;
    ASSERT_TRUE(girl.load(SEASIDE_SOURCE_DIR "/content", error)) << error;
    mainCamera({0, 0.4f, -5}, {0, 0.4f, 0});
    MeshRenderer& figure = shape("Girl", MeshKind::Box, {0, 0, 0}, {0.1f, 0.3f, 0.95f, 1}, false);
    figure.model = &girl;

    const Picture picture = draw();
    const Camera& camera = *Camera::main(engine);
    const Pixel dress = picture.at(camera.worldToScreenPoint({0, -0.2f, -0.6f}));
    EXPECT_TRUE(near(dress, pixelOf({0.1f, 0.3f, 0.95f, 1}))) << "the dress in the renderer's colour";
    const Pixel head = picture.at(camera.worldToScreenPoint({0, 0.95f, -0.4f}));  // below the hair
    EXPECT_TRUE(near(head, pixelOf({0.96f, 0.78f, 0.62f, 1}))) << "the face in its own colour";
    // Beside the body, where the box would have been drawn, the sky shows.
    EXPECT_TRUE(near(picture.at(camera.worldToScreenPoint({0.48f, -0.45f, -0.5f})), pixelOf(kSkyColor)));
}

// Shadows of the build's settings: the ground behind a box, away from the sun, is darker than
// the open ground beside it; without the settings there is no shadow.
TEST_F(SceneDrawingTest, TheSunCastsShadowsWhenTheSettingsAskForThem) {
    mainCamera({0, 6, -6}, {0, 0, 2});
    shape("Box", MeshKind::Box, {0, 1, 0}, kRed).transform().setLocalScale({1, 2, 1});
    shape("Ground", MeshKind::Plane, {0, 0, 0}, kGrey).transform().setLocalScale({4, 1, 4});
    // The sun stands behind the camera (towards -z), high and a little right: the shadow falls
    // forward and to the left of the box.
    const Vector3 shaded{-0.7f, 0, 1.6f}, open{2.0f, 0, 1.6f};
    const auto brightness = [](const Pixel& p) { return int(p.r) + p.g + p.b; };

    const Picture plain = draw();
    const Camera& camera = *Camera::main(engine);
    EXPECT_NEAR(brightness(plain.at(camera.worldToScreenPoint(shaded))),
                brightness(plain.at(camera.worldToScreenPoint(open))), 6);

    engine.assets().create<RenderSettings>("Render").shadows = true;
    const Picture shadowed = draw();
    EXPECT_LT(brightness(shadowed.at(camera.worldToScreenPoint(shaded))),
              brightness(shadowed.at(camera.worldToScreenPoint(open))) * 0.85);
}

} // namespace
} // namespace seaside::test
