// Pushes the rigid body of every target of a list at once, each along its target's own axis,
// scaled by the time step, and logs each accepted push.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

#include <cstdint>
#include <vector>

namespace seaside {
class RigidBody;
}

namespace seaside::kit {

class G_AddForceTargets : public Component {
public:
    enum class ApplyForceMode : int32_t { Nothing, Force, Impulse, VelocityChange, Acceleration };
    enum class ForceDirectionType : int32_t { Nothing, Up, Down, Left, Right, Forward, Backward };
    static constexpr int32_t kApplyForceModeCount = static_cast<int32_t>(ApplyForceMode::Acceleration) + 1;
    static constexpr int32_t kForceDirectionTypeCount = static_cast<int32_t>(ForceDirectionType::Backward) + 1;

    std::vector<Ref<SceneObject>> targetList;
    ForceDirectionType selectForceDirection = ForceDirectionType::Nothing;
    ApplyForceMode selectForceMode = ApplyForceMode::Nothing;
    Reference_Float forceSmooth;
    std::vector<Ref<RigidBody>> rigidBodyList;
    bool isEnableAddingForce = true;

    void onFirstFrame() override;

    void OnTriggerAddingForce();
    void OnTriggerEnableAddingForce();
    void OnTriggerDisableAddingForce();

    static void reflect(TypeBuilder<G_AddForceTargets>& type);
};

} // namespace seaside::kit
