// Replaces the velocity of a target's rigid body with a fixed speed along a fixed axis, given in
// world space or in the frame of this component's own object.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside {
class RigidBody;
}

namespace seaside::kit {

class G_AddVelocityTarget : public Component {
public:
    enum class SimulationSpace : int32_t { Nothing, Local, World };
    enum class ForceDirectionType : int32_t { Nothing, Up, Down, Left, Right, Forward, Backward };
    static constexpr int32_t kSimulationSpaceCount = static_cast<int32_t>(SimulationSpace::World) + 1;
    static constexpr int32_t kForceDirectionTypeCount = static_cast<int32_t>(ForceDirectionType::Backward) + 1;

    Ref<SceneObject> target;
    SimulationSpace selectSimulationSpace = SimulationSpace::Nothing;
    ForceDirectionType selectDirection = ForceDirectionType::Nothing;
    Reference_Float velocitySmooth;
    Ref<RigidBody> rigidbody;
    bool isEnableAddingVelocity = true;

    void onActivate() override;

    void OnTriggerAddingVelocity();
    void OnTriggerEnableAddingVelocity();
    void OnTriggerDisableAddingVelocity();
    void OnTriggerSetVelocityToZero();

    static void reflect(TypeBuilder<G_AddVelocityTarget>& type);
};

} // namespace seaside::kit
