/*
 * Turns horizontal pointer movement into steering and feeds it to the car. onFrame first updates
 * the touch state and hands the scaled movement to GameManager, then passes the manager's speed
 * and swipe value to the vehicle input. That order lets a swipe act in the frame it is made.
 */
#include "game/player/SwipeDetector.h"

#include "game/flow/GameManager.h"
#include "platform/core/engine.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/physics/vehicle_input_controller.h"

namespace seaside::game {

Ref<SwipeDetector> SwipeDetector::instance_;

void SwipeDetector::onCreate() {
    // The first detector keeps the place; a later one takes it only if the handle has become
    // empty.
    if (!instance_) instance_ = this;
}

void SwipeDetector::onFrame() {
    GameManager* manager = GameManager::Instance();
    const Input& input = engine().input();

    if (input.pointerPressedThisFrame() && !_touchBegin) {
        _touchBegin = true;
        // Both positions start equal, so the first frame of a touch gives a difference of 0
        // instead of a jump from the previous touch.
        _currentMousePosition = _lastMousePosition = input.pointerPosition();
    } else if (input.pointerReleasedThisFrame()) {
        _touchBegin = false;
        // Centres the steering, since the block below no longer runs once the touch has ended.
        if (manager) manager->setUserSwipeValue(0);
    }
    // Steering follows the finger's speed: this frame's pixel movement, not its position.
    if (_touchBegin) {
        _currentMousePosition = input.pointerPosition();
        _diff = _currentMousePosition.x - _lastMousePosition.x;
        // Moving from x 300 to 312 gives 12 times the gain; a finger held still gives 0, so the
        // steering straightens.
        if (manager) manager->setUserSwipeValue(_diff * _swipeValueThrehold);
        _lastMousePosition = _currentMousePosition;
    }

    // Touch tracking above goes on without a manager; only the driving is skipped.
    if (!manager) return;
    if (isEnableSwipeControl) {
        if (VehicleInputController* vehicle = manager->vehicleInput.get()) {
            vehicle->setVerticalInput(manager->minimumCarSpeed);
            vehicle->setHorizontalInput(manager->swipeValue);
        }
    } else {
        // Zeroed on each frame without control, so the last steering and speed do not linger.
        manager->set_VerticalInput(0);
        manager->set_HorizontalInput(0);
    }
}

void SwipeDetector::reflect(TypeBuilder<SwipeDetector>& type) {
    type.name("SwipeDetector");
    type.field("_currentMousePosition", &SwipeDetector::_currentMousePosition)
        .hint("HINT: Pointer position this frame, pixels!")
        .runtimeOnly();
    type.field("_lastMousePosition", &SwipeDetector::_lastMousePosition)
        .hint("HINT: Pointer position last frame, pixels!")
        .runtimeOnly();
    type.field("_diff", &SwipeDetector::_diff)
        .hint("HINT: Horizontal pointer movement this frame, pixels!")
        .runtimeOnly();
    type.field("_swipeValueThrehold", &SwipeDetector::_swipeValueThrehold).hint("HINT: Steering gain!");
    type.field("_touchBegin", &SwipeDetector::_touchBegin)
        .hint("HINT: True while the pointer is held!")
        .runtimeOnly();
    type.field("isEnableSwipeControl", &SwipeDetector::isEnableSwipeControl)
        .hint("HINT: True while the player steers the car!");
    type.entry("IsEnableSwipeControl", &SwipeDetector::setIsEnableSwipeControl);
}

} // namespace seaside::game
