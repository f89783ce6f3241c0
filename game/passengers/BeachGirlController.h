// A beach girl: plays her idle, walk or dance animation on the track, takes a pose when seated in
// the car, runs in the crowd, and becomes a ragdoll thrown into the air when knocked out.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

#include <cstdint>
#include <vector>

namespace seaside {
class Animator;
class Collider;
class Material;
class Renderer;
class RigidBody;
class SkinnedMeshRenderer;
class Text;
}

namespace seaside::game {

class BeachGirlController : public Component {
public:
    enum class AnimationType : int32_t { Idle, Walk_1, Walk_2, Walk_3, Dance, Running, Sitting };
    enum class DressType : int32_t { Green, Blue };
    static constexpr int32_t kAnimationTypeCount = static_cast<int32_t>(AnimationType::Sitting) + 1;
    static constexpr int32_t kDressTypeCount = static_cast<int32_t>(DressType::Blue) + 1;

    Ref<Animator> animator;
    Ref<SkinnedMeshRenderer> meshRenderer;
    AnimationType currentAnimation = AnimationType::Idle;
    float walkSpeed = 0;
    Ref<RigidBody> rigidbody;
    DressType currentDress = DressType::Green;
    Ref<Renderer> renderer;
    Material* dress_red = nullptr;
    Material* dress_blue = nullptr;
    Ref<SceneObject> regdollRoot;
    Ref<SceneObject> spawn_VFX;  // may be absent
    Ref<SceneObject> counterCanvas;
    Ref<Text> counterText;
    std::vector<Ref<Collider>> collidersList;
    std::vector<Ref<RigidBody>> rigidbodyList;
    bool enableFollowingPlayer = false;

    void onCreate() override;
    void onFrame() override;

    void Trigger_SittingAnimation(int32_t index, SceneObject& girl, SceneObject& child);
    void Trigger_Run();
    void EnableRegdoll();
    void EnableCounterText();

    static void reflect(TypeBuilder<BeachGirlController>& type);

private:
    void clearTriggers();
    void fadeCounterText();
};

} // namespace seaside::game
