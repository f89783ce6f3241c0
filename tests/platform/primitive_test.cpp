// Shapes made at run time (a unit cube that is drawn and collides at once) and the immediate debug
// lines the window draws over the scene.
#include "engine_fixture.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world.h"
#include "platform/reflect/platform_types.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive.h"
#include "platform/ui/ui.h"

namespace seaside::test {
namespace {

// Checks a cube built while the engine runs and the debug lines asked for between frames. The cube
// test goes in stages on one object: its components are inspected, a ray finds its collider, then
// a rigid body is added and gravity takes over. The engine must step after each change before the
// physics result is read.
TEST_F(EngineTest, ACubeIsDrawnAndCollidesAtOnceAndFallsOnceItHasABody) {
    registerPlatformTypes();
    Scene& other = engine.createScene("Other");
    SceneObject& cube = createCube(engine, "Crate", &other);
    EXPECT_EQ(cube.name(), "Crate");
    EXPECT_EQ(cube.scene(), &other);
    EXPECT_TRUE(cube.activeInHierarchy());
    ASSERT_NE(cube.getComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(cube.getComponent<MeshRenderer>()->mesh, MeshKind::Box);
    EXPECT_TRUE(cube.getComponent<MeshRenderer>()->visible());
    ASSERT_NE(cube.getComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(cube.getComponent<BoxCollider>()->size(), Vector3::one());
    EXPECT_EQ(cube.getComponent<RigidBody>(), nullptr);

    cube.transform().setPosition({0, 5, 0});
    engine.runSeconds(0.05f); // queries see moved static colliders after a step
    const auto hit = engine.physics().raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    // The cube is one unit high and centred at y = 5, so the ray coming down meets its top face at
    // 5 + 0.5.
    EXPECT_NEAR(hit->point.y, 5.5f, 1e-4f);

    RigidBody& body = cube.addComponent<RigidBody>();
    body.setMass(0.1f);
    engine.runSeconds(0.5f);
    // Without a body the cube would still be at y = 5, so having sunk more than half a unit shows
    // the body drives the transform.
    EXPECT_LT(cube.transform().position().y, 4.5f);
    EXPECT_FLOAT_EQ(body.mass(), 0.1f);
}

TEST_F(EngineTest, DebugLinesLastForTheFrameThatAskedForThem) {
    UiSystem& ui = engine.ui();
    // Running a frame first means the count of two below holds only the lines added here.
    engine.frame();
    ui.debugLine({0, 0, 0}, {1, 0, 0}, {1, 0, 0, 1});
    ui.debugLine({1, 0, 0}, {1, 1, 0}, {0, 1, 0, 1});
    ASSERT_EQ(ui.debugLines().size(), 2u);
    EXPECT_EQ(ui.debugLines()[1].to, (Vector3{1, 1, 0}));
    EXPECT_EQ(ui.debugLines()[1].color, (Color{0, 1, 0, 1}));
    engine.frame();
    EXPECT_TRUE(ui.debugLines().empty());
    ui.debugLine({0, 0, 0}, {0, 0, 1}, {});
    EXPECT_EQ(ui.debugLines().size(), 1u) << "the previous frame's lines are gone";
}

} // namespace
} // namespace seaside::test
