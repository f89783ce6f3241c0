// Navigation: meshes built from a floor and walls (paths around, none through), sampling by area,
// agents that arrive and stop, failed queries, carving obstacles and baked mesh files.
#include "engine_fixture.h"
#include "vector_assertions.h"

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_modifier.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/platform_types.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>

namespace seaside::test {
namespace {

namespace fs = std::filesystem;

// Shared yard for the navigation tests: they place static boxes and a surface, then query
// navigation directly or let frames run. Several tests query straight after placing the boxes,
// without a frame in between, so the query itself has to work on a mesh that includes them.
class NavigationTest : public EngineTest {
protected:
    // Both the engine in the base class and the scene member below are initialised before this
    // body runs, so the scene can be used here. Types are registered before a test adds its first
    // component.
    NavigationTest() {
        registerPlatformTypes();
        // The baked mesh is looked for beside the scene: this path pairs with scenes/yard.navmesh
        // under the content root, which the baked tests rely on.
        scene.path = "scenes/yard.scene.json";
    }

    // A static box: its top at `top`, centred on (x, z).
    SceneObject& box(const std::string& name, float x, float z, Vector3 size, float top) {
        SceneObject& object = engine.createObject(name, &scene);
        // The position is the box's centre, so half the height comes off the top. The floor
        // (height 1, top 0) is centred at y = -0.5; a wall of height 2 with its top at 2 is
        // centred at y = 1 and stands on the floor.
        object.transform().setPosition({x, top - size.y * 0.5f, z});
        object.addComponent<BoxCollider>().setSize(size);
        return object;
    }
    // A 20 x 20 m floor with its top at y = 0 and the surface that asks for the mesh.
    NavMeshSurface& floorWithSurface() {
        // Covers x and z from -10 to 10. The tests choose points inside that range to be on the
        // mesh and points such as (60, 60) or (80, 80) to be off it.
        box("Floor", 0, 0, {20, 1, 20}, 0);
        return engine.createObject("Surface", &scene).addComponent<NavMeshSurface>();
    }
    NavMeshAgent& agent(const std::string& name, Vector3 at) {
        SceneObject& object = engine.createObject(name, &scene);
        object.transform().setPosition(at);
        return object.addComponent<NavMeshAgent>();
    }
    Navigation& navigation() { return engine.navigation(); }

    // Initialised after the base class has built the engine, which the initialiser calls. The
    // engine creates the scene; the fixture holds only a reference.
    Scene& scene = engine.createScene("Yard");
};

TEST_F(NavigationTest, PathsGoAroundAWallAndNeverThroughIt) {
    floorWithSurface();
    // The wall covers x from -6 to 6, which leaves a gap of 4 m at both ends before the floor
    // stops at 10. The straight line from start to goal runs through its middle.
    box("Wall", 0, 0, {12, 2, 0.5f}, 2);
    std::vector<Vector3> corners;
    ASSERT_EQ(navigation().calculatePath({0, 0, -5}, {0, 0, 5}, kAllAreas, corners), NavMeshPathStatus::Complete);
    // A path that bends round an end needs at least one corner between start and goal; two corners
    // would mean a straight line through the wall.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_TRUE(near(corners.front(), {0, 0, -5}, 0.3f));
    EXPECT_TRUE(near(corners.back(), {0, 0, 5}, 0.3f));
    // Every segment that crosses the wall's line does so beyond its end, clear by the radius.
    for (size_t i = 1; i < corners.size(); ++i) {
        const Vector3 a = corners[i - 1], b = corners[i];
        // Both ends on the same side of z = 0 means the segment never meets the wall's line.
        // Skipping it also guarantees that the division below has a divisor other than zero.
        if ((a.z < 0) == (b.z < 0)) continue;
        // The fraction of the segment at which z reaches 0. From z = -1 to z = 3 it is -1 / -4 =
        // 0.25, and the next line takes x at that same fraction.
        const float t = a.z / (a.z - b.z);
        EXPECT_GE(std::abs(a.x + (b.x - a.x) * t), 6.0f + 0.4f) << "segment " << i;
    }
    // No baked file was supplied, so this mesh must have been built from the boxes.
    EXPECT_TRUE(navigation().meshFromBakedFile() == false);
    EXPECT_GT(navigation().tileCount(), 0);
}

TEST_F(NavigationTest, AWallAcrossTheFloorLeavesOnlyAPartialPath) {
    floorWithSurface();
    // 22 m wide, the wall reaches x = -11 and 11, one metre past the floor on both sides, so there
    // is no way round it.
    box("Wall", 0, 0, {22, 2, 0.5f}, 2);
    std::vector<Vector3> corners;
    EXPECT_EQ(navigation().calculatePath({0, 0, -5}, {0, 0, 5}, kAllAreas, corners), NavMeshPathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    // A partial path still has corners, but it must end on the side it started from.
    EXPECT_LT(corners.back().z, 0.0f);
    // Off the mesh altogether: no path.
    EXPECT_EQ(navigation().calculatePath({0, 0, -5}, {80, 0, 80}, kAllAreas, corners), NavMeshPathStatus::Invalid);
    // The vector still held the partial path's corners before this call, so an invalid result has
    // to clear it and not merely leave it alone.
    EXPECT_TRUE(corners.empty());
}

TEST_F(NavigationTest, SamplingFindsTheNearestPointWithinTheDistanceOnTheMaskedAreas) {
    floorWithSurface();
    // The pad covers x and z from 4 to 8 and rises 0.2 m above the floor. It is low enough to stay
    // walkable, and its modifier gives it area 3.
    SceneObject& pad = box("Pad", 6, 6, {4, 0.2f, 4}, 0.2f);
    pad.addComponent<NavMeshModifier>().area = 3;
    NavMeshHit hit;
    // The point hangs 1 m above the floor and the search reaches 2 m, so the hit lies about 1 m
    // straight below. Height and distance get a looser tolerance than x because the mesh only
    // approximates the surface's height.
    ASSERT_TRUE(navigation().samplePosition({-4, 1, -4}, 2, kAllAreas, hit));
    EXPECT_NEAR(hit.position.x, -4, 0.05f);
    EXPECT_NEAR(hit.position.y, 0, 0.25f);
    EXPECT_EQ(hit.area, 0);
    EXPECT_NEAR(hit.distance, 1, 0.25f);
    // Too far above, and on areas the mask leaves out.
    EXPECT_FALSE(navigation().samplePosition({-4, 30, -4}, 2, kAllAreas, hit));
    // The mask has one bit per area, so 1u << 3 admits area 3 alone. The floor here is area 0, and
    // the pad's nearest corner at (4, 4) is over 11 m away, far beyond the 2 m search.
    EXPECT_FALSE(navigation().samplePosition({-4, 0.5f, -4}, 2, 1u << 3, hit));
    ASSERT_TRUE(navigation().samplePosition({6, 0.5f, 6}, 2, 1u << 3, hit));
    EXPECT_EQ(hit.area, 3);
    EXPECT_NEAR(hit.position.y, 0.2f, 0.25f);
    // Area 1 is never walked.
    pad.getComponent<NavMeshModifier>()->area = 1;
    // The area was changed by writing the field directly, so the test asks for a new mesh
    // explicitly before it samples again.
    navigation().rebuild();
    // The search distance drops from 2 m to 0.5 m because the pad's edge is 2 m from this point: a
    // wider search could find the open floor beside the pad and hide the result.
    EXPECT_FALSE(navigation().samplePosition({6, 0.5f, 6}, 0.5f, kAllAreas, hit));
}

TEST_F(NavigationTest, AnAgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
    floorWithSurface();
    box("Wall", 0, 0, {12, 2, 0.5f}, 2);
    NavMeshAgent& walker = agent("Walker", {0, 0, -5});
    // The goal is 10 m from the start in a straight line; with this setting the agent should come
    // to rest about 1 m short of it.
    walker.stoppingDistance = 1.0f;
    ASSERT_TRUE(walker.setDestination({0, 0, 5}));
    EXPECT_TRUE(walker.hasPath());
    bool crossedWall = false;
    // The limit of 720 frames keeps the test from hanging if the agent never arrives; the check
    // after the loop then reports it.
    for (int frame = 0; frame < 60 * 12 && !walker.arrived(); ++frame) {
        engine.frame();
        const Vector3 p = walker.transform().position();
        // The wall is 0.25 m thick on either side of z = 0. A centre within another 0.3 m of its
        // face while |x| is below 6 counts as walking through it, since passing round an end takes
        // |x| beyond 6.
        if (std::abs(p.z) < 0.25f + 0.3f && std::abs(p.x) < 6.0f) crossedWall = true;
    }
    EXPECT_FALSE(crossedWall);
    EXPECT_TRUE(walker.arrived());
    // Gives the agent 60 more frames to settle, so distance and speed are measured at rest and not
    // at the moment of arrival.
    engine.runFrames(60);
    const float left = Vector3::distance(walker.transform().position(), {0, 0, 5});
    EXPECT_LE(left, 1.0f + 0.1f);
    // The lower bound shows that the agent really stopped early and did not walk on to the
    // destination.
    EXPECT_GT(left, 0.5f);
    EXPECT_LT(walker.velocity().length(), 0.05f);
    // Arriving does not drop the path, so hasPath() cannot be used to tell whether an agent is
    // still under way; arrived() does that.
    EXPECT_TRUE(walker.hasPath());
    // Turned towards where it walked.
    EXPECT_GT(walker.transform().forward().z, 0.0f);
}

TEST_F(NavigationTest, AStoppedAgentBrakesAndKeepsItsPath) {
    floorWithSurface();
    NavMeshAgent& walker = agent("Walker", {-8, 0, 0});
    walker.setDestination({8, 0, 0});
    engine.runFrames(60);
    walker.setStopped(true);
    // These 60 frames let the agent brake. Only then is the position recorded, and over the next
    // 30 frames it may drift by no more than 1 cm.
    engine.runFrames(60);
    const Vector3 held = walker.transform().position();
    engine.runFrames(30);
    EXPECT_TRUE(near(walker.transform().position(), held, 0.01f));
    EXPECT_TRUE(walker.hasPath());
    // Stops the test here if the path is gone, because back() on an empty list is undefined.
    ASSERT_GE(walker.pathCorners().size(), 2u);
    EXPECT_TRUE(near(walker.pathCorners().back(), {8, 0, 0}, 0.3f));
    // No new destination is given: the agent has to finish the journey with the path it kept while
    // stopped.
    walker.setStopped(false);
    engine.runFrames(60 * 6);
    EXPECT_TRUE(walker.arrived());
}

TEST_F(NavigationTest, DestinationsOffTheMeshLeaveTheAgentWithoutAPath) {
    floorWithSurface();
    NavMeshAgent& walker = agent("Walker", {0, 0, 0});
    // A valid destination comes first so that the agent has a path to lose. The refused one must
    // remove it, not just report failure and let the agent walk on to (5, 0, 0).
    ASSERT_TRUE(walker.setDestination({5, 0, 0}));
    EXPECT_FALSE(walker.setDestination({60, 0, 60}));
    EXPECT_FALSE(walker.hasPath());
    EXPECT_TRUE(walker.pathCorners().empty());
    const Vector3 before = walker.transform().position();
    engine.runFrames(30);
    EXPECT_TRUE(near(walker.transform().position(), before, 0.05f));
    EXPECT_FALSE(walker.hasPath());
}

TEST_F(NavigationTest, AnAgentFarFromTheMeshStaysOffItWithOneErrorLine) {
    floorWithSurface();
    NavMeshAgent& floating = agent("Floating", {0, 40, 0});
    engine.runFrames(5);
    EXPECT_FALSE(floating.isOnNavMesh());
    EXPECT_FALSE(floating.setDestination({1, 0, 1}));
    // Exactly one line, although five frames ran and a destination was refused: the message must
    // not repeat with each frame or call.
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Floating"));
    EXPECT_TRUE(near(floating.transform().position(), {0, 40, 0}));
}

TEST_F(NavigationTest, AMovedObjectTakesItsAgentAlongAndABodyIsMovedByTheAgent) {
    floorWithSurface();
    NavMeshAgent& walker = agent("Walker", {0, 0, 0});
    // Lets the agent settle on the mesh before its object is moved from outside.
    engine.runFrames(2);
    // The transform is written directly, without telling the agent. The agent must take up the new
    // place and not pull its object back to the old one.
    walker.transform().setPosition({-6, 0, 6});
    engine.runFrames(2);
    EXPECT_TRUE(near(walker.transform().position(), {-6, 0, 6}, 0.05f));
    EXPECT_TRUE(walker.isOnNavMesh());

    NavMeshAgent& ridden = agent("Ridden", {4, 0.5f, 4});
    RigidBody& body = ridden.object().addComponent<RigidBody>();
    body.setIsKinematic(true);
    // The object is held 0.5 m above the walked surface. The destination is given at y = 0, yet
    // the object is expected to end at y = 0.5.
    ridden.baseOffset = 0.5f;
    ridden.setDestination({4, 0, -4});
    engine.runFrames(60 * 5);
    EXPECT_TRUE(near(ridden.transform().position(), {4, 0.5f, -4}, 0.3f));
}

TEST_F(NavigationTest, ACarvingObstacleCutsItsHoleAndTheHoleFollowsIt) {
    floorWithSurface();
    SceneObject& crate = engine.createObject("Crate", &scene);
    crate.transform().setPosition({0, 0.5f, 0});
    crate.addComponent<BoxCollider>().setSize({2, 1, 2});
    // The obstacle has the same 2 x 2 m footprint as the crate's collider. Its half width of 1 m
    // exceeds the 0.5 m search used below, so a query at its centre cannot reach the floor beside
    // it.
    crate.addComponent<NavMeshObstacle>().size = {2, 1, 2};
    NavMeshHit hit;
    // Carving is expected to be in place after one frame, so a frame runs between each change to
    // the crate and the queries that look for its effect.
    engine.frame();
    EXPECT_FALSE(navigation().samplePosition({0, 0, 0}, 0.5f, kAllAreas, hit));
    EXPECT_TRUE(navigation().samplePosition({5, 0, 0}, 0.5f, kAllAreas, hit));

    crate.transform().setPosition({5, 0.5f, 0});
    engine.frame();
    // Moving the crate must do both halves of the work: fill the old hole here and cut the new one
    // at x = 5.
    EXPECT_TRUE(navigation().samplePosition({0, 0, 0}, 0.5f, kAllAreas, hit));
    EXPECT_FALSE(navigation().samplePosition({5, 0, 0}, 0.5f, kAllAreas, hit));
    // Below its threshold the hole stays.
    crate.transform().setPosition({5.05f, 0.5f, 0});
    engine.frame();
    EXPECT_FALSE(navigation().samplePosition({5, 0, 0}, 0.5f, kAllAreas, hit));

    // Gone, its hole closes at the next update.
    crate.setActive(false);
    engine.frame();
    EXPECT_TRUE(navigation().samplePosition({5, 0, 0}, 0.5f, kAllAreas, hit));
}

// Each polygon of the mesh (area, then its corners exactly), in a fixed order whatever slots
// the tiles took in the mesh.
std::vector<std::string> polygonsOf(const Navigation& navigation) {
    std::vector<std::string> polygons;
    navigation.forEachPolygon([&](std::span<const Vector3> corners, int area) {
        std::ostringstream text;
        // Hexadecimal floats print the exact value, so equal strings mean equal corners with no
        // rounding in between. The area is an integer and is not affected by the format.
        text << std::hexfloat << area;
        for (const Vector3& c : corners)
            text << ' ' << c.x << ',' << c.y << ',' << c.z;
        polygons.push_back(text.str());
    });
    // Sorting removes the order in which polygons were visited. The order of corners within a
    // polygon is kept, so the same shape listed from another starting corner would count as
    // different.
    std::sort(polygons.begin(), polygons.end());
    return polygons;
}

TEST_F(NavigationTest, TilesRebuiltForAnObstacleGoingToAndFroMatchAFullBuildWithItWhereItStands) {
    NavMeshSurface& surface = floorWithSurface();
    surface.cellSize = 0.2f;
    surface.tileSize = 32; // 6.4 m tiles: the crate crosses two tile edges
    SceneObject& crate = engine.createObject("Crate", &scene);
    crate.addComponent<NavMeshObstacle>().size = {2, 1, 2};
    // Across and back (the way back meets the marks of the way out), then nudges past the
    // threshold that move the hole by less than a cell.
    std::vector<float> xs;
    // 25 positions from x = -6 to x = 6 in steps of 0.5 m. The loop after it adds the 24 positions
    // of the way back, and the nudges make 52 in total.
    for (int k = 0; k <= 24; ++k)
        xs.push_back(-6.0f + 0.5f * static_cast<float>(k));
    for (int k = 23; k >= 0; --k)
        xs.push_back(-6.0f + 0.5f * static_cast<float>(k));
    for (float nudge : {0.11f, 0.22f, 0.33f})
        xs.push_back(-6.0f + nudge);
    std::vector<std::vector<std::string>> carved;
    for (float x : xs) {
        crate.transform().setPosition({x, 0.5f, 0.3f});
        // One frame per position, so each recorded mesh is the result of updates piled on top of
        // the earlier ones. Leftovers from a previous hole would show up in the comparison.
        engine.frame();
        carved.push_back(polygonsOf(navigation()));
    }
    // Index 24 is the far end at x = 6. Comparing from there covers the turning point, the way
    // back and the three nudges: 28 full builds, at the positions reached after the most updates.
    for (size_t i = 24; i < xs.size(); ++i) {
        crate.transform().setPosition({xs[i], 0.5f, 0.3f});
        // The whole mesh is built anew with the crate already in place, then compared with the one
        // reached step by step. No frame runs in between.
        navigation().rebuild();
        ASSERT_TRUE(navigation().ensureMesh());
        EXPECT_EQ(polygonsOf(navigation()), carved[i]) << "crate at x = " << xs[i];
    }
}

TEST_F(NavigationTest, AHoleKeepsTheAgentRadiusAroundItHoweverTheObstacleIsTurned) {
    struct Case {
        const char* name;
        Quaternion rotation;
        Vector3 scale;
    };
    // The footprint is a 2 x 2 m square, so a quarter turn or a mirrored x axis leaves it
    // unchanged and the same four queries fit each case. Mirroring makes the scaled width -2,
    // which must not turn the margin inwards.
    const Case cases[] = {
        {"upright", Quaternion::identity(), {1, 1, 1}},
        {"turned 90 degrees", Quaternion::angleAxis(90, Vector3::up()), {1, 1, 1}},
        {"mirrored", Quaternion::identity(), {-1, 1, 1}},
    };
    NavMeshSurface& surface = floorWithSurface();
    surface.agentRadius = 0.5f;
    SceneObject& crate = engine.createObject("Crate", &scene);
    crate.transform().setPosition({0, 0.5f, 0});
    crate.addComponent<NavMeshObstacle>().size = {2, 1, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rotation and scale are both set in each round, so nothing carries over from the case
        // before.
        crate.transform().setRotation(c.rotation);
        crate.transform().setLocalScale(c.scale);
        navigation().rebuild();
        engine.frame();
        NavMeshHit hit;
        // 0.3 m off its side lies within an agent's radius; 1 m off does not.
        EXPECT_FALSE(navigation().samplePosition({1.3f, 0, 0}, 0.05f, kAllAreas, hit));
        // The crate's side is 1 m from its centre and the radius adds 0.5 m, so the hole should
        // end near 1.5 m. Searching 0.05 m around 1.3 m stays inside it; around 2.0 m it stays
        // outside.
        EXPECT_FALSE(navigation().samplePosition({0, 0, -1.3f}, 0.05f, kAllAreas, hit));
        EXPECT_TRUE(navigation().samplePosition({2.0f, 0, 0}, 0.05f, kAllAreas, hit));
        EXPECT_TRUE(navigation().samplePosition({0, 0, -2.0f}, 0.05f, kAllAreas, hit));
    }
}

// ---- Baked files ---------------------------------------------------------------------------------

class BakedNavigationTest : public NavigationTest {
protected:
    // The folder carries the running test's name, so tests do not read one another's files. It is
    // emptied first in case an aborted run left something behind.
    BakedNavigationTest() {
        root = fs::temp_directory_path() /
               ("seaside_navmesh_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        navigation().setContentRoot(root);
    }
    ~BakedNavigationTest() override { fs::remove_all(root); }

    fs::path bakedFile() const { return root / "scenes" / "yard.navmesh"; }

    // The yard in another engine reading the same folder, as a later run would.
    struct Run {
        // The order of these members matters. The log capture exists before the engine and
        // outlives it, so the counts include what the engine logs while starting, and the scene
        // can only be created once the engine is there.
        LogCapture log;
        Engine engine{EngineConfig{.memoryPrefs = true}};
        Scene& scene = engine.createScene("Yard");
        // Builds the same floor and wall as the tests above. Only wallX varies, so a run with the
        // same value matches the baked scene and one with another value does not.
        explicit Run(const fs::path& root, float wallX) {
            scene.path = "scenes/yard.scene.json";
            engine.navigation().setContentRoot(root);
            SceneObject& floor = engine.createObject("Floor", &scene);
            floor.transform().setPosition({0, -0.5f, 0});
            floor.addComponent<BoxCollider>().setSize({20, 1, 20});
            SceneObject& wall = engine.createObject("Wall", &scene);
            wall.transform().setPosition({wallX, 1, 0});
            wall.addComponent<BoxCollider>().setSize({12, 2, 0.5f});
            engine.createObject("Surface", &scene).addComponent<NavMeshSurface>();
        }
    };

    // Bakes the yard with its wall at x = 0 from a temporary engine, which is gone when this
    // returns. A failed ASSERT leaves only this helper; the calling test carries on.
    void bake() {
        Run run(root, 0);
        fs::path written;
        std::string error;
        // Nothing has built a mesh in this run yet, so writing the file has to produce one first.
        ASSERT_TRUE(run.engine.navigation().writeBakedFile(written, error)) << error;
        EXPECT_EQ(written, bakedFile());
    }

    fs::path root;
};

TEST_F(BakedNavigationTest, AFreshBakedMeshIsUsedAndAChangedSceneIsBuiltAgain) {
    bake();
    {
        Run same(root, 0);
        EXPECT_EQ(same.engine.navigation().checkBakedFile().state, BakedMeshState::Fresh);
        ASSERT_TRUE(same.engine.navigation().ensureMesh());
        EXPECT_TRUE(same.engine.navigation().meshFromBakedFile());
        // Using a fresh file is the normal case and adds no info line; a stale or unreadable file
        // is announced with exactly one.
        EXPECT_EQ(same.log.count(LogLevel::Info), 0);
        std::vector<Vector3> corners;
        EXPECT_EQ(same.engine.navigation().calculatePath({0, 0, -5}, {0, 0, 5}, kAllAreas, corners),
                  NavMeshPathStatus::Complete);
    }
    // Only the wall differs from the baked scene, which is enough to make the file stale.
    Run moved(root, 3);
    EXPECT_EQ(moved.engine.navigation().checkBakedFile().state, BakedMeshState::Stale);
    ASSERT_TRUE(moved.engine.navigation().ensureMesh());
    EXPECT_FALSE(moved.engine.navigation().meshFromBakedFile());
    EXPECT_EQ(moved.log.count(LogLevel::Info), 1);
    EXPECT_TRUE(moved.log.contains(LogLevel::Info, "stale"));
    NavMeshHit hit;
    // The wall now stands at x = 3: its old middle is open floor, its new one is not.
    EXPECT_TRUE(moved.engine.navigation().samplePosition({-4, 0, 0}, 0.3f, kAllAreas, hit));
    // The wall now covers x from -3 to 9, so x = 6 lies 3 m inside its end. The point at x = -4
    // was covered before and is now 1 m clear, with a search of only 0.3 m.
    EXPECT_FALSE(moved.engine.navigation().samplePosition({6, 0, 0}, 0.3f, kAllAreas, hit));
}

TEST_F(BakedNavigationTest, TruncatedOrForeignFilesAreRefusedAndTheMeshIsBuilt) {
    bake();
    // The size of an intact file, which the damage functions below use for their offsets.
    const auto size = fs::file_size(bakedFile());
    struct Damage {
        const char* name;
        std::function<void(const fs::path&)> apply;
    };
    // The cases shorten the file to three different lengths, replace its content with JSON text,
    // or change a byte in place. Each function closes its stream before returning, so the damage
    // is on disk when the next run reads it.
    const Damage damages[] = {
        {"truncated", [&](const fs::path& f) { fs::resize_file(f, size / 2); }},
        {"header only", [&](const fs::path& f) { fs::resize_file(f, 20); }},
        {"empty", [&](const fs::path& f) { fs::resize_file(f, 0); }},
        {"foreign", [&](const fs::path& f) { std::ofstream(f, std::ios::binary) << "{\"format\": 1, \"objects\": []}"; }},
        {"flipped byte", [&](const fs::path& f) {
             // Opening for both reading and writing keeps the existing content; an output stream
             // alone would empty the file.
             std::fstream file(f, std::ios::binary | std::ios::in | std::ios::out);
             // Overwrites one byte close to the end. The file's length and its beginning stay as
             // they were, so neither of them can give the damage away.
             file.seekp(static_cast<std::streamoff>(size - 10));
             file.put('\x5a');
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Writes an intact file again, because the previous round's damage is still on disk.
        bake();
        damage.apply(bakedFile());
        Run run(root, 0);
        const BakedMeshCheck check = run.engine.navigation().checkBakedFile();
        // The scene equals the baked one, so the result must come from the file's content.
        // Unreadable is kept apart from Stale, which means a good file for another scene.
        EXPECT_EQ(check.state, BakedMeshState::Unreadable);
        EXPECT_FALSE(check.reason.empty());
        ASSERT_TRUE(run.engine.navigation().ensureMesh());
        EXPECT_FALSE(run.engine.navigation().meshFromBakedFile());
        EXPECT_EQ(run.log.count(LogLevel::Info), 1);
        // A damaged file is not an error, since the mesh is built from the scene instead.
        EXPECT_EQ(run.log.count(LogLevel::Error), 0);
        EXPECT_TRUE(run.log.contains(LogLevel::Info, "unreadable"));
    }
}

TEST_F(BakedNavigationTest, WithoutABakedFileTheMeshIsBuiltQuietly) {
    Run run(root, 0);
    EXPECT_EQ(run.engine.navigation().checkBakedFile().state, BakedMeshState::Missing);
    ASSERT_TRUE(run.engine.navigation().ensureMesh());
    // A missing file is ordinary, so nothing at all is logged, unlike the single info line for a
    // stale or unreadable one.
    EXPECT_EQ(run.log.lines().size(), 0u);
}

} // namespace
} // namespace seaside::test
