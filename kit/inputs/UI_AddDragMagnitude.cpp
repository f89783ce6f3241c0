/*
 * Keeps the world point of the press and, while the pointer is held, writes its distance from the
 * current point on each frame. isPressedScreen is both an output and the switch that lets onFrame
 * measure, so whoever shares that variable can affect the measurement.
 */
#include "kit/inputs/UI_AddDragMagnitude.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace seaside::kit {

UI_AddDragMagnitude::UI_AddDragMagnitude() { isEnableDrag.constantValue = true; }

// Clears the shared flag so that a value left true earlier does not start measuring without a
// press.
void UI_AddDragMagnitude::onActivate() {
    mainCamera_ = Camera::main(engine());
    isPressedScreen.Value(false);
}

std::optional<Vector3> UI_AddDragMagnitude::pointerWorldPoint() const {
    if (!mainCamera_) return std::nullopt;
    const Vector2 pointer = engine().input().pointerPosition();
    return mainCamera_->screenToWorldPoint({pointer.x, pointer.y, -1});
}

// Dragging right or up gives negative values with an unturned camera: the offset is start minus now.
void UI_AddDragMagnitude::onFrame() {
    if (!isEnableDrag.Value()) return;
    const Input& input = engine().input();
    // Without a camera the press is not taken up: no flag, no start point and no start events.
    if (input.pointerPressedThisFrame()) {
        if (const auto point = pointerWorldPoint()) {
            isPressedScreen.Value(true);
            startMousePosition = *point;
            startSwipeEvents.invoke();
        }
    }
    // Everything is cleared before the events, so release listeners read offsets of 0. Clearing
    // the flag also keeps the block below from writing over those zeros.
    if (input.pointerReleasedThisFrame()) {
        isPressedScreen.Value(false);
        startMousePosition = {};
        horizontal_Value.Value(0.0f);
        vertial_Value.Value(0.0f);
        releaseSwipeEvents.invoke();
    }
    if (isPressedScreen.Value()) {
        if (const auto point = pointerWorldPoint()) {
            // A start at x = 2 and a pointer now at x = 5 give -3. Both points are in world space,
            // so a camera moving during the drag changes the offset too.
            horizontal_Value.Value(startMousePosition.x - point->x);
            vertial_Value.Value(startMousePosition.y - point->y);
        }
    }
}

void UI_AddDragMagnitude::reflect(TypeBuilder<UI_AddDragMagnitude>& type) {
    type.name("Tarvell.Inputs.UI_AddDragMagnitude").menu("_Tarvell/Inputs/UI_AddDragMagnitude");
    type.field("isEnableDrag", &UI_AddDragMagnitude::isEnableDrag).hint("HINT: Works only while true!");
    type.field("horizontal_Value", &UI_AddDragMagnitude::horizontal_Value)
        .hint("HINT: Receives the start x minus the pointer's world x!");
    type.field("vertial_Value", &UI_AddDragMagnitude::vertial_Value)
        .hint("HINT: Receives the start y minus the pointer's world y!");
    type.field("isPressedScreen", &UI_AddDragMagnitude::isPressedScreen)
        .hint("HINT: True while the pointer is held!");
    type.field("startSwipeEvents", &UI_AddDragMagnitude::startSwipeEvents).hint("HINT: Events fired on a press!");
    type.field("releaseSwipeEvents", &UI_AddDragMagnitude::releaseSwipeEvents)
        .hint("HINT: Events fired on a release!");
    type.field("startMousePosition", &UI_AddDragMagnitude::startMousePosition)
        .runtimeOnly()
        .hint("HINT: World point under the press!");
}

} // namespace seaside::kit
