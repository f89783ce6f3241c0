/*
 * Answers a press in the 2D world by a point query instead of a ray. onCreate prepares the layer
 * list and the camera; onFrame then turns the pointer into a world point, asks for the collider
 * there and compares its object's layer with the list. A match stores the point and schedules
 * OnTriggerTargetEvents.
 */
#include "kit/inputs/G_AddTouchOnObjects_2D.h"

#include "kit/getset/trigger_moments.h"
#include "kit/physics/layer_filter.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider.h"
#include "platform/physics2d/world.h"

#include <algorithm>

namespace seaside::kit {

// There is no ray length to preset here, since the query tests a single point.
G_AddTouchOnObjects_2D::G_AddTouchOnObjects_2D() {
    isEnableTouchInput.constantValue = true;
    delayTime.constantValue = 0.1f;
}

// The mask is read once: later changes of it are not seen.
void G_AddTouchOnObjects_2D::onCreate() {
    selectedLayers = selectedLayerList(selectTouchableLayers);
    mainCamera = Camera::main(engine());
}

void G_AddTouchOnObjects_2D::onFrame() {
    // Only the frame of the press counts; holding or releasing does nothing, and without a camera
    // there is no point to test.
    if (!isEnableTouchInput.Value() || !engine().input().pointerPressedThisFrame() || !mainCamera) return;
    const Vector2 pointer = engine().input().pointerPosition();
    const Vector3 world = mainCamera->screenToWorldPoint({pointer.x, pointer.y, 0});
    // No layer filter in the query: a collider of another layer on top hides the selected ones.
    const PointHit2D hit = engine().physics2D().overlapPoint({world.x, world.y});
    if (!hit) return;
    const int layer = hit.collider->object().layer();
    // The list holds layer indices, not bits, so the object's layer is compared directly. An empty
    // list lets nothing through.
    if (std::find(selectedLayers.begin(), selectedLayers.end(), layer) == selectedLayers.end()) return;
    // Written before the call is scheduled, so the listeners find the point in place. A hit at
    // (2.5, -1) stores (2.5, -1, 0).
    if (touchWorldPosition.usable()) touchWorldPosition.Value({hit.point.x, hit.point.y, 0});
    // Further taps during the delay still update the stored point but do not add or postpone a
    // call.
    scheduleUnlessPending(*this, "OnTriggerTargetEvents", delayTime.Value());
}

void G_AddTouchOnObjects_2D::OnTriggerTargetEvents() { triggerEvents.invoke(); }

void G_AddTouchOnObjects_2D::reflect(TypeBuilder<G_AddTouchOnObjects_2D>& type) {
    type.name("Tarvell.Inputs.G_AddTouchOnObjects_2D").menu("_Tarvell/Inputs/G_AddTouchOnObjects_2D");
    type.field("isEnableTouchInput", &G_AddTouchOnObjects_2D::isEnableTouchInput)
        .hint("HINT: Touches are taken only while true!");
    type.field("selectTouchableLayers", &G_AddTouchOnObjects_2D::selectTouchableLayers)
        .hint("HINT: Layers of the 2D objects that can be touched!");
    type.field("touchWorldPosition", &G_AddTouchOnObjects_2D::touchWorldPosition)
        .hint("HINT: Receives the touched point, z = 0!");
    type.field("delayTime", &G_AddTouchOnObjects_2D::delayTime).hint("HINT: Delay before the events fire!");
    type.field("triggerEvents", &G_AddTouchOnObjects_2D::triggerEvents)
        .hint("HINT: Events fired when an object is touched!");
    type.field("selectedLayers", &G_AddTouchOnObjects_2D::selectedLayers)
        .runtimeOnly()
        .hint("HINT: Selected layers, filled on creation!");
    type.field("mainCamera", &G_AddTouchOnObjects_2D::mainCamera)
        .runtimeOnly()
        .hint("HINT: The main camera, taken on creation!");
    type.entry("OnTriggerTargetEvents", &G_AddTouchOnObjects_2D::OnTriggerTargetEvents);
    type.action("OnTriggerTargetEvents", &G_AddTouchOnObjects_2D::OnTriggerTargetEvents);
}

} // namespace seaside::kit
