// Renderers and materials: a renderer's own material copy against the shared asset, swaps and
// copies, the bounds of every shape, meshes built in code, line renderers, and loading them all
// from content files.
#include "engine_fixture.h"
#include "platform/content/content.h"
#include "platform/reflect/platform_types.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace seaside {
namespace {

// Checks what renderers show and how large they are, from a single material up to a scene read
// from disk. A renderer points at a shared material asset and may hold a copy of its own, which
// then decides its look; the material tests change one side and read the other. The bounds tests
// place shapes through their transforms and compare world-space boxes, and the mesh tests feed
// lists that must fit each other. Line renderers get a fixture built on the common one. The last
// test writes a small build to a temporary folder and loads it into a second engine.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Compares each axis separately against an absolute tolerance, so a failure names the axis that is
// off.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Supplies two named materials with different colours, created through the engine's assets. The
// pointers are borrowed, and tests may recolour the materials freely because each test gets a new
// fixture.
class RenderTest : public test::EngineTest {
protected:
    RenderTest() {
        registerPlatformTypes();
        red = &engine.assets().create<Material>("M_Red");
        red->color = kRed;
        blue = &engine.assets().create<Material>("M_Blue");
        blue->color = kBlue;
    }

    // Makes a new object for each call, even when a name repeats. A null material is accepted and
    // leaves the renderer on the default one.
    MeshRenderer& meshRenderer(const std::string& name, Material* material) {
        auto& renderer = engine.createObject(name).addComponent<MeshRenderer>();
        renderer.setMaterial(material);
        return renderer;
    }

    Material* red = nullptr;
    Material* blue = nullptr;
};

// ---- Materials -----------------------------------------------------------------------------------

TEST_F(RenderTest, OwnColourStaysOnItsRendererAndSharedColourReachesTheOthers) {
    MeshRenderer& car = meshRenderer("car", red);
    MeshRenderer& bus = meshRenderer("bus", red);

    car.setColor(kGreen);
    EXPECT_EQ(car.color(), kGreen);
    EXPECT_TRUE(car.hasOwnMaterial());
    EXPECT_EQ(bus.color(), kRed);
    EXPECT_EQ(red->color, kRed) << "a renderer's colour leaked into the shared asset";
    EXPECT_EQ(car.material(), red) << "the asset stays assigned beside the copy";

    // Asked for directly, the shared asset changes every renderer that has no copy of its own.
    red->color = kBlue;
    EXPECT_EQ(bus.color(), kBlue);
    EXPECT_EQ(car.color(), kGreen);
}

TEST_F(RenderTest, OwnMaterialStartsAsACopyOfTheAsset) {
    red->shader = "unlit";
    MeshRenderer& car = meshRenderer("car", red);
    Material& own = car.ownMaterial();
    EXPECT_NE(&own, red);
    EXPECT_EQ(own.color, kRed);
    EXPECT_EQ(own.shader, "unlit");
    // Addresses are compared, not colours: a second copy would look the same but lose changes made
    // through the first reference.
    EXPECT_EQ(&car.ownMaterial(), &own) << "the copy is made once";
    EXPECT_EQ(&car.shownMaterial(), &own);
}

TEST_F(RenderTest, RendererWithoutMaterialShowsTheDefaultAndRecoloursOnlyItself) {
    MeshRenderer& plain = meshRenderer("plain", nullptr);
    MeshRenderer& other = meshRenderer("other", nullptr);
    EXPECT_EQ(plain.color(), kWhite);
    EXPECT_EQ(plain.shownMaterial().name(), "Default-Material");

    plain.setColor(kRed);
    EXPECT_EQ(plain.color(), kRed);
    EXPECT_EQ(other.color(), kWhite);
    // The default material is shared by all renderers without one, so a colour written into it
    // would show up on each of them.
    EXPECT_EQ(Material::defaultMaterial().color, kWhite);
}

TEST_F(RenderTest, SwappingTheMaterialDropsTheOwnCopy) {
    MeshRenderer& car = meshRenderer("car", red);
    // The renderer needs a copy before the swap; otherwise there would be nothing for the swap to
    // discard.
    car.setColor(kGreen);
    car.setMaterial(blue);
    EXPECT_FALSE(car.hasOwnMaterial());
    EXPECT_EQ(car.material(), blue);
    EXPECT_EQ(car.color(), kBlue);
    blue->color = kRed;
    EXPECT_EQ(car.color(), kRed) << "after a swap the renderer shares the new asset";
}

TEST_F(RenderTest, CopyingTheMaterialTakesTheSourcesLook) {
    struct Case {
        const char* name;
        bool sourceHasOwnColour;
        Color expected;
        bool sharesAsset; // a later change of the asset reaches the target
    };
    const Case cases[] = {
        {"shared asset only", false, kRed, true},
        {"own copy of the source", true, kGreen, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ends with the asset turned white, so its colour is set back before
        // each pass.
        red->color = kRed;
        auto& girl = engine.createObject("girl").addComponent<SkinnedMeshRenderer>();
        girl.setMaterial(red);
        if (c.sourceHasOwnColour) girl.setColor(kGreen);
        MeshRenderer& seat = meshRenderer("seat", blue);
        // The target starts with a different asset and a copy of its own, so the call has to
        // replace both to pass.
        seat.setColor(kWhite);

        seat.copyMaterialFrom(girl);
        EXPECT_EQ(seat.material(), red);
        EXPECT_EQ(seat.color(), c.expected);
        EXPECT_EQ(seat.hasOwnMaterial(), c.sourceHasOwnColour);
        // Recolouring the asset tells sharing from copying: a target that shares turns white,
        // while one with its own copy stays green.
        red->color = kWhite;
        EXPECT_EQ(seat.color(), c.sharesAsset ? kWhite : c.expected);

        // From now on the two stay apart.
        seat.setColor(kBlue);
        // Without a colour of its own the source shows the asset, which is white by now; with one
        // it is still green. Blue here would mean both renderers held the same copy.
        EXPECT_EQ(girl.color(), c.sourceHasOwnColour ? kGreen : kWhite);
        seat.copyMaterialFrom(seat);
        EXPECT_EQ(seat.color(), kBlue) << "copying from itself changes nothing";
    }
}

TEST_F(RenderTest, CloneGetsItsOwnCopyOfTheOwnMaterial) {
    MeshRenderer& original = meshRenderer("box", red);
    original.setColor(kGreen);
    SceneObject& clone = engine.instantiate(original.object());
    auto* copy = clone.getComponent<MeshRenderer>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->material(), red);
    EXPECT_EQ(copy->color(), kGreen);
    // Equal colours alone could come from one shared copy, so the clone is changed and the
    // original read again.
    copy->setColor(kBlue);
    EXPECT_EQ(original.color(), kGreen);
}

// ---- Visibility and bounds -----------------------------------------------------------------------

TEST_F(RenderTest, VisibleFollowsTheSwitchAndTheObject) {
    MeshRenderer& box = meshRenderer("box", red);
    EXPECT_TRUE(box.visible());
    box.setEnabled(false);
    EXPECT_FALSE(box.visible());
    box.setEnabled(true);
    // The renderer's own switch is back on, so only the inactive object can hide it here.
    box.object().setActive(false);
    EXPECT_FALSE(box.visible());
}

TEST_F(RenderTest, BuiltInShapesAreBoundedInWorldSpace) {
    struct Case {
        MeshKind kind;
        Vector3 size; // at scale (2, 1, 3)
    };
    // Sizes are the unscaled shape times the scale: a capsule of (1, 2, 1) gives (2, 2, 3), and a
    // plane of (10, 0, 10) gives (20, 0, 30). A custom shape without a mesh filter has no size but
    // still sits at the object's position.
    const Case cases[] = {
        {MeshKind::Box, {2, 1, 3}},      {MeshKind::Sphere, {2, 1, 3}},  {MeshKind::Capsule, {2, 2, 3}},
        {MeshKind::Cylinder, {2, 2, 3}}, {MeshKind::Plane, {20, 0, 30}}, {MeshKind::Custom, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kMeshKindNames[static_cast<int>(c.kind)]);
        MeshRenderer& renderer = meshRenderer("shape", red);
        renderer.mesh = c.kind;
        renderer.transform().setPosition({1, 2, 3});
        renderer.transform().setLocalScale({2, 1, 3});
        const Bounds bounds = renderer.bounds();
        expectNear(bounds.center, {1, 2, 3});
        expectNear(bounds.size, c.size);
    }
}

TEST_F(RenderTest, RotatedBoxBoundsHoldEveryCorner) {
    MeshRenderer& box = meshRenderer("box", red);
    box.transform().setEulerAngles({0, 45, 0});
    const Bounds bounds = box.bounds();
    // Turned by 45 degrees, the unit square seen from above reaches half its diagonal each way, so
    // x and z grow from 1 to about 1.414 while the height stays 1.
    const float diagonal = std::sqrt(2.0f);
    expectNear(bounds.size, {diagonal, 1, diagonal});
}

TEST_F(RenderTest, CustomShapeIsBoundedByTheMeshFilter) {
    SceneObject& object = engine.createObject("view");
    auto& filter = object.addComponent<MeshFilter>();
    auto& renderer = object.addComponent<MeshRenderer>();
    renderer.mesh = MeshKind::Custom;
    // The points span -1 to 2 in x and 0 to 4 in z at height 0; the move below lifts the whole box
    // to y = 1.
    ASSERT_TRUE(filter.mesh().setVertices({{0, 0, 0}, {-1, 0, 4}, {2, 0, 4}}));
    object.transform().setPosition({0, 1, 0});
    const Bounds bounds = renderer.bounds();
    expectNear(bounds.min(), {-1, 1, 0});
    expectNear(bounds.max(), {2, 1, 4});
}

// ---- Meshes --------------------------------------------------------------------------------------

// A unit quad on the ground, its triangles clockwise seen from above.
Mesh groundQuad() {
    Mesh mesh("Quad");
    mesh.setVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    mesh.setTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

TEST_F(RenderTest, RecalculatedNormalsFaceTheFront) {
    Mesh mesh = groundQuad();
    mesh.recalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 4u);
    for (const Vector3& normal : mesh.normals())
        expectNear(normal, Vector3::up());
}

TEST_F(RenderTest, NormalsOfASharedEdgeAreTheMeanOfItsFaces) {
    // A roof: two faces meeting along the z axis, tilted 45 degrees each way.
    Mesh roof("Roof");
    // Vertices 0 and 1 form the ridge, 2 and 3 the right eave, 4 and 5 the left one. Vertex 6
    // belongs to no triangle.
    roof.setVertices({{0, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {-1, 0, 1}, {5, 5, 5}});
    roof.setTriangles({0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 1});
    roof.recalculateNormals();
    // Each face leans equally between up and sideways, so both parts of its unit normal are the
    // root of one half, about 0.707.
    const float s = std::sqrt(0.5f);
    // Vertex 0 lies in two triangles of each slope, so the sideways parts cancel and only up
    // remains after normalising.
    expectNear(roof.normals()[0], Vector3::up());
    expectNear(roof.normals()[3], {s, s, 0});
    expectNear(roof.normals()[4], {-s, s, 0});
    EXPECT_EQ(roof.normals()[6], Vector3::zero()) << "a vertex in no triangle";
}

TEST_F(RenderTest, BadTrianglesAreRefusedAndLeaveTheMeshAsItWas) {
    struct Case {
        const char* name;
        std::vector<int32_t> triangles;
        const char* message;
    };
    // The quad has vertices 0 to 3, so 4 is the first index past the end and -1 the first before
    // the start.
    const Case cases[] = {
        {"count not a multiple of 3", {0, 1, 2, 3}, "not a multiple of 3"},
        {"index past the vertices", {0, 1, 4}, "outside its 4 vertices"},
        {"negative index", {0, -1, 2}, "outside its 4 vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors from an earlier case would otherwise satisfy the message checks of this one.
        log.clear();
        Mesh mesh = groundQuad();
        EXPECT_FALSE(mesh.setTriangles(c.triangles));
        // The old list must survive whole, since a partly replaced one could mix good and bad
        // indices.
        EXPECT_EQ(mesh.triangles(), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
        EXPECT_TRUE(log.contains(LogLevel::Error, "mesh 'Quad'"));
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message));
    }
}

TEST_F(RenderTest, VerticesTooFewForTheTrianglesAreRefused) {
    Mesh mesh = groundQuad();
    // The quad's triangles reach index 3 and so need at least four vertices; accepting two would
    // leave them pointing past the end.
    EXPECT_FALSE(mesh.setVertices({{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(mesh.vertices().size(), 4u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "its triangles use vertex 3"));

    // Cleared first, any new vertex list fits.
    mesh.clear();
    // Clearing removes the geometry but not the name, which the error messages use to identify the
    // mesh.
    EXPECT_EQ(mesh.name(), "Quad");
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_TRUE(mesh.setVertices({{0, 0, 0}, {1, 0, 0}}));
}

TEST_F(RenderTest, NormalsFollowTheVertexCount) {
    Mesh mesh = groundQuad();
    mesh.recalculateNormals();
    // The new quad is twice as wide but has as many vertices, so each old normal still has a
    // vertex to belong to.
    EXPECT_TRUE(mesh.setVertices({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}}));
    EXPECT_EQ(mesh.normals().size(), 4u) << "same count keeps them";
    mesh.clear();
    mesh.setVertices({{0, 0, 0}});
    EXPECT_TRUE(mesh.normals().empty());
    // Normals pair with vertices by index, so a list of two for a single vertex is refused.
    EXPECT_FALSE(mesh.setNormals({Vector3::up(), Vector3::up()}));
    EXPECT_TRUE(mesh.setNormals({Vector3::up()}));
}

// ---- Line renderers ------------------------------------------------------------------------------

class RenderLineTest : public RenderTest {
protected:
    // The base constructor runs first, so the engine and the registered types are ready when the
    // line is added. The component belongs to its object and is only referred to here.
    RenderLineTest() : line(engine.createObject("aim").addComponent<LineRenderer>()) {}
    LineRenderer& line;
};

TEST_F(RenderLineTest, PointCountGrowsWithOriginsAndShrinksFromTheEnd) {
    line.positions = {{1, 0, 0}, {2, 0, 0}};
    line.setPositionCount(4);
    EXPECT_EQ(line.positions, (std::vector<Vector3>{{1, 0, 0}, {2, 0, 0}, {}, {}}));
    line.setPositionCount(1);
    EXPECT_EQ(line.positions, (std::vector<Vector3>{{1, 0, 0}}));
    // A negative count is treated as zero and empties the line.
    line.setPositionCount(-3);
    EXPECT_EQ(line.positionCount(), 0);
}

TEST_F(RenderLineTest, PointsOutsideTheLineAreRefusedWithTheObjectsName) {
    line.setPositionCount(2);
    // With two points the valid indices are 0 and 1, so these are the nearest ones outside on
    // either side.
    for (int index : {-1, 2}) {
        SCOPED_TRACE(index);
        log.clear();
        line.setPosition(index, {9, 9, 9});
        EXPECT_TRUE(log.contains(LogLevel::Error, "LineRenderer on 'aim'"));
        EXPECT_EQ(line.position(index), Vector3::zero());
    }
    // Neither refused write may have changed a point or made the list longer.
    EXPECT_EQ(line.positions, (std::vector<Vector3>{{}, {}}));
    line.setPosition(1, {0, 0, 5});
    EXPECT_EQ(line.position(1), (Vector3{0, 0, 5}));
}

TEST_F(RenderLineTest, LocalPointsMoveWithTheObject) {
    line.useWorldSpace = false;
    line.positions = {{0, 0, 0}, {0, 0, 3}, {4, 0, 3}};
    line.transform().setPosition({10, 0, 0});
    expectNear(line.worldPosition(2), {14, 0, 3});
    // The segments measure 3 and 4, and the object's move does not alter their length.
    EXPECT_NEAR(line.length(), 7, 1e-5f);
    line.loop = true;
    // Closing the loop adds the way back from (4, 0, 3) to the origin, which is 5, so 3 + 4 + 5 =
    // 12.
    EXPECT_NEAR(line.length(), 12, 1e-5f) << "the closing segment counts when it loops";
    line.useWorldSpace = true;
    // In world space the stored point is used as it is, and the object's offset of 10 no longer
    // counts.
    expectNear(line.worldPosition(2), {4, 0, 3});
}

TEST_F(RenderLineTest, BoundsHoldThePointsAndHalfTheWidth) {
    line.width = 0.5f;
    line.positions = {{0, 0, 0}, {2, 1, 4}};
    // The points are in world space, so turning the object must leave the box unchanged.
    line.transform().setEulerAngles({0, 30, 0});
    const Bounds world = line.bounds();
    // Half of the 0.5 width is added on every side: 0 - 0.25 at the low corner, and 2, 1 and 4
    // plus 0.25 at the high one.
    expectNear(world.min(), {-0.25f, -0.25f, -0.25f});
    expectNear(world.max(), {2.25f, 1.25f, 4.25f});
    line.positions.clear();
    // An empty line gets no padding either, so its width alone does not give it a size.
    EXPECT_EQ(line.bounds().size, Vector3::zero());
}

// ---- Content files -------------------------------------------------------------------------------

TEST_F(RenderTest, RenderersAndMaterialsLoadFromContent) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "seaside_render_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the string
    // holds the real folder name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    auto write = [&](const fs::path& relative, std::string_view text) {
        fs::create_directories((root / relative).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before loading begins.
        std::ofstream(root / relative, std::ios::binary) << text;
    };
    write("build.json", R"({ "format": 1, "scenes": ["scenes/main.scene.json"], "assets": ["assets/"] })");
    write("assets/looks.asset.json", R"({ "format": 1, "assets": [
      { "type": "Material", "name": "M_DressRed", "color": [1, 0, 0, 1], "shader": "unlit" } ] })");
    write("scenes/main.scene.json", R"({ "format": 1, "objects": [
      { "id": "girl", "components": [
          { "type": "SkinnedMeshRenderer", "material": "M_DressRed", "castShadows": false },
          { "type": "Animator" } ] },
      { "id": "ball", "components": [ { "type": "MeshRenderer", "mesh": "Sphere", "enabled": false } ] },
      { "id": "aim", "components": [
          { "type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 5]], "width": 0.2, "loop": true,
            "lineColor": [0, 1, 0, 1] } ] } ] })");

    // A separate engine keeps the fixture's materials out of the lookups, and its preferences and
    // analytics stay in memory.
    Engine local(EngineConfig{.memoryPrefs = true, .memoryAnalytics = true});
    Content content(local);
    // The scene is loaded only if the build was read, because index 0 refers to the build's scene
    // list.
    const bool loaded = content.loadBuild(root / "build.json") && local.loadSceneNow(0);
    std::string issues;
    for (const ContentIssue& issue : content.issues())
        issues += issue.text() + "\n";
    // The folder is removed before the assertion, since a failed ASSERT leaves the test at once
    // and would skip the removal. The issues are already gathered as text by then.
    fs::remove_all(root);
    ASSERT_TRUE(loaded) << issues;

    auto* dress = local.assets().find<Material>("M_DressRed");
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(dress->shader, "unlit");
    auto* body = local.findByName("girl")->getComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    // The scene names its material by text, so comparing pointers shows it was resolved to the
    // loaded asset and not to a lookalike.
    EXPECT_EQ(body->material(), dress);
    EXPECT_EQ(body->color(), kRed);
    EXPECT_FALSE(body->castShadows());
    // The scene file gives no mesh for this renderer, so this is the shape a skinned renderer has
    // by default.
    EXPECT_EQ(body->mesh, MeshKind::Capsule);
    auto* ball = local.findByName("ball")->getComponent<MeshRenderer>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->mesh, MeshKind::Sphere);
    EXPECT_FALSE(ball->visible());
    auto* aim = local.findByName("aim")->getComponent<LineRenderer>();
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->positions, (std::vector<Vector3>{{0, 0, 0}, {0, 0, 5}}));
    EXPECT_EQ(aim->width, 0.2f);
    EXPECT_TRUE(aim->loop);
    EXPECT_EQ(aim->lineColor, kGreen);
}

} // namespace
} // namespace seaside
