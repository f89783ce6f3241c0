// A camera on a scene object: its projection, the main camera, and conversions between the world,
// the screen (pixels, origin at the bottom-left) and the viewport (0..1 over the screen).
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace seaside {

class Engine;

// A half-line from origin along a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    Vector3 point(float distance) const { return origin + direction * distance; }
};

// The camera looks along its object's forward axis (+z), with its up axis up on the screen. Its
// pose is the object's world position and rotation; scale plays no part. It covers the whole
// screen, so its aspect ratio is the screen's width / height (Engine::input).
//
// Screen points are pixels with (0, 0) at the bottom-left corner and (width, height) at the
// top-right; viewport points run 0..1 over the same area. In both, z is the depth: world units
// along the camera's forward axis from the camera's position (not from the near plane). A
// perspective camera mirrors points at a negative depth through its position.
class Camera : public Component {
public:
    // The first enabled camera on an active object tagged "MainCamera", in scene order; null
    // when there is none. It walks the objects up to the one it finds, so callers keep it.
    static Camera* main(Engine& engine);

    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Vertical, in degrees; held in 0.00001..179.
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees);
    // Half the height of the view in world units; held at 0.00001 or more.
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float size);
    float nearClipPlane() const { return nearClipPlane_; }
    void setNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float farClipPlane() const { return farClipPlane_; }
    void setFarClipPlane(float distance) { farClipPlane_ = distance; }
    // Cameras with a greater depth draw later, over those with a lesser one.
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }
    // What the view is cleared to before the scene is drawn (the sky), and what fog fades into.
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }

    // The screen's width / height.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // From the near plane through the point (z ignored): spreading from the camera in perspective,
    // parallel to its forward axis when orthographic.
    Ray screenPointToRay(const Vector3& screen) const;
    Ray viewportPointToRay(const Vector3& viewport) const;

    Vector3 screenToWorldPoint(const Vector3& screen) const;
    Vector3 viewportToWorldPoint(const Vector3& viewport) const;
    // z of the result is the depth. A perspective camera cannot place a point at depth 0 (in the
    // plane of its position): its x and y then come out infinite or NaN.
    Vector3 worldToScreenPoint(const Vector3& world) const;
    Vector3 worldToViewportPoint(const Vector3& world) const;

    Vector3 screenToViewportPoint(const Vector3& screen) const;
    Vector3 viewportToScreenPoint(const Vector3& viewport) const;

    static void reflect(TypeBuilder<Camera>& type);

private:
    // Half the view's width and height at depth 1 (perspective) or at any depth (orthographic).
    Vector2 halfExtent() const;

    bool orthographic_ = false;
    float fieldOfView_ = 60;
    float orthographicSize_ = 5;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000;
    float depth_ = 0;
    Color backgroundColor_{0.55f, 0.75f, 0.93f, 1};
};

} // namespace seaside
