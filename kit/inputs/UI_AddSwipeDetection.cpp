/*
 * Measures a press from its start point and reports a swipe in one of four directions once it has
 * gone far enough. onFrame restarts a measurement that is too old, handles mouse and then touch,
 * computes swipeDelta and leaves the decision to detect(). OnTriggerStartCalculating and
 * OnTriggerReset open and close a measurement and share its fields with the other steps, so their
 * order within the frame matters.
 */
#include "kit/inputs/UI_AddSwipeDetection.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

#include <cmath>

namespace seaside::kit {

// Placed fresh it takes presses, and a swipe is a tenth of a portrait screen's width.
UI_AddSwipeDetection::UI_AddSwipeDetection() {
    swipeCondition.constantValue = true;
    swipeMagnitude.constantValue = 100;
}

// Opens a measurement without looking at swipeCondition; the callers in onFrame that take a press
// test it first. It does not clear isDetected or the direction flags, which is left to
// OnTriggerReset.
void UI_AddSwipeDetection::OnTriggerStartCalculating() {
    tap = true;
    isDraging = true;
    dragStartTime = static_cast<float>(engine().time().time);
    const Input& input = engine().input();
    // Falls back to the pointer when the measurement follows the mouse or no touch is present.
    startTouch = isMobileTouch && input.touchCount() > 0 ? input.touches()[0].position : input.pointerPosition();
}

// Also sets the shared direction variables back to false, so a stored swipe lasts only until the
// release or the time limit. isMobileTouch and swipeCondition keep their values.
void UI_AddSwipeDetection::OnTriggerReset() {
    dragStartTime = 0;
    tap = swipeLeft = swipeRight = swipeUp = swipeDown = isDraging = isDetected = false;
    for (Reference_Boolean* store : {&storeLeftSwipe, &storeRightSwipe, &storeUPSwipe, &storeDownSwipe})
        if (store->usable()) store->Value(false);
    swipeDelta = {};
    startTouch = {};
}

// Sees the delta of the previous frame: the delta is measured after the release is handled.
void UI_AddSwipeDetection::TriggerReleaseSwipeEvents() {
    // With a magnitude of 100, a swipe held at 140 pixels fires on release, but one drawn back to
    // 60 does not, even though it was detected.
    if (swipeDelta.length() > swipeMagnitude.Value() && isDetected) releaseSwipeEvents.invoke();
}

// The touch steps follow the mouse steps: the primary touch also drives the pointer, so both may
// start (or end) the same measurement in one frame; the second release check then sees no delta.
void UI_AddSwipeDetection::onFrame() {
    const Input& input = engine().input();
    // After half a second the measurement starts over from the current position, so the distance
    // has to be covered within that time: at 150 pixels a second only 75 are reached, and a
    // magnitude of 100 is not passed. The reset must come first, as it would wipe the new start
    // time and point. A dragStartTime of 0 means that nothing is running.
    if (dragStartTime != 0 && static_cast<float>(engine().time().time) - dragStartTime > 0.5f) {
        OnTriggerReset();
        OnTriggerStartCalculating();
    }

    if (input.pointerPressedThisFrame()) {
        // A refused press ends the frame here, before the touch steps and the delta. The release
        // below has no such test, so a measurement can still be closed after its swipe has set the
        // condition to false.
        if (!swipeCondition.Value()) return;
        isMobileTouch = false;
        OnTriggerStartCalculating();
    } else if (input.pointerReleasedThisFrame()) {
        // The events must precede the reset, which clears the delta and isDetected that they
        // depend on.
        TriggerReleaseSwipeEvents();
        OnTriggerReset();
    }

    if (input.touchCount() > 0) {
        // Only the first touch is followed; further fingers are ignored.
        const TouchPhase phase = input.touches()[0].phase;
        if (phase == TouchPhase::Began) {
            if (!swipeCondition.Value()) return;
            isMobileTouch = true;
            OnTriggerStartCalculating();
        } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
            TriggerReleaseSwipeEvents();
            OnTriggerReset();
        }
    }

    // Starts from zero on each frame, so with no measurement running, or nothing held, no old
    // distance reaches detect().
    swipeDelta = {};
    if (isDraging) {
        // Any touch present takes precedence over the mouse position, whatever isMobileTouch says.
        if (input.touchCount() > 0) swipeDelta = input.touches()[0].position - startTouch;
        else if (input.pointerHeld()) swipeDelta = input.pointerPosition() - startTouch;
    }
    detect();
}

// Reports at most one swipe per measurement, guarded by isDetected. It does not ask
// swipeCondition, so a press held past the time limit can produce another swipe in its next
// measurement.
void UI_AddSwipeDetection::detect() {
    // The distance must be passed, not just met: exactly 100 pixels with a magnitude of 100 is no
    // swipe yet.
    if (!(swipeDelta.length() > swipeMagnitude.Value()) || isDetected) return;
    // Nothing in this class sets the condition back to true, so new presses are refused until
    // something else does. It is cleared before the events, which lets a listener switch it on
    // again at once.
    swipeCondition.Value(false);
    isDetected = true;
    const float dx = swipeDelta.x, dy = swipeDelta.y;
    bool* flag;
    Reference_Boolean* store;
    const ResponseList* events;
    // A diagonal at exactly 45 degrees counts as vertical.
    if (std::abs(dx) > std::abs(dy)) {
        // The larger axis decides and its sign picks the side: (-120, 40) is a left swipe, (30,
        // 150) an up swipe.
        if (dx < 0) flag = &swipeLeft, store = &storeLeftSwipe, events = &leftSwipeEvents;
        else flag = &swipeRight, store = &storeRightSwipe, events = &rightSwipeEvents;
    } else {
        if (dy < 0) flag = &swipeDown, store = &storeDownSwipe, events = &downSwipeEvents;
        else flag = &swipeUp, store = &storeUPSwipe, events = &upSwipeEvents;
    }
    *flag = true;
    // The flag and the variable are set before the events, so listeners can already read the
    // direction.
    if (store->usable()) store->Value(true);
    events->invoke();
}

void UI_AddSwipeDetection::reflect(TypeBuilder<UI_AddSwipeDetection>& type) {
    type.name("Tarvell.Inputs.UI_AddSwipeDetection").menu("_Tarvell/Inputs/UI_AddSwipeDetection");
    type.field("swipeCondition", &UI_AddSwipeDetection::swipeCondition)
        .hint("HINT: A press is taken up only while true; every swipe sets it false!");
    type.field("swipeMagnitude", &UI_AddSwipeDetection::swipeMagnitude)
        .hint("HINT: Distance in screen pixels a swipe must pass!");
    type.field("storeLeftSwipe", &UI_AddSwipeDetection::storeLeftSwipe).hint("HINT: Set true on a left swipe!");
    type.field("storeRightSwipe", &UI_AddSwipeDetection::storeRightSwipe).hint("HINT: Set true on a right swipe!");
    type.field("storeUPSwipe", &UI_AddSwipeDetection::storeUPSwipe).hint("HINT: Set true on an up swipe!");
    type.field("storeDownSwipe", &UI_AddSwipeDetection::storeDownSwipe).hint("HINT: Set true on a down swipe!");
    type.field("leftSwipeEvents", &UI_AddSwipeDetection::leftSwipeEvents).hint("HINT: Events of a left swipe!");
    type.field("rightSwipeEvents", &UI_AddSwipeDetection::rightSwipeEvents).hint("HINT: Events of a right swipe!");
    type.field("upSwipeEvents", &UI_AddSwipeDetection::upSwipeEvents).hint("HINT: Events of an up swipe!");
    type.field("downSwipeEvents", &UI_AddSwipeDetection::downSwipeEvents).hint("HINT: Events of a down swipe!");
    type.field("releaseSwipeEvents", &UI_AddSwipeDetection::releaseSwipeEvents)
        .hint("HINT: Events fired on release after a swipe!");
    type.field("tap", &UI_AddSwipeDetection::tap).runtimeOnly().hint("HINT: A measurement was started!");
    type.field("swipeLeft", &UI_AddSwipeDetection::swipeLeft).runtimeOnly().hint("HINT: A left swipe was detected!");
    type.field("swipeRight", &UI_AddSwipeDetection::swipeRight)
        .runtimeOnly()
        .hint("HINT: A right swipe was detected!");
    type.field("swipeUp", &UI_AddSwipeDetection::swipeUp).runtimeOnly().hint("HINT: An up swipe was detected!");
    type.field("swipeDown", &UI_AddSwipeDetection::swipeDown).runtimeOnly().hint("HINT: A down swipe was detected!");
    type.field("isMobileTouch", &UI_AddSwipeDetection::isMobileTouch)
        .runtimeOnly()
        .hint("HINT: The measurement follows the first touch rather than the mouse!");
    type.field("isDraging", &UI_AddSwipeDetection::isDraging).runtimeOnly().hint("HINT: A measurement is running!");
    type.field("isDetected", &UI_AddSwipeDetection::isDetected)
        .runtimeOnly()
        .hint("HINT: A swipe was detected in this measurement!");
    type.field("startTouch", &UI_AddSwipeDetection::startTouch)
        .runtimeOnly()
        .hint("HINT: Screen position where the measurement started!");
    type.field("swipeDelta", &UI_AddSwipeDetection::swipeDelta)
        .runtimeOnly()
        .hint("HINT: Current position minus the start!");
    type.field("dragStartTime", &UI_AddSwipeDetection::dragStartTime)
        .runtimeOnly()
        .hint("HINT: Game time the measurement started, 0 when none runs!");
    // Both ends of a measurement can be called by name, which allows one to be started without a
    // press.
    type.entry("OnTriggerStartCalculating", &UI_AddSwipeDetection::OnTriggerStartCalculating);
    type.entry("OnTriggerReset", &UI_AddSwipeDetection::OnTriggerReset);
}

} // namespace seaside::kit
