// Adapts the main camera to screens narrower than 1 : 2, once before the first frame: a new field
// of view in perspective, a new orthographic size otherwise, then a response list.
#pragma once

#include "platform/core/component.h"
#include "platform/reflect/response_list.h"
#include "platform/render/camera.h"

#include <cstdint>

namespace seaside::kit {

class G_AddCameraAspect : public Component {
public:
    enum class CameraProjection : int32_t { Nothing, Perspactive, Orthographic };
    static constexpr int32_t kCameraProjectionCount = static_cast<int32_t>(CameraProjection::Orthographic) + 1;

    CameraProjection projection = CameraProjection::Nothing;
    float newFieldOfView = 60;
    float newOrthographSize = 5;
    ResponseList triggerEvent;
    Ref<Camera> mainCamera;

    void onFirstFrame() override;

    static void reflect(TypeBuilder<G_AddCameraAspect>& type);
};

} // namespace seaside::kit
