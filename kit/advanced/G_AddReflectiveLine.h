// An aiming line: a ray (or a swept sphere) from a start point that bounces off reflective
// surfaces and ends at blocking ones or when its length is spent, redrawn after every frame, with
// a detector object moved to the points it touches.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside {
class LineRenderer;
}

namespace seaside::kit {

class G_AddReflectiveLine : public Component {
public:
    enum class RayCastType : int32_t { Nothing, RayCast, SphereCast };
    static constexpr int32_t kRayCastTypeCount = static_cast<int32_t>(RayCastType::SphereCast) + 1;

    Reference_Boolean isEnableGameplayMode;
    Ref<SceneObject> rayStartPoint;
    Ref<SceneObject> lineStartPoint;
    Ref<SceneObject> hiddenDetector;
    Reference_Boolean isDrawLine;
    RayCastType selectRayCastType = RayCastType::Nothing;
    float shootingSphereRadius = 0;
    LayerMask reflectiveLayers;
    LayerMask blockLayers;
    Ref<LineRenderer> lineRenderer;
    int32_t reflectionCount = 0;
    int32_t lineLength = 0;

    void onLateFrame() override;

    static void reflect(TypeBuilder<G_AddReflectiveLine>& type);

private:
    struct Cast {
        Vector3 point;
        Vector3 normal;
        float distance = 0;
    };

    // The two variants differ only in the cast and in where a blocking contact is drawn.
    void trace(bool sphere);
    bool cast(bool sphere, LayerMask layers, float maxDistance);
    void appendPoint(const Vector3& point);
    void moveDetector(const Vector3& point);

    // The current ray and the last hit of one recomputation.
    Vector3 rayOrigin_;
    Vector3 rayDirection_;
    Cast hit_;
};

} // namespace seaside::kit
