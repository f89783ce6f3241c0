// Keeps the main camera over the middle of a set of targets with a critically damped spring, and
// widens or narrows its view (field of view or orthographic size) with the set's spread along x.
#pragma once

#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"
#include "platform/render/camera.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddCameraMultipleTargets : public Component {
public:
    enum class CameraProjection : int32_t { Nothing, Perspactive, Orthographic };
    static constexpr int32_t kCameraProjectionCount = static_cast<int32_t>(CameraProjection::Orthographic) + 1;

    CameraProjection projection = CameraProjection::Nothing;
    std::vector<Ref<SceneObject>> targetList;
    Reference_Vector3 offset;
    Reference_Vector3 maxDistance;
    float moveSmooth = 0;
    Reference_Float minZoom;
    Reference_Float maxZoom;
    Reference_Float zoomLimiter;
    Ref<Camera> mainCamera;
    Vector3 smoothVelocity;
    Ref<SceneObject> defaultTarget;
    Vector3 lastCenterPoint;
    Vector3 centerPoint;
    bool isCenterChanges = false;

    void onActivate() override;
    void onLateFrame() override;

    void OnRegisterAsTarget(SceneObject* target);
    void OnRemoveAsTarget(SceneObject* target);
    void SetAsDefaultTarget(SceneObject* target);
    Vector3 GetDefaultTargetPosition() const;

    // The middle of the set: the default target's position for a set of one when there is a
    // default target, else the centre of the box around every entry.
    Vector3 centerOfTargets() const;
    // The box's size along world x.
    float widthOfTargets() const;

    static void reflect(TypeBuilder<G_AddCameraMultipleTargets>& type);
};

} // namespace seaside::kit
