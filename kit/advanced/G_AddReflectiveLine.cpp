/*
 * Rebuilds the whole line in each late frame while both flags are true and a cast type is chosen.
 * onLateFrame picks the variant, and trace restarts the ray at rayStartPoint and follows it for at
 * most reflectionCount steps. The steps share rayOrigin_, rayDirection_ and hit_: cast reads the
 * ray and fills hit_, and trace then draws the contact and turns the ray. A miss leaves the
 * previous contact in hit_, so it may be read only after a cast that returned true.
 */
#include "kit/advanced/G_AddReflectiveLine.h"

#include "platform/core/engine.h"
#include "platform/physics/world.h"
#include "platform/render/line_renderer.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kRayCastTypeNames[] = {"Nothing", "RayCast", "SphereCast"};
// Compares counts only: a missing or extra name stops the build, names out of enum order do not.
static_assert(std::size(kRayCastTypeNames) == G_AddReflectiveLine::kRayCastTypeCount);
} // namespace

// `Nothing` leaves the last drawn line and the detector as they are.
void G_AddReflectiveLine::onLateFrame() {
    if (!isDrawLine.Value() || !isEnableGameplayMode.Value()) {
        if (LineRenderer* line = lineRenderer.get()) line->setEnabled(false);
        if (SceneObject* detector = hiddenDetector.get()) detector->setActive(false);
        return;
    }
    switch (selectRayCastType) {
    case RayCastType::SphereCast:
        trace(true);
        break;
    case RayCastType::RayCast:
        trace(false);
        break;
    case RayCastType::Nothing:
        break;
    }
}

// Each step first asks whether a blocking surface lies within the remaining length (it ends the
// line even behind a mirror), then bounces off the nearest reflective one. A step that hits
// nothing draws the far end; the ray stays, so later steps repeat that point.
void G_AddReflectiveLine::trace(bool sphere) {
    LineRenderer* line = lineRenderer.get();
    // Leaves before anything is switched on or moved; appendPoint relies on this check when it
    // dereferences the renderer.
    if (!line || !rayStartPoint || !lineStartPoint) return;
    line->setEnabled(true);
    if (SceneObject* detector = hiddenDetector.get()) detector->setActive(true);
    rayOrigin_ = rayStartPoint->transform().position();
    rayDirection_ = rayStartPoint->transform().forward();
    // Drops the points of the previous frame; appendPoint grows the line again from this single
    // one.
    line->setPositionCount(1);
    line->setPosition(0, lineStartPoint->transform().position());
    // Without steps the line keeps just its start point, and the detector is active but stays
    // where it was.
    if (reflectionCount <= 0) return;
    float remaining = static_cast<float>(lineLength);
    for (int32_t step = 0; step < reflectionCount; ++step) {
        if (cast(sphere, blockLayers, remaining)) {
            // The swept sphere's centre at the moment of contact: radius 0.5, contact at z 5 and
            // normal z -1 give an end at z 4.5. A mirror contact below is drawn at the surface
            // itself in both variants.
            const Vector3 end = sphere ? hit_.point + hit_.normal * shootingSphereRadius : hit_.point;
            appendPoint(end);
            moveDetector(end);
            return;
        }
        if (cast(sphere, reflectiveLayers, remaining)) {
            appendPoint(hit_.point);
            moveDetector(hit_.point);
            // Has to run before rayOrigin_ moves to the contact, or the distance would be zero.
            // With a length of 10 and a mirror 4 away, 6 is left for the next step.
            remaining -= Vector3::distance(rayOrigin_, hit_.point);
            // Mirrors the direction about the surface and keeps its length for a unit normal:
            // (0.6, -0.8, 0) on a floor with normal (0, 1, 0) has a dot product of -0.8 and
            // becomes (0.6, 0.8, 0).
            rayDirection_ = rayDirection_ - hit_.normal * (2 * Vector3::dot(rayDirection_, hit_.normal));
            rayOrigin_ = hit_.point;
        } else {
            // The detector is not moved on a miss, so it stays at its last contact, which may date
            // from an earlier frame.
            appendPoint(rayOrigin_ + rayDirection_ * remaining);
        }
    }
}

bool G_AddReflectiveLine::cast(bool sphere, LayerMask layers, float maxDistance) {
    const PhysicsWorld& world = engine().physics();
    const auto found =
        sphere ? world.sphereCast(rayOrigin_, shootingSphereRadius, rayDirection_, maxDistance, layers)
               : world.raycast(rayOrigin_, rayDirection_, maxDistance, layers);
    if (!found) return false;
    hit_ = {found->point, found->normal, found->distance};
    return true;
}

void G_AddReflectiveLine::appendPoint(const Vector3& point) {
    LineRenderer& line = *lineRenderer;
    // The old count is the index of the new point: a line of one point grows to two and index 1 is
    // written.
    const int count = line.positionCount();
    line.setPositionCount(count + 1);
    line.setPosition(count, point);
}

void G_AddReflectiveLine::moveDetector(const Vector3& point) {
    if (SceneObject* detector = hiddenDetector.get()) detector->transform().setPosition(point);
}

void G_AddReflectiveLine::reflect(TypeBuilder<G_AddReflectiveLine>& type) {
    using T = G_AddReflectiveLine;
    type.name("Tarvell.Advanced.G_AddReflectiveLine").menu("_Tarvell/Advanced/G_AddReflectiveLine");
    type.field("isEnableGameplayMode", &T::isEnableGameplayMode)
        .hint("HINT: The line exists only while true!");
    type.field("rayStartPoint", &T::rayStartPoint).hint("HINT: The cast starts here along its forward!");
    type.field("lineStartPoint", &T::lineStartPoint).hint("HINT: First point of the drawn line!");
    type.field("hiddenDetector", &T::hiddenDetector).hint("HINT: Moved to the points the line touches!");
    type.field("isDrawLine", &T::isDrawLine).hint("HINT: Draws the line while true!");
    type.field("selectRayCastType", &T::selectRayCastType)
        .enumNames(kRayCastTypeNames)
        .hint("HINT: Thin ray or swept sphere!");
    type.field("shootingSphereRadius", &T::shootingSphereRadius).hint("HINT: Radius of the swept sphere!");
    type.field("reflectiveLayers", &T::reflectiveLayers).hint("HINT: Layers that reflect the line!");
    type.field("blockLayers", &T::blockLayers).hint("HINT: Layers that end the line!");
    type.field("lineRenderer", &T::lineRenderer).hint("HINT: The drawn line!");
    type.field("reflectionCount", &T::reflectionCount).hint("HINT: Input reflection count!");
    type.field("lineLength", &T::lineLength).hint("HINT: Length of the whole line!");
}

} // namespace seaside::kit
