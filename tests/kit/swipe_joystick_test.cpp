// Swipes classified by direction (the threshold, 45 degrees, the half-second restart, release and
// the store flags, the touch and mouse paths together), drag magnitude in world units through an
// orthographic camera, and the on-screen joystick's values, knob and axis fallback.
#include "kit_fixture.h"

#include "kit/inputs/UI_AddDragMagnitude.h"
#include "kit/inputs/UI_AddSwipeDetection.h"
#include "kit/inputs/UI_AddVirtualJoyPed.h"
#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace seaside::kit::test {
namespace {

// Each row gives the type's registry accessor, its registered name, its field names in order and
// two lists of method names. A field that is renamed, added or moved must be changed here as well.
TEST(SwipeJoystickShapes, AreRegisteredUnderTheirNamesWithTheirFieldsInOrder) {
    const TypeShape shapes[] = {
        {&Registry::typeOf<UI_AddSwipeDetection>,
         "Tarvell.Inputs.UI_AddSwipeDetection",
         {"swipeCondition", "swipeMagnitude", "storeLeftSwipe", "storeRightSwipe", "storeUPSwipe", "storeDownSwipe",
          "leftSwipeEvents", "rightSwipeEvents", "upSwipeEvents", "downSwipeEvents", "releaseSwipeEvents", "tap",
          "swipeLeft", "swipeRight", "swipeUp", "swipeDown", "isMobileTouch", "isDraging", "isDetected",
          "startTouch", "swipeDelta", "dragStartTime"},
         {"OnTriggerStartCalculating", "OnTriggerReset"},
         {}},
        {&Registry::typeOf<UI_AddDragMagnitude>,
         "Tarvell.Inputs.UI_AddDragMagnitude",
         {"isEnableDrag", "horizontal_Value", "vertial_Value", "isPressedScreen", "startSwipeEvents",
          "releaseSwipeEvents", "startMousePosition"},
         {},
         {}},
        {&Registry::typeOf<UI_AddVirtualJoyPed>,
         "Tarvell.Inputs.UI_AddVirtualJoyPed",
         {"joypedCondition", "bgImage", "controllerImage", "xOverflow", "yOverflow", "horizontal", "vertical",
          "JoypedDragEvents", "PointerDownEvents", "PointerUpEvents", "inputVector"},
         {},
         {}},
    };
    for (const TypeShape& shape : shapes) expectShape(shape, "_Tarvell/Inputs/");
}

// Pointer gestures through the input and the interface alike (KitTest::press, move, release).
class PointerTest : public KitTest {};

// The enum is unscoped with an int32_t base, so its values pass straight into callProbe and
// compare with the int32_t marks the probe collects. Counting from 1, Released is 5.
enum Mark : int32_t { Left = 1, Right, Up, Down, Released };

class SwipeTest : public PointerTest {
protected:
    // The references declared below are initialised before this body runs, so the assets and the
    // component already exist here. All wiring is done before wake, so activation meets a fully
    // bound component.
    SwipeTest() {
        // The braces fill useConstant, the constant and the variable, in that order. With
        // useConstant false the component reads and writes the shared asset, which lets a test
        // observe it from outside.
        swipe.swipeCondition = {false, false, &condition};
        swipe.swipeMagnitude.constantValue = 100;
        swipe.storeLeftSwipe = {false, false, &storedLeft};
        swipe.storeRightSwipe = {false, false, &storedRight};
        swipe.storeUPSwipe = {false, false, &storedUp};
        // storeDownSwipe stays unbound: an absent store is skipped.
        callProbe(swipe.leftSwipeEvents, Left);
        // Every direction gets its own mark, so the order of probe.marks shows both which event
        // fired and when.
        callProbe(swipe.rightSwipeEvents, Right);
        callProbe(swipe.upSwipeEvents, Up);
        callProbe(swipe.downSwipeEvents, Down);
        callProbe(swipe.releaseSwipeEvents, Released);
        condition.Value = true;
        wake(swipe);
        // Switching the constant off without assigning a variable leaves this store pointing at
        // nothing, so each downward swipe in the tests below also runs through the skipped store.
        swipe.storeDownSwipe.useConstant = false;
    }

    Var_Boolean& condition = engine.assets().create<Var_Boolean>("B_SwipeCondition");
    Var_Boolean& storedLeft = engine.assets().create<Var_Boolean>("B_Left");
    Var_Boolean& storedRight = engine.assets().create<Var_Boolean>("B_Right");
    Var_Boolean& storedUp = engine.assets().create<Var_Boolean>("B_Up");
    UI_AddSwipeDetection& swipe = build<UI_AddSwipeDetection>("Swipe");
};

// The threshold applies to the length of the offset from the press, not to one axis: (80, 30) is
// about 85 long and stays silent, while (120, 40) is about 126 and fires.
TEST_F(SwipeTest, ASwipeFiresOncePastTheThresholdAndItsReleaseClearsTheStores) {
    press({500, 500});
    move({580, 530});
    EXPECT_TRUE(probe.marks.empty()) << "80 right and 30 up is short of 100";
    move({620, 540});
    // The finger travels further to the right while still held. A second Right mark here would
    // mean that detection was not latched after the first one.
    move({700, 560});
    EXPECT_EQ(probe.marks, std::vector<int32_t>{Right});
    EXPECT_TRUE(storedRight.Value);
    EXPECT_TRUE(swipe.swipeRight);
    EXPECT_FALSE(condition.Value) << "a swipe turns the condition off";
    release({700, 560});
    EXPECT_EQ(probe.marks, (std::vector<int32_t>{Right, Released}));
    EXPECT_FALSE(storedRight.Value);
    EXPECT_FALSE(swipe.swipeRight);
    EXPECT_EQ(swipe.dragStartTime, 0);

    // The swipe above set the condition to false and nothing has set it back, so a 200 pixel move
    // produces neither a direction nor a release mark.
    press({500, 500});
    move({700, 500});
    EXPECT_EQ(probe.marks.size(), 2u) << "the next press waits for the condition";
    release({700, 500});
}

// The horizontal part must be strictly larger than the vertical one to count as left or right.
// (-80, 80) is a tie and goes to Up, while (-81, 80) is one pixel wider and goes to Left.
TEST_F(SwipeTest, ADiagonalAtExactly45DegreesCountsAsUpOrDown) {
    struct Case {
        Vector2 delta;
        int32_t mark;
    };
    const Case cases[] = {{{80, 80}, Up}, {{-80, 80}, Up}, {{80, -80}, Down}, {{-80, -80}, Down},
                          {{-81, 80}, Left}, {{30, -120}, Down}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x << ", " << c.delta.y);
        // The previous case's swipe turned the condition off, so without this line only the first
        // case would be detected.
        condition.Value = true;
        probe.marks.clear();
        press({500, 500});
        move(Vector2{500, 500} + c.delta);
        release(Vector2{500, 500} + c.delta);
        EXPECT_EQ(probe.marks, (std::vector<int32_t>{c.mark, Released}));
    }
}

// Measuring restarts from the finger's current position, so slow drifting does not add up to a
// swipe.
TEST_F(SwipeTest, AFingerHeldStillIsMeasuredAfreshEveryHalfSecond) {
    press({500, 500});
    move({560, 500});
    // Two seconds span several restarts. The 60 pixels already travelled are forgotten, and
    // startTouch moves to the resting point.
    run(2);
    EXPECT_TRUE(probe.marks.empty());
    EXPECT_EQ(swipe.startTouch, (Vector2{560, 500})) << "restarted where the finger rests";
    // This is only 70 pixels left of the original press at 500, below the threshold. It counts
    // because the distance is taken from 560, which gives 130.
    move({430, 500});
    EXPECT_EQ(probe.marks, std::vector<int32_t>{Left}) << "130 to the left of the last restart";
    // The finger is still down, so the store keeps its value; the release is what clears it.
    EXPECT_TRUE(storedLeft.Value);
}

// The touch is fed to the input directly, with a frame after each step so that the component can
// process it. The same finger also arrives as a pointer, so one gesture passes through two paths
// and must still give one mark for each stage.
TEST_F(SwipeTest, AFingerStartsAndEndsTheMeasurementThroughTouchAndPointerAlike) {
    engine.input().touchDown(1, {500, 500});
    engine.frame();
    EXPECT_TRUE(swipe.isMobileTouch);
    engine.input().touchMove(1, {500, 380});
    engine.frame();
    EXPECT_EQ(probe.marks, std::vector<int32_t>{Down});
    engine.input().touchUp(1, {500, 380});
    engine.frame();
    EXPECT_EQ(probe.marks, (std::vector<int32_t>{Down, Released})) << "the second release check sees no delta";
    EXPECT_FALSE(swipe.isDraging);
}

// The values are the press position minus the current one, so both signs run against the finger:
// moving left gives a positive horizontal value and moving up a negative vertical one.
TEST_F(PointerTest, DragMagnitudeIsTheWorldOffsetFromThePressThroughAnOrthographicCamera) {
    SceneObject& eye = engine.createObject("Main Camera", &scene);
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 0, -10});
    // An orthographic size is half the visible height, which makes 192 pixels one unit. The 576
    // and 192 pixel moves below are therefore 3 units and 1 unit.
    eye.addComponent<Camera>().setOrthographic(true); // size 5: 1920 pixels are 10 units

    Var_Float& horizontal = engine.assets().create<Var_Float>("F_Horizontal");
    Var_Float& vertical = engine.assets().create<Var_Float>("F_Vertical");
    Var_Boolean& pressed = engine.assets().create<Var_Boolean>("B_Pressed");
    // Set to true beforehand, so that the clearing on activation is visible as a change.
    pressed.Value = true;
    UI_AddDragMagnitude& drag = build<UI_AddDragMagnitude>("Drag");
    drag.horizontal_Value = {false, 0, &horizontal};
    drag.vertial_Value = {false, 0, &vertical};
    drag.isPressedScreen = {false, false, &pressed};
    callProbe(drag.startSwipeEvents, 1);
    callProbe(drag.releaseSwipeEvents, 2);
    wake(drag);
    EXPECT_FALSE(pressed.Value) << "activation clears the pressed flag";

    press({540, 960});
    EXPECT_TRUE(pressed.Value);
    move({540 - 576, 960 + 192});
    EXPECT_NEAR(horizontal.Value, 3, 1e-4f) << "3 units to the left";
    EXPECT_NEAR(vertical.Value, -1, 1e-4f) << "1 unit up";
    release({540 - 576, 960 + 192});
    EXPECT_EQ(horizontal.Value, 0);
    EXPECT_EQ(vertical.Value, 0);
    EXPECT_FALSE(pressed.Value);
    EXPECT_EQ(probe.marks, (std::vector<int32_t>{1, 2}));
}

// A 200 x 200 background in the middle of a pixel-for-pixel canvas, the knob its child.
class JoystickTest : public PointerTest {
protected:
    // The hierarchy is built on dormant objects and woken last, once both images and the variables
    // are assigned. With a half-size of 100 pixels around the centre at (540, 960), 100 pixels of
    // offset is a full deflection of 1.
    JoystickTest() {
        Canvas& canvas = engine.createObject("Canvas", &scene).addComponent<Canvas>();
        SceneObject& background = engine.createDormant("Joystick", &scene);
        background.transform().setParent(&canvas.transform(), false);
        background.addComponent<RectTransform>().sizeDelta = {200, 200};
        Image& bg = background.addComponent<Image>();
        SceneObject& knobObject = engine.createDormant("Knob", &scene);
        knobObject.transform().setParent(&background.transform(), false);
        knob = &knobObject.addComponent<RectTransform>();
        knob->sizeDelta = {60, 60};
        Image& knobImage = knobObject.addComponent<Image>();
        joystick = &background.addComponent<UI_AddVirtualJoyPed>();
        joystick->bgImage = &bg;
        joystick->controllerImage = &knobImage;
        joystick->horizontal = {false, 0, &horizontal};
        joystick->vertical = {false, 0, &vertical};
        callProbe(joystick->JoypedDragEvents, 1);
        callProbe(joystick->PointerDownEvents, 2);
        callProbe(joystick->PointerUpEvents, 3);
        wake(*joystick);
    }

    Var_Float& horizontal = engine.assets().create<Var_Float>("F_JoyHorizontal");
    Var_Float& vertical = engine.assets().create<Var_Float>("F_JoyVertical");
    // These stay null until the constructor has built the hierarchy, because the component has to
    // sit on the background object.
    UI_AddVirtualJoyPed* joystick = nullptr;
    RectTransform* knob = nullptr;
};

TEST_F(JoystickTest, ATouchGivesValuesInsideTheUnitCircleAndTheKnobFollows) {
    press({590, 960}); // on the knob, 50 right of the centre: the press reaches the background
    EXPECT_FLOAT_EQ(horizontal.Value, 0.5f);
    EXPECT_FLOAT_EQ(vertical.Value, 0);
    EXPECT_EQ(knob->anchoredPosition, (Vector2{50, 0}));
    // A press counts as a drag first, so the drag event comes before the pointer-down event.
    EXPECT_EQ(probe.marks, (std::vector<int32_t>{1, 2}));

    move({640, 1060}); // the top-right corner: (1, 1) scaled to length 1
    EXPECT_NEAR(horizontal.Value, 0.70710677f, 1e-5f);
    EXPECT_NEAR(vertical.Value, 0.70710677f, 1e-5f);
    EXPECT_NEAR(knob->anchoredPosition.x, 70.710677f, 1e-3f);
    EXPECT_NEAR(joystick->HorizontalAxis(), 0.70710677f, 1e-5f);

    // The divisor is changed in the middle of a drag and takes effect on the next move: 1 * 200 /
    // 4 puts the knob at 50. The output value itself does not depend on it.
    joystick->xOverflow.constantValue = 4;
    move({740, 960}); // beyond the edge, clamped to the circle
    EXPECT_FLOAT_EQ(horizontal.Value, 1);
    EXPECT_EQ(knob->anchoredPosition, (Vector2{50, 0})) << "a larger divisor shortens the knob's travel";

    // Release resets the stored vector as well as the variables and the knob, so no old deflection
    // is left for the axis methods to return.
    release({740, 960});
    EXPECT_EQ(horizontal.Value, 0);
    EXPECT_EQ(vertical.Value, 0);
    EXPECT_EQ(knob->anchoredPosition, (Vector2{0, 0}));
    EXPECT_EQ(joystick->inputVector, (Vector3{0, 0, 0}));
    EXPECT_EQ(probe.marks.back(), 3);
}

// The fallback is decided for each axis separately: an axis with no joystick deflection reads the
// input axis, even while the other one is being driven by the joystick.
TEST_F(JoystickTest, ReleasedTheAxesComeFromTheKeysOrGamepad) {
    engine.input().setAxis("Horizontal", -0.25f);
    engine.input().setAxis("Vertical", 0.75f);
    engine.frame();
    EXPECT_EQ(joystick->HorizontalAxis(), -0.25f);
    EXPECT_EQ(joystick->VerticalAxis(), 0.75f);
    // This is 50 pixels straight above the centre, so vertical is 0.5 and horizontal is exactly 0.
    press({540, 1010});
    EXPECT_EQ(joystick->HorizontalAxis(), -0.25f) << "no horizontal deflection: the axis";
    EXPECT_FLOAT_EQ(joystick->VerticalAxis(), 0.5f) << "the joystick's own value";
}

// Only the vertical divisor is 0, yet the knob does not move horizontally either: the position is
// set as a whole or not at all. The values are still written, since they do not use the divisors.
TEST_F(JoystickTest, ADivisorOfZeroLeavesTheKnobWhereItIs) {
    joystick->yOverflow.constantValue = 0;
    press({590, 960});
    EXPECT_FLOAT_EQ(horizontal.Value, 0.5f);
    EXPECT_EQ(knob->anchoredPosition, (Vector2{0, 0}));
}

} // namespace
} // namespace seaside::kit::test
