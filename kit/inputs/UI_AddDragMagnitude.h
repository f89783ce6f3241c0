// Measures how far the pointer has been dragged since it went down, in world units through the
// main camera, and writes the horizontal and vertical offsets into shared floats.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"
#include "platform/render/camera.h"

#include <optional>

namespace seaside::kit {

class UI_AddDragMagnitude : public Component {
public:
    Reference_Boolean isEnableDrag;
    Reference_Float horizontal_Value;
    Reference_Float vertial_Value;
    Reference_Boolean isPressedScreen;
    ResponseList startSwipeEvents;
    ResponseList releaseSwipeEvents;
    Vector3 startMousePosition;

    UI_AddDragMagnitude();

    void onActivate() override;
    void onFrame() override;

    static void reflect(TypeBuilder<UI_AddDragMagnitude>& type);

private:
    // The world point under the pointer one unit behind the camera; none without a main camera.
    std::optional<Vector3> pointerWorldPoint() const;

    Ref<Camera> mainCamera_;
};

} // namespace seaside::kit
