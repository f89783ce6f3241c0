/*
 * Maps the pointer's position on the background rectangle to a vector no longer than 1, writes its
 * parts to the two output references and moves the knob to match. A press runs through the drag
 * path first, and a release sets everything back to zero. The axis readers work from the same
 * vector, so they agree with the outputs until the next pointer event.
 */
#include "kit/inputs/UI_AddVirtualJoyPed.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"

namespace seaside::kit {

// With both divisors 2 the knob reaches the background's edge at full deflection.
UI_AddVirtualJoyPed::UI_AddVirtualJoyPed() {
    joypedCondition.constantValue = true;
    xOverflow.constantValue = 2;
    yOverflow.constantValue = 2;
}

void UI_AddVirtualJoyPed::onDrag(const PointerEvent& event) {
    if (!bgImage) return;
    const RectTransform* background = bgImage->object().getComponent<RectTransform>();
    Vector2 local;
    // Without a background rectangle or a mapped point the drag ends here: the vector, the outputs
    // and the knob keep their last state and no drag events fire.
    if (!background || !screenPointToLocalPointInRectangle(*background, event.position, local)) return;
    const Rect rect = background->rect();
    // With the pivot in the middle the background's edges map to -1 and 1.
    inputVector = {2 * local.x / rect.width, 0, 2 * local.y / rect.height};
    // Corners lie outside the unit circle: on a 200 by 200 background the local point (100, 100)
    // gives (1, 1), which is cut to about (0.71, 0.71). Shorter vectors keep their length, so a
    // half deflection stays a half.
    if (inputVector.length() > 1) inputVector = inputVector.normalized();
    if (horizontal.usable()) horizontal.Value(inputVector.x);
    if (vertical.usable()) vertical.Value(inputVector.z);
    // At x = 1 on a background 200 wide, a divisor of 2 moves the knob 100 units and a divisor of
    // 4 only 50. The output values do not depend on the divisors.
    const float xDivisor = xOverflow.Value(), yDivisor = yOverflow.Value();
    // A divisor of 0 would throw the knob to infinity: it then stays where it is.
    if (xDivisor != 0 && yDivisor != 0)
        setKnob({inputVector.x * rect.width / xDivisor, inputVector.z * rect.height / yDivisor});
    JoypedDragEvents.invoke();
}

void UI_AddVirtualJoyPed::onPointerDown(const PointerEvent& event) {
    // The press counts as a first drag, so the vector is set and the drag events have fired before
    // the press events do.
    onDrag(event);
    PointerDownEvents.invoke();
}

void UI_AddVirtualJoyPed::onPointerUp(const PointerEvent&) {
    // The outputs, the vector and the knob are reset before the release events, so a response that
    // reads them finds zero.
    if (horizontal.usable()) horizontal.Value(0.0f);
    if (vertical.usable()) vertical.Value(0.0f);
    inputVector = {};
    setKnob({});
    PointerUpEvents.invoke();
}

void UI_AddVirtualJoyPed::setKnob(Vector2 anchoredPosition) {
    if (!controllerImage) return;
    if (RectTransform* knob = controllerImage->object().getComponent<RectTransform>())
        knob->anchoredPosition = anchoredPosition;
}

float UI_AddVirtualJoyPed::HorizontalAxis() const {
    // The fallback works per axis: with the vector at (0, 0, 1) the vertical value is the
    // joystick's, while the horizontal one comes from the input axis.
    return inputVector.x != 0 ? inputVector.x : engine().input().axis("Horizontal");
}

float UI_AddVirtualJoyPed::VerticalAxis() const {
    return inputVector.z != 0 ? inputVector.z : engine().input().axis("Vertical");
}

void UI_AddVirtualJoyPed::reflect(TypeBuilder<UI_AddVirtualJoyPed>& type) {
    type.name("Tarvell.Inputs.UI_AddVirtualJoyPed").menu("_Tarvell/Inputs/UI_AddVirtualJoyPed");
    type.field("joypedCondition", &UI_AddVirtualJoyPed::joypedCondition)
        .hint("HINT: Kept, not read: the joystick always works!");
    type.field("bgImage", &UI_AddVirtualJoyPed::bgImage).hint("HINT: Background image; its rectangle takes input!");
    type.field("controllerImage", &UI_AddVirtualJoyPed::controllerImage)
        .hint("HINT: Knob image moved inside the background!");
    type.field("xOverflow", &UI_AddVirtualJoyPed::xOverflow).hint("HINT: Divisor of the knob's horizontal travel!");
    type.field("yOverflow", &UI_AddVirtualJoyPed::yOverflow).hint("HINT: Divisor of the knob's vertical travel!");
    type.field("horizontal", &UI_AddVirtualJoyPed::horizontal).hint("HINT: Receives the horizontal value!");
    type.field("vertical", &UI_AddVirtualJoyPed::vertical).hint("HINT: Receives the vertical value!");
    type.field("JoypedDragEvents", &UI_AddVirtualJoyPed::JoypedDragEvents)
        .hint("HINT: Events fired after every drag update!");
    type.field("PointerDownEvents", &UI_AddVirtualJoyPed::PointerDownEvents).hint("HINT: Events fired after a press!");
    type.field("PointerUpEvents", &UI_AddVirtualJoyPed::PointerUpEvents).hint("HINT: Events fired after a release!");
    type.field("inputVector", &UI_AddVirtualJoyPed::inputVector)
        .runtimeOnly()
        .hint("HINT: x the horizontal value, z the vertical value!");
}

} // namespace seaside::kit
