// A collision filter: answers one kind of contact or trigger-volume event of its object when the
// other party is on a selected layer, records where that party is and fires a delayed list.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>
#include <vector>

namespace seaside {
class RigidBody;
}

namespace seaside::kit {

class G_AddCollider : public Component {
public:
    enum class ColliderList : int32_t {
        Nothing,
        CollisionBegin,
        CollisionStay,
        CollisionEnd,
        TriggerEnter,
        TriggerStay,
        TriggerExit,
    };
    static constexpr int32_t kColliderListCount = static_cast<int32_t>(ColliderList::TriggerExit) + 1;

    Ref<SceneObject> target;
    Ref<RigidBody> rigidBody;
    ColliderList colliderType = ColliderList::Nothing;
    LayerMask selectLayers;
    std::vector<int32_t> selectedLayers;
    Reference_Vector3 hitPosition;
    Reference_Vector3 hitRotation;
    Reference_Vector3 hitScale;
    float delayTime = 0.1f;
    Reference_Boolean isEnableCollider;
    ResponseList triggerEvents;

    G_AddCollider();

    void onCreate() override;
    void onContactBegin(const Contact& contact) override;
    void onContactStay(const Contact& contact) override;
    void onContactEnd(const Contact& contact) override;
    void onVolumeEnter(const VolumeEvent& volume) override;
    void onVolumeStay(const VolumeEvent& volume) override;
    void onVolumeExit(const VolumeEvent& volume) override;

    void OnTriggerCollisionEvents();
    void OnTriggerEnableCollider();
    void OnTriggerDisableCollider();

    static void reflect(TypeBuilder<G_AddCollider>& type);

private:
    void filter(ColliderList kind, SceneObject* other);
};

} // namespace seaside::kit
