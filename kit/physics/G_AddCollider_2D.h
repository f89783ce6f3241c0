// The 2D collision filter: answers one kind of 2D contact or volume event of its object when the
// other party is on a selected layer, by firing a delayed response list.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>
#include <vector>

namespace seaside {
class RigidBody2D;
}

namespace seaside::kit {

class G_AddCollider_2D : public Component {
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
    Ref<RigidBody2D> rigidBody;
    ColliderList colliderType = ColliderList::Nothing;
    LayerMask selectLayers;
    std::vector<int32_t> selectedLayers;
    float delayTime = 0.1f;
    Reference_Boolean isEnableCollider;
    ResponseList triggerEvents;

    G_AddCollider_2D();

    void onCreate() override;
    void onContactBegin2D(const Contact2D& contact) override;
    void onContactStay2D(const Contact2D& contact) override;
    void onContactEnd2D(const Contact2D& contact) override;
    void onVolumeEnter2D(const VolumeEvent2D& volume) override;
    void onVolumeStay2D(const VolumeEvent2D& volume) override;
    void onVolumeExit2D(const VolumeEvent2D& volume) override;

    void OnTriggerCollisionEvents();
    void OnTriggerEnableCollider();
    void OnTriggerDisableCollider();

    static void reflect(TypeBuilder<G_AddCollider_2D>& type);

private:
    void filter(ColliderList kind, SceneObject* other);
};

} // namespace seaside::kit
