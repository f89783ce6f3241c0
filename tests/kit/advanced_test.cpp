// The reflective aiming line (its points with nothing hit, a wall behind a mirror, a head-on
// mirror, the remaining length, the hidden and frozen line, the sphere variant) and the cube cut.
#include "kit_fixture.h"

#include "kit/advanced/G_AddCutCube.h"
#include "kit/advanced/G_AddReflectiveLine.h"
#include "platform/content/content.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"

namespace seaside::kit::test {
namespace {

// Mirrors and walls differ by layer alone. The fixture turns each number into a mask with one bit
// set, so layer 11 becomes 2048 and layer 13 becomes 8192, and the two masks cannot overlap.
constexpr int kMirrorLayer = 11, kWallLayer = 13;

TEST(KitAdvancedTypes, BothTypesShowTheirFieldsAndEntryPointsInOrder) {
    registerPlatformTypes();
    registerKitTypes();
    expectShape({&Registry::typeOf<G_AddReflectiveLine>,
                 "Tarvell.Advanced.G_AddReflectiveLine",
                 {"isEnableGameplayMode", "rayStartPoint", "lineStartPoint", "hiddenDetector", "isDrawLine",
                  "selectRayCastType", "shootingSphereRadius", "reflectiveLayers", "blockLayers",
                  "lineRenderer", "reflectionCount", "lineLength"},
                 {},
                 {}},
                "_Tarvell/Advanced/");
    expectShape({&Registry::typeOf<G_AddCutCube>,
                 "Tarvell.Advanced.G_AddCutCube",
                 {"target", "targetMaterial", "hitPosition", "hitRotation", "hitScale"},
                 {"OnTriggerCutCube"},
                 {}},
                "_Tarvell/Advanced/");
    EXPECT_EQ(Registry::typeOf<G_AddReflectiveLine>().field("selectRayCastType")->enumNames,
              (std::vector<std::string>{"Nothing", "RayCast", "SphereCast"}));
    const std::string schema = contentSchema();
    EXPECT_NE(schema.find("Tarvell.Advanced.G_AddReflectiveLine"), std::string::npos);
    EXPECT_NE(schema.find("Tarvell.Advanced.G_AddCutCube"), std::string::npos);
}

// A line cast from the origin along +z, drawn from a point beside it, with a detector.
class ReflectiveLineTest : public KitTest {
protected:
    // The aim object is created dormant, filled in and woken last, so its activation runs with the
    // references and settings in place. Other values can still be changed by a test before its
    // next frame.
    ReflectiveLineTest() {
        SceneObject& object = engine.createDormant("Aim", &scene);
        line = &object.addComponent<LineRenderer>();
        aim = &object.addComponent<G_AddReflectiveLine>();
        rayStart = &engine.createObject("Ray Start", &scene);
        lineStart = &engine.createObject("Line Start", &scene);
        // The drawn start sits one unit above the cast origin. The first expected point is
        // therefore (0, 1, 0) while hits are measured from (0, 0, 0), which shows that the two
        // objects are not mixed up.
        lineStart->transform().setPosition({0, 1, 0});
        detector = &engine.createObject("Detector", &scene);
        // An inactive detector at a spot no ray here reaches lets a test tell being switched on
        // apart from being moved to a contact.
        detector->transform().setPosition({7, 7, 7});
        detector->setActive(false);
        aim->isEnableGameplayMode.constantValue = true;
        aim->isDrawLine.constantValue = true;
        aim->rayStartPoint = rayStart;
        aim->lineStartPoint = lineStart;
        aim->hiddenDetector = detector;
        aim->selectRayCastType = G_AddReflectiveLine::RayCastType::RayCast;
        aim->shootingSphereRadius = 0.5f;
        aim->reflectiveLayers = LayerMask{1u << kMirrorLayer};
        aim->blockLayers = LayerMask{1u << kWallLayer};
        aim->lineRenderer = line;
        aim->reflectionCount = 3;
        aim->lineLength = 20;
        engine.wake(object);
    }

    // A static slab across the ray with its near face at distance `z`, turned about y.
    SceneObject& slab(int layer, float z, float turn = 0) {
        SceneObject& s = engine.createObject("Slab", &scene);
        s.setLayer(layer);
        // The slab is 0.5 deep, so its centre lies 0.25 behind the near face: for z = 5 the centre
        // is at 5.25. A turn pivots about that centre, so on a turned slab the ray meets the face
        // slightly before z.
        s.transform().setPosition({0, 0, z + 0.25f});
        s.transform().setEulerAngles({0, turn, 0});
        s.transform().setLocalScale({6, 6, 0.5f});
        s.addComponent<BoxCollider>();
        return s;
    }

    // Returns a copy, so a result saved before a frame does not change when the component writes
    // new positions.
    std::vector<Vector3> points() const { return line->positions; }

    static void expectPoints(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
        // A size mismatch leaves this helper before the loop could index past the shorter list.
        // The calling test itself carries on, since a fatal assertion returns from the function it
        // stands in.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(Vector3::distance(actual[i], expected[i]), 0, 1e-4f)
                << i << ": " << actual[i].x << ", " << actual[i].y << ", " << actual[i].z;
    }

    LineRenderer* line = nullptr;
    G_AddReflectiveLine* aim = nullptr;
    SceneObject* rayStart = nullptr;
    SceneObject* lineStart = nullptr;
    SceneObject* detector = nullptr;
};

TEST_F(ReflectiveLineTest, WithNothingHitEveryStepRepeatsTheFarEnd) {
    // The near face is at 25 and the line is 20 long, so the cast must respect the length. Three
    // steps plus the start point give four points even though no step finds anything.
    slab(kMirrorLayer, 25); // beyond the length
    engine.frame();
    expectPoints(points(), {{0, 1, 0}, {0, 0, 20}, {0, 0, 20}, {0, 0, 20}});
    EXPECT_TRUE(line->enabled());
    // The detector is switched on by the two switches and not by a hit. With no contact it keeps
    // its parked position.
    EXPECT_TRUE(detector->activeSelf());
    EXPECT_EQ(detector->transform().position(), (Vector3{7, 7, 7})) << "nothing touched";
}

TEST_F(ReflectiveLineTest, AWallBehindAMirrorEndsTheLineThroughTheMirror) {
    slab(kMirrorLayer, 5);
    // The wall is farther away than the mirror and still wins: a blocking hit within the remaining
    // length ends the line before any reflection is considered. Two points come out although three
    // steps were allowed.
    slab(kWallLayer, 8);
    engine.frame();
    expectPoints(points(), {{0, 1, 0}, {0, 0, 8}});
    EXPECT_NEAR(Vector3::distance(detector->transform().position(), {0, 0, 8}), 0, 1e-4f);
}

TEST_F(ReflectiveLineTest, AHeadOnMirrorSendsTheLineBackWithWhatIsLeftOfItsLength) {
    slab(kMirrorLayer, 5);
    engine.frame();
    // 5 m out, then back 15 m from the mirror; a miss repeats that end.
    expectPoints(points(), {{0, 1, 0}, {0, 0, 5}, {0, 0, -10}, {0, 0, -10}});
    // The detector stays at the mirror contact. The later steps that hit nothing extend the line
    // but do not move it.
    EXPECT_NEAR(Vector3::distance(detector->transform().position(), {0, 0, 5}), 0, 1e-4f);
}

TEST_F(ReflectiveLineTest, ATurnedMirrorReflectsAboutItsNormalOntoAWall) {
    // Turning by -45 degrees takes the face normal from (0, 0, -1) to about (0.71, 0, -0.71).
    // Reflecting (0, 0, 1) about it gives (1, 0, 0).
    slab(kMirrorLayer, 5, -45); // turns +z into +x
    SceneObject& wall = engine.createObject("Wall", &scene);
    wall.setLayer(kWallLayer);
    // The wall is 0.5 wide and centred at x = 6.25, so its near face is at x = 6. It spans z from
    // 2.25 to 8.25, which covers the height at which the reflected ray arrives.
    wall.transform().setPosition({6.25f, 0, 5.25f});
    wall.transform().setLocalScale({0.5f, 6, 6});
    wall.addComponent<BoxCollider>();
    engine.frame();
    const std::vector<Vector3> p = points();
    ASSERT_EQ(p.size(), 3u);
    // The contact's z is about 4.90 rather than 5 because of the turn, so the z of the next point
    // is compared with this one instead of a fixed number.
    EXPECT_NEAR(p[1].x, 0, 1e-4f);
    EXPECT_NEAR(p[2].x, 6, 1e-3f);
    EXPECT_NEAR(p[2].z, p[1].z, 1e-3f) << "travels along +x after the mirror";
}

TEST_F(ReflectiveLineTest, NoStepsLeaveTheStartPointAndTheDetectorWhereItWas) {
    slab(kWallLayer, 8);
    // With zero steps no cast is made, so the wall at 8 has no effect. The line shrinks to its
    // start point and the detector is shown without being moved.
    aim->reflectionCount = 0;
    engine.frame();
    expectPoints(points(), {{0, 1, 0}});
    EXPECT_TRUE(detector->activeSelf());
    EXPECT_EQ(detector->transform().position(), (Vector3{7, 7, 7}));
}

TEST_F(ReflectiveLineTest, EitherSwitchOffHidesTheLineAndTheDetector) {
    slab(kWallLayer, 8);
    // Each pass turns off one switch and leaves the other on: false drops the drawing switch, true
    // drops the gameplay switch. Both are then restored and another frame is run, to show that
    // hiding can be undone.
    for (bool drawLine : {false, true}) {
        SCOPED_TRACE(drawLine);
        aim->isDrawLine.constantValue = drawLine;
        aim->isEnableGameplayMode.constantValue = !drawLine;
        engine.frame();
        EXPECT_FALSE(line->enabled());
        EXPECT_FALSE(detector->activeSelf());
        aim->isDrawLine.constantValue = true;
        aim->isEnableGameplayMode.constantValue = true;
        engine.frame();
        EXPECT_TRUE(line->enabled());
        EXPECT_TRUE(detector->activeSelf());
    }
}

TEST_F(ReflectiveLineTest, NothingFreezesTheLastLine) {
    slab(kWallLayer, 8);
    engine.frame();
    const std::vector<Vector3> drawn = points();
    aim->selectRayCastType = G_AddReflectiveLine::RayCastType::Nothing;
    // Both start objects are moved so that any recalculation, of the first point or of the cast,
    // would change the saved list.
    rayStart->transform().setPosition({1, 0, 0});
    lineStart->transform().setPosition({3, 3, 3});
    engine.frame();
    EXPECT_EQ(points(), drawn);
    EXPECT_TRUE(line->enabled());
}

TEST_F(ReflectiveLineTest, SphereEndsAtItsCentreOnAWallAndAtTheContactOnAMirror) {
    aim->selectRayCastType = G_AddReflectiveLine::RayCastType::SphereCast;
    SceneObject& wall = slab(kWallLayer, 8);
    engine.frame();
    // The radius is 0.5, so a sphere touching the wall at 8 has its centre at 7.5, and that centre
    // is the end point.
    expectPoints(points(), {{0, 1, 0}, {0, 0, 7.5f}});
    wall.setActive(false);
    slab(kMirrorLayer, 5);
    engine.frame();
    ASSERT_EQ(points().size(), 4u);
    // For a mirror the point is the touched surface at 5, not the sphere's centre at 4.5. Four
    // points show that the line went on after the reflection.
    EXPECT_NEAR(points()[1].z, 5, 1e-3f) << "the contact itself";
}

// ---- G_AddCutCube ------------------------------------------------------------------------------

class CutCubeTest : public KitTest {
protected:
    CutCubeTest() {
        victim = &engine.createObject("Victim", &scene);
        // The victim is centred at x = 10 and is 4 wide, so it spans 8 to 12. The cut tests take
        // their limits and piece sizes from these numbers.
        victim->transform().setPosition({10, 2, 3});
        victim->transform().setLocalScale({4, 1.5f, 0.5f});
        victim->addComponent<BoxCollider>();
        cutter = &engine.createObject("Cutter", &scene).addComponent<G_AddCutCube>();
        cutter->target = victim;
        cutter->targetMaterial = &material;
    }

    // Pieces are recognised as scene roots named "Cube", in root order. Renaming them or giving
    // them a parent would make these tests count none.
    std::vector<SceneObject*> pieces() const {
        std::vector<SceneObject*> found;
        for (SceneObject* root : scene.roots)
            if (root->name() == "Cube") found.push_back(root);
        return found;
    }

    SceneObject* victim = nullptr;
    G_AddCutCube* cutter = nullptr;
    Material material;
};

TEST_F(CutCubeTest, CutsIntoTwoPhysicalPiecesInsideTheBoxOnly) {
    // The limits are exclusive: 8 and 12 lie exactly on the ends and are refused, as a cut there
    // would leave a piece with no width.
    const struct {
        float x;
        bool cut;
    } cases[] = {{11, true}, {12, false}, {8, false}, {13, false}, {7.5f, false}, {10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Earlier pieces stay in the scene and the victim is still there to be cut again, so each
        // pass compares against the count just before it.
        const size_t before = pieces().size();
        EXPECT_EQ(cutter->Cut(victim->transform(), {c.x, 0, 0}), c.cut);
        EXPECT_EQ(pieces().size(), before + (c.cut ? 2 : 0));
    }
}

TEST_F(CutCubeTest, PiecesReachFromTheCutToEitherEnd) {
    // Only the x of the position counts.
    ASSERT_TRUE(cutter->Cut(victim->transform(), {11, -40, 99}));
    const std::vector<SceneObject*> made = pieces();
    ASSERT_EQ(made.size(), 2u);
    // A cut at 11 leaves 11 to 12 (centre 11.5, width 1) and 8 to 11 (centre 9.5, width 3). The
    // piece on the higher x side is expected first; y, z and the other two sizes come from the
    // victim.
    const struct {
        Vector3 centre;
        float width;
    } expected[] = {{{11.5f, 2, 3}, 1}, {{9.5f, 2, 3}, 3}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Transform& t = made[static_cast<size_t>(i)]->transform();
        EXPECT_TRUE(Vector3::approximately(t.position(), expected[i].centre));
        EXPECT_TRUE(Vector3::approximately(t.localScale(), {expected[i].width, 1.5f, 0.5f}));
        EXPECT_EQ(t.rotation(), Quaternion::identity());
        RigidBody* body = made[static_cast<size_t>(i)]->getComponent<RigidBody>();
        ASSERT_NE(body, nullptr);
        // Mass is the same for both pieces although one is three times as wide as the other.
        EXPECT_FLOAT_EQ(body->mass(), 0.1f);
        ASSERT_NE(made[static_cast<size_t>(i)]->getComponent<BoxCollider>(), nullptr);
        EXPECT_EQ(made[static_cast<size_t>(i)]->getComponent<MeshRenderer>()->material(), &material);
    }
    EXPECT_TRUE(victim->activeSelf()) << "the victim is left to the response lists";
}

TEST_F(CutCubeTest, TheEntryPointCutsTheTargetAtTheHitPosition) {
    cutter->hitPosition.constantValue = {11, 0, 0};
    cutter->OnTriggerCutCube();
    EXPECT_EQ(pieces().size(), 2u);
    // With no target the entry point returns without cutting, so the count stays at the two pieces
    // of the first call.
    cutter->target = nullptr;
    cutter->OnTriggerCutCube();
    EXPECT_EQ(pieces().size(), 2u);
}

TEST_F(CutCubeTest, PiecesFallUnderPhysics) {
    ASSERT_TRUE(cutter->Cut(victim->transform(), {11, 0, 0}));
    // The victim still fills the space the pieces were created in, so it is switched off to keep
    // its collider from interfering with their fall. They start at y = 2 and have to drop more
    // than half a unit.
    victim->setActive(false);
    run(0.5);
    for (SceneObject* piece : pieces())
        EXPECT_LT(piece->transform().position().y, 1.5f);
}

} // namespace
} // namespace seaside::kit::test
