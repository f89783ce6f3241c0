// Pictures and sprites: PNG decoding into RGBA8, picture files under the content root, pixels made
// in code, and the size and bounds of a sprite from its picture, its own size or neither.
#include "engine_fixture.h"
#include "platform/content/content.h"
#include "platform/reflect/platform_types.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

#include <gmock/gmock.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <fstream>

namespace seaside {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A PNG of the given channels (1 grey, 2 grey + alpha, 3 RGB, 4 RGBA), rows from the top.
std::vector<uint8_t> png(int width, int height, int channels, const std::vector<uint8_t>& pixels) {
    // The PNG library hands over its output through a callback, possibly in several chunks, so
    // each chunk is appended to the end of the vector that the context pointer carries. Rows are
    // packed without padding, at width * channels bytes each, so `pixels` must hold at least
    // height times that many bytes.
    std::vector<uint8_t> bytes;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &bytes, width, height, channels, pixels.data(), width * channels);
    return bytes;
}

// Encodes two pixels in each layout and decodes them again. Two different pixels in a 2 x 1
// picture also show swapped or repeated pixels, which a single one would hide.
TEST(PngDecoding, EveryChannelLayoutComesOutAsRgba8) {
    struct Case {
        const char* name;
        int channels;
        std::vector<uint8_t> pixels; // 2 x 1
        std::vector<uint8_t> rgba;
    };
    // Grey is copied into red, green and blue, and a layout without alpha gets 255. So grey 200
    // comes out as 200, 200, 200, 255, while grey 200 with alpha 128 keeps its 128. A pixel of
    // alpha 0 keeps its colour: 10, 0 becomes 10, 10, 10, 0.
    const Case cases[] = {
        {"grey", 1, {10, 200}, {10, 10, 10, 255, 200, 200, 200, 255}},
        {"grey and alpha", 2, {10, 0, 200, 128}, {10, 10, 10, 0, 200, 200, 200, 128}},
        {"rgb", 3, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"rgba", 4, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<Rgba8> picture = decodePng(png(2, 1, c.channels, c.pixels), error);
        // Stops the test here on a failed decode, because the checks below read through the
        // optional.
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width, 2);
        EXPECT_EQ(picture->height, 1);
        EXPECT_EQ(picture->pixels, c.rgba);
    }
}

TEST(PngDecoding, BytesThatAreNoWholePngAreRefusedWithAReason) {
    // 4 x 4 pixels of 3 bytes make the 48 bytes given here. The last two cases are cut from this
    // valid file, so that only their length is at fault.
    const std::vector<uint8_t> good = png(4, 4, 3, std::vector<uint8_t>(48, 9));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // The two kinds of failure have different messages. Bytes that do not begin with the
    // eight-byte PNG signature are no PNG at all. The first eight bytes of `good` pass that check
    // and then fail in the decoder, as does the first half of the file.
    const Case cases[] = {
        {"empty", {}, "not a PNG file"},
        {"another format", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG file"},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8), "cannot be decoded"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), "cannot be decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(decodePng(c.bytes, error));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

// Gives each test its own temporary directory, with the content root one level below it. That
// level lets a test put a file beside the root and check that a path cannot climb out to it.
class TextureFileTest : public test::EngineTest {
public:
    TextureFileTest() {
        registerPlatformTypes();
        // mkdtemp replaces the six X characters in place with a unique ending, so it needs a
        // writable buffer, and `pattern` holds the real directory name only after the call.
        std::string pattern = (fs::temp_directory_path() / "seaside_texture_XXXXXX").string();
        if (mkdtemp(pattern.data())) base = pattern;
        root = base / "content";
        fs::create_directories(root);
    }
    // Removing `base` takes the content root inside it along, as well as files written beside the
    // root.
    ~TextureFileTest() override { fs::remove_all(base); }

    // Missing folders are made first, since opening an output stream does not create them. An
    // empty `under` stands for the content root. The stream is a temporary, so it is flushed and
    // closed at the end of its statement and the file is complete when the method returns.
    void write(const std::string& relative, const std::vector<uint8_t>& bytes, const fs::path& under = {}) {
        const fs::path file = (under.empty() ? root : under) / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void text(const std::string& relative, const std::string& body) {
        write(relative, std::vector<uint8_t>(body.begin(), body.end()));
    }
    // Only makes the asset and sets its path; nothing is read until the test calls load with a
    // root. A test can therefore check the state before loading.
    Texture& texture(const std::string& name, const std::string& path) {
        Texture& made = engine.assets().create<Texture>(name);
        made.path = path;
        return made;
    }

    fs::path base;
    fs::path root;
};

// The version counts changes of the pixels: 0 before a load, 1 after the first, 2 after setPixels.
// Code that keeps a copy of the picture can compare versions to see that its copy is old.
TEST_F(TextureFileTest, ATextureDecodesItsFileOnceAndMovesItsVersionOn) {
    write("pictures/dot.png", png(3, 2, 4, std::vector<uint8_t>(24, 77)));
    Texture& dot = texture("T_Dot", "pictures/dot.png");
    EXPECT_EQ(dot.version(), 0u);
    std::string error;
    ASSERT_TRUE(dot.load(root, error)) << error;
    EXPECT_EQ(dot.width(), 3);
    EXPECT_EQ(dot.height(), 2);
    EXPECT_EQ(dot.pixels(), std::vector<uint8_t>(24, 77));
    EXPECT_EQ(dot.version(), 1u);
    // With the file gone, a second load can succeed only if it uses the pixels it already has. The
    // version stays at 1, since nothing changed.
    fs::remove(root / "pictures/dot.png");
    EXPECT_TRUE(dot.load(root, error));
    EXPECT_EQ(dot.version(), 1u);
    ASSERT_TRUE(dot.setPixels({1, 1, {1, 2, 3, 4}}));
    EXPECT_EQ(dot.version(), 2u);
}

// The sample's button face, which interface images draw, is a picture like any sprite's.
TEST_F(TextureFileTest, TheSamplesButtonFaceDecodes) {
    Texture& face = texture("P_Button", "pictures/button.png");
    std::string error;
    // SEASIDE_SOURCE_DIR is a string literal joined to "/content" by the compiler, so this test
    // reads the real content folder and not the temporary root.
    ASSERT_TRUE(face.load(SEASIDE_SOURCE_DIR "/content", error)) << error;
    EXPECT_GT(face.width(), 1);
    EXPECT_GT(face.height(), 1);
    EXPECT_EQ(face.pixels().size(), static_cast<size_t>(face.width()) * face.height() * 4);
}

TEST_F(TextureFileTest, PathsKeepInsideTheRootAndFaultsNameTheFile) {
    // This is a valid picture that really exists one level above the root, so the "../outside.png"
    // case can fail only because of where its path leads, not for want of a file.
    write("outside.png", png(1, 1, 3, {1, 2, 3}), base);
    write("pictures/bad.png", {'n', 'o', 'p', 'e'});
    struct Case {
        const char* path;
        const char* error;
    };
    // The first two paths are acceptable and fail on the file itself, so their messages start with
    // the path and name the texture. The next two are refused for the form of the path, and the
    // last for having none.
    const Case cases[] = {
        {"pictures/missing.png", "pictures/missing.png: texture T: no such file"},
        {"pictures/bad.png", "pictures/bad.png: texture T: not a PNG file (no PNG signature)"},
        {"../outside.png", "\"../outside.png\" leaves the content root"},
        {"/etc/passwd", "\"/etc/passwd\" is an absolute path"},
        {"", "texture T: no path given"},
    };
    for (const Case& c : cases) {
        std::string error;
        Texture& named = texture("T", c.path);
        EXPECT_FALSE(named.load(root, error)) << c.path;
        EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_FALSE(named.loaded());
        // Every case uses the name "T" again, so the assets are emptied between cases. This comes
        // after the last use of `named`, which refers to one of them.
        engine.assets().clear();
    }
}

TEST_F(TextureFileTest, PixelsMadeInCodeMustFillTheirSize) {
    Texture& made = engine.assets().create<Texture>("T_Made");
    // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes, so 15 is one short. In the next line no bytes
    // would match 0 * 2 * 4 = 0, yet an empty side is refused too. Each refusal logs one error.
    EXPECT_FALSE(made.setPixels({2, 2, std::vector<uint8_t>(15)}));
    EXPECT_FALSE(made.setPixels({0, 2, {}}));
    EXPECT_FALSE(made.loaded());
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "texture T_Made: 15 bytes do not make a 2 x 2 RGBA picture"));
}

// Goes the whole way from files to a sprite: the build lists its scene and asset folder, the asset
// file declares textures by name, and the scene's sprite refers to one of those names.
TEST_F(TextureFileTest, ABuildsSpritesShowTheirDeclaredPictures) {
    write("pictures/hill.png", png(64, 32, 4, std::vector<uint8_t>(64 * 32 * 4, 200)));
    text("build.json", R"({ "format": 1, "scenes": ["scenes/a.scene.json"], "assets": ["assets/"] })");
    text("assets/pictures.asset.json", R"({ "format": 1, "assets": [
        { "type": "Texture", "name": "T_Hill", "path": "pictures/hill.png" },
        { "type": "Texture", "name": "T_Missing", "path": "pictures/missing.png" } ] })");
    text("scenes/a.scene.json", R"({ "format": 1, "objects": [
        { "name": "Hill", "scale": [2, 1, 1], "components": [
          { "type": "SpriteRenderer", "sprite": "T_Hill", "pixelsPerUnit": 16, "sortingOrder": -2 } ] } ] })");
    Content content(engine);
    ASSERT_TRUE(content.loadBuild(root)) << content.issues().front().text();
    // One of the two declared textures loads. The missing file costs one error and is left out of
    // the returned count, but does not keep the other from loading.
    EXPECT_EQ(loadTextures(engine.assets(), content.root()), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "pictures/missing.png: texture T_Missing: no such file"));
    ASSERT_TRUE(engine.loadSceneNow(0));
    const SpriteRenderer* sprite = engine.findFirst<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sortingOrder, -2);
    // 64 x 32 pixels at 16 per unit draw as 4 x 2 units. drawnSize leaves out the object's scale,
    // while bounds applies it: the x scale of 2 makes the width 8, and a flat sprite has depth 0.
    EXPECT_EQ(sprite->drawnSize(), (Vector2{4, 2}));
    EXPECT_EQ(sprite->bounds().size, (Vector3{8, 2, 0}));
}

// ---- Sprite sizes -------------------------------------------------------------------------------

TEST_F(TextureFileTest, ASpritesSizeComesFromItselfItsPictureOrIsOneUnit) {
    Texture& picture = engine.assets().create<Texture>("T_Wide");
    ASSERT_TRUE(picture.setPixels({300, 100, std::vector<uint8_t>(300 * 100 * 4)}));
    Texture& unloaded = engine.assets().create<Texture>("T_Unloaded");
    struct Case {
        const char* name;
        Texture* sprite;
        Vector2 size;
        float pixelsPerUnit;
        Vector2 drawn;
    };
    // A size of zero means none was set. Then the picture decides, 300 / 100 = 3 units wide, and
    // without loaded pixels the sprite is one unit square. A negative size mirrors, but its extent
    // is positive. For zero pixels per unit the expected 3e6 is 300 / 0.0001, so the divisor is
    // held at 0.0001.
    const Case cases[] = {
        {"picture at 100 per unit", &picture, {}, 100, {3, 1}},
        {"picture at 50 per unit", &picture, {}, 50, {6, 2}},
        {"own size wins", &picture, {2, 5}, 100, {2, 5}},
        {"mirrored size measures its extent", nullptr, {-2, 1}, 100, {2, 1}},
        {"no picture", nullptr, {}, 100, {1, 1}},
        {"picture not loaded", &unloaded, {}, 100, {1, 1}},
        {"pixels per unit held above zero", &picture, {}, 0, {3e6f, 1e6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = engine.createObject("Sprite");
        auto& sprite = o.addComponent<SpriteRenderer>();
        sprite.sprite = c.sprite;
        sprite.size = c.size;
        sprite.pixelsPerUnit = c.pixelsPerUnit;
        EXPECT_EQ(sprite.drawnSize(), c.drawn);
        EXPECT_EQ(sprite.localBounds(), (Bounds{Vector3::zero(), {c.drawn.x, c.drawn.y, 0}}));
        engine.destroy(o);
    }
    // Bounds in the world hold the turned, scaled quad.
    SceneObject& turned = engine.createObject("Turned");
    // The 3 x 1 quad is scaled to 6 x 2, and the quarter turn about z swaps its sides, so the box
    // around it is 2 wide and 6 high. The quad turns about its middle, so the centre stays at x =
    // 10.
    turned.transform().setPosition({10, 0, 0});
    turned.transform().setEulerAngles({0, 0, 90});
    turned.transform().setLocalScale({2, 2, 2});
    auto& sprite = turned.addComponent<SpriteRenderer>();
    sprite.size = {3, 1};
    const Bounds world = sprite.bounds();
    EXPECT_NEAR(world.center.x, 10, 1e-5f);
    EXPECT_NEAR(world.size.x, 2, 1e-4f);
    EXPECT_NEAR(world.size.y, 6, 1e-4f);
}

} // namespace
} // namespace seaside
