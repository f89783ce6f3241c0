/*
 * Handles a tap in one frame: onFrame first casts against the blocking layers, then touch() casts
 * against the touchable ones. A hit stores its position and rotation at once and schedules
 * OnTriggerTouchEvents, so the listeners run later and read the values stored by then. Releases
 * are answered separately and without delay.
 */
#include "kit/inputs/G_AddTouchOnObjects.h"

#include "kit/getset/trigger_moments.h"
#include "kit/inputs/pointer_pick.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kPositionTypeNames[] = {"Nothing", "hitPosition", "ObjectPosition"};
// Adding an enumerator means adding its name here and moving kPositionTypeCount in the header to
// the new last one.
static_assert(std::size(kPositionTypeNames) == G_AddTouchOnObjects::kPositionTypeCount);
} // namespace

// Placed fresh, it listens, its rays reach far and its list waits the kit's usual tenth of a second.
G_AddTouchOnObjects::G_AddTouchOnObjects() {
    isEnableTouchInput.constantValue = true;
    maxRayShootingDistance.constantValue = 1000;
    delayTime.constantValue = 0.1f;
}

// Looked up on activation rather than creation, so switching the component off and on picks up a
// changed main camera.
void G_AddTouchOnObjects::onActivate() { mainCamera = Camera::main(engine()); }

void G_AddTouchOnObjects::onFrame() {
    if (!isEnableTouchInput.Value()) return;
    const Input& input = engine().input();
    if (input.pointerPressedThisFrame()) {
        // Any hit on a blocking layer ends the frame, whatever its distance: with a reach of 1000,
        // a blocker 50 units away stops a touch on an object 10 units away. The return also passes
        // over the release check below.
        if (mainCamera && raycastThroughPointer(engine(), *mainCamera, maxRayShootingDistance.Value(),
                                                selectBlocksLayers))
            return;
        touch();
    }
    // Fires for each release seen while enabled, whether or not the press touched anything.
    if (input.pointerReleasedThisFrame()) OnTriggerReleasedEvents();
}

// Tests the camera again, because onFrame skips only the blocking test when there is none and
// still calls this.
void G_AddTouchOnObjects::touch() {
    if (!mainCamera) return;
    const auto hit =
        raycastThroughPointer(engine(), *mainCamera, maxRayShootingDistance.Value(), selectTouchableLayers);
    if (!hit || !hit->object) return;
    // The rotation is stored only together with a position: with Nothing selected or no variable
    // bound, both are left as they were, and just the events are scheduled.
    if (boundToVariable(touchWorldPosition) && selectPositionType != PositionType::Nothing) {
        // hitPosition takes the point where the ray met the surface, ObjectPosition the place of
        // the object itself, which is the same wherever it is tapped.
        const Vector3 at =
            selectPositionType == PositionType::hitPosition ? hit->point : hit->object->transform().position();
        touchWorldPosition.Value(at + positionOffset.Value());
        // The offset is added angle by angle with no wrapping here: 350 degrees plus 20 is passed
        // on as 370.
        if (touchWorldRotation.usable())
            touchWorldRotation.Value(hit->object->transform().eulerAngles() + rotationOffset.Value());
    }
    // A second touch within the delay overwrites the stored position but adds no second call, so
    // the single call finds the later position.
    scheduleUnlessPending(*this, "OnTriggerTouchEvents", delayTime.Value());
}

void G_AddTouchOnObjects::OnTriggerTouchEvents() { touchEvents.invoke(); }
void G_AddTouchOnObjects::OnTriggerReleasedEvents() { releasedEvents.invoke(); }

// The scheduled name in touch() has to match the entry name given here for OnTriggerTouchEvents.
void G_AddTouchOnObjects::reflect(TypeBuilder<G_AddTouchOnObjects>& type) {
    type.name("Tarvell.Inputs.G_AddTouchOnObjects").menu("_Tarvell/Inputs/G_AddTouchOnObjects");
    type.field("isEnableTouchInput", &G_AddTouchOnObjects::isEnableTouchInput)
        .hint("HINT: Touches are taken only while true!");
    type.field("selectTouchableLayers", &G_AddTouchOnObjects::selectTouchableLayers)
        .hint("HINT: Layers of the objects that can be touched!");
    type.field("selectBlocksLayers", &G_AddTouchOnObjects::selectBlocksLayers)
        .hint("HINT: Layers of the objects that block a touch anywhere along the ray!");
    type.field("maxRayShootingDistance", &G_AddTouchOnObjects::maxRayShootingDistance)
        .hint("HINT: Length of the touch rays in world units!");
    type.field("selectPositionType", &G_AddTouchOnObjects::selectPositionType)
        .enumNames(kPositionTypeNames)
        .hint("HINT: Select which position a touch stores!");
    type.field("touchWorldPosition", &G_AddTouchOnObjects::touchWorldPosition)
        .hint("HINT: Receives the touched position (only when it uses a variable)!");
    type.field("positionOffset", &G_AddTouchOnObjects::positionOffset)
        .hint("HINT: Added to the stored position!");
    type.field("touchWorldRotation", &G_AddTouchOnObjects::touchWorldRotation)
        .hint("HINT: Receives the touched object's world angles plus the offset!");
    type.field("rotationOffset", &G_AddTouchOnObjects::rotationOffset)
        .hint("HINT: Added to the stored angles, in degrees!");
    type.field("delayTime", &G_AddTouchOnObjects::delayTime).hint("HINT: Delay before the touch events fire!");
    type.field("touchEvents", &G_AddTouchOnObjects::touchEvents).hint("HINT: Events fired when an object is touched!");
    type.field("releasedEvents", &G_AddTouchOnObjects::releasedEvents)
        .hint("HINT: Events fired when the pointer is released!");
    type.field("mainCamera", &G_AddTouchOnObjects::mainCamera)
        .runtimeOnly()
        .hint("HINT: The main camera, taken on each activation!");
    type.field("isTouched", &G_AddTouchOnObjects::isTouched).hint("HINT: Kept, not used!");
    type.field("startTouchPoint", &G_AddTouchOnObjects::startTouchPoint).hint("HINT: Kept, not used!");
    type.entry("OnTriggerTouchEvents", &G_AddTouchOnObjects::OnTriggerTouchEvents);
    type.entry("OnTriggerReleasedEvents", &G_AddTouchOnObjects::OnTriggerReleasedEvents);
    type.action("OnTriggerTouchEvents", &G_AddTouchOnObjects::OnTriggerTouchEvents);
}

} // namespace seaside::kit
