/*
 * Turns a press and a release by the same pointer into a click. The press stores the pointer's id,
 * the matching release clears it and then hit-tests the release position, and deactivation drops a
 * held press.
 */
#include "platform/ui/button.h"

#include "platform/core/engine.h"

namespace seaside {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

void Button::onPointerDown(const PointerEvent& event) {
    if (interactable) armedPointer_ = event.pointerId;
}

void Button::onPointerUp(const PointerEvent& event) {
    if (armedPointer_ != event.pointerId) return;
    // Cleared before click() runs, so a response that reads isPressed() already finds the button
    // released.
    armedPointer_ = -1;
    // A release dragged off the button, or onto something lying over it, is no click.
    if (engine().ui().pointerTargetAt(event.position) == &object()) click();
}

void Button::onDeactivate() {
    armedPointer_ = -1;
}

void Button::reflect(TypeBuilder<Button>& type) {
    type.name("Seaside.UI.Button").menu("UI/Button");
    type.field("interactable", &Button::interactable).hint("Takes taps; off: shown greyed, ignores taps");
    type.field("picture", &Button::picture).hint("Texture asset name the button shows");
    type.field("onClick", &Button::onClick).hint("Calls made when the button is clicked");
}

} // namespace seaside
