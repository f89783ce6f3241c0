// Pushes a target's 2D rigid body along one of the target's own axes, scaled by the time step,
// while the body is not faster than a limit; fires a delayed response list after each push.
#pragma once

#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>

namespace seaside {
class RigidBody2D;
}

namespace seaside::kit {

class G_AddForceTarget_2D : public Component {
public:
    enum class ForceType : int32_t { Nothing, WorldForce, RelativeForce, ForceAtPoint };
    enum class ApplyForceMode : int32_t { Nothing, Force, Impulse };
    enum class ForceDirectionType : int32_t { Nothing, Up, Down, Left, Right };
    static constexpr int32_t kForceTypeCount = static_cast<int32_t>(ForceType::ForceAtPoint) + 1;
    static constexpr int32_t kApplyForceModeCount = static_cast<int32_t>(ApplyForceMode::Impulse) + 1;
    static constexpr int32_t kForceDirectionTypeCount = static_cast<int32_t>(ForceDirectionType::Right) + 1;

    Ref<SceneObject> target;
    ForceType selectForceType = ForceType::Nothing;
    ApplyForceMode selectForceMode = ApplyForceMode::Nothing;
    ForceDirectionType selectForceDirection = ForceDirectionType::Nothing;
    Reference_Float forceSmooth;
    Reference_Float maxVelocity;
    Reference_Vector3 targetPosition;  // x and y give the world point
    float delayTime = 0.1f;
    ResponseList targetEvents;
    Ref<RigidBody2D> rigidBody;
    bool isEnableAddingForce = true;

    void onActivate() override;

    void OnTriggerAddingForce();
    void OnTriggerEnableAddingForce();
    void OnTriggerDisableAddingForce();
    void OnTriggerSetVelocityToZero();
    void OnTriggerChangeForceDirection();

    static void reflect(TypeBuilder<G_AddForceTarget_2D>& type);

private:
    void OnTriggerEvents();
    void TriggerEvents();
};

} // namespace seaside::kit
