// Cameras: screen, viewport and world conversions and rays in perspective and orthographic, with
// turned and parented cameras; the aspect ratio from the screen; the choice of the main camera;
// cameras in scene files.
#include "engine_fixture.h"
#include "vector_assertions.h"

#include "platform/content/content.h"
#include "platform/reflect/platform_types.h"
#include "platform/render/camera.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace seaside::test {
namespace {

namespace fs = std::filesystem;

float degrees(float radians) {
    return radians * 180.0f / std::numbers::pi_v<float>;
}

// One row of the camera table. The third field is read by projection: the vertical field of view
// in degrees for a perspective lens, half the visible height in world units for an orthographic
// one.
struct Lens {
    const char* name;
    bool orthographic;
    float fieldOfViewOrSize;
    Vector3 position;
    Vector3 euler;
    int width = 1080, height = 1920;
    // The camera sits under a parent turned and moved like this (its own local pose stays as above).
    bool parented = false;
};

// The rows cover portrait and landscape screens, a pitch of 90 degrees where the forward axis
// points straight down, and one camera under a turned parent. Tests that suit a single projection
// skip the rows of the other one.
const Lens kLenses[] = {
    {"perspective, straight ahead", false, 60, {}, {}},
    {"perspective, turned and moved, landscape", false, 45, {3, 5, -10}, {20, 135, 10}, 1920, 1080},
    {"perspective, looking straight down", false, 90, {0, 30, 0}, {90, 0, 0}},
    {"perspective, under a turned parent", false, 70, {0, 2, -5}, {10, -30, 0}, 1080, 1920, true},
    {"orthographic, straight ahead", true, 5, {}, {}},
    {"orthographic, turned and moved", true, 2.5f, {1, 2, 3}, {30, -60, 0}, 800, 600},
};

// Builds cameras from table rows in the fixture's engine. The screen size belongs to the engine's
// input and not to the camera, so a test that makes several cameras sets it anew for each.
class CameraTest : public EngineTest {
protected:
    // Only the setter that matches the projection is called; the other setting keeps its default.
    // The returned reference is good until the test destroys the camera's object.
    Camera& makeCamera(const Lens& lens) {
        engine.input().setScreenSize(lens.width, lens.height);
        SceneObject& object = engine.createObject("Camera");
        if (lens.parented) {
            Transform& parent = engine.createObject("Rig").transform();
            parent.setPosition({10, 0, 4});
            parent.setEulerAngles({0, 90, 15});
            object.transform().setParent(&parent, false);
        }
        // Set after parenting, so the values are relative to the rig. For the parented lens the
        // world position therefore differs from lens.position, which is why the tests read the
        // pose back from the camera's transform.
        object.transform().setLocalPosition(lens.position);
        object.transform().setLocalEulerAngles(lens.euler);
        Camera& camera = object.addComponent<Camera>();
        camera.setOrthographic(lens.orthographic);
        if (lens.orthographic)
            camera.setOrthographicSize(lens.fieldOfViewOrSize);
        else
            camera.setFieldOfView(lens.fieldOfViewOrSize);
        return camera;
    }

    // The centre, the four corners and a point off both axes.
    static std::vector<Vector2> screenPoints(const Lens& lens) {
        // The last point, (108, 1536) on a 1080 x 1920 screen, has different offsets from the
        // centre in x and y, so swapped or mirrored axes can't cancel out as they might at a
        // symmetric point.
        const float w = static_cast<float>(lens.width), h = static_cast<float>(lens.height);
        return {{w / 2, h / 2}, {0, 0}, {w, 0}, {0, h}, {w, h}, {w * 0.1f, h * 0.8f}};
    }
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    for (const Lens& lens : kLenses) {
        SCOPED_TRACE(lens.name);
        Camera& camera = makeCamera(lens);
        for (Vector2 p : screenPoints(lens))
            for (float depth : {0.3f, 1.0f, 12.5f, 400.0f}) {
                SCOPED_TRACE(testing::Message() << "screen " << p.x << ", " << p.y << " at depth " << depth);
                const Vector3 screen{p.x, p.y, depth};
                const Vector3 world = camera.screenToWorldPoint(screen);
                // The tolerance is in pixels for x and y. A strict comparison would fail on float
                // rounding, because the point goes through the camera's pose and projection and
                // back again.
                EXPECT_TRUE(near(camera.worldToScreenPoint(world), screen, 0.02f));
                // Depth is the projection on the forward axis, not the distance to the camera.
                // With a 90 degree view on a 1080 x 1920 screen, a corner at depth 1 lies about
                // 1.52 units away. The tolerance grows with depth, to about 0.004 at 400.
                EXPECT_NEAR(Vector3::dot(world - camera.transform().position(), camera.transform().forward()),
                            depth, depth * 1e-5f + 1e-4f)
                    << "depth runs along the camera's forward axis";

                // The same point taken by way of the viewport must reach the same world position
                // and come back, so an error in just one of the two families of conversions shows
                // up.
                const Vector3 viewport = camera.screenToViewportPoint(screen);
                EXPECT_TRUE(near(camera.viewportToScreenPoint(viewport), screen, 1e-3f));
                EXPECT_TRUE(near(camera.viewportToWorldPoint(viewport), world, 1e-3f));
                EXPECT_TRUE(near(camera.worldToViewportPoint(world), viewport, 1e-5f + depth * 1e-6f));
            }
        // The next lens makes a camera of its own, so this one is destroyed and a frame is run
        // first. The camera reference must not be used after this.
        engine.destroy(camera.object());
        engine.frame();
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
    for (const Lens& lens : kLenses) {
        SCOPED_TRACE(lens.name);
        Camera& camera = makeCamera(lens);
        camera.setNearClipPlane(0.5f);
        const Vector3 forward = camera.transform().forward();
        for (Vector2 p : screenPoints(lens)) {
            SCOPED_TRACE(testing::Message() << "screen " << p.x << ", " << p.y);
            // The z of 123 must have no effect: the origin is expected at the near plane's depth,
            // and the viewport ray below, built from a z of 0, has to be the same ray.
            const Ray ray = camera.screenPointToRay({p.x, p.y, 123});
            EXPECT_NEAR(ray.direction.length(), 1, 1e-5f);
            // Projecting the origin back gives the pixel it came from at depth 0.5, the near plane
            // set above. A ray that started at the camera's position would fail here.
            EXPECT_TRUE(near(camera.worldToScreenPoint(ray.origin), {p.x, p.y, 0.5f}, 0.02f));
            // Fifty units along a unit direction reach a depth of 50.5 on the centre ray but less
            // on slanted perspective rays. So the pixel is compared closely and the depth only has
            // to lie beyond the near plane.
            const Vector3 far = camera.worldToScreenPoint(ray.point(50));
            EXPECT_NEAR(far.x, p.x, 0.05f);
            EXPECT_NEAR(far.y, p.y, 0.05f);
            EXPECT_GT(far.z, 0.5f);
            if (lens.orthographic) {
                EXPECT_TRUE(near(ray.direction, forward, 1e-5f)) << "orthographic rays are parallel";
            }
            const Vector3 viewport = camera.screenToViewportPoint({p.x, p.y, 0});
            const Ray same = camera.viewportPointToRay(viewport);
            EXPECT_TRUE(near(same.origin, ray.origin, 1e-4f));
            EXPECT_TRUE(near(same.direction, ray.direction, 1e-5f));
        }
        // Dividing by 2.0f keeps the halves exact even if a lens is given an odd size. Only at the
        // centre is the origin straight ahead of a perspective camera, so its position can be
        // written down directly.
        const Ray centre = camera.screenPointToRay({lens.width / 2.0f, lens.height / 2.0f, 0});
        EXPECT_TRUE(near(centre.origin, camera.transform().position() + forward * 0.5f, 1e-4f));
        EXPECT_TRUE(near(centre.direction, forward, 1e-5f));
        engine.destroy(camera.object());
        engine.frame();
    }
}

// The vertical field of view spans the screen's height, the width follows from the aspect, and the
// screen's right and top are the camera's right and up.
TEST_F(CameraTest, PerspectiveRaysSpanTheFieldOfView) {
    for (const Lens& lens : kLenses) {
        // An orthographic row holds a size in this field, which would make no sense as an angle.
        if (lens.orthographic) continue;
        SCOPED_TRACE(lens.name);
        Camera& camera = makeCamera(lens);
        const Transform& t = camera.transform();
        const float w = static_cast<float>(lens.width), h = static_cast<float>(lens.height);
        const float halfFov = lens.fieldOfViewOrSize / 2;

        const Ray top = camera.screenPointToRay({w / 2, h, 0});
        // Both vectors have unit length, so the arc cosine of their dot product is the angle
        // between them: 30 degrees for a field of view of 60. The sign checks that follow tell up
        // from down, which the angle alone can't.
        EXPECT_NEAR(degrees(std::acos(Vector3::dot(top.direction, t.forward()))), halfFov, 1e-2f);
        EXPECT_GT(Vector3::dot(top.direction, t.up()), 0);
        EXPECT_NEAR(Vector3::dot(top.direction, t.right()), 0, 1e-5f);

        const Ray right = camera.screenPointToRay({w, h / 2, 0});
        // The aspect scales the tangent, not the angle. For 60 degrees on 1080 x 1920, tan 30 *
        // 0.5625 is about 0.325, so the half angle is about 18 degrees, where scaling the angle
        // itself would give 16.9.
        const float halfWidthAngle =
            degrees(std::atan(std::tan(halfFov * std::numbers::pi_v<float> / 180) * w / h));
        EXPECT_NEAR(degrees(std::acos(Vector3::dot(right.direction, t.forward()))), halfWidthAngle, 1e-2f);
        EXPECT_GT(Vector3::dot(right.direction, t.right()), 0);

        const Ray bottomLeft = camera.screenPointToRay({0, 0, 0});
        EXPECT_LT(Vector3::dot(bottomLeft.direction, t.right()), 0);
        EXPECT_LT(Vector3::dot(bottomLeft.direction, t.up()), 0);

        // A negative depth mirrors the point through the camera.
        const Vector3 behind =
            t.rotation().inverse() * (camera.screenToWorldPoint({w, h / 2, -1}) - t.position());
        // The inverse rotation brings the offset into the camera's own axes. With a field of view
        // of 60 on 1080 x 1920, the right edge is at x = 0.325 for depth 1 and at x = -0.325 for
        // depth -1.
        EXPECT_NEAR(behind.z, -1, 1e-5f);
        EXPECT_LT(behind.x, 0);
        engine.destroy(camera.object());
        engine.frame();
    }
}

// The size is half the visible height, and the aspect gives the width: size 5 on 1080 x 1920
// reaches 5 units up and 2.8125 to the side.
TEST_F(CameraTest, OrthographicViewSpansTwiceTheSizeInHeight) {
    for (const Lens& lens : kLenses) {
        if (!lens.orthographic) continue;
        SCOPED_TRACE(lens.name);
        Camera& camera = makeCamera(lens);
        const Transform& t = camera.transform();
        const float w = static_cast<float>(lens.width), h = static_cast<float>(lens.height);
        const float halfHeight = lens.fieldOfViewOrSize, halfWidth = halfHeight * w / h;
        // Depth only slides the point along the forward axis here, so zero and negative depths are
        // valid and leave the corners' sideways offsets unchanged.
        for (float depth : {-1.0f, 0.0f, 7.0f}) {
            SCOPED_TRACE(depth);
            EXPECT_TRUE(near(camera.screenToWorldPoint({0, 0, depth}),
                             t.position() - t.right() * halfWidth - t.up() * halfHeight + t.forward() * depth,
                             1e-4f));
            EXPECT_TRUE(near(camera.screenToWorldPoint({w, h, depth}),
                             t.position() + t.right() * halfWidth + t.up() * halfHeight + t.forward() * depth,
                             1e-4f));
        }
        engine.destroy(camera.object());
        engine.frame();
    }
}

TEST_F(CameraTest, KnownPointsLandWhereExpected) {
    engine.input().setScreenSize(1000, 1000);
    SceneObject& object = engine.createObject("Camera");
    Camera& camera = object.addComponent<Camera>();
    // With 90 degrees on a square screen the view reaches as far sideways as it is deep, so a
    // pixel is 500 + 500 * offset / depth. The left edge case gives 500 + 500 * -2 / 2 = 0.
    camera.setFieldOfView(90);
    struct Case {
        const char* name;
        float heading;
        Vector3 world;
        Vector3 screen;
    };
    const Case cases[] = {
        {"ahead", 0, {0, 0, 5}, {500, 500, 5}},
        {"top-right corner", 0, {1, 1, 1}, {1000, 1000, 1}},
        {"left edge", 0, {-2, 0, 2}, {0, 500, 2}},
        // Facing +x, the camera's right is -z: a point there is on the right of the screen.
        {"turned to +x, point on its right", 90, {10, 0, -10}, {1000, 500, 10}},
        {"turned to -z, point on its right", 180, {-4, 4, -4}, {1000, 1000, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One camera serves all the cases and only its heading changes, so a view kept from the
        // case before would put the point in the wrong place.
        object.transform().setEulerAngles({0, c.heading, 0});
        EXPECT_TRUE(near(camera.worldToScreenPoint(c.world), c.screen, 1e-2f));
    }
}

// The orthographic drag of a finger at depth -1: 3 world units to the left, with a size of 5 on a
// 1080 x 1920 screen, is 3 * 1920 / 10 = 576 pixels.
TEST_F(CameraTest, OrthographicDragMovesByWorldUnits) {
    Camera& camera = engine.createObject("Camera").addComponent<Camera>();
    camera.setOrthographic(true);
    const Vector3 start = camera.screenToWorldPoint({540, 960, -1});
    // The end point is at x = -36, left of the screen. The conversion must carry on past the edge;
    // clamping to the screen would shorten the drag.
    const Vector3 dragged = camera.screenToWorldPoint({540 - 576, 960, -1});
    EXPECT_NEAR(start.x - dragged.x, 3, 1e-5f);
    EXPECT_NEAR(start.y - dragged.y, 0, 1e-5f);
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    Camera& camera = engine.createObject("Camera").addComponent<Camera>();
    EXPECT_FLOAT_EQ(camera.aspect(), 1080.0f / 1920.0f);
    // The camera already exists when the size changes, so the aspect must follow the current
    // screen and not the one it was made with: 1080 / 2400 = 0.45.
    engine.input().setScreenSize(1080, 2400);
    EXPECT_FLOAT_EQ(camera.aspect(), 0.45f);
    EXPECT_EQ(camera.pixelWidth(), 1080);
    EXPECT_EQ(camera.pixelHeight(), 2400);
}

TEST_F(CameraTest, SettingsHaveDefaultsAndStayInRange) {
    Camera& camera = engine.createObject("Camera").addComponent<Camera>();
    EXPECT_FALSE(camera.orthographic());
    EXPECT_EQ(camera.fieldOfView(), 60);
    EXPECT_EQ(camera.orthographicSize(), 5);
    EXPECT_EQ(camera.nearClipPlane(), 0.3f);
    EXPECT_EQ(camera.farClipPlane(), 1000);
    EXPECT_EQ(camera.depth(), 0);

    struct Case {
        float set, fieldOfView, size;
    };
    // The field of view is held between 0.00001 and 179, while the size has only the lower bound,
    // so 200 becomes 179 for one and stays 200 for the other. NAN must end at the minimum; since
    // its comparisons are false, a plain std::clamp would let it through.
    const Case cases[] = {{40, 40, 40},
                          {0, 0.00001f, 0.00001f},
                          {200, 179, 200},
                          {-3, 0.00001f, 0.00001f},
                          {NAN, 0.00001f, 0.00001f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        camera.setFieldOfView(c.set);
        camera.setOrthographicSize(c.set);
        EXPECT_EQ(camera.fieldOfView(), c.fieldOfView);
        EXPECT_EQ(camera.orthographicSize(), c.size);
    }
}

// ---- The main camera ----------------------------------------------------------------------------

struct ObjectSpec {
    const char* name;
    const char* tag;
    std::vector<bool> cameras; // enabled flags, in order
    bool active = true;
    // Index into the test's two scenes: 0 is A, 1 is B.
    int scene = 0;
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    struct Case {
        const char* name;
        std::vector<ObjectSpec> objects;
        const char* expectedObject; // null: no main camera
        // Index among the cameras of the expected object, counting disabled ones: flags {false,
        // true} expect camera 1.
        int expectedCamera = 0;
    };
    const Case cases[] = {
        {"no camera", {{"Light", "MainCamera", {}}}, nullptr},
        {"untagged camera", {{"Cam", "Untagged", {true}}}, nullptr},
        {"the tagged one", {{"Other", "Untagged", {true}}, {"Main", "MainCamera", {true}}}, "Main"},
        {"first in scene order",
         {{"First", "MainCamera", {true}}, {"Second", "MainCamera", {true}}},
         "First"},
        {"inactive object skipped",
         {{"First", "MainCamera", {true}, false}, {"Second", "MainCamera", {true}}},
         "Second"},
        {"disabled camera skipped",
         {{"First", "MainCamera", {false}}, {"Second", "MainCamera", {true}}},
         "Second"},
        {"second camera of one object", {{"Rig", "MainCamera", {false, true}}}, "Rig", 1},
        {"only disabled cameras", {{"Rig", "MainCamera", {false, false}}}, nullptr},
        {"earlier scene first",
         {{"Later", "MainCamera", {true}, true, 1}, {"Earlier", "MainCamera", {true}, true, 0}},
         "Earlier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case, so that tagged cameras of earlier cases can't be found.
        Engine local{EngineConfig{.memoryPrefs = true}};
        // A is created before B. The "earlier scene first" case makes its object in B first and
        // still expects the one in A, so the order of scenes outweighs the order in which objects
        // were made.
        Scene* scenes[] = {&local.createScene("A"), &local.createScene("B")};
        // Runs parallel to the case's objects: made[i][j] is camera j of object i.
        std::vector<std::vector<Camera*>> made;
        for (const ObjectSpec& spec : c.objects) {
            SceneObject& object = local.createObject(spec.name, scenes[spec.scene]);
            object.setTag(spec.tag);
            std::vector<Camera*>& cameras = made.emplace_back();
            for (bool enabled : spec.cameras) {
                cameras.push_back(&object.addComponent<Camera>());
                cameras.back()->setEnabled(enabled);
            }
            object.setActive(spec.active);
        }
        Camera* main = Camera::main(local);
        if (!c.expectedObject) {
            EXPECT_EQ(main, nullptr);
            continue;
        }
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->object().name(), c.expectedObject);
        // The expected object is found by its name, so names must be unique within a case. The
        // string_view compares the text, where two char pointers would compare addresses.
        for (size_t i = 0; i < c.objects.size(); ++i)
            if (std::string_view(c.objects[i].name) == c.expectedObject) {
                EXPECT_EQ(main, made[i][c.expectedCamera]);
            }
    }
}

TEST_F(CameraTest, MainFollowsDestructionAndRetagging) {
    SceneObject& first = engine.createObject("First");
    first.setTag("MainCamera");
    first.addComponent<Camera>();
    SceneObject& second = engine.createObject("Second");
    second.setTag("MainCamera");
    Camera& secondCamera = second.addComponent<Camera>();

    engine.destroy(first);
    // The lookup is checked once a frame has run after the destruction. The retagging below is
    // checked without one, so a new tag must count at once.
    engine.frame();
    EXPECT_EQ(Camera::main(engine), &secondCamera);
    second.setTag("Untagged");
    EXPECT_EQ(Camera::main(engine), nullptr);
}

// ---- Scene files --------------------------------------------------------------------------------

class CameraFileTest : public EngineTest {
protected:
    void SetUp() override {
        registerPlatformTypes();
        std::string pattern = (fs::temp_directory_path() / "seaside_camera_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and pattern
        // then holds the real directory name. Each test gets its own directory.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // The text goes unchanged into the JSON array of components, so it must be one object or
    // several separated by commas. Returns the path of the manifest for loadBuild.
    fs::path writeBuild(std::string_view components) {
        fs::create_directories(root_ / "scenes");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on disk before the content is loaded.
        std::ofstream(root_ / "build.json") << R"({ "format": 1, "scenes": ["scenes/main.scene.json"] })";
        std::ofstream(root_ / "scenes/main.scene.json")
            << R"({ "format": 1, "objects": [ { "id": "cam", "name": "Main Camera", "tag": "MainCamera",
                 "components": [ )"
            << components << " ] } ] }";
        return root_ / "build.json";
    }

    fs::path root_;
};

TEST_F(CameraFileTest, CameraSettingsLoadFromTheScene) {
    Content content(engine);
    ASSERT_TRUE(
        content.loadBuild(writeBuild(R"({ "type": "Camera", "orthographic": true, "orthographicSize": 8,
        "fieldOfView": 35, "nearClipPlane": 0.1, "farClipPlane": 50, "depth": -1 })")));
    // The index is the place in the manifest's list of scenes, which has a single entry.
    ASSERT_TRUE(engine.loadSceneNow(0));
    Camera* main = Camera::main(engine);
    ASSERT_NE(main, nullptr);
    // Each value in the file differs from the camera's default, so a field that was ignored in
    // loading would be noticed.
    EXPECT_TRUE(main->orthographic());
    EXPECT_EQ(main->orthographicSize(), 8);
    EXPECT_EQ(main->fieldOfView(), 35);
    EXPECT_EQ(main->nearClipPlane(), 0.1f);
    EXPECT_EQ(main->farClipPlane(), 50);
    EXPECT_EQ(main->depth(), -1);
    // The scene wrote the short name "Camera", which must resolve to this full one; the next test
    // writes the full name.
    EXPECT_EQ(main->type().qualifiedName, "Seaside.Rendering.Camera");
}

// The setter quietly limits a value that is too large, but in a content file 180 makes the whole
// load fail, already in loadBuild and before a scene is started.
TEST_F(CameraFileTest, OutOfRangeFieldOfViewIsALoadError) {
    Content content(engine);
    EXPECT_FALSE(
        content.loadBuild(writeBuild(R"({ "type": "Seaside.Rendering.Camera", "fieldOfView": 180 })")));
    ASSERT_EQ(content.issues().size(), 1u);
    EXPECT_EQ(content.issues()[0].file, "scenes/main.scene.json");
    // The pointer leads to the faulty field itself: first object, its first component, then the
    // field's name.
    EXPECT_EQ(content.issues()[0].pointer, "/objects/0/components/0/fieldOfView");
}

} // namespace
} // namespace seaside::test
