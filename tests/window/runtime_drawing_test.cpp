// What the window draws of meshes built while running and of sprites: a mesh rebuilt between
// frames shows its new shape, and sprites show their pictures the right way round in both
// projections, blend by alpha in sorting order and hide behind nearer shapes.
#include "window_fixture.h"

#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

namespace seaside::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};

class RuntimeDrawingTest : public WindowTest {
public:
    // Pixels from the top row down, one colour each.
    Texture& texture(const std::string& name, int width, int height, const std::vector<Color>& colors) {
        Rgba8 pixels{width, height, {}};
        for (const Color& c : colors)
            for (float channel : {c.r, c.g, c.b, c.a})
                pixels.pixels.push_back(static_cast<uint8_t>(channel * 255 + 0.5f));
        Texture& made = engine.assets().create<Texture>(name);
        EXPECT_TRUE(made.setPixels(std::move(pixels)));
        return made;
    }
    SpriteRenderer& sprite(const std::string& name, const Vector3& position, Texture* texture,
                           const Vector2& size = {}) {
        SceneObject& object = engine.createObject(name);
        object.transform().setPosition(position);
        auto& renderer = object.addComponent<SpriteRenderer>();
        renderer.sprite = texture;
        renderer.size = size;
        return renderer;
    }
};

TEST_F(RuntimeDrawingTest, AMeshRebuiltWhileRunningIsDrawnInItsNewShape) {
    Camera& camera = mainCamera({0, 0, -5}, {0, 0, 0});
    SceneObject& fan = engine.createObject("Fan");
    Mesh& mesh = fan.addComponent<MeshFilter>().mesh();
    auto& renderer = fan.addComponent<MeshRenderer>();
    renderer.mesh = MeshKind::Custom;
    renderer.setCastShadows(false);
    renderer.setReceiveShadows(false);
    renderer.setColor(kGreen);
    renderer.ownMaterial().shader = "unlit";
    const Vector3 left = camera.worldToScreenPoint({-1.5f, 0, 0});
    const Vector3 right = camera.worldToScreenPoint({1.5f, 0, 0});
    const auto build = [&](float x) {
        mesh.clear();
        mesh.setVertices({{x - 1, -1, 0}, {x, 1, 0}, {x + 1, -1, 0}});
        mesh.setTriangles({0, 1, 2});
        mesh.recalculateNormals();
    };

    build(-1.5f);
    Picture picture = draw();
    EXPECT_TRUE(near(picture.at(left), pixelOf(kGreen)));
    EXPECT_TRUE(near(picture.at(right), pixelOf(kSkyColor)));

    build(1.5f);
    picture = draw();
    EXPECT_TRUE(near(picture.at(left), pixelOf(kSkyColor)));
    EXPECT_TRUE(near(picture.at(right), pixelOf(kGreen)));

    // Cleared, it draws nothing.
    mesh.clear();
    picture = draw();
    EXPECT_TRUE(near(picture.at(right), pixelOf(kSkyColor)));
}

// A 2 x 2 picture: red and green on top, blue and white below.
TEST_F(RuntimeDrawingTest, ASpriteShowsItsPictureUprightInBothProjections) {
    Texture& quarters = texture("T_Quarters", 2, 2, {kRed, kGreen, kBlue, kWhite});
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = mainCamera({0, 0, -10}, {0, 0, 0});
        camera.setOrthographic(orthographic);
        camera.setOrthographicSize(3);
        SpriteRenderer& shown = sprite("Quarters", {0.5f, 0.25f, 0}, &quarters, {4, 2});
        const auto at = [&](float x, float y) { return camera.worldToScreenPoint({0.5f + x, 0.25f + y, 0}); };

        const Picture picture = draw();
        EXPECT_TRUE(near(picture.at(at(-1, 0.5f)), pixelOf(kRed), 6));
        EXPECT_TRUE(near(picture.at(at(1, 0.5f)), pixelOf(kGreen), 6));
        EXPECT_TRUE(near(picture.at(at(-1, -0.5f)), pixelOf(kBlue), 6));
        EXPECT_TRUE(near(picture.at(at(1, -0.5f)), pixelOf(kWhite), 6));
        EXPECT_TRUE(near(picture.at(at(-2.3f, 0)), pixelOf(kSkyColor)));
        EXPECT_TRUE(near(picture.at(at(0, 1.2f)), pixelOf(kSkyColor)));
        engine.destroy(shown.object());
        engine.destroy(camera.object());
    }
}

TEST_F(RuntimeDrawingTest, SpritesBlendInSortingOrderAndHideBehindNearerShapes) {
    Camera& camera = mainCamera({0, 0, -10}, {0, 0, 0});
    camera.setOrthographic(true);
    camera.setOrthographicSize(3);
    // The back layer is nearer the camera but sorted first: the front one blends over it.
    SpriteRenderer& back = sprite("Back", {0, 0, -1}, nullptr, {4, 4});
    back.color = kRed;
    back.sortingOrder = -1;
    SpriteRenderer& front = sprite("Front", {0, 0, 1}, nullptr, {2, 2});
    front.color = {0, 0, 1, 0.5f};
    const Vector3 middle = camera.worldToScreenPoint({0, 0, 0});
    const Vector3 edge = camera.worldToScreenPoint({1.6f, 0, 0});

    Picture picture = draw();
    EXPECT_TRUE(near(picture.at(middle), {128, 0, 128}, 4));
    EXPECT_TRUE(near(picture.at(edge), pixelOf(kRed)));

    // Sorted after it, the opaque red covers the blue.
    back.sortingOrder = 2;
    picture = draw();
    EXPECT_TRUE(near(picture.at(middle), pixelOf(kRed)));

    // Transparent pixels of a picture let what is behind show; hidden sprites are not drawn.
    Texture& clear = texture("T_Clear", 1, 1, {{1, 1, 1, 0}});
    back.sprite = &clear;
    picture = draw();
    const Pixel sky = pixelOf(kSkyColor);
    EXPECT_TRUE(near(picture.at(middle), {sky.r / 2, sky.g / 2, sky.b / 2 + 128}, 4));
    EXPECT_TRUE(near(picture.at(edge), pixelOf(kSkyColor)));
    front.setEnabled(false);
    picture = draw();
    EXPECT_TRUE(near(picture.at(middle), pixelOf(kSkyColor)));

    // A box between the camera and a sprite hides it.
    front.setEnabled(true);
    front.color = kBlue;
    SceneObject& box = engine.createObject("Box");
    box.transform().setPosition({0, 0, -3});
    auto& shape = box.addComponent<MeshRenderer>();
    shape.setColor(kGreen);
    shape.ownMaterial().shader = "unlit";
    picture = draw();
    EXPECT_TRUE(near(picture.at(middle), pixelOf(kGreen)));
}

} // namespace
} // namespace seaside::test
