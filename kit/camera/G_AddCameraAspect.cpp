/*
 * Adapts the main camera once, before the first frame, when the screen is narrower than 1 : 2. The
 * perspective case is tested first and the orthographic one second; a case that applies writes its
 * view setting, records the mode in projection and then runs the response list. As the list runs
 * between the two tests, one start can pass through both cases.
 */
#include "kit/camera/G_AddCameraAspect.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
// Indexed by the enum's number, so the order must follow CameraProjection; the assertion compares
// the counts only.
constexpr const char* kCameraProjectionNames[] = {"Nothing", "Perspactive", "Orthographic"};
static_assert(std::size(kCameraProjectionNames) == G_AddCameraAspect::kCameraProjectionCount);
// Width / height of a 1 : 2 screen; only narrower ones are adapted.
constexpr float kTallestUnadapted = 0.5f;
} // namespace

void G_AddCameraAspect::onFirstFrame() {
    mainCamera = Camera::main(engine());
    if (!mainCamera) return;
    // A 1080 x 2400 screen has an aspect of 0.45 and is adapted; 1080 x 2160 gives exactly 0.5 and
    // is left alone.
    if (!mainCamera->orthographic() && mainCamera->aspect() < kTallestUnadapted) {
        mainCamera->setFieldOfView(newFieldOfView);
        projection = CameraProjection::Perspactive;
        // Runs after projection is set, so a response that reads the field sees the mode just
        // adapted.
        triggerEvent.invoke();
    }
    // Asked again: the response list may have switched the camera's mode.
    if (mainCamera && mainCamera->orthographic() && mainCamera->aspect() < kTallestUnadapted) {
        mainCamera->setOrthographicSize(newOrthographSize);
        projection = CameraProjection::Orthographic;
        triggerEvent.invoke();
    }
}

void G_AddCameraAspect::reflect(TypeBuilder<G_AddCameraAspect>& type) {
    type.name("Tarvell.CameraController.G_AddCameraAspect").menu("_Tarvell/Camera/G_AddCameraAspect");
    type.field("projection", &G_AddCameraAspect::projection)
        .enumNames(kCameraProjectionNames)
        .runtimeOnly()
        .hint("HINT: The camera mode that was adapted!");
    type.field("newFieldOfView", &G_AddCameraAspect::newFieldOfView)
        .range(0.00001f, 179)
        .hint("HINT: Field of view for screens narrower than 1:2!");
    type.field("newOrthographSize", &G_AddCameraAspect::newOrthographSize)
        .hint("HINT: Orthographic size for screens narrower than 1:2!");
    type.field("triggerEvent", &G_AddCameraAspect::triggerEvent).hint("HINT: Events fired when the camera was adapted!");
    type.field("mainCamera", &G_AddCameraAspect::mainCamera).runtimeOnly().hint("HINT: The main camera!");
}

} // namespace seaside::kit
