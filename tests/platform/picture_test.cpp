// Interface pictures: a PNG's bytes are read under the content root; missing, foreign and
// outside files fail naming the file, and a build's broken pictures are counted.
#include "engine_fixture.h"
#include "platform/reflect/platform_types.h"
#include "platform/ui/picture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace seaside {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary content root, which already holds one file with a PNG name and
// GIF bytes. The destructor removes the whole folder.
class PictureTest : public test::EngineTest {
protected:
    PictureTest() {
        registerPlatformTypes();
        std::string pattern = (fs::temp_directory_path() / "seaside_picture_XXXXXX").string();
        // mkdtemp writes the real folder name over the X's in pattern's own buffer, so root is
        // taken from that same string afterwards.
        if (mkdtemp(pattern.data())) root = pattern;
        std::ofstream(root / "not.png", std::ios::binary) << "GIF89a";
    }
    ~PictureTest() override { fs::remove_all(root); }
    Picture& picture(const std::string& path) {
        // The counter gives p1, p2 and so on, so pictures made within one test never share an
        // asset name.
        Picture& p = engine.assets().create<Picture>("p" + std::to_string(++made));
        p.path = path;
        return p;
    }
    fs::path root;
    int made = 0;
};

TEST_F(PictureTest, TheSamplesButtonFaceIsRead) {
    Picture& face = picture("pictures/button.png");
    std::string error;
    ASSERT_TRUE(face.load(SEASIDE_SOURCE_DIR "/content", error)) << error;
    EXPECT_GT(face.bytes().size(), 8u);
    // A PNG signature is 8 bytes long and has 'P' at index 1, after a non-ASCII byte.
    EXPECT_EQ(face.bytes()[1], 'P');
}

TEST_F(PictureTest, BrokenPicturesFailNamingTheFile) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {{"none.png", "no such file"}, {"not.png", "not a PNG file"}, {"../up.png", "leaves the content root"}};
    for (const auto& c : cases) {
        Picture& p = picture(c.path);
        std::string error;
        EXPECT_FALSE(p.load(root, error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_FALSE(p.loaded());
    }
    // The loop left its three failing pictures in the engine's assets, so loading them all again
    // counts 3.
    EXPECT_EQ(Picture::loadAll(engine.assets(), root), 3u);
}

} // namespace
} // namespace seaside
