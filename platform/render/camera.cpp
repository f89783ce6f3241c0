/*
 * Converts points between screen, viewport and world space, builds rays from them, and finds the
 * main camera. Screen and world conversions both pass through the viewport form, so the projection
 * itself lives in viewportToWorldPoint and its inverse worldToViewportPoint, which must change
 * together. Both take the view's size from halfExtent. The screen size is read from the engine's
 * input on each call, so nothing has to be refreshed when it changes.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>

namespace seaside {
namespace {

// The limits keep halfExtent usable: an angle of 0 would give a zero height that
// worldToViewportPoint divides by, and at 180 the half angle reaches 90 degrees, where the tangent
// has no finite value.
constexpr float kMinimumFieldOfView = 0.00001f;
constexpr float kMaximumFieldOfView = 179;
constexpr float kMinimumOrthographicSize = 0.00001f;

} // namespace

Camera* Camera::main(Engine& engine) {
    Camera* found = nullptr;
    engine.forEachObject([&](SceneObject& object) {
        // The callback returns true to go on to the next object and false to end the walk.
        if (!object.activeInHierarchy() || !object.compareTag("MainCamera")) return true;
        for (Camera* camera : object.getComponents<Camera>())
            if (camera->enabled()) {
                found = camera;
                return false;
            }
        return true;
    });
    return found;
}

void Camera::setFieldOfView(float degrees) {
    // NaN fails both comparisons inside std::clamp and would come out unchanged, so it is turned
    // away first and the old angle stays. setOrthographicSize guards std::max for the same reason.
    if (!std::isnan(degrees)) fieldOfView_ = std::clamp(degrees, kMinimumFieldOfView, kMaximumFieldOfView);
}

void Camera::setOrthographicSize(float size) {
    if (!std::isnan(size)) orthographicSize_ = std::max(size, kMinimumOrthographicSize);
}

int Camera::pixelWidth() const {
    return engine().input().screenWidth();
}

int Camera::pixelHeight() const {
    return engine().input().screenHeight();
}

float Camera::aspect() const {
    // Both sides become floats before the division; as integers, 1920 / 1080 would give 1 instead
    // of about 1.78.
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector2 Camera::halfExtent() const {
    // At 60 degrees the half height is tan(30 degrees), about 0.577, and a 16:9 screen makes the
    // half width about 1.026. With an orthographic size of 5 the pair is about 8.89 and 5.
    const float halfHeight = orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * 0.5f * kDegToRad);
    return {halfHeight * aspect(), halfHeight};
}

// ---- Conversions --------------------------------------------------------------------------------

Vector3 Camera::screenToViewportPoint(const Vector3& screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
            screen.z};
}

Vector3 Camera::viewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()),
            viewport.z};
}

Vector3 Camera::viewportToWorldPoint(const Vector3& viewport) const {
    const Vector2 half = halfExtent();
    // A perspective view widens in proportion to depth, while an orthographic one is equally wide
    // at any depth.
    const float spread = orthographic_ ? 1.0f : viewport.z;
    // Moves 0..1 to -1..1 around the view's centre. With the 60 degree, 16:9 view, viewport (1,
    // 0.5) at depth 10 lands at about (10.26, 0, 10) in camera space.
    const Vector3 local{(viewport.x * 2 - 1) * half.x * spread, (viewport.y * 2 - 1) * half.y * spread,
                        viewport.z};
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::worldToViewportPoint(const Vector3& world) const {
    // Undoes viewportToWorldPoint in reverse order: the position comes off first, then the
    // rotation. Scale is left out in both directions.
    const Vector3 local = transform().rotation().inverse() * (world - transform().position());
    const Vector2 half = halfExtent();
    const float spread = orthographic_ ? 1.0f : local.z;
    return {(local.x / (half.x * spread) + 1) * 0.5f, (local.y / (half.y * spread) + 1) * 0.5f, local.z};
}

Vector3 Camera::screenToWorldPoint(const Vector3& screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Ray Camera::viewportPointToRay(const Vector3& viewport) const {
    // The caller's z is replaced, so the ray starts on the near plane whatever depth the point
    // carries.
    const Vector3 onNearPlane{viewport.x, viewport.y, nearClipPlane_};
    const Vector3 origin = viewportToWorldPoint(onNearPlane);
    if (orthographic_) return {origin, transform().forward()};
    // Through the point at depth 1, so a near plane at 0 still gives a direction.
    const Vector3 throughDepthOne = viewportToWorldPoint({viewport.x, viewport.y, 1});
    // Measured from the camera's position, not from origin: with a near plane at 0 those two
    // coincide, while the point at depth 1 stays apart from both.
    return {origin, (throughDepthOne - transform().position()).normalized()};
}

Ray Camera::screenPointToRay(const Vector3& screen) const {
    return viewportPointToRay(screenToViewportPoint(screen));
}

void Camera::reflect(TypeBuilder<Camera>& type) {
    type.name("Seaside.Rendering.Camera");
    type.field("orthographic", &Camera::orthographic_).hint("Parallel projection instead of perspective");
    // The range uses the same constants as setFieldOfView, which keeps the two limits in step.
    type.field("fieldOfView", &Camera::fieldOfView_)
        .range(kMinimumFieldOfView, kMaximumFieldOfView)
        .hint("Vertical field of view in degrees (perspective)");
    type.field("orthographicSize", &Camera::orthographicSize_)
        .range(kMinimumOrthographicSize, 1e6f)
        .hint("Half the view's height in world units (orthographic)");
    type.field("nearClipPlane", &Camera::nearClipPlane_)
        .range(0, 1e6f)
        .hint("Nearest drawn depth, world units");
    type.field("farClipPlane", &Camera::farClipPlane_)
        .range(0, 1e6f)
        .hint("Farthest drawn depth, world units");
    type.field("depth", &Camera::depth_)
        .range(-100, 100)
        .hint("Cameras with a greater depth draw over the others");
    type.field("backgroundColor", &Camera::backgroundColor_).hint("Colour of the view behind the scene: the sky");
}

} // namespace seaside
