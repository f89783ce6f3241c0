// A horizontal cone of sight on a scene object: a mesh of the visible area, cut by obstacles,
// rebuilt after every frame, and a search at a fixed rate that collects the targets inside the
// cone that no obstacle hides.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddSetFieldOfView : public Component {
public:
    // One ray of the sweep: where it ended, how far, and its world heading in degrees.
    struct ViewCastInfo {
        bool hit = false;
        Vector3 point;
        float distance = 0;
        float angle = 0;
    };
    // The last points found on the near and on the far side of an obstacle's edge.
    struct EdgeInfo {
        Vector3 pointA;
        Vector3 pointB;
    };

    LayerMask targetMask;
    LayerMask blockMask;
    Material* viewEffectMaterial = nullptr;
    float searchingRepeatRete = 0.2f;
    Reference_Float viewRadius;
    Reference_Float viewAngle;
    float effectResolution = 0;
    int32_t edgeResolveIterations = 0;
    float edgeDistanceThreashold = 0;
    Ref<SceneObject> currentTarget;
    Ref<MeshFilter> viewMeshFilter;
    Ref<MeshRenderer> viewMeshRenderer;
    std::vector<Ref<SceneObject>> visibleTargets;

    void onFirstFrame() override;
    void onLateFrame() override;

    // The live list of targets found since the last clear.
    const std::vector<Ref<SceneObject>>& GetVisibleTargets() const { return visibleTargets; }
    // The target added last; null when none was found since the last clear.
    SceneObject* GetVisibleTarget() const { return currentTarget.get(); }
    void ClearVisibleTarget();
    // The direction of a heading; a local heading has the object's own world heading added first.
    Vector3 DirectionFromAngle(float angleInDegress, bool isAngleGlobal) const;
    // The mesh of the visible area (named "View Mesh"), once the first frame has begun.
    Mesh* viewMesh() const { return viewMeshFilter ? &viewMeshFilter->mesh() : nullptr; }

    static void reflect(TypeBuilder<G_AddSetFieldOfView>& type);

private:
    void FindVisibleTargets();
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle) const;
    EdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const;
    bool distanceJump(const ViewCastInfo& a, const ViewCastInfo& b) const;

    // Reused between frames so the sweep does not allocate.
    std::vector<Vector3> viewPoints_;
};

} // namespace seaside::kit
