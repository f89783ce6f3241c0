// glTF models: the sample's files load with their parts, colours, pictures and joints; missing,
// unreadable and broken files and missing joints fail with the file named, never a crash.
#include "engine_fixture.h"
#include "platform/reflect/platform_types.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace seaside {
namespace {

namespace fs = std::filesystem;

// Joined at compile time, so the macro has to be a string literal. The sample models are thus
// found from any working directory.
const fs::path kContent = SEASIDE_SOURCE_DIR "/content";

// Gives each test an engine and a temporary directory of its own. Sample models are loaded from
// kContent, files made by a test from root.
class ModelTest : public test::EngineTest {
protected:
    ModelTest() {
        registerPlatformTypes();
        std::string pattern = (fs::temp_directory_path() / "seaside_model_XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, which is why it gets the string's own
        // writable buffer and root is set from it afterwards.
        if (mkdtemp(pattern.data())) root = pattern;
    }
    ~ModelTest() override { fs::remove_all(root); }

    // Makes a model that knows its path but holds no data yet; the test calls load() itself. The
    // counter gives the assets different names: m1, m2 and so on.
    Model& model(const std::string& path) {
        Model& m = engine.assets().create<Model>("m" + std::to_string(++made));
        m.path = path;
        return m;
    }
    void write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes as given, with no line-end translation.
        std::ofstream(root / name, std::ios::binary) << bytes;
    }

    fs::path root;
    int made = 0;
};

TEST_F(ModelTest, ATexturedModelOfTwoPrimitivesLoadsItsPartsAndPicture) {
    Model& log = model("models/log.glb");
    std::string error;
    ASSERT_TRUE(log.load(kContent, error)) << error;
    ASSERT_EQ(log.parts().size(), 2u);
    const ModelPart& bark = log.parts()[0];
    EXPECT_FALSE(bark.tinted);
    EXPECT_NEAR(bark.baseColor.r, 0.45f, 1e-4f);
    // An index into images(); a part without a picture has -1, as the second part below does.
    ASSERT_EQ(bark.image, 0);
    ASSERT_EQ(log.images().size(), 1u);
    // Four bytes per pixel. The cast comes first so that the product is worked out in size_t and
    // not in int.
    EXPECT_EQ(log.images()[0].rgba.size(), size_t(log.images()[0].width) * log.images()[0].height * 4);
    // Texture coordinates and normals run parallel to the vertices, one per vertex.
    EXPECT_EQ(bark.uvs.size(), bark.mesh.vertices().size());
    EXPECT_EQ(bark.mesh.normals().size(), bark.mesh.vertices().size());
    EXPECT_EQ(log.parts()[1].image, -1);
    // A cylinder of radius 0.5 and length 2 along y, like the built-in one it stands in for.
    EXPECT_NEAR(log.bounds().size.y, 2.0f, 0.05f);
    EXPECT_NEAR(log.bounds().size.x, 1.0f, 0.05f);
}

TEST_F(ModelTest, ASkinnedModelNamesItsJointsAndItsTintedDress) {
    Model& girl = model("models/girl.glb");
    // Set before load(), which checks the file against this list.
    girl.requiredJoints = {"Hips", "Head"};
    std::string error;
    ASSERT_TRUE(girl.load(kContent, error)) << error;
    // All the joints of the file are listed, not just the required ones: Spine was not asked for.
    EXPECT_EQ(girl.joints(), (std::vector<std::string>{"Hips", "Spine", "Head"}));
    ASSERT_FALSE(girl.parts().empty());
    EXPECT_TRUE(girl.parts()[0].tinted);
}

TEST_F(ModelTest, MirroringIntoTheEnginesAxesKeepsFrontFacesOutward) {
    // glTF winds its front faces counter-clockwise in right-handed axes; in the engine's
    // left-handed ones a front face's (b - a) x (c - a) points out of it, along its normals.
    Model& rock = model("models/rock.glb");
    std::string error;
    ASSERT_TRUE(rock.load(kContent, error)) << error;
    const Mesh& mesh = rock.parts()[0].mesh;
    // A face counts as outward when its normal points away from this centre, which works for a
    // compact shape such as this rock but would not for one with deep hollows.
    const Vector3 centre = rock.bounds().center;
    int outward = 0, faces = 0;
    for (size_t i = 0; i + 2 < mesh.triangles().size(); i += 3) {
        const Vector3 a = mesh.vertices()[size_t(mesh.triangles()[i])];
        const Vector3 b = mesh.vertices()[size_t(mesh.triangles()[i + 1])];
        const Vector3 c = mesh.vertices()[size_t(mesh.triangles()[i + 2])];
        const Vector3 normal = Vector3::cross(b - a, c - a);
        // A triangle of almost no area has no usable normal, so it is not counted.
        if (normal.length() < 1e-6f) continue;
        ++faces;
        // A third of the sum of the corners is the middle of the face, and the line from the
        // centre to it serves as the outward direction.
        outward += Vector3::dot(normal, (a + b + c) * (1.0f / 3) - centre) > 0 ? 1 : 0;
    }
    // Without this, a mesh with no usable faces would pass the next check as 0 == 0.
    EXPECT_GT(faces, 20);
    EXPECT_EQ(outward, faces);
}

struct BrokenCase {
    const char* name;
    const char* file;     // written under the root, or nullptr
    const char* bytes;
    const char* path;     // the model's path
    const char* expected; // in the error
};

class ModelBroken : public ModelTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(ModelBroken, FailsNamingTheFileAndStaysEmpty) {
    const BrokenCase& c = GetParam();
    // Cases with no file rely on the path itself being wrong.
    if (c.file) write(c.file, c.bytes);
    Model& broken = model(c.path);
    std::string error;
    EXPECT_FALSE(broken.load(root, error));
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // A failed load must leave nothing half read behind, so that no caller can draw part of a
    // model.
    EXPECT_FALSE(broken.loaded());
    EXPECT_TRUE(broken.parts().empty());
}

// The function at the end names the tests after the cases, so the names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelBroken,
    testing::Values(BrokenCase{"Missing", nullptr, "", "models/none.glb", "no such file"},
                    BrokenCase{"NotGltf", "junk.glb", "this is no glTF", "junk.glb", "not a glTF 2.0 file"},
                    BrokenCase{"TruncatedBinary", "cut.glb", "glTF\x02\0\0\0\xff\0\0\0", "cut.glb", "not a glTF"},
                    BrokenCase{"BadJson", "bad.gltf", "{ \"asset\": ", "bad.gltf", "not a glTF 2.0 file"},
                    BrokenCase{"NoTriangles", "empty.gltf", R"({"asset": {"version": "2.0"}})", "empty.gltf",
                               "no triangles"},
                    BrokenCase{"OutsideTheRoot", nullptr, "", "../outside.glb", "leaves the content root"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST_F(ModelTest, AJointTheRagdollNeedsMustBeInTheFile) {
    Model& girl = model("models/girl.glb");
    // Hips is in the file and LeftFoot is not, so the error has to name the missing joint as well
    // as the file.
    girl.requiredJoints = {"Hips", "LeftFoot"};
    std::string error;
    EXPECT_FALSE(girl.load(kContent, error));
    EXPECT_NE(error.find("models/girl.glb"), std::string::npos) << error;
    EXPECT_NE(error.find("\"LeftFoot\""), std::string::npos) << error;
}

TEST_F(ModelTest, LoadAllCountsTheBrokenOnesAndARendererTakesTheModelsBox) {
    Model& rock = model("models/rock.glb");
    model("models/none.glb");
    // Returns the number of models that failed. The broken one must not keep the other from
    // loading.
    EXPECT_EQ(Model::loadAll(engine.assets(), kContent), 1u);
    EXPECT_TRUE(rock.loaded());
    MeshRenderer& renderer = engine.createObject("rock").addComponent<MeshRenderer>();
    // Set as well, to show that the box comes from the model and not from the built-in shape when
    // a renderer has both.
    renderer.mesh = MeshKind::Sphere;
    renderer.model = &rock;
    EXPECT_EQ(renderer.localBounds(), rock.bounds());
}

} // namespace
} // namespace seaside
