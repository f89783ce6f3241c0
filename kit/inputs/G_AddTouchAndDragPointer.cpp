/*
 * Follows one press with rays cast through the pointer, each test using its own layer mask.
 * onFrame drives it all: the tests of a press already held, then a new press, then a release. The
 * flags isTaped, isStartedFromAnchor and isCancelLayerInput carry the press from frame to frame.
 * drag() stores a position at once, while its events go through the component's scheduler and
 * arrive later in TriggerDragEvents.
 */
#include "kit/inputs/G_AddTouchAndDragPointer.h"

#include "kit/getset/trigger_moments.h"
#include "kit/inputs/pointer_pick.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kPositionTypeNames[] = {"Nothing", "hitPosition", "ObjectPosition"};
// The names stand in enumerator order. The assert catches a missing name but not two swapped ones,
// and the count is taken from ObjectPosition, so that must stay the last enumerator.
static_assert(std::size(kPositionTypeNames) == G_AddTouchAndDragPointer::kPositionTypeCount);
} // namespace

G_AddTouchAndDragPointer::G_AddTouchAndDragPointer() {
    isEnableTouchInput.constantValue = true;
    maxRayShootingDistance.constantValue = 1000;
    dragDelayTime.constantValue = 0.1f;
}

// The camera is looked up only here; without one, every cast misses.
void G_AddTouchAndDragPointer::onCreate() { mainCamera = Camera::main(engine()); }

// Folds no camera, no hit and a hit without an object into one empty result, so callers may use
// hit->object without testing it.
std::optional<RaycastHit> G_AddTouchAndDragPointer::cast(LayerMask layers) const {
    if (!mainCamera) return std::nullopt;
    auto hit = raycastThroughPointer(engine(), *mainCamera, maxRayShootingDistance.Value(), layers);
    if (hit && !hit->object) return std::nullopt;
    return hit;
}

// The tests of a press run from the frame after it: drag, cancel and end come before the press.
void G_AddTouchAndDragPointer::onFrame() {
    if (!isEnableTouchInput.Value()) return;
    // A press that missed the start layers is dragged as well; the start object matters only for
    // completion below.
    if (isTaped || isStartedFromAnchor) drag();
    // Tested before the end layers, so a cancel object and an end object found in the same frame
    // count as cancelled. The mark then lasts until the release or a reset.
    if (isTaped && cast(selectCancleLayers)) isCancelLayerInput = true;
    if (isTaped && cast(selectEndleLayers)) {
        // Completion needs a start object and no cancel, but touchReleasedEvents fires for any
        // followed press that reaches an end object.
        if (isStartedFromAnchor && !isCancelLayerInput) isDragComplete.Value(true);
        touchReleasedEvents.invoke();
        // Reaching an end object stops following this press, though the finger is still down.
        isStartedFromAnchor = false;
        isTaped = false;
    }
    const Input& input = engine().input();
    if (input.pointerPressedThisFrame()) {
        isTaped = true;
        if (cast(selectStartleLayers)) {
            // The start events run before isDragComplete is cleared, so their listeners still see
            // the result of the previous drag.
            touchStartEvents.invoke();
            isStartedFromAnchor = true;
            isDragComplete.Value(false);
        }
    }
    // Runs even if an end object was reached earlier. With press and release in one frame, the
    // press ends here without any drag or end test.
    if (input.pointerReleasedThisFrame()) {
        isTaped = false;
        mouseReleasedEvents.invoke();
        isStartedFromAnchor = false;
        isCancelLayerInput = false;
    }
}

// Needs a surface under the pointer: on a miss neither the position nor the events are touched.
void G_AddTouchAndDragPointer::drag() {
    const auto hit = cast(selectDragleLayers);
    if (!hit) return;
    // Without a bound variable, or with Nothing selected, the drag events are still scheduled and
    // the limit is not consulted.
    if (boundToVariable(touchWorldPosition) && selectPositionType != PositionType::Nothing) {
        // A limit freezes the drag only while a position is being written.
        if (isDragLimitExit.Value()) return;
        const Vector3 at =
            selectPositionType == PositionType::hitPosition ? hit->point : hit->object->transform().position();
        // A hit at (2, 0, 3) with offset (0, 1, 0) stores (2, 1, 3).
        touchWorldPosition.Value(at + positionOffset.Value());
    }
    // Asked for on every frame over a surface, yet only one call can be pending, so a delay of 0.1
    // gives at most about ten calls a second. The release does not cancel a pending call.
    scheduleUnlessPending(*this, "TriggerDragEvents", dragDelayTime.Value());
}

void G_AddTouchAndDragPointer::TriggerDragEvents() { dragEvents.invoke(); }

// Leaves isTaped alone: a press still held goes on dragging but can no longer complete, as its
// start mark is gone.
void G_AddTouchAndDragPointer::OnTriggerReset() {
    isStartedFromAnchor = false;
    isCancelLayerInput = false;
    isDragComplete.Value(false);
    isEnableTouchInput.Value(true);
}

// The runtimeOnly fields are the ones that creation and the frame steps fill in. TriggerDragEvents
// is registered under the same name that drag() schedules, so the two strings have to change
// together.
void G_AddTouchAndDragPointer::reflect(TypeBuilder<G_AddTouchAndDragPointer>& type) {
    type.name("Tarvell.Inputs.G_AddTouchAndDragPointer").menu("_Tarvell/Inputs/G_AddTouchAndDragPointer");
    type.field("isEnableTouchInput", &G_AddTouchAndDragPointer::isEnableTouchInput)
        .hint("HINT: Works only while true!");
    type.field("selectStartleLayers", &G_AddTouchAndDragPointer::selectStartleLayers)
        .hint("HINT: Layers of the objects a drag may start on!");
    type.field("selectDragleLayers", &G_AddTouchAndDragPointer::selectDragleLayers)
        .hint("HINT: Layers of the surfaces the finger is followed on!");
    type.field("selectEndleLayers", &G_AddTouchAndDragPointer::selectEndleLayers)
        .hint("HINT: Layers of the objects that end a drag!");
    type.field("selectCancleLayers", &G_AddTouchAndDragPointer::selectCancleLayers)
        .hint("HINT: Layers of the objects that spoil a drag!");
    type.field("maxRayShootingDistance", &G_AddTouchAndDragPointer::maxRayShootingDistance)
        .hint("HINT: Length of every ray in world units!");
    type.field("selectPositionType", &G_AddTouchAndDragPointer::selectPositionType)
        .enumNames(kPositionTypeNames)
        .hint("HINT: Select which position the drag stores!");
    type.field("positionOffset", &G_AddTouchAndDragPointer::positionOffset)
        .hint("HINT: Added to the stored position!");
    type.field("touchWorldPosition", &G_AddTouchAndDragPointer::touchWorldPosition)
        .hint("HINT: Receives the drag position (only when it uses a variable)!");
    type.field("isDragComplete", &G_AddTouchAndDragPointer::isDragComplete)
        .hint("HINT: Set true when a drag from a start object reaches an end object!");
    type.field("isDragLimitExit", &G_AddTouchAndDragPointer::isDragLimitExit)
        .hint("HINT: While true the drag position is frozen!");
    type.field("dragDelayTime", &G_AddTouchAndDragPointer::dragDelayTime)
        .hint("HINT: Delay of the drag events!");
    type.field("touchStartEvents", &G_AddTouchAndDragPointer::touchStartEvents)
        .hint("HINT: Events fired when a press lands on a start object!");
    type.field("dragEvents", &G_AddTouchAndDragPointer::dragEvents)
        .hint("HINT: Events fired while the finger moves over a drag surface!");
    type.field("touchReleasedEvents", &G_AddTouchAndDragPointer::touchReleasedEvents)
        .hint("HINT: Events fired when the finger reaches an end object!");
    type.field("mouseReleasedEvents", &G_AddTouchAndDragPointer::mouseReleasedEvents)
        .hint("HINT: Events fired when the pointer is released!");
    type.field("isStartedFromAnchor", &G_AddTouchAndDragPointer::isStartedFromAnchor)
        .runtimeOnly()
        .hint("HINT: The current press began on a start object!");
    type.field("isTaped", &G_AddTouchAndDragPointer::isTaped).runtimeOnly().hint("HINT: A press is being followed!");
    type.field("isCancelLayerInput", &G_AddTouchAndDragPointer::isCancelLayerInput)
        .runtimeOnly()
        .hint("HINT: A cancel object was under the finger during this press!");
    type.field("mainCamera", &G_AddTouchAndDragPointer::mainCamera)
        .runtimeOnly()
        .hint("HINT: The main camera, taken on creation!");
    type.field("startTouchPoint", &G_AddTouchAndDragPointer::startTouchPoint).hint("HINT: Kept, not used!");
    type.entry("TriggerDragEvents", &G_AddTouchAndDragPointer::TriggerDragEvents);
    type.entry("OnTriggerReset", &G_AddTouchAndDragPointer::OnTriggerReset);
    type.action("TriggerDragEvents", &G_AddTouchAndDragPointer::TriggerDragEvents);
}

} // namespace seaside::kit
