/*
 * Frames a changing set of targets with the main camera. Entry points add and remove targets and
 * choose a default one, while onActivate takes the camera and sets its mode. onLateFrame then
 * springs the camera towards the centre of the set plus the offset and eases its view size towards
 * a goal derived from the set's width. The camera is looked up on activation only; without it, or
 * with an empty list, a frame changes nothing.
 */
#include "kit/camera/G_AddCameraMultipleTargets.h"

#include "platform/core/engine.h"

#include <algorithm>
#include <iterator>

namespace seaside::kit {
namespace {
// The position in this array is the enum's number, so a new mode needs its name at the same place
// in both.
constexpr const char* kCameraProjectionNames[] = {"Nothing", "Perspactive", "Orthographic"};
static_assert(std::size(kCameraProjectionNames) == G_AddCameraMultipleTargets::kCameraProjectionCount);

// Axis-aligned bounds of target positions; the size of the objects themselves plays no part.
struct Box {
    Vector3 min, max;
    void grow(const Vector3& p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
};

// A destroyed target stays in the list; it takes no part in the box.
Box boxAround(const std::vector<Ref<SceneObject>>& targets) {
    Box box;
    bool first = true;
    for (const Ref<SceneObject>& target : targets) {
        if (!target) continue;
        const Vector3 p = target->transform().position();
        // The first live target seeds both corners. Growing a box that starts at zero would pull
        // the origin into it: targets at x = 4 and x = 10 must span 4 to 10, not 0 to 10.
        if (first) box = {p, p};
        else box.grow(p);
        first = false;
    }
    return box;
}
} // namespace

void G_AddCameraMultipleTargets::onActivate() {
    mainCamera = Camera::main(engine());
    if (!mainCamera) return;
    // Nothing keeps the camera's mode as it is, and onLateFrame then moves the camera without
    // driving a zoom.
    if (projection == CameraProjection::Orthographic) mainCamera->setOrthographic(true);
    else if (projection == CameraProjection::Perspactive) mainCamera->setOrthographic(false);
}

Vector3 G_AddCameraMultipleTargets::centerOfTargets() const {
    // The size counts destroyed entries too. One live and one destroyed target make a size of 2
    // and take the box path, which then yields the live target's own position.
    if (targetList.size() == 1 && defaultTarget) return defaultTarget->transform().position();
    const Box box = boxAround(targetList);
    // The middle of the extremes, not the average: x positions of 0, 1 and 10 give 5, however many
    // targets crowd at one end.
    return (box.min + box.max) * 0.5f;
}

float G_AddCameraMultipleTargets::widthOfTargets() const {
    const Box box = boxAround(targetList);
    // A single live target has both corners at its position, so the width is 0 and the zoom goal
    // becomes minZoom.
    return box.max.x - box.min.x;
}

void G_AddCameraMultipleTargets::onLateFrame() {
    if (targetList.empty() || !mainCamera) return;
    const float dt = engine().time().deltaTime;
    centerPoint = centerOfTargets() + offset.Value();
    // With moveSmooth at 10, the smoothing time below is 0.2 s for frames of 0.02 s and 0.4 s for
    // frames of 0.04 s, which is ten frames in both cases.
    Transform& camera = mainCamera->transform();
    // The smoothing time scales with the frame time, as the framing has always done.
    camera.setPosition(Vector3::smoothDamp(camera.position(), centerPoint, smoothVelocity, dt * moveSmooth, dt));

    const float low = minZoom.Value(), high = maxZoom.Value();
    // Maps width to view size in a straight line and holds it at the ends: with minZoom 40,
    // maxZoom 60 and zoomLimiter 20, a width of 5 gives 40 + 20 * 0.25 = 45, and widths of 20 or
    // more give 60.
    const float goal = low + (high - low) * clamp01(widthOfTargets() / zoomLimiter.Value());
    // The share of the remaining gap closed in this frame: at 0.02 s, a size of 5 with a goal of
    // 10 becomes 5.1. The clamp keeps a frame longer than one second from overshooting the goal.
    const float step = clamp01(dt);
    // Chosen by the configured projection, not by the camera's current mode, so switching the
    // camera elsewhere does not redirect the zoom.
    if (projection == CameraProjection::Orthographic) {
        const float size = mainCamera->orthographicSize();
        mainCamera->setOrthographicSize(size + (goal - size) * step);
    } else if (projection == CameraProjection::Perspactive) {
        const float fieldOfView = mainCamera->fieldOfView();
        mainCamera->setFieldOfView(fieldOfView + (goal - fieldOfView) * step);
    }
}

// An object already listed is not added again, so callers may register repeatedly, as the distance
// checks of G_AddCameraTarget do.
void G_AddCameraMultipleTargets::OnRegisterAsTarget(SceneObject* target) {
    if (!target) return;
    if (std::find(targetList.begin(), targetList.end(), Ref<SceneObject>(target)) == targetList.end())
        targetList.emplace_back(target);
}

// Does nothing for an object that is not listed. One erase is enough for objects added through
// OnRegisterAsTarget, since that keeps them unique.
void G_AddCameraMultipleTargets::OnRemoveAsTarget(SceneObject* target) {
    if (!target) return;
    auto it = std::find(targetList.begin(), targetList.end(), Ref<SceneObject>(target));
    if (it != targetList.end()) targetList.erase(it);
}

// Leaves targetList alone: an object that should also be framed has to be registered as well.
void G_AddCameraMultipleTargets::SetAsDefaultTarget(SceneObject* target) { defaultTarget = target; }

// Returns the zero vector when there is no default target, which reads the same as a target
// standing at the origin.
Vector3 G_AddCameraMultipleTargets::GetDefaultTargetPosition() const {
    return defaultTarget ? defaultTarget->transform().position() : Vector3{};
}

void G_AddCameraMultipleTargets::reflect(TypeBuilder<G_AddCameraMultipleTargets>& type) {
    // G_AddCameraTarget finds this type by exactly this string, so the two must change together.
    type.name("Tarvell.CameraController.G_AddCameraMultipleTargets")
        .menu("_Tarvell/Camera/G_AddCameraMultipleTargets");
    type.field("projection", &G_AddCameraMultipleTargets::projection)
        .enumNames(kCameraProjectionNames)
        .hint("HINT: Camera mode forced on activation, and which zoom is driven!");
    type.field("targetList", &G_AddCameraMultipleTargets::targetList).hint("HINT: The framed targets!");
    type.field("offset", &G_AddCameraMultipleTargets::offset).hint("HINT: Added to the centre of the targets!");
    type.field("maxDistance", &G_AddCameraMultipleTargets::maxDistance).hint("HINT: Stored, not consulted!");
    type.field("moveSmooth", &G_AddCameraMultipleTargets::moveSmooth)
        .range(0, 100)
        .hint("HINT: Smoothing of the camera move, in frames!");
    type.field("minZoom", &G_AddCameraMultipleTargets::minZoom).hint("HINT: View size for targets of zero width!");
    type.field("maxZoom", &G_AddCameraMultipleTargets::maxZoom)
        .hint("HINT: View size for targets as wide as the limiter!");
    type.field("zoomLimiter", &G_AddCameraMultipleTargets::zoomLimiter)
        .hint("HINT: Width of the targets at which the view reaches the max zoom!");
    type.field("mainCamera", &G_AddCameraMultipleTargets::mainCamera)
        .runtimeOnly()
        .hint("HINT: The main camera, taken on activation!");
    type.field("smoothVelocity", &G_AddCameraMultipleTargets::smoothVelocity)
        .runtimeOnly()
        .hint("HINT: Velocity of the camera's spring!");
    // G_AddCameraTarget reads this field by name and casts its address to Ref<SceneObject>; a new
    // name or type has to be carried over there.
    type.field("defaultTarget", &G_AddCameraMultipleTargets::defaultTarget)
        .runtimeOnly()
        .hint("HINT: The default target, set by a camera target!");
    type.field("lastCenterPoint", &G_AddCameraMultipleTargets::lastCenterPoint)
        .runtimeOnly()
        .hint("HINT: Not consulted!");
    type.field("centerPoint", &G_AddCameraMultipleTargets::centerPoint)
        .runtimeOnly()
        .hint("HINT: The last goal of the camera!");
    type.field("isCenterChanges", &G_AddCameraMultipleTargets::isCenterChanges)
        .runtimeOnly()
        .hint("HINT: Not consulted!");
    // G_AddCameraTarget invokes these entry points by name, so the strings are part of the
    // contract between the two types.
    type.entry("OnRegisterAsTarget", &G_AddCameraMultipleTargets::OnRegisterAsTarget);
    type.entry("OnRemoveAsTarget", &G_AddCameraMultipleTargets::OnRemoveAsTarget);
    type.entry("SetAsDefaultTarget", &G_AddCameraMultipleTargets::SetAsDefaultTarget);
}

} // namespace seaside::kit
