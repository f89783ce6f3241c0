/*
 * Steers a navigation agent toward a target position each frame and offers triggers to start,
 * stop, enable and tune it. The agent's own stopped flag links the two halves: stopping sets it,
 * the frame update does nothing while it is set, and only the start trigger clears it. The
 * condition mode decides whether frames steer and whether the setters act. The start, stop,
 * destination and enable triggers work in every mode.
 */
#include "kit/navigation/G_AddNavmeshAgentController.h"

#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigid_body.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kConditionTypeNames[] = {"Nothing", "NoCondition", "UseCondition"};
constexpr const char* kDestinationTypeNames[] = {"Nothing", "SetDestination"};
// Only the number of names is checked against the enum; their order must be kept in step by hand,
// since the values index the names.
static_assert(std::size(kConditionTypeNames) == G_AddNavmeshAgentController::kConditionTypeCount);
static_assert(std::size(kDestinationTypeNames) == G_AddNavmeshAgentController::kDestinationTypeCount);
} // namespace

// An agent that still has a path is stopped, with its stop responses.
void G_AddNavmeshAgentController::onActivate() { OnTriggerStopMoveAgent(); }

void G_AddNavmeshAgentController::onFrame() {
    NavMeshAgent* navAgent = agent.get();
    // With the destination type at Nothing the arrival checks below are off as well, so the agent
    // is not stopped here when it gets near.
    if (!navAgent || !navAgent->enabled() || selectDestinationType == destinationType::Nothing) return;
    switch (selectCondition) {
    case conditionType::NoCondition: {
        // Once stopped, the agent is left alone even if the target moves away, until the start
        // trigger runs.
        if (!targetMovePosition.usable() || navAgent->isStopped()) return;
        const Vector3 target = targetMovePosition.Value();
        const float d = Vector3::distance(transform().position(), target);
        // With a stopping distance of 2, a target 5 away is set as the destination again, while
        // one exactly 2 away counts as reached.
        if (d > navAgent->stoppingDistance) {
            navAgent->setDestination(target);
        } else {
            // Arrival here stops quietly: no responses, no distance kept.
            navAgent->setStopped(true);
            zeroBody();
        }
        break;
    }
    case conditionType::UseCondition: {
        // A condition that turns false only ends the updates: the agent is not stopped and keeps
        // the destination it was last given.
        if (!responseCondition.Value() || navAgent->isStopped()) return;
        targetPosition = targetMovePosition.Value();
        distance = Vector3::distance(transform().position(), targetPosition);
        // Arrival in this mode goes through the stop trigger, so the stop responses fire. The
        // stopped flag it sets ends the frame update early from then on, so they fire once per
        // arrival. An agent in range without a path is not stopped, and the check runs again next
        // frame.
        if (distance > navAgent->stoppingDistance)
            navAgent->setDestination(targetPosition);
        else
            OnTriggerStopMoveAgent();
        break;
    }
    case conditionType::Nothing: break;
    }
}

// Shared guard of the tuning setters. It is false without an agent, which is why they can use the
// pointer unchecked afterwards, and false in mode Nothing. The condition is read only in mode
// UseCondition.
bool G_AddNavmeshAgentController::gateOpen() const {
    if (!agent) return false;
    return selectCondition == conditionType::NoCondition ||
           (selectCondition == conditionType::UseCondition && responseCondition.Value());
}

void G_AddNavmeshAgentController::zeroBody() {
    if (RigidBody* body = rigidBody.get()) body->setVelocity(Vector3::zero());
}

void G_AddNavmeshAgentController::OnTriggerStopMoveAgent() {
    NavMeshAgent* navAgent = agent.get();
    // Without a path nothing happens at all: no flag, no responses, and the body keeps its
    // velocity.
    if (!navAgent || !navAgent->hasPath()) return;
    navAgent->setStopped(true);
    // The agent is already stopped when the responses run. The body is zeroed after them, so a
    // velocity set by a response is lost if it is on this same body.
    stopMoveEvents.invoke();
    zeroBody();
}

void G_AddNavmeshAgentController::OnTriggerStartMoveAgent() {
    NavMeshAgent* navAgent = agent.get();
    if (!navAgent) return;
    // Gives no destination itself: the next frame update does so if steering is on. If the target
    // is still within the stopping distance, that update stops the agent again.
    navAgent->setStopped(false);
    startMoveEvents.invoke();
}

// This and the next six setters copy one reference value to the agent when called. Changing the
// reference later has no effect until the trigger runs again.
void G_AddNavmeshAgentController::OnTriggerSetAgentSpeed() {
    if (gateOpen()) agent->setSpeed(speed.Value());
}
void G_AddNavmeshAgentController::OnTriggerSetAgentAngularSpeed() {
    if (gateOpen()) agent->setAngularSpeed(angularSpeed.Value());
}
void G_AddNavmeshAgentController::OnTriggerSetAgentAcceleration() {
    if (gateOpen()) agent->setAcceleration(acceleration.Value());
}
void G_AddNavmeshAgentController::OnTriggerSetAgentStopingDistance() {
    if (gateOpen()) agent->setStoppingDistance(stoppingDistance.Value());
}
void G_AddNavmeshAgentController::OnTriggerSetAgentAvoidanceRadious() {
    if (gateOpen()) agent->setRadius(radius.Value());
}
void G_AddNavmeshAgentController::OnTriggerSetAgentAvoidanceHeight() {
    if (gateOpen()) agent->setHeight(height.Value());
}
void G_AddNavmeshAgentController::OnTriggerSetAgentAvoidancePriority() {
    if (gateOpen()) agent->setAvoidancePriority(priority.Value());
}

// Not gated. Without an agent there is nothing to give the destination to.
void G_AddNavmeshAgentController::OnTriggerSetDestination() {
    if (NavMeshAgent* navAgent = agent.get()) navAgent->setDestination(targetMovePosition.Value());
}

void G_AddNavmeshAgentController::OnTriggerSetTargetMovePosition(const Vector3& position) {
    // Changes only the reference. Frame steering picks the new target up by itself; otherwise
    // OnTriggerSetDestination has to follow.
    targetMovePosition.Value(position);
}

void G_AddNavmeshAgentController::OnTriggerSetEnableAgent() {
    if (NavMeshAgent* navAgent = agent.get()) navAgent->setEnabled(true);
}
void G_AddNavmeshAgentController::OnTriggerSetDisableAgent() {
    // A disabled agent is skipped by the frame update, but the tuning setters still write to it,
    // as their guard does not look at the enabled state.
    if (NavMeshAgent* navAgent = agent.get()) navAgent->setEnabled(false);
}

void G_AddNavmeshAgentController::reflect(TypeBuilder<G_AddNavmeshAgentController>& type) {
    using C = G_AddNavmeshAgentController;
    type.name("Tarvell.AI.Navmesh.G_AddNavmeshAgentController").menu("_Tarvell/AI/G_AddNavmeshAgentController");
    type.field("agent", &C::agent).hint("HINT: Navigation agent to control!");
    type.field("rigidBody", &C::rigidBody).hint("HINT: Optional rigidbody whose velocity is zeroed on stop!");
    type.field("selectCondition", &C::selectCondition)
        .enumNames(kConditionTypeNames)
        .hint("HINT: Nothing turns steering and setters off, UseCondition gates them on the condition!");
    type.field("responseCondition", &C::responseCondition).hint("HINT: Condition used by UseCondition!");
    type.field("selectDestinationType", &C::selectDestinationType)
        .enumNames(kDestinationTypeNames)
        .hint("HINT: SetDestination steers the agent to the target every frame!");
    type.field("targetMovePosition", &C::targetMovePosition).hint("HINT: World position to move to!");
    type.field("speed", &C::speed).hint("HINT: Agent speed for OnTriggerSetAgentSpeed!");
    type.field("angularSpeed", &C::angularSpeed).hint("HINT: Agent turning speed!");
    type.field("acceleration", &C::acceleration).hint("HINT: Agent acceleration!");
    type.field("stoppingDistance", &C::stoppingDistance).hint("HINT: Agent stopping distance!");
    type.field("radius", &C::radius).hint("HINT: Agent avoidance radius!");
    type.field("height", &C::height).hint("HINT: Agent avoidance height!");
    type.field("priority", &C::priority).hint("HINT: Agent avoidance priority!");
    type.field("startMoveEvents", &C::startMoveEvents).hint("HINT: Invoked when the agent is started!");
    type.field("stopMoveEvents", &C::stopMoveEvents).hint("HINT: Invoked when the agent is stopped!");
    // Written only in mode UseCondition, so in the other modes these two keep their last values.
    type.field("distance", &C::distance).runtimeOnly().hint("HINT: Last distance to the target (UseCondition)!");
    type.field("targetPosition", &C::targetPosition).runtimeOnly().hint("HINT: Last target read (UseCondition)!");
    type.entry("OnTriggerStopMoveAgent", &C::OnTriggerStopMoveAgent);
    type.entry("OnTriggerStartMoveAgent", &C::OnTriggerStartMoveAgent);
    type.entry("OnTriggerSetAgentSpeed", &C::OnTriggerSetAgentSpeed);
    type.entry("OnTriggerSetAgentAngularSpeed", &C::OnTriggerSetAgentAngularSpeed);
    type.entry("OnTriggerSetAgentAcceleration", &C::OnTriggerSetAgentAcceleration);
    type.entry("OnTriggerSetAgentStopingDistance", &C::OnTriggerSetAgentStopingDistance);
    type.entry("OnTriggerSetAgentAvoidanceRadious", &C::OnTriggerSetAgentAvoidanceRadious);
    type.entry("OnTriggerSetAgentAvoidanceHeight", &C::OnTriggerSetAgentAvoidanceHeight);
    type.entry("OnTriggerSetAgentAvoidancePriority", &C::OnTriggerSetAgentAvoidancePriority);
    type.entry("OnTriggerSetDestination", &C::OnTriggerSetDestination);
    type.entry("OnTriggerSetEnableAgent", &C::OnTriggerSetEnableAgent);
    type.entry("OnTriggerSetDisableAgent", &C::OnTriggerSetDisableAgent);
}

} // namespace seaside::kit
