// Spatial queries and the field of view: the angle, direction and distance readers with their
// points-at-the-origin rule, the nearest active entry, and the view cone's mesh (ray count, range,
// edges at a pillar's silhouette) and target search (hidden targets, the scan that stops).
#include "kit_fixture.h"

#include "kit/getset/G_AddGetAngle.h"
#include "kit/getset/G_AddGetDirection.h"
#include "kit/getset/G_AddGetDistance.h"
#include "kit/getset/G_AddGetNearestTarget.h"
#include "kit/getset/G_AddSetFieldOfView.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

#include <cmath>
#include <numbers>
#include <string>

namespace seaside::kit::test {
namespace {

// Layer numbers are bit positions: guard() turns them into masks with 1u << layer. The two must
// differ, or walls would count as targets and targets would block the view.
constexpr int kTargetLayer = 9;
constexpr int kWallLayer = 10;

// The tolerance is absolute and applies to each component separately. The checks are non-fatal, so
// one bad vector reports all of its wrong components.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Passing x before z makes heading 0 point along +z and 90 along +x, so {3, 0, 3} gives 45. Height
// is ignored, and the result runs from -180 to 180 degrees.
float headingOf(const Vector3& p) {
    return std::atan2(p.x, p.z) * 180.0f / std::numbers::pi_v<float>;
}

// The helpers place objects through the shared engine and scene, so the physics queries of a view
// built in the same test can find them. Colliders and layers are in place before the next frame
// runs.
class SpatialQueriesTest : public KitTest {
protected:
    SceneObject& object(const std::string& name, const Vector3& position = {}, float heading = 0) {
        SceneObject& o = engine.createObject(name, &scene);
        o.transform().setPosition(position);
        o.transform().setEulerAngles({0, heading, 0});
        return o;
    }
    // The size is the full extent, centred on the position: a depth of 1 at z = 5 puts the front
    // face at z = 4.5.
    SceneObject& wall(const std::string& name, const Vector3& position, const Vector3& size) {
        SceneObject& o = object(name, position);
        o.setLayer(kWallLayer);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    // The collider has a radius of 0.3, so a target reaches a little past its position. Distances
    // chosen near the view's range must allow for that.
    SceneObject& target(const std::string& name, const Vector3& position) {
        SceneObject& o = object(name, position);
        o.setLayer(kTargetLayer);
        o.addComponent<SphereCollider>().setRadius(0.3f);
        return o;
    }
    // A guard at the origin looking along +z (or the heading), 90 degrees wide, 10 units far.
    G_AddSetFieldOfView& guard(float resolution = 1, float heading = 0, int32_t edgeSteps = 0) {
        // The component is configured first and woken last, so no frame runs with half-set fields.
        // The mesh and the first search appear only once the caller has run a frame. Edge steps
        // default to 0, which keeps the vertex count at one per ray plus the apex.
        auto& view = build<G_AddSetFieldOfView>("Guard");
        view.object().transform().setEulerAngles({0, heading, 0});
        view.targetMask = LayerMask{1u << kTargetLayer};
        view.blockMask = LayerMask{1u << kWallLayer};
        view.viewRadius.constantValue = 10;
        view.viewAngle.constantValue = 90;
        view.effectResolution = resolution;
        view.edgeResolveIterations = edgeSteps;
        view.edgeDistanceThreashold = 0.5f;
        wake(view);
        return view;
    }
    static std::vector<std::string> namesOf(const std::vector<Ref<SceneObject>>& list) {
        std::vector<std::string> names;
        // A reference to a destroyed object tests false. Writing a placeholder keeps the entry's
        // place in the list and avoids reading a name through an empty reference.
        for (const Ref<SceneObject>& entry : list) names.push_back(entry ? entry->name() : "(gone)");
        return names;
    }
};

TEST_F(SpatialQueriesTest, TypesShowTheirNamesFieldsAndEntryPoints) {
    // The strings must match the registered names exactly, spelling included. Note that the
    // direction reader's entry point is OnTriggerGetDistance, although it stores a direction.
    const TypeShape shapes[] = {
        {&Registry::typeOf<G_AddGetAngle>, "Tarvell.GetSet.G_AddGetAngle",
         {"selectInputType", "fromObject", "toObject", "fromTarget", "fromPosition", "toPosition", "angle"},
         {"OnTriggerGetAngle"}, {}},
        {&Registry::typeOf<G_AddGetDirection>, "Tarvell.GetSet.G_AddGetDirection",
         {"selectInputType", "fromObject", "toObject", "fromPosition", "toPosition", "direction"},
         {"OnTriggerGetDistance"}, {}},
        {&Registry::typeOf<G_AddGetDistance>, "Tarvell.GetSet.G_AddGetDistance",
         {"selectInputType", "fromObject", "toObject", "fromPosition", "toPosition", "currentDistance"},
         {"OnTriggerGetCurrentDistance"}, {}},
        {&Registry::typeOf<G_AddGetNearestTarget>, "Tarvell.GetSet.G_AddGetNearestTarget", {}, {}, {}},
        {&Registry::typeOf<G_AddSetFieldOfView>, "Tarvell.GetSet.G_AddSetFieldOfView",
         {"targetMask", "blockMask", "viewEffectMaterial", "searchingRepeatRete", "viewRadius", "viewAngle",
          "effectResolution", "edgeResolveIterations", "edgeDistanceThreashold", "currentTarget", "viewMeshFilter",
          "viewMeshRenderer", "visibleTargets"},
         {"ClearVisibleTarget"}, {"FindVisibleTargets"}},
    };
    for (const TypeShape& shape : shapes) expectShape(shape, "_Tarvell/GetSet/");
    const TypeInfo& view = Registry::typeOf<G_AddSetFieldOfView>();
    // These four hold state that the view fills in while running, so they must stay marked as
    // runtime only, unlike the settings beside them.
    for (const char* state : {"currentTarget", "viewMeshFilter", "viewMeshRenderer", "visibleTargets"})
        EXPECT_TRUE(view.field(state)->runtimeOnly) << state;
    EXPECT_FLOAT_EQ(G_AddSetFieldOfView().searchingRepeatRete, 0.2f);
}

// ---- Angle, direction, distance -----------------------------------------------------------------

struct AngleCase {
    const char* name;
    // Position of the object being measured; the observer itself stands at the origin.
    Vector3 measured;
    float observerHeading;
    // Expected angle without a sign, from 0 to 180, so left and right of the observer give the
    // same value.
    float degrees;
};

// The angle lies between the observer's forward and the line from toObject to fromObject, so the
// "to" side is the observer. An object at {5, 0, 0} is 90 degrees off for a heading of 0, but 0
// degrees off once the observer turns to 90.
TEST_F(SpatialQueriesTest, TheAngleIsHowFarAnObjectLiesOffTheObserversForward) {
    const AngleCase cases[] = {
        {"straight ahead", {0, 0, 5}, 0, 0},     {"straight behind", {0, 0, -5}, 0, 180},
        {"to the side", {5, 0, 0}, 0, 90},       {"ahead of a turned observer", {5, 0, 0}, 90, 0},
        {"half way round", {3, 0, 3}, 0, 45},    {"above counts in 3D", {0, 5, 5}, 0, 45},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& reader = build<G_AddGetAngle>("Reader");
        reader.selectInputType = G_AddGetAngle::InputType::InputObjects;
        reader.fromObject = &object("Measured", c.measured);
        reader.toObject = &object("Observer", {}, c.observerHeading);
        wake(reader);
        reader.OnTriggerGetAngle();
        EXPECT_NEAR(reader.angle.Value(), c.degrees, 1e-3f);

        // The same bearing from points, against a third object's forward.
        reader.angle.Value(-1);
        // The stored angle was just reset to -1, which no case expects, so a trigger that stored
        // nothing could not pass on the result of the object mode.
        reader.selectInputType = G_AddGetAngle::InputType::InputVector3;
        reader.fromTarget = reader.toObject;
        // Adding {1, 0, 1} to both points leaves their difference, and so the bearing, unchanged.
        // It also keeps them off the origin, where a point can count as not set: the observer's
        // own position would otherwise be {0, 0, 0}.
        reader.fromPosition.Value(c.measured + Vector3{1, 0, 1});
        reader.toPosition.Value({1, 0, 1});
        reader.OnTriggerGetAngle();
        EXPECT_NEAR(reader.angle.Value(), c.degrees, 1e-3f);
    }
}

TEST_F(SpatialQueriesTest, MissingInputsOrPointsAtTheOriginStoreNothing) {
    auto& angle = build<G_AddGetAngle>("Angle");
    auto& direction = build<G_AddGetDirection>("Direction");
    auto& distance = build<G_AddGetDistance>("Distance");
    SceneObject& observer = object("Observer");
    angle.selectInputType = G_AddGetAngle::InputType::InputVector3;
    angle.fromTarget = &observer;
    direction.selectInputType = G_AddGetDirection::InputType::InputVector3;
    distance.selectInputType = G_AddGetDistance::InputType::InputValues;
    // The value 7 marks "not written". Measuring from the origin to {3, 0, 4} would store a
    // distance of 5 and a direction of {0.6, 0, 0.8}, so a stray write shows up.
    angle.angle.Value(7);
    direction.direction.Value({7, 7, 7});
    distance.currentDistance.Value(7);
    wake(angle);
    wake(direction);
    wake(distance);
    const auto runAll = [&] {
        angle.OnTriggerGetAngle();
        direction.OnTriggerGetDistance();
        distance.OnTriggerGetCurrentDistance();
    };
    const auto expectUntouched = [&] {
        EXPECT_EQ(angle.angle.Value(), 7);
        EXPECT_EQ(direction.direction.Value(), (Vector3{7, 7, 7}));
        EXPECT_EQ(distance.currentDistance.Value(), 7);
    };
    // The second start point is not exactly zero but must be treated as the origin too, so the
    // readers' comparison needs a small tolerance rather than strict equality.
    for (const Vector3& from : {Vector3{0, 0, 0}, Vector3{0.000001f, 0, 0}}) {
        angle.fromPosition.Value(from);
        direction.fromPosition.Value(from);
        distance.fromPosition.Value(from);
        // The end points are valid, which leaves the start point as the only reason to store
        // nothing.
        for (auto* to : {&angle.toPosition, &direction.toPosition, &distance.toPosition}) to->Value({3, 0, 4});
        runAll();
        expectUntouched();
    }
    // Objects chosen but not set, and Nothing chosen.
    angle.selectInputType = G_AddGetAngle::InputType::InputObjects;
    direction.selectInputType = G_AddGetDirection::InputType::InputObjects;
    distance.selectInputType = G_AddGetDistance::InputType::InputObjects;
    // Only the "to" side is set and fromObject stays empty, so a single missing object has to be
    // enough to stop each reader.
    angle.toObject = direction.toObject = distance.toObject = &observer;
    runAll();
    expectUntouched();
    // Both of the angle reader's points are now off the origin and its target is set, so only the
    // Nothing mode holds it back. The other two readers still lack their fromObject.
    angle.selectInputType = G_AddGetAngle::InputType::Nothing;
    angle.fromPosition.Value({1, 0, 0});
    runAll();
    expectUntouched();
}

TEST_F(SpatialQueriesTest, DirectionPointsFromTheFirstToTheSecondAndDistanceMeasuresBetween) {
    auto& direction = build<G_AddGetDirection>("Direction");
    auto& distance = build<G_AddGetDistance>("Distance");
    SceneObject& from = object("From", {1, 2, 3});
    SceneObject& to = object("To", {4, 2, 7});
    direction.selectInputType = G_AddGetDirection::InputType::InputObjects;
    direction.fromObject = distance.fromObject = &from;
    direction.toObject = distance.toObject = &to;
    distance.selectInputType = G_AddGetDistance::InputType::InputObjects;
    wake(direction);
    wake(distance);
    direction.OnTriggerGetDistance();
    distance.OnTriggerGetCurrentDistance();
    // The difference is {3, 0, 4} with length 5, so the stored direction is normalised to {0.6, 0,
    // 0.8}. Swapped ends would flip its sign but leave the distance at 5.
    expectNear(direction.direction.Value(), {0.6f, 0, 0.8f});
    EXPECT_FLOAT_EQ(distance.currentDistance.Value(), 5);

    // The mode is read at each trigger, so it can change after waking. The objects stay assigned
    // and must now be ignored in favour of the points.
    direction.selectInputType = G_AddGetDirection::InputType::InputVector3;
    distance.selectInputType = G_AddGetDistance::InputType::InputValues;
    direction.fromPosition.Value({0, 0, 2});
    direction.toPosition.Value({0, 0, -3});
    distance.fromPosition.Value({1, 1, 1});
    distance.toPosition.Value({1, 1, 3});
    direction.OnTriggerGetDistance();
    distance.OnTriggerGetCurrentDistance();
    // The difference is {0, 0, -5}; the unit length of the result shows that point input is
    // normalised as well.
    expectNear(direction.direction.Value(), {0, 0, -1});
    EXPECT_FLOAT_EQ(distance.currentDistance.Value(), 2);
}

// ---- Nearest ------------------------------------------------------------------------------------

TEST_F(SpatialQueriesTest, TheNearestActiveEntryWinsAndTheEarlierOfEquallyNearOnes) {
    auto& picker = build<G_AddGetNearestTarget>("Picker");
    wake(picker);
    SceneObject& origin = object("Origin", {0, 0, 0});
    // At distance 1 this is nearer than Right and Left at 3, so it would win if inactive entries
    // were not skipped.
    SceneObject& hidden = object("Hidden", {0, 0, 1});
    SceneObject& right = object("Right", {3, 0, 0});
    SceneObject& left = object("Left", {-3, 0, 0});
    SceneObject& far = object("Far", {0, 0, 9});
    hidden.setActive(false);
    Ref<SceneObject> gone(&object("Gone", {0, 0, 0.5f}));
    // Gone would be the nearest of all at 0.5. Running a frame after the destroy call lets the
    // removal complete, so the list below holds a reference to an object that no longer exists.
    engine.destroy(*gone);
    engine.runFrames(1);

    // Right and Left are both 3 away, and Right comes first here, so a later entry must be
    // strictly nearer to replace the current best.
    const std::vector<Ref<SceneObject>> list = {gone, Ref<SceneObject>(), &far, &hidden, &right, &left};
    EXPECT_EQ(picker.GetNearestTarget(&origin, list), &right);
    // The raw pointer form follows the same rules: null entries are skipped, and with Left now
    // ahead of Right the tie goes to Left.
    SceneObject* const array[] = {nullptr, &far, &left, &hidden, &right};
    EXPECT_EQ(picker.GetNearestTarget(&origin, array), &left);

    right.setActive(false);
    left.setActive(false);
    EXPECT_EQ(picker.GetNearestTarget(&origin, list), &far);
    far.setActive(false);
    EXPECT_EQ(picker.GetNearestTarget(&origin, list), nullptr);
    // An empty list and a missing origin both return null, so callers must check the result before
    // using it.
    EXPECT_EQ(picker.GetNearestTarget(&origin, std::vector<Ref<SceneObject>>{}), nullptr);
    EXPECT_EQ(picker.GetNearestTarget(nullptr, array), nullptr);
}

// ---- Field of view: the mesh --------------------------------------------------------------------

TEST_F(SpatialQueriesTest, TheViewTakesItsMeshHolderAndRendererBeforeTheFirstFrame) {
    Material& look = engine.assets().create<Material>("M_View");
    auto& view = build<G_AddSetFieldOfView>("Guard");
    view.viewEffectMaterial = &look;
    // The renderer is added before waking so that the view has one to find. It must adopt this one
    // rather than add its own, which the pointer comparison below checks.
    auto& existing = view.object().addComponent<MeshRenderer>();
    wake(view);
    // Waking alone builds no mesh; it exists only after the first frame, so code that reads it
    // earlier has to expect null.
    EXPECT_EQ(view.viewMesh(), nullptr);
    engine.runFrames(1);
    ASSERT_NE(view.viewMesh(), nullptr);
    EXPECT_EQ(view.viewMesh()->name(), "View Mesh");
    EXPECT_EQ(view.viewMeshRenderer.get(), &existing);
    EXPECT_EQ(view.object().getComponents<MeshFilter>().size(), 1u);
    EXPECT_EQ(existing.mesh, MeshKind::Custom);
    EXPECT_FALSE(existing.castShadows());
    EXPECT_FALSE(existing.receiveShadows());
    EXPECT_EQ(existing.material(), &look);
}

TEST_F(SpatialQueriesTest, NinetyDegreesAtOneRayPerDegreeSweepsFromMinus45ToPlus44InLocalSpace) {
    // Turned and moved: the fan is still built in the guard's own space.
    auto& view = guard(1, 30);
    view.object().transform().setPosition({5, 0, -2});
    engine.runFrames(1);
    const Mesh& mesh = *view.viewMesh();
    // The 90 rays give 90 outer points plus the apex. Each pair of neighbouring points forms one
    // triangle, hence 89. The sweep starts at -45 and steps by a full degree, so the last ray is
    // at +44 and not at +45.
    ASSERT_EQ(mesh.vertices().size(), 91u);
    EXPECT_EQ(mesh.triangles().size(), 3u * 89u);
    EXPECT_EQ(mesh.vertices()[0], Vector3::zero());
    for (int i = 0; i < 90; ++i) {
        SCOPED_TRACE(i);
        // The guard's turn of 30 degrees and its offset do not appear here, because the vertices
        // are relative to the guard. Vertex i + 1 belongs to ray i, since index 0 is the apex.
        const float heading = -45.0f + static_cast<float>(i);
        expectNear(mesh.vertices()[i + 1], Vector3{std::sin(heading * 0.017453292f), 0,
                                                   std::cos(heading * 0.017453292f)} * 10,
                   1e-3f);
    }
    // The order apex, current point, next point decides which side of the fan is the front;
    // reversing it would turn the normal checked below downwards.
    EXPECT_EQ(std::vector<int32_t>(mesh.triangles().begin(), mesh.triangles().begin() + 6),
              (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    // The fan faces up.
    EXPECT_NEAR(mesh.normals()[1].y, 1, 1e-5f);
}

TEST_F(SpatialQueriesTest, TooFewRaysLeaveTheMeshAsItWas) {
    auto& view = guard(1);
    engine.runFrames(1);
    // This has to be a copy, as a reference would follow the mesh through the next update and
    // compare it with itself.
    const std::vector<Vector3> before = view.viewMesh()->vertices();
    ASSERT_EQ(before.size(), 91u);
    // 1 degree at half a ray per degree rounds to no ray at all (halves go to the even neighbour).
    view.viewAngle.constantValue = 1;
    view.effectResolution = 0.5f;
    view.object().transform().setEulerAngles({0, 90, 0});
    engine.runFrames(1);
    EXPECT_EQ(view.viewMesh()->vertices(), before);
    // 1.5 rounds to 2 rays.
    view.effectResolution = 1.5f;
    engine.runFrames(1);
    // Two rays plus the apex make a single triangle, so two rays are enough to rebuild the mesh.
    EXPECT_EQ(view.viewMesh()->vertices().size(), 3u);
}

TEST_F(SpatialQueriesTest, WallsCutTheRaysAndEdgesAreFoundAtAPillarsSilhouette) {
    // A thin pillar straight ahead: its front corners at x = +-0.3, z = 4.5.
    wall("Pillar", {0, 0, 5}, {0.6f, 2, 1});
    auto& view = guard(1, 0, 4);
    engine.runFrames(1);
    const Mesh& mesh = *view.viewMesh();
    // 90 rays plus two points at each of the two edges.
    ASSERT_EQ(mesh.vertices().size(), 1u + 90u + 4u);
    // The 94 outer points, edge points included, form one continuous strip of 93 triangles, so
    // edge points must be inserted in sweep order.
    EXPECT_EQ(mesh.triangles().size(), 3u * 93u);

    // This is about 3.81 degrees, so on each side the silhouette falls between the rays at 3 and 4
    // degrees: one hits the pillar and its neighbour misses.
    const float silhouette = std::atan2(0.3f, 4.5f) * 180.0f / std::numbers::pi_v<float>;
    // Four bisection steps halve the one-degree gap between neighbouring rays four times, leaving
    // 1/16 of a degree between the last hit and the last miss.
    const float tolerance = 1.0f / 16.0f;
    std::vector<float> nearPillar; // headings of every vertex within 5 degrees
    for (size_t k = 1; k < mesh.vertices().size(); ++k) {
        const Vector3& v = mesh.vertices()[k];
        const float heading = headingOf(v);
        if (std::abs(heading) > 5) continue;
        nearPillar.push_back(heading);
        // Hits lie on the pillar's face; the others at the view's range.
        if (std::abs(heading) < silhouette - 1e-3f) {
            // The face is flat, so its hits share one z and not one distance from the guard.
            // Headings within 0.001 degrees of the silhouette are left out of both checks, as
            // rounding could put them on either side.
            EXPECT_NEAR(v.z, 4.5f, 1e-3f) << heading;
        } else if (std::abs(heading) > silhouette + 1e-3f) {
            EXPECT_NEAR(v.length(), 10, 1e-3f) << heading;
        }
    }
    // -5 -4 [edge: miss, hit] -3 ... 3 [edge: hit, miss] 4 5, in sweep order.
    ASSERT_EQ(nearPillar.size(), 11u + 4u);
    // Indices 0 and 1 are the rays at -5 and -4, and 4 to 10 are those from -3 to 3. The left edge
    // pair therefore sits at 2 and 3, the right pair at 11 and 12.
    const float leftMiss = nearPillar[2], leftHit = nearPillar[3];
    const float rightHit = nearPillar[11], rightMiss = nearPillar[12];
    // Bisection keeps one hit and one miss around the corner, so each point must stay on its own
    // side of the silhouette and within the tolerance of it.
    EXPECT_LE(leftMiss, -silhouette);
    EXPECT_GE(leftMiss, -silhouette - tolerance);
    EXPECT_GE(leftHit, -silhouette);
    EXPECT_LE(leftHit, -silhouette + tolerance);
    EXPECT_LE(rightHit, silhouette);
    EXPECT_GE(rightHit, silhouette - tolerance);
    EXPECT_GE(rightMiss, silhouette);
    EXPECT_LE(rightMiss, silhouette + tolerance);

    // Without bisection steps the edges add nothing.
    view.edgeResolveIterations = 0;
    engine.runFrames(1);
    // The reference taken before the change is still used here, so the view must refill its
    // existing mesh rather than replace it.
    EXPECT_EQ(mesh.vertices().size(), 91u);
}

// ---- Field of view: the target search ------------------------------------------------------------

TEST_F(SpatialQueriesTest, TargetsInsideTheConeAreListedUnlessAWallHidesThem) {
    target("Seen", {2, 0, 6});
    target("Behind the wall", {-2, 0, 6});
    // This one is within range at about 6.3 units but about 72 degrees off forward, past the half
    // angle of 45, so only the angle test can reject it.
    target("Outside the cone", {6, 0, 2});
    // Even the near side of its collider is at 10.7, beyond the range of 10.
    target("Too far", {0, 0, 11});
    target("Behind the guard", {0, 0, -3});
    // The wall spans x from -3 to -1 and z from 2.75 to 3.25. The line from the guard to {-2, 0,
    // 6} reaches x = -1 at z = 3 and so only clips the wall's corner; moving either object
    // slightly could uncover the target.
    wall("Wall", {-2, 0, 3}, {2, 2, 0.5f});
    // It stands in plain view with a collider but never gets the target layer, so the mask alone
    // keeps it out.
    SceneObject& decoy = object("Wrong layer", {0, 0, 4});
    decoy.addComponent<SphereCollider>();
    auto& view = guard();
    engine.runFrames(1);
    EXPECT_EQ(namesOf(view.GetVisibleTargets()), (std::vector<std::string>{"Seen"}));
    ASSERT_NE(view.GetVisibleTarget(), nullptr);
    EXPECT_EQ(view.GetVisibleTarget()->name(), "Seen");

    // Walking out of sight keeps it listed; only a clear empties the list.
    engine.findByName("Seen")->transform().setPosition({0, 0, -5});
    // At the default interval of 0.2 seconds this covers at least two more searches, so the entry
    // stays although later searches no longer see the target.
    engine.runSeconds(0.5f);
    EXPECT_EQ(namesOf(view.GetVisibleTargets()), (std::vector<std::string>{"Seen"}));
    view.ClearVisibleTarget();
    EXPECT_TRUE(view.GetVisibleTargets().empty());
    EXPECT_EQ(view.GetVisibleTarget(), nullptr);
}

TEST_F(SpatialQueriesTest, TheSearchRunsAtItsRepeatRateAndStopsAtATargetAlreadyListed) {
    target("First", {0, 0, 5});
    auto& view = guard();
    // The rate is set before the first frame, so the half-second rhythm applies from the first
    // search on.
    view.searchingRepeatRete = 0.5f;
    engine.runFrames(1);
    EXPECT_EQ(namesOf(view.GetVisibleTargets()), (std::vector<std::string>{"First"}));

    // Joins the world after "First", so the overlap meets it later: the scan stops at "First".
    target("Second", {1, 0, 5});
    // Long enough for two more searches. Both meet First, already listed, and end there, so Second
    // stays out although it is in plain view.
    engine.runSeconds(1.2f);
    EXPECT_EQ(namesOf(view.GetVisibleTargets()), (std::vector<std::string>{"First"}));

    view.ClearVisibleTarget();
    // The wait is limited to one second, twice the search interval, so a search that never comes
    // fails the test instead of hanging it. Stepping single frames ties the time of the find to
    // within one frame.
    const double cleared = now();
    while (view.GetVisibleTargets().empty() && now() < cleared + 1) engine.runFrames(1);
    EXPECT_EQ(namesOf(view.GetVisibleTargets()), (std::vector<std::string>{"First", "Second"}));
    // With the list empty nothing stops the scan, so both targets are added and the current target
    // is the last one added, not the nearest.
    EXPECT_EQ(view.GetVisibleTarget()->name(), "Second");
    // The next search of the half-second rhythm that began with the first frame.
    EXPECT_NEAR(std::fmod(now() - kFrame, 0.5), 0.0, kFrame + 1e-6);
}

TEST_F(SpatialQueriesTest, DirectionsFromHeadingsAreGlobalOrAddTheOwnHeading) {
    auto& view = guard(1, 90);
    expectNear(view.DirectionFromAngle(0, true), {0, 0, 1});
    // In local mode the guard's heading of 90 is added to the angle: 0 becomes 90, which is +x,
    // and 90 becomes 180, which is -z. In global mode the heading plays no part.
    expectNear(view.DirectionFromAngle(0, false), {1, 0, 0});
    expectNear(view.DirectionFromAngle(90, false), {0, 0, -1});
    expectNear(view.DirectionFromAngle(-90, true), {-1, 0, 0});
}

} // namespace
} // namespace seaside::kit::test
