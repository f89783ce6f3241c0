// The transform setters and readers: where the delayed setters put an object and when, what the
// readers store, the point picker's counter, and the per-frame movers' angles.
#include "kit_fixture.h"

#include "kit/getset/G_AddGetPosition.h"
#include "kit/getset/G_AddGetPositionFromList.h"
#include "kit/getset/G_AddGetPositionTarget.h"
#include "kit/getset/G_AddGetRotation.h"
#include "kit/getset/G_AddSetAngle.h"
#include "kit/getset/G_AddSetLerpAngle.h"
#include "kit/getset/G_AddSetLookAtTarget.h"
#include "kit/getset/G_AddSetPosition.h"
#include "kit/getset/G_AddSetPosition2D.h"
#include "kit/getset/G_AddSetRotation.h"
#include "kit/getset/G_AddSetRotationRepeat.h"
#include "kit/getset/G_AddSetScale.h"
#include "kit/getset/G_AddSetTransfrom.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace seaside::kit::test {
namespace {

// Exercises the components that write or read an object's transform, each built by the fixture and
// given its target through plain fields. The setters and readers are triggered by hand after
// waking, and the clock is run past their delay before the result is checked. The point picker
// answers at once, either on a trigger or on waking. The movers have no trigger: they act as
// engine.frame() advances, so those tests step frames and look at the angles in between or at the
// end.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformsTest : public KitTest {
protected:
    // Makes an object without a parent, so the given position is both its world and its local one.
    // Names may repeat, as with the points and the rocked objects, because tests hold on to the
    // reference or pointer instead of looking names up.
    SceneObject& object(const std::string& name, const Vector3& position = {}) {
        SceneObject& o = engine.createObject(name, &scene);
        o.transform().setPosition(position);
        return o;
    }
};

TEST_F(TransformsTest, TypesShowTheirNamesFieldsAndEntryPoints) {
    // The last list of a delayed type holds TriggerSetValue or TriggerGetValue, the name isPending
    // is asked about further down. It is empty for the picker, which writes within the call, and
    // for the movers. The final three types register with no fields or entry points at all.
    const TypeShape shapes[] = {
        {&Registry::typeOf<G_AddSetPosition>, "Tarvell.GetSet.G_AddSetPosition",
         {"selectTriggerEvent", "delayTime", "target", "selectSetPositionType", "selectPositionInputType", "newValue",
          "targetObject", "offset"},
         {"OnTriggerSetPosition"}, {"TriggerSetValue"}},
        {&Registry::typeOf<G_AddSetPosition2D>, "Tarvell.GetSet.G_AddSetPosition2D",
         {"selectTriggerEvent", "delayTime", "target", "selectSetPositionType", "selectPositionInputType", "newValue",
          "targetObject"},
         {"OnTriggerSetPosition"}, {"TriggerSetValue"}},
        {&Registry::typeOf<G_AddSetRotation>, "Tarvell.GetSet.G_AddSetRotation",
         {"selectTriggerEvent", "delayTime", "target", "selectSetRotationType", "selectRotationInputType", "newValue",
          "targetObject"},
         {"OnTriggerSetRotation"}, {"TriggerSetValue"}},
        {&Registry::typeOf<G_AddSetScale>, "Tarvell.GetSet.G_AddSetScale",
         {"selectTriggerEvent", "delayTime", "target", "newValue"}, {"OnTriggerSetScale"}, {"TriggerSetValue"}},
        {&Registry::typeOf<G_AddGetPosition>, "Tarvell.GetSet.G_AddGetPosition",
         {"selectTriggerEvent", "selectGetPositionType", "delayTime", "targetVariable", "selectPositionInputType",
          "targetTag", "targetObject"},
         {"OnTriggerGetPosition"}, {"TriggerGetValue"}},
        {&Registry::typeOf<G_AddGetRotation>, "Tarvell.GetSet.G_AddGetRotation",
         {"selectTriggerEvent", "selectGetRotationType", "delayTime", "targetVariable", "selectPositionInputType",
          "targetTag", "targetObject"},
         {"OnTriggerGetRotation"}, {"TriggerGetValue"}},
        {&Registry::typeOf<G_AddGetPositionFromList>, "Tarvell.GetSet.G_AddGetPositionFromList",
         {"selectEventType", "selectPositionType", "newPosition", "targetPositionList", "indexCounter"},
         {"OnTriggerGetNewPosition"}, {}},
        {&Registry::typeOf<G_AddSetLookAtTarget>, "Tarvell.GetSet.G_AddSetLookAtTarget",
         {"target", "selectTargetType", "targetObject", "targetTag", "targetToLookAt"}, {}, {}},
        {&Registry::typeOf<G_AddSetLerpAngle>, "Tarvell.GetSet.G_AddSetLerpAngle",
         {"selectTriggerEvent", "transitionTime", "target", "selectInputVariable", "targetAngle", "targetAngleX",
          "targetAngleY", "targetAngleZ", "currentAngle"},
         {}, {}},
        {&Registry::typeOf<G_AddSetRotationRepeat>, "Tarvell.GetSet.G_AddSetRotationRepeat",
         {"target", "rotationSmooth", "selectRotatoinDirection"}, {}, {}},
        {&Registry::typeOf<G_AddSetAngle>, "Tarvell.GetSet.G_AddSetAngle", {}, {}, {}},
        {&Registry::typeOf<G_AddSetTransfrom>, "Tarvell.GetSet.G_AddSetTransfrom", {}, {}, {}},
        {&Registry::typeOf<G_AddGetPositionTarget>, "Tarvell.GetSet.G_AddGetPositionTarget", {}, {}, {}},
    };
    for (const TypeShape& shape : shapes) expectShape(shape, "_Tarvell/GetSet/");
}

TEST_F(TransformsTest, SetPositionWritesValuePlusOffsetAfterTheDelayOnce) {
    SceneObject& moved = object("Moved");
    auto& setter = build<G_AddSetPosition>("Setter");
    // Without this choice the call to OnTriggerSetPosition would be ignored, as a later test shows
    // for a setter that leaves the field alone.
    setter.selectTriggerEvent = G_AddSetPosition::TimerEvent::OnTrigger;
    setter.target = &moved;
    setter.selectSetPositionType = G_AddSetPosition::SetPositionType::WorldPosition;
    setter.selectPositionInputType = G_AddSetPosition::PositionInputType::UseValue;
    setter.newValue.constantValue = {1, 2, 3};
    setter.offset.constantValue = {0, 1, 0};
    wake(setter);

    setter.OnTriggerSetPosition();
    // No delay is set, so the built-in one applies. The checks place it between 0.05 s, when
    // nothing has moved yet, and 0.15 s, when the move is done; the other tests rely on this when
    // they run 0.2 s.
    run(0.05);
    setter.newValue.constantValue = {5, 5, 5};
    setter.OnTriggerSetPosition();  // dropped: a move is pending
    expectNear(moved.transform().position(), {0, 0, 0});
    run(0.1);
    expectNear(moved.transform().position(), {5, 6, 5});  // values are read when the move runs
    // The object is put back so that a second move would be seen. Had the repeated trigger been
    // queued instead of dropped, it would carry the object to (5, 6, 5) again within the 0.3 s.
    moved.transform().setPosition({});
    run(0.3);
    expectNear(moved.transform().position(), {0, 0, 0});
}

// The source's world point (1, 2, 3) plus the offset (0, 0, 1) is written unchanged as the child's
// local position, (1, 2, 4). With the parent at x = 10 the child ends up at x = 11 in the world;
// converting the point into the parent's space would have given a local x of -9.
TEST_F(TransformsTest, SetPositionUseTargetLocalPutsSourceWorldPointInParentSpace) {
    SceneObject& parent = object("Parent", {10, 0, 0});
    SceneObject& child = object("Child");
    child.transform().setParent(&parent.transform());
    SceneObject& source = object("Source", {1, 2, 3});
    auto& setter = build<G_AddSetPosition>("Setter");
    setter.selectTriggerEvent = G_AddSetPosition::TimerEvent::OnTrigger;
    setter.target = &child;
    setter.selectSetPositionType = G_AddSetPosition::SetPositionType::LocalPosition;
    setter.selectPositionInputType = G_AddSetPosition::PositionInputType::UseTarget;
    setter.targetObject = &source;
    setter.offset.constantValue = {0, 0, 1};
    wake(setter);
    setter.OnTriggerSetPosition();
    run(0.2);
    expectNear(child.transform().localPosition(), {1, 2, 4});
}

TEST_F(TransformsTest, DelayedSettersDoNothingWithoutTriggerEventOrSource) {
    SceneObject& moved = object("Moved", {7, 7, 7});
    // This setter has a target and an input type but keeps its default trigger event, so the only
    // thing stopping it is that it was not told to answer a trigger.
    auto& notOnTrigger = build<G_AddSetPosition>("NotOnTrigger");
    notOnTrigger.target = &moved;
    notOnTrigger.selectSetPositionType = G_AddSetPosition::SetPositionType::WorldPosition;
    notOnTrigger.selectPositionInputType = G_AddSetPosition::PositionInputType::UseValue;
    // This one does answer triggers, but it reads from a target object that is not set. Both
    // setters share one moved object, so a write by either would pull it away from (7, 7, 7).
    auto& noSource = build<G_AddSetPosition>("NoSource");
    noSource.selectTriggerEvent = G_AddSetPosition::TimerEvent::OnTrigger;
    noSource.target = &moved;
    noSource.selectSetPositionType = G_AddSetPosition::SetPositionType::WorldPosition;
    noSource.selectPositionInputType = G_AddSetPosition::PositionInputType::UseTarget;
    wake(notOnTrigger);
    wake(noSource);
    notOnTrigger.OnTriggerSetPosition();
    noSource.OnTriggerSetPosition();
    // The refusal happens in the trigger call itself: no delayed call is left waiting to be turned
    // down later. For the setter without a source only the final position is checked.
    EXPECT_FALSE(notOnTrigger.isPending("TriggerSetValue"));
    run(0.2);
    expectNear(moved.transform().position(), {7, 7, 7});
}

TEST_F(TransformsTest, SetPosition2DSetsZToZero) {
    // The z of 9 is there to be overwritten. The new value has only x and y, and keeping the old
    // depth would leave 9 instead of 0.
    SceneObject& moved = object("Moved", {0, 0, 9});
    auto& setter = build<G_AddSetPosition2D>("Setter");
    setter.selectTriggerEvent = G_AddSetPosition2D::TimerEvent::OnTrigger;
    setter.target = &moved;
    setter.selectSetPositionType = G_AddSetPosition2D::SetPositionType::WorldPosition;
    setter.selectPositionInputType = G_AddSetPosition2D::PositionInputType::UseValue;
    setter.newValue.constantValue = {4, 5};
    wake(setter);
    setter.OnTriggerSetPosition();
    run(0.2);
    expectNear(moved.transform().position(), {4, 5, 0});
}

// The source is turned 30 degrees inside a parent turned 90, both about y, so its world angle is
// 120 and its local angle 30. The two cases can therefore tell which one was read.
TEST_F(TransformsTest, SetRotationCopiesWorldToWorldAndLocalToLocal) {
    SceneObject& parent = object("Parent");
    parent.transform().setEulerAngles({0, 90, 0});
    SceneObject& source = object("Source");
    source.transform().setParent(&parent.transform());
    source.transform().setLocalEulerAngles({0, 30, 0});
    struct Case {
        G_AddSetRotation::SetRotationType type;
        float expectedY;  // the turned object has no parent, so local and world agree
    };
    for (const Case& c : {Case{G_AddSetRotation::SetRotationType::WorldRotation, 120},
                          Case{G_AddSetRotation::SetRotationType::LocalRotation, 30}}) {
        // Each round turns a fresh object with a fresh setter. The setter of the first round stays
        // alive but is not triggered again, so it cannot disturb the second.
        SceneObject& turned = object("Turned");
        auto& setter = build<G_AddSetRotation>("Setter");
        setter.selectTriggerEvent = G_AddSetRotation::TriggerEvent::OnTrigger;
        setter.target = &turned;
        setter.selectSetRotationType = c.type;
        setter.selectRotationInputType = G_AddSetRotation::RotationInputType::UseTarget;
        setter.targetObject = &source;
        wake(setter);
        setter.OnTriggerSetRotation();
        run(0.2);
        EXPECT_NEAR(turned.transform().eulerAngles().y, c.expectedY, 1e-2) << static_cast<int>(c.type);
    }
}

TEST_F(TransformsTest, SetScaleWritesLocalScale) {
    SceneObject& scaled = object("Scaled");
    auto& setter = build<G_AddSetScale>("Setter");
    setter.selectTriggerEvent = G_AddSetScale::TimerEvent::OnTrigger;
    setter.target = &scaled;
    // Three different factors, so that a mix-up of axes would show as well as a missing write.
    setter.newValue.constantValue = {2, 3, 4};
    wake(setter);
    setter.OnTriggerSetScale();
    run(0.2);
    expectNear(scaled.transform().localScale(), {2, 3, 4});
}

TEST_F(TransformsTest, GetPositionFindsItsSourceByTagOrKeepsTheVariable) {
    // A decoy that carries no tag of its own, despite its name. A lookup that fell back to some
    // object when the tag is not found could store (3, 3, 3), which no case accepts.
    object("Untagged", {3, 3, 3});
    object("Tagged", {1, 2, 3}).setTag("Spawn");
    struct Case {
        const char* tag;
        Vector3 expected;
    };
    for (const Case& c : {Case{"Spawn", {1, 2, 3}}, Case{"Nobody", {9, 9, 9}}, Case{"", {9, 9, 9}}}) {
        SCOPED_TRACE(c.tag);
        // Each round has its own variable, named after the tag, so a position stored in one round
        // cannot be mistaken for the result of the next.
        Var_Vector3& stored = engine.assets().create<Var_Vector3>(std::string("V3_Stored") + c.tag);
        // The marker must survive when no object has the tag: a failed lookup leaves the variable
        // as it was instead of writing zeros.
        stored.Value = {9, 9, 9};
        auto& reader = build<G_AddGetPosition>("Reader");
        reader.selectTriggerEvent = G_AddGetPosition::TimerEvent::OnTrigger;
        reader.selectGetPositionType = G_AddGetPosition::SetPositionType::WorldPosition;
        reader.targetVariable = &stored;
        reader.selectPositionInputType = G_AddGetPosition::PositionInputType::UseTag;
        reader.targetTag.constantValue = c.tag;
        wake(reader);
        reader.OnTriggerGetPosition();
        run(0.2);
        expectNear(stored.Value, c.expected);
    }
}

// The same arrangement as in the rotation setter's test, read the other way: the local 30 degrees
// must be stored, not the 120 that the source has in the world.
TEST_F(TransformsTest, GetRotationReadsLocalAngles) {
    SceneObject& parent = object("Parent");
    parent.transform().setEulerAngles({0, 90, 0});
    SceneObject& source = object("Source");
    source.transform().setParent(&parent.transform());
    source.transform().setLocalEulerAngles({0, 30, 0});
    Var_Vector3& stored = engine.assets().create<Var_Vector3>("V3_Stored");
    auto& reader = build<G_AddGetRotation>("Reader");
    reader.selectTriggerEvent = G_AddGetRotation::TimerEvent::OnTrigger;
    reader.selectGetRotationType = G_AddGetRotation::SetRotationType::LocalRotation;
    reader.targetVariable = &stored;
    reader.selectPositionInputType = G_AddGetRotation::PositionInputType::UseTarget;
    reader.targetObject = &source;
    wake(reader);
    reader.OnTriggerGetRotation();
    run(0.2);
    EXPECT_NEAR(stored.Value.y, 30, 1e-2);
}

TEST_F(TransformsTest, LinearPickWritesEachPointOnceThenNothing) {
    auto& picker = build<G_AddGetPositionFromList>("Picker");
    picker.selectEventType = G_AddGetPositionFromList::CreateEventType::OnTrigger;
    picker.selectPositionType = G_AddGetPositionFromList::PositionIndex::LinearPosition;
    // Each point's x is its place in the list, so the value read back tells which point was
    // picked.
    for (int i = 0; i < 3; ++i) picker.targetPositionList.push_back(&object("Point", {float(i), 0, 0}));
    wake(picker);
    for (int i = 0; i < 3; ++i) {
        // The position can be checked straight after the call, with no time run in between. Each
        // call moves on by one, giving x = 0, 1 and 2.
        picker.OnTriggerGetNewPosition();
        expectNear(picker.newPosition.constantValue, {float(i), 0, 0});
    }
    // The last pick left x = 2 behind. Overwriting it with a value outside the list shows that a
    // fourth call neither starts over nor repeats the last point.
    picker.newPosition.constantValue = {-1, -1, -1};
    picker.OnTriggerGetNewPosition();
    expectNear(picker.newPosition.constantValue, {-1, -1, -1});
}

TEST_F(TransformsTest, RandomPickAtCreationTakesAListPoint) {
    // Collects the x of each round's pick. The picker is set to act on creation, so waking it is
    // enough.
    std::set<float> seen;
    for (int round = 0; round < 20; ++round) {
        auto& picker = build<G_AddGetPositionFromList>("Picker");
        picker.selectEventType = G_AddGetPositionFromList::CreateEventType::OnCreate;
        picker.selectPositionType = G_AddGetPositionFromList::PositionIndex::RandomPosition;
        // Outside the list's 0 to 2, so a round in which no point was taken would put -1 into the
        // set and fail the count below.
        picker.newPosition.constantValue = {-1, 0, 0};
        for (int i = 0; i < 3; ++i) picker.targetPositionList.push_back(&object("Point", {float(i), 0, 0}));
        wake(picker);
        // Read before the trigger call, so what goes into the set is the pick made on waking.
        seen.insert(picker.newPosition.constantValue.x);
        picker.OnTriggerGetNewPosition();  // not its moment
    }
    EXPECT_EQ(seen.count(-1.0f), 0u);
    for (float x : seen) EXPECT_TRUE(x == 0 || x == 1 || x == 2) << x;
    // With three equally likely points, twenty independent rounds all agree with a chance of 1 in
    // 3 to the power 19, less than one in a billion, so this check hardly ever fails by luck.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(TransformsTest, LerpAngleTakesTheShorterArcThroughZero) {
    SceneObject& turned = object("Turned");
    // From 350 to 10 is 20 degrees upwards through zero but 340 degrees downwards. Interpolating
    // the plain numbers would take the long way and pass through 180.
    turned.transform().setEulerAngles({0, 350, 0});
    auto& lerp = build<G_AddSetLerpAngle>("Lerp");
    lerp.selectTriggerEvent = G_AddSetLerpAngle::TriggerEvent::OnFrame;
    lerp.transitionTime = 3;
    lerp.target = &turned;
    // With this choice the goal is put together from the three single-axis angles, of which only
    // the one about y is set here; targetAngle is not used for it.
    lerp.selectInputVariable = G_AddSetLerpAngle::VariableType::SeperateVariable;
    lerp.targetAngleY.constantValue = 10;
    wake(lerp);
    for (int i = 0; i < 120; ++i) {
        engine.frame();
        const float y = turned.transform().eulerAngles().y;
        // Checked on each frame, because the end angle alone is the same for both ways round. The
        // allowed arc is widened by 0.1 degrees at each end for rounding.
        EXPECT_TRUE(y >= 349.9f || y <= 10.1f) << "frame " << i << " at " << y;
    }
    EXPECT_NEAR(turned.transform().eulerAngles().y, 10, 0.1);
}

TEST_F(TransformsTest, LookAtTurnsTowardsTheTaggedObject) {
    object("Goal", {5, 0, 0}).setTag("Goal");
    SceneObject& turned = object("Turned");
    auto& look = build<G_AddSetLookAtTarget>("Look");
    // target is the object that gets turned; the object to face is found through the tag.
    look.target = &turned;
    look.selectTargetType = G_AddSetLookAtTarget::targetType::UseTag;
    look.targetTag.constantValue = "Goal";
    wake(look);
    // A single frame is enough: the turn is made in full, not eased in. The object faces the goal
    // at (5, 0, 0), so its forward becomes the x axis.
    engine.frame();
    expectNear(turned.transform().forward(), {1, 0, 0});
}

// Rockers in the same frames: each steps by the cosine of the scene's clock times its own
// amplitude about its own axis, exactly as the turn worked out here; one without a direction stays.
TEST_F(TransformsTest, RotationRepeatStepsByCosineOfSceneTimeEachFrame) {
    using Direction = G_AddSetRotationRepeat::RotatoinDirection;
    struct Case {
        float amplitude;
        Direction direction;
        Vector3 axis;
    };
    // The axis column is the test's own reading of each direction. DirectionZ turns about negative
    // z, so with the amplitude -3 the two signs cancel and the step is three times the cosine
    // about positive z. Nothing has a zero axis, which makes each expected step an identity turn.
    const Case cases[] = {{2, Direction::DirectionY, {0, 1, 0}},
                          {-3, Direction::DirectionZ, {0, 0, -1}},
                          {0.5f, Direction::DirectionX, {1, 0, 0}},
                          {4, Direction::Nothing, {0, 0, 0}}};
    // Both vectors are filled in the order of cases, so index k means the same rocker in all
    // three. The expected turns start from identity, as the new objects do.
    std::vector<SceneObject*> rocked;
    std::vector<Quaternion> expected;
    for (const Case& c : cases) {
        rocked.push_back(&object("Rocked"));
        auto& rock = build<G_AddSetRotationRepeat>("Rock");
        rock.target = rocked.back();
        rock.rotationSmooth.constantValue = c.amplitude;
        rock.selectRotatoinDirection = c.direction;
        wake(rock);
        expected.push_back(Quaternion::identity());
    }
    float expectedY = 0;
    for (int i = 0; i < 30; ++i) {
        engine.frame();
        // Read after the frame has run, so the test uses the same clock value as the components
        // did in it. Seconds serve directly as radians: at 0.5 s the cosine is about 0.878, and an
        // amplitude of 2 gives a step of about 1.755 degrees.
        const float cosine = std::cos(engine.time().timeSinceLevelLoad());
        expectedY += cosine * 2;
        // Repeats the turn one frame at a time: the step is multiplied on the right, about the
        // object's own axis, and the result is normalised each time. The order and grouping of the
        // factors affect rounding, so keep them in line with the component when changing either.
        for (size_t k = 0; k < std::size(cases); ++k)
            expected[k] = (expected[k] * Quaternion::euler(cases[k].axis * (cosine * cases[k].amplitude))).normalized();
    }
    // A check that does not depend on the quaternion steps above: turns about one axis simply add
    // up. Thirty steps of at most 2 degrees cannot pass 60, far from the wrap at 360, so the plain
    // sum can be compared with the angle.
    EXPECT_NEAR(rocked[0]->transform().eulerAngles().y, expectedY, 0.05);
    for (size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(rocked[k]->transform().localRotation(), expected[k]) << k;
}

} // namespace
} // namespace seaside::kit::test
