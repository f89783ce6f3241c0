/*
 * Moves its own object towards a target's position plus an offset, at a limited speed, once per
 * late frame. The first frame takes the object tagged Player as the target, and the entry point
 * can later replace target and offset together. Without a target, or while the follow boolean
 * reads false, the object stays where it is.
 */
#include "kit/camera/G_AddCameraAccurateFollow.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <cstdio>
#include <string>

namespace seaside::kit {
namespace {
// A handed-over target is always framed from this fixed offset.
constexpr Vector3 kChangedTargetOffset{-2, -2, -1};

std::string vectorText(const Vector3& v) {
    char text[96];
    // snprintf cuts off text that outgrows the buffer and still terminates it, so huge coordinates
    // only shorten the log line.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

// Steps along the straight line and lands exactly on the goal instead of passing it: from (0, 0,
// 0) to (10, 0, 0) a step of 4 gives (4, 0, 0), a step of 12 gives the goal.
Vector3 moveTowards(const Vector3& from, const Vector3& to, float maxStep) {
    const Vector3 toGoal = to - from;
    const float distance = toGoal.length();
    // The zero test keeps the division below from dividing by zero when maxStep is negative and
    // the second test fails.
    if (distance == 0 || distance <= maxStep) return to;
    return from + toGoal / distance * maxStep;
}
} // namespace

// A false set earlier does not outlast reactivation.
void G_AddCameraAccurateFollow::onActivate() { isEnableFollow.Value(true); }

void G_AddCameraAccurateFollow::onFirstFrame() {
    SceneObject* player = engine().findWithTag("Player");
    // Replaces a target handed over before the first frame, and leaves none when no object has the
    // tag.
    target = player;
    if (player) Log::info(player->name());
}

void G_AddCameraAccurateFollow::onLateFrame() {
    if (!target || !isEnableFollow.Value()) return;
    const Vector3 goal = target->transform().position() + offset;
    const Vector3 position =
        moveTowards(transform().position(), goal, distanceDamping * engine().time().deltaTime);
    transform().setPosition(position);
    Log::info("newPosition" + vectorText(goal));
    Log::info("AA" + vectorText(position));
}

// Passing null ends the following. The configured offset is overwritten and not restored: a new
// target at (10, 5, 0) puts the goal at (8, 3, -1).
void G_AddCameraAccurateFollow::OnTriggerChangeTarget(SceneObject* newTarget) {
    target = newTarget;
    isEnableCamZoom = true;
    offset = kChangedTargetOffset;
}

void G_AddCameraAccurateFollow::reflect(TypeBuilder<G_AddCameraAccurateFollow>& type) {
    type.name("Tarvell.CameraController.G_AddCameraAccurateFollow")
        .menu("_Tarvell/Camera/G_AddCameraAccurateFollow");
    type.field("isEnableFollow", &G_AddCameraAccurateFollow::isEnableFollow)
        .hint("HINT: Follows only while true, set true on activation!");
    type.field("distanceDamping", &G_AddCameraAccurateFollow::distanceDamping)
        .hint("HINT: Speed towards the target in units per second!");
    type.field("rotationDamping", &G_AddCameraAccurateFollow::rotationDamping).hint("HINT: Rotation damping!");
    type.field("offset", &G_AddCameraAccurateFollow::offset).hint("HINT: Added to the target's position!");
    type.field("maxZoom", &G_AddCameraAccurateFollow::maxZoom).hint("HINT: Maximum zoom!");
    type.field("zoomSmooth", &G_AddCameraAccurateFollow::zoomSmooth).hint("HINT: Zoom smoothing!");
    type.field("isEnableCamZoom", &G_AddCameraAccurateFollow::isEnableCamZoom)
        .hint("HINT: Set when the target is changed!")
        .runtimeOnly();
    type.field("target", &G_AddCameraAccurateFollow::target)
        .hint("HINT: Object followed, found by the Player tag!")
        .runtimeOnly();
    type.entry("OnTriggerChangeTarget", &G_AddCameraAccurateFollow::OnTriggerChangeTarget);
}

} // namespace seaside::kit
