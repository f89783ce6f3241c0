// Steers one navigation agent towards a position held in a reference and stops it within its
// stopping distance; entry points start and stop it and set its settings from references, all
// optionally gated by a boolean condition.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Integer.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>

namespace seaside {
class NavMeshAgent;
class RigidBody;
} // namespace seaside

namespace seaside::kit {

class G_AddNavmeshAgentController : public Component {
public:
    enum class conditionType : int32_t { Nothing, NoCondition, UseCondition };
    enum class destinationType : int32_t { Nothing, SetDestination };
    static constexpr int32_t kConditionTypeCount = static_cast<int32_t>(conditionType::UseCondition) + 1;
    static constexpr int32_t kDestinationTypeCount = static_cast<int32_t>(destinationType::SetDestination) + 1;

    Ref<NavMeshAgent> agent;
    Ref<RigidBody> rigidBody;
    conditionType selectCondition = conditionType::Nothing;
    Reference_Boolean responseCondition;
    destinationType selectDestinationType = destinationType::Nothing;
    Reference_Vector3 targetMovePosition;
    Reference_Float speed;
    Reference_Float angularSpeed;
    Reference_Float acceleration;
    Reference_Float stoppingDistance;
    Reference_Float radius;
    Reference_Float height;
    Reference_Integer priority;
    ResponseList startMoveEvents;
    ResponseList stopMoveEvents;
    float distance = 0;
    Vector3 targetPosition;

    void onActivate() override;
    void onFrame() override;

    void OnTriggerStopMoveAgent();
    void OnTriggerStartMoveAgent();
    void OnTriggerSetAgentSpeed();
    void OnTriggerSetAgentAngularSpeed();
    void OnTriggerSetAgentAcceleration();
    void OnTriggerSetAgentStopingDistance();
    void OnTriggerSetAgentAvoidanceRadious();
    void OnTriggerSetAgentAvoidanceHeight();
    void OnTriggerSetAgentAvoidancePriority();
    void OnTriggerSetDestination();
    // Response lists carry no vectors: scenes write the reference's variable instead.
    void OnTriggerSetTargetMovePosition(const Vector3& position);
    float GetDistance() const { return distance; }
    void OnTriggerSetEnableAgent();
    void OnTriggerSetDisableAgent();

    static void reflect(TypeBuilder<G_AddNavmeshAgentController>& type);

private:
    // The gate of the steering's settings entry points.
    bool gateOpen() const;
    void zeroBody();
};

} // namespace seaside::kit
