// Touch and drag on objects and interface items: taps picked with the main camera's ray (blocks in
// front and behind, the stored position kinds, the constant that stores nothing, the firing rule),
// 2D point taps by layer, drags from a start pad across a board to a goal or a cancel zone, and
// interface presses released elsewhere.
#include "kit_fixture.h"

#include "kit/inputs/G_AddTouchAndDragPointer.h"
#include "kit/inputs/G_AddTouchOnObjects.h"
#include "kit/inputs/G_AddTouchOnObjects_2D.h"
#include "kit/inputs/UI_AddTouchOnItem.h"
#include "kit/inputs/global/UI_AddTouchOnItem.h"
#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics2d/box_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace seaside::kit::test {
namespace {

// Sends simulated presses, moves and releases through the engine and checks the probe marks and
// stored variables that come out. TouchTest owns the camera and two vector assets, and the
// fixtures derived from it wire one component at a time to them. A test sets the component's
// fields, wakes it, feeds input at pixels that screenOf projects from world points, then runs time
// forward so that delayed lists can fire. Where several lists are wired, each gets its own mark
// number, so the order in probe.marks is the order of firing.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// UI_AddTouchOnItem names both its entries in the last list, while G_AddTouchOnObjects names only
// the touch entry there: its touch list waits for delayTime, and its release list fires at once.
TEST(TouchShapes, AreRegisteredUnderTheirNamesWithTheirFieldsInOrder) {
    const TypeShape shapes[] = {
        {&Registry::typeOf<G_AddTouchAndDragPointer>,
         "Tarvell.Inputs.G_AddTouchAndDragPointer",
         {"isEnableTouchInput", "selectStartleLayers", "selectDragleLayers", "selectEndleLayers",
          "selectCancleLayers", "maxRayShootingDistance", "selectPositionType", "positionOffset",
          "touchWorldPosition", "isDragComplete", "isDragLimitExit", "dragDelayTime", "touchStartEvents",
          "dragEvents", "touchReleasedEvents", "mouseReleasedEvents", "isStartedFromAnchor", "isTaped",
          "isCancelLayerInput", "mainCamera", "startTouchPoint"},
         {"TriggerDragEvents", "OnTriggerReset"},
         {"TriggerDragEvents"}},
        {&Registry::typeOf<G_AddTouchOnObjects>,
         "Tarvell.Inputs.G_AddTouchOnObjects",
         {"isEnableTouchInput", "selectTouchableLayers", "selectBlocksLayers", "maxRayShootingDistance",
          "selectPositionType", "touchWorldPosition", "positionOffset", "touchWorldRotation", "rotationOffset",
          "delayTime", "touchEvents", "releasedEvents", "mainCamera", "isTouched", "startTouchPoint"},
         {"OnTriggerTouchEvents", "OnTriggerReleasedEvents"},
         {"OnTriggerTouchEvents"}},
        {&Registry::typeOf<G_AddTouchOnObjects_2D>,
         "Tarvell.Inputs.G_AddTouchOnObjects_2D",
         {"isEnableTouchInput", "selectTouchableLayers", "touchWorldPosition", "delayTime", "triggerEvents",
          "selectedLayers", "mainCamera"},
         {"OnTriggerTargetEvents"},
         {"OnTriggerTargetEvents"}},
        {&Registry::typeOf<UI_AddTouchOnItem>,
         "Tarvell.Inputs.UI_AddTouchOnItem",
         {"isEnableTouch", "delayTime", "onTouchTriggerEvents", "onReleaseTriggerEvents", "isAlreadyTouched"},
         {"OnTriggerTouchItem", "OnTriggerReleaseItem"},
         {"OnTriggerTouchItem", "OnTriggerReleaseItem"}},
    };
    for (const TypeShape& shape : shapes) expectShape(shape, "_Tarvell/Inputs/");

    // The global twin: plain values, no menu entry, no hints; found only by its written name.
    const TypeInfo& twin = Registry::typeOf<global::UI_AddTouchOnItem>();
    EXPECT_EQ(twin.qualifiedName, "UI_AddTouchOnItem");
    EXPECT_EQ(twin.menuPath, "");
    // Field names must agree one for one between the two classes, while the kinds may differ:
    // isEnableTouch is a plain bool here but carries a constantValue in the other class.
    EXPECT_EQ(namesOf(twin.fields), namesOf(Registry::typeOf<UI_AddTouchOnItem>().fields));
    EXPECT_EQ(twin.fields[0].kind(), ValueKind::Bool);
    EXPECT_EQ(twin.fields[1].kind(), ValueKind::Float);
    // The lookup key is not the qualified name. The twin reports UI_AddTouchOnItem as its
    // qualified name, yet it is found only with the global prefix in front.
    EXPECT_EQ(Registry::global().find("global.UI_AddTouchOnItem"), &twin);
    EXPECT_EQ(Registry::global().find("UI_AddTouchOnItem"), nullptr) << "the shared short name names neither";
}

// A camera at z = -10 looking along +z over a 1080 x 1920 screen; objects stand around z = 0.
class TouchTest : public KitTest {
protected:
    // The tag is what makes this the camera the components pick with; the test that takes the tag
    // away again gets no touch.
    TouchTest() {
        SceneObject& eye = engine.createObject("Main Camera", &scene);
        eye.setTag("MainCamera");
        eye.transform().setPosition({0, 0, -10});
        camera = &eye.addComponent<Camera>();
    }

    // The collider is centred on the object, so half of each size lies on either side: a wall 0.2
    // deep at z = 3 reaches from 2.9 to 3.1.
    SceneObject& box(const std::string& name, int layer, Vector3 position, Vector3 size = {1, 1, 1}) {
        SceneObject& o = engine.createObject(name, &scene);
        o.setLayer(layer);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    // Gives the pixel at which the camera sees a world point and drops the depth. With the
    // perspective view the z matters: a point on a box's front face and one at its centre with the
    // same x and y land on different pixels unless they lie on the view axis.
    Vector2 screenOf(Vector3 world) const {
        const Vector3 s = camera->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    // No run() separates the two, so a delayed touch list is still waiting when the release
    // arrives. That is why the release mark comes first in the tests with a delay.
    void tap(Vector2 at) {
        press(at);
        release(at);
    }

    Camera* camera = nullptr;
    Var_Vector3& position = engine.assets().create<Var_Vector3>("V3_Touch");
    Var_Vector3& rotation = engine.assets().create<Var_Vector3>("V3_TouchRotation");
};

// Sets bit n for layer n, so {3, 8} gives 8 + 256 = 264. Layers must lie in 0 to 31 for the shift
// to be defined on a 32-bit unsigned value.
LayerMask layers(std::initializer_list<int> list) {
    LayerMask mask;
    for (int layer : list) mask.bits |= 1u << layer;
    return mask;
}

class TouchOnObjectsTest : public TouchTest {
protected:
    // Returns the component before it is woken, so each test can still change fields and then call
    // wake itself. Mark 1 stands for the touch list and mark 2 for the release list.
    G_AddTouchOnObjects& touch() {
        G_AddTouchOnObjects& t = build<G_AddTouchOnObjects>("Touch");
        t.selectTouchableLayers = layers({3});
        t.selectBlocksLayers = layers({4});
        t.maxRayShootingDistance.constantValue = 100;
        // The leading false makes the value come from the variable asset; true would choose the
        // constant in the middle, as a later test does.
        t.touchWorldPosition = {false, {}, &position};
        t.touchWorldRotation = {false, {}, &rotation};
        t.rotationOffset.constantValue = {0, 10, 0};
        t.positionOffset.constantValue = {0, 1, 0};
        t.delayTime.constantValue = 0.1f;
        callProbe(t.touchEvents, 1);
        callProbe(t.releasedEvents, 2);
        return t;
    }
};

TEST_F(TouchOnObjectsTest, ATapStoresTheKindOfPositionPlusTheOffsetAndTheObjectsAnglesThenFires) {
    struct Case {
        G_AddTouchOnObjects::PositionType type;
        // Expected value with the offset (0, 1, 0) already added: the touched point (1.2, 2, -0.5)
        // becomes (1.2, 3, -0.5) and the centre (1, 2, 0) becomes (1, 3, 0). For Nothing it is the
        // marker written before the tap.
        Vector3 stored;
    };
    // The crate's front face is at z = -0.5; its centre at (1, 2, 0).
    const Case cases[] = {
        {G_AddTouchOnObjects::PositionType::hitPosition, {1.2f, 3, -0.5f}},
        {G_AddTouchOnObjects::PositionType::ObjectPosition, {1, 3, 0}},
        {G_AddTouchOnObjects::PositionType::Nothing, {7, 7, 7}},
    };
    SceneObject& crate = box("Crate", 3, {1, 2, 0});
    crate.transform().setEulerAngles({0, 30, 0});
    G_AddTouchOnObjects& t = touch();
    wake(t);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        t.selectPositionType = c.type;
        // Both variables get a marker that no case would store, so a skipped write cannot pass for
        // a correct one left over from the previous case.
        position.Value = rotation.Value = {7, 7, 7};
        probe.marks.clear();
        tap(screenOf({1.2f, 2, -0.5f}));
        expectNear(position.Value, c.stored);
        // The angles are the crate's 30 degrees about y plus the offset of 10. For Nothing only
        // the position is pinned down here.
        if (c.type != G_AddTouchOnObjects::PositionType::Nothing) expectNear(rotation.Value, {0, 40, 0});
        EXPECT_EQ(probe.marks, std::vector<int32_t>{2}) << "the release fires at once";
        // 0.2 s outlasts the 0.1 s delay, so the touch list has fired before the next case clears
        // the marks and no late mark 1 leaks into it.
        run(0.2);
        EXPECT_EQ(probe.marks, (std::vector<int32_t>{2, 1})) << "the touch list after its delay";
    }
}

TEST_F(TouchOnObjectsTest, ABlockAnywhereAlongTheRayPreventsTheTouch) {
    // The crate stands at z = 0, so the first wall is between camera and crate and the second is
    // behind the crate. Both are within the ray's reach of 100, and the second shows that the
    // block need not be the nearest hit.
    for (const float blockZ : {-3.0f, 3.0f}) {
        SCOPED_TRACE(blockZ);
        SceneObject& crate = box("Crate", 3, {0, 0, 0});
        SceneObject& wall = box("Wall", 4, {0, 0, blockZ}, {4, 4, 0.2f});
        G_AddTouchOnObjects& t = touch();
        t.selectPositionType = G_AddTouchOnObjects::PositionType::ObjectPosition;
        wake(t);
        position.Value = {7, 7, 7};
        probe.marks.clear();
        tap(screenOf({0, 0, 0}));
        run(0.3);
        EXPECT_EQ(probe.marks, std::vector<int32_t>{2}) << "only the release";
        expectNear(position.Value, {7, 7, 7});
        // The round's objects go before new ones are built. A wall left at z = -3 would block the
        // second round's ray too, and a component left alive would add marks of its own.
        engine.destroy(crate);
        engine.destroy(wall);
        engine.destroy(t.object());
        engine.frame();
    }
}

TEST_F(TouchOnObjectsTest, APositionSetToItsConstantStoresNothingAndTapsWithinTheDelayFireOnce) {
    box("Crate", 3, {0, 0, 0});
    G_AddTouchOnObjects& t = touch();
    t.selectPositionType = G_AddTouchOnObjects::PositionType::hitPosition;
    // The variable stays attached although the constant is chosen, so the checks below can show
    // that neither of them is written. The rotation still points at its variable and is skipped as
    // well, which ties its write to the position's.
    t.touchWorldPosition = {true, {5, 5, 5}, &position};
    t.delayTime.constantValue = 0.5f;
    wake(t);
    position.Value = rotation.Value = {7, 7, 7};
    tap(screenOf({0, 0, 0}));
    // The second tap comes while the touch list of the first is still waiting out its 0.5 s, so it
    // adds a release but no second touch.
    tap(screenOf({0, 0, 0}));
    run(1);
    EXPECT_EQ(probe.marks, (std::vector<int32_t>{2, 2, 1})) << "two releases, one touch";
    expectNear(t.touchWorldPosition.constantValue, {5, 5, 5});
    expectNear(position.Value, {7, 7, 7});
    expectNear(rotation.Value, {7, 7, 7}); // no rotation either
}

TEST_F(TouchOnObjectsTest, WithoutAMainCameraOrWhileDisabledOnlyTheReleaseCounts) {
    box("Crate", 3, {0, 0, 0});
    G_AddTouchOnObjects& t = touch();
    // The tag goes before the component wakes, so it has no tagged camera to find at any moment of
    // the test.
    camera->object().setTag("Untagged");
    wake(t);
    tap(screenOf({0, 0, 0}));
    run(0.3);
    EXPECT_EQ(probe.marks, std::vector<int32_t>{2});
    t.isEnableTouchInput.constantValue = false;
    tap(screenOf({0, 0, 0}));
    run(0.3);
    // The marks were not cleared after the first tap, so the same single 2 means that the disabled
    // component added neither a touch nor a release.
    EXPECT_EQ(probe.marks, std::vector<int32_t>{2});
}

// An orthographic camera over the 2D world: a tap's world x and y do not depend on the depth.
TEST_F(TouchTest, A2DTapOnASelectedLayerStoresItsPointWithZeroDepth) {
    camera->setOrthographic(true);
    SceneObject& sprite = engine.createObject("Sprite", &scene);
    sprite.setLayer(8);
    sprite.transform().setPosition({2, 1, 0});
    sprite.addComponent<BoxCollider2D>().size = {2, 2};
    SceneObject& cover = engine.createObject("Cover", &scene);
    cover.setLayer(5);
    cover.transform().setPosition({-2, 1, 0});
    cover.addComponent<BoxCollider2D>().size = {2, 2};

    G_AddTouchOnObjects_2D& t = build<G_AddTouchOnObjects_2D>("Touch2D");
    t.selectTouchableLayers = layers({3, 8});
    t.touchWorldPosition = {false, {}, &position};
    callProbe(t.triggerEvents);
    wake(t);
    // Waking turns the mask into a list of layer numbers in ascending order. Layer 3 is listed
    // although no object here is on it.
    EXPECT_EQ(t.selectedLayers, (std::vector<int32_t>{3, 8}));
    engine.frame();

    position.Value = {7, 7, 7};
    // The point is inside the sprite, which spans x 1 to 3 and y 0 to 2, but off its centre.
    // Storing the sprite's position (2, 1) instead of the tapped point would therefore fail.
    tap(screenOf({2.5f, 1.5f, 0}));
    run(0.2);
    EXPECT_EQ(probe.count(), 1);
    expectNear(position.Value, {2.5f, 1.5f, 0});

    tap(screenOf({-2, 1, 0}));
    tap(screenOf({5, 5, 0}));
    run(0.2);
    EXPECT_EQ(probe.count(), 1) << "an unselected layer and empty space touch nothing";
}

// The drag board: a wide surface (layer 11) behind a start pad (10) on the left, a cancel zone
// (13) in the middle of the upper lane and a goal (12) on the right.
class DragTest : public TouchTest {
protected:
    // The board's front face is at z = 0.9 and the pads' faces are at -0.5, so a ray through a pad
    // meets the pad before the board. The completion starts out true so that a press that clears
    // it can be seen.
    DragTest() {
        box("Board", 11, {0, 0, 1}, {20, 20, 0.2f});
        box("Start", 10, {-4, 0, 0});
        box("Cancel", 13, {0, 2, 0});
        box("Goal", 12, {4, 0, 0});
        complete.Value = true;
    }
    // Unlike touch(), this wakes the component before returning, so the position type has to be
    // passed in. maxRayShootingDistance is left as built and must reach past the board's face at
    // depth 10.9.
    G_AddTouchAndDragPointer& drag(G_AddTouchAndDragPointer::PositionType type) {
        G_AddTouchAndDragPointer& d = build<G_AddTouchAndDragPointer>("Drag");
        d.selectStartleLayers = layers({10});
        d.selectDragleLayers = layers({11});
        d.selectEndleLayers = layers({12});
        d.selectCancleLayers = layers({13});
        d.selectPositionType = type;
        d.touchWorldPosition = {false, {}, &position};
        d.isDragComplete = {false, false, &complete};
        d.isDragLimitExit = {false, false, &limit};
        d.dragDelayTime.constantValue = 0.1f;
        callProbe(d.touchStartEvents, 1);
        callProbe(d.dragEvents, 2);
        callProbe(d.touchReleasedEvents, 3);
        callProbe(d.mouseReleasedEvents, 4);
        wake(d);
        return d;
    }
    // The finger glides from `from` to `to` in world x at height y over about a second.
    void glide(float from, float to, float y) {
        // The last step lands exactly on the end point. Going from -4 to 0 moves about 0.067 per
        // step, much less than a pad's width of 1, so no pad on the way is jumped over.
        for (int step = 1; step <= 60; ++step) move(screenOf({from + (to - from) * step / 60.0f, y, 0}));
    }
    int countOf(int32_t mark) const { return static_cast<int>(std::count(probe.marks.begin(), probe.marks.end(), mark)); }

    Var_Boolean& complete = engine.assets().create<Var_Boolean>("B_DragComplete");
    Var_Boolean& limit = engine.assets().create<Var_Boolean>("B_DragLimit");
};

TEST_F(DragTest, ADragFromTheStartPadToTheGoalCompletesAndTheLaterReleaseOnlyFiresTheReleaseList) {
    G_AddTouchAndDragPointer& d = drag(G_AddTouchAndDragPointer::PositionType::hitPosition);
    press(screenOf({-4, 0, 0}));
    EXPECT_EQ(probe.marks, std::vector<int32_t>{1});
    EXPECT_FALSE(complete.Value) << "a press on a start object clears the completion";
    // This lane runs below the cancel zone, whose lower edge is at y = 1.5, so the drag stays
    // unspoiled.
    glide(-4, 0, -1.5f);
    // The ray through (0, -1.5) at depth 10 meets the board's face at depth 10.9.
    expectNear(position.Value, {0, -1.5f * 10.9f / 10, 0.9f});
    // The goal ends the drag while the finger is still down: mark 3 and the cleared flags are
    // checked before any release is sent.
    glide(0, 4, 0);
    EXPECT_TRUE(complete.Value);
    EXPECT_EQ(countOf(1), 1);
    EXPECT_EQ(countOf(3), 1);
    // Two glides last about two seconds, which allows about twenty firings at 0.1 s each; asking
    // for ten leaves room for rounding to frames.
    EXPECT_GE(countOf(2), 10) << "the drag list, once per delay";
    EXPECT_FALSE(d.isTaped);
    EXPECT_FALSE(d.isStartedFromAnchor);
    probe.marks.clear();
    release(screenOf({4, 0, 0}));
    run(0.3);
    EXPECT_EQ(probe.marks, std::vector<int32_t>{4});
    EXPECT_TRUE(complete.Value) << "it stays complete until the next press on a start object";
}

TEST_F(DragTest, PassingOverTheCancelZoneSpoilsTheDragButTheGoalStillFires) {
    G_AddTouchAndDragPointer& d = drag(G_AddTouchAndDragPointer::PositionType::hitPosition);
    press(screenOf({-4, 0, 0}));
    // The glide ends at (0, 2), the centre of the cancel zone. The flag it sets outlives leaving
    // the zone, so the goal reached next fires its list but does not set the completion.
    glide(-4, 0, 2);
    EXPECT_TRUE(d.isCancelLayerInput);
    glide(0, 4, 0);
    EXPECT_EQ(countOf(3), 1);
    EXPECT_FALSE(complete.Value);
    release(screenOf({4, 0, 0}));
    EXPECT_FALSE(d.isCancelLayerInput) << "a release clears the spoil";
}

TEST_F(DragTest, APressOffTheStartPadIsFollowedButNeverCompletes) {
    drag(G_AddTouchAndDragPointer::PositionType::ObjectPosition);
    // The fixture starts with true, and a press off the start pad does not clear it, so the test
    // has to set false itself.
    complete.Value = false;
    press(screenOf({-2, -1, 0}));
    glide(-2, 4, -1);
    // With equal ends the finger rests on the goal for all sixty steps. The lane before it, at y =
    // -1, passed below the goal's lower edge at -0.5.
    glide(4, 4, 0);
    EXPECT_EQ(countOf(1), 0);
    EXPECT_GE(countOf(2), 1);
    EXPECT_EQ(countOf(3), 1);
    EXPECT_FALSE(complete.Value);
    expectNear(position.Value, {0, 0, 1}); // the board's own position
}

TEST_F(DragTest, TheDragLimitFreezesAWrittenPositionOnlyAndResetReenables) {
    struct Case {
        G_AddTouchAndDragPointer::PositionType type;
        bool dragListGoesOn;
    };
    const Case cases[] = {{G_AddTouchAndDragPointer::PositionType::hitPosition, false},
                          {G_AddTouchAndDragPointer::PositionType::Nothing, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        G_AddTouchAndDragPointer& d = drag(c.type);
        // The first round leaves the limit on, which would hold the second round's drag from the
        // start.
        limit.Value = false;
        press(screenOf({-4, -1, 0}));
        glide(-4, -2, -1);
        limit.Value = true;
        // A drag list already scheduled when the limit goes on gets time to fire here, so it is
        // not counted against the glide that follows.
        run(0.2);
        const Vector3 frozen = position.Value;
        const int before = countOf(2);
        glide(-2, 0, -1);
        expectNear(position.Value, frozen);
        // A free glide of about a second gives around ten firings at 0.1 s, so more than two extra
        // marks means the list goes on; the margin absorbs a stray one.
        EXPECT_EQ(countOf(2) > before + 2, c.dragListGoesOn);
        release(screenOf({0, -1, 0}));
        d.isEnableTouchInput.constantValue = false;
        // Both fields are set wrong on purpose so that the reset has something to undo. In the
        // first round the completion is also still the fixture's true, since the press missed the
        // start pad.
        d.isStartedFromAnchor = true;
        d.OnTriggerReset();
        EXPECT_TRUE(d.isEnableTouchInput.constantValue);
        EXPECT_FALSE(d.isStartedFromAnchor);
        EXPECT_FALSE(complete.Value);
        engine.destroy(d.object());
        engine.frame();
    }
}

// A 200 x 200 element in the middle of a pixel-for-pixel canvas; presses released outside it.
class TouchItemTest : public TouchTest {
protected:
    // The element is created dormant so that the lists can be wired before wake() starts the
    // component. On the 1080 x 1920 screen it covers x 440 to 640 and y 860 to 1060.
    template <class Item> Item& item() {
        Canvas& canvas = engine.createObject("Canvas", &scene).addComponent<Canvas>();
        SceneObject& element = engine.createDormant("Item", &scene);
        element.transform().setParent(&canvas.transform(), false);
        element.addComponent<RectTransform>().sizeDelta = {200, 200};
        element.addComponent<Image>();
        Item& touch = element.addComponent<Item>();
        callProbe(touch.onTouchTriggerEvents, 1);
        callProbe(touch.onReleaseTriggerEvents, 2);
        return touch;
    }
    // Follows one press from the element's centre to a release at (50, 50), well outside it, then
    // a whole tap out there. Each run(0.2) gives delayed lists time to fire before the marks are
    // compared.
    template <class Item> void expectPressAndReleaseElsewhere() {
        Item& touch = item<Item>();
        wake(touch);
        press({540, 960});
        run(0.2);
        EXPECT_EQ(probe.marks, std::vector<int32_t>{1});
        move({50, 50});
        release({50, 50});
        run(0.2);
        EXPECT_EQ(probe.marks, (std::vector<int32_t>{1, 2})) << "the release of the press, wherever it is";
        press({50, 50});
        release({50, 50});
        run(0.2);
        EXPECT_EQ(probe.marks.size(), 2u) << "a press beside the element";
    }
};

TEST_F(TouchItemTest, ThePressAndItsReleaseFireTheListsForBothClasses) {
    expectPressAndReleaseElsewhere<UI_AddTouchOnItem>();
    probe.marks.clear();
    // The first element is still in the scene, and the second is built over the same place. Had
    // one press reached both, mark 1 would appear twice and the exact comparison would fail.
    expectPressAndReleaseElsewhere<global::UI_AddTouchOnItem>();
}

// The switch is off before waking, and both lists stay silent: unlike the object touch without a
// camera, not even the release counts.
TEST_F(TouchItemTest, ADisabledItemFiresNothing) {
    UI_AddTouchOnItem& touch = item<UI_AddTouchOnItem>();
    touch.isEnableTouch.constantValue = false;
    wake(touch);
    tap({540, 960});
    run(0.3);
    EXPECT_TRUE(probe.marks.empty());
}

} // namespace
} // namespace seaside::kit::test
