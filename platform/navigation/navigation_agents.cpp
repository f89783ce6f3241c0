// The crowd: placing the agents on the mesh, steering them each frame and writing their objects.
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/detail/crowd_params.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/rigid_body.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace seaside {
namespace navigation {

// Areas 0 to 14 keep their own bit, while 15 to 31 share the top one because Detour's polygon
// flags hold only 16 bits. A mask for areas 3 and 20, 0x00100008, becomes 0x8008; the flags alone
// cannot tell area 20 from area 17.
unsigned short flagsOfAreaMask(uint32_t mask) {
    return static_cast<unsigned short>((mask & 0x7FFFu) | ((mask >> 15) != 0 ? 0x8000u : 0u));
}

// An index is valid for both filterMasks and the crowd's filters, so the two must grow together.
// Equal masks share one entry, and entries stay until dropCrowd clears them.
int filterFor(Navigation::State& state, uint32_t areaMask) {
    for (size_t i = 0; i < state.filterMasks.size(); ++i)
        if (state.filterMasks[i] == areaMask) return static_cast<int>(i);
    // With no crowd or no free slot the answer is index 0, the filter makeCrowd opens to the whole
    // mask.
    if (!state.crowd || state.filterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
    state.filterMasks.push_back(areaMask);
    const int index = static_cast<int>(state.filterMasks.size() - 1);
    state.crowd->getEditableFilter(index)->setIncludeFlags(flagsOfAreaMask(areaMask));
    return index;
}

// Building the parameters can register a new filter through filterFor, so this is more than a
// plain conversion. A halted agent stays in the crowd with a top speed of zero: it brakes at its
// own acceleration and the others still steer around it.
dtCrowdAgentParams crowdParams(Navigation::State& state, const NavMeshAgent& agent, bool halted) {
    dtCrowdAgentParams params{};
    params.radius = std::max(agent.radius, 0.01f);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    params.maxSpeed = halted ? 0.0f : std::max(agent.speed, 0.0f);
    // Both ranges scale with the radius: 0.5 looks for neighbours within 6 and shortens its path
    // within 15.
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // The upper limit of 99 keeps the integer division below kAvoidanceLevels, so the result is
    // always a level that makeCrowd has set up.
    const int priority = std::clamp(agent.avoidancePriority, 0, 99);
    params.obstacleAvoidanceType = static_cast<unsigned char>(priority * kAvoidanceLevels / 100);
    params.queryFilterType = static_cast<unsigned char>(filterFor(state, static_cast<uint32_t>(agent.areaMask)));
    return params;
}

} // namespace navigation

using namespace navigation;

void Navigation::dropCrowd() {
    State& s = *state_;
    // Slot numbers mean nothing in another crowd. The destination and wantsPath are left alone, as
    // makeCrowd needs them to send the agents on their way again.
    for (NavMeshAgent* agent : s.agents)
        agent->walk_.crowdIndex = -1;
    s.crowd.reset();
    s.crowdCapacity = 0;
    s.filterMasks.clear();
}

// A fresh crowd of this many slots: every agent is placed again, walking on to its destination.
void Navigation::makeCrowd(int capacity) {
    State& s = *state_;
    dropCrowd();
    if (!s.mesh) return;
    s.crowd.reset(dtAllocCrowd());
    float widest = s.settings.agentRadius;
    for (const NavMeshAgent* agent : s.agents)
        widest = std::max(widest, agent->radius);
    if (!s.crowd->init(capacity, std::max(widest, 0.1f) * 2.0f, s.mesh.get())) {
        Log::error("Navigation: the crowd of " + std::to_string(capacity) + " agents cannot be set up");
        s.crowd.reset();
        return;
    }
    s.crowdCapacity = capacity;
    // Entry 0 goes in first so that filterMasks lines up with the crowd's filters and the fallback
    // of filterFor is in place before an agent asks for one.
    s.filterMasks.push_back(kAllAreas);
    s.crowd->getEditableFilter(0)->setIncludeFlags(0xFFFF);
    for (int level = 0; level < kAvoidanceLevels; ++level) {
        // The higher the level, the more an agent weighs the others' paths against its own.
        const float yielding = 0.4f + 0.6f * static_cast<float>(level) / (kAvoidanceLevels - 1);
        dtObstacleAvoidanceParams params{};
        params.velBias = 0.5f;
        params.weightDesVel = 2.0f;
        params.weightCurVel = 0.75f;
        params.weightSide = 0.75f * yielding;
        params.weightToi = 2.5f * yielding;
        params.horizTime = 2.5f;
        params.gridSize = 33;
        params.adaptiveDivs = 7;
        params.adaptiveRings = 2;
        params.adaptiveDepth = 3;
        s.crowd->setObstacleAvoidanceParams(level, &params);
    }
    // placeAgent may find this crowd full and call makeCrowd again. The list itself does not
    // change then, and agents the inner call has placed return true at once here.
    for (NavMeshAgent* agent : s.agents)
        if (placeAgent(*agent) && agent->walk_.wantsPath) {
            agent->walk_.wantsPath = false;
            agent->setDestination(agent->walk_.destination);
        }
}

// Onto the mesh point nearest its object; false (and one error line per agent) off the mesh.
bool Navigation::placeAgent(NavMeshAgent& agent) {
    State& s = *state_;
    if (agent.walk_.crowdIndex >= 0) return true;
    if (!s.crowd) return false;
    // The object stands baseOffset above the mesh, so the offset comes off for the search and is
    // added again when the position is written.
    const Vector3 at = agent.transform().position() - Vector3{0, agent.baseOffset, 0};
    const float point[3] = {at.x, at.y, at.z};
    const dtCrowdAgentParams params = crowdParams(s, agent, agent.walk_.stopped || agent.walk_.arrived);
    dtPolyRef ref = 0;
    float nearest[3];
    // The search uses the agent's own filter, so it snaps only to polygons its area mask lets
    // through.
    s.query->findNearestPoly(point, kPlaceExtents, s.crowd->getFilter(params.queryFilterType), &ref, nearest);
    if (!ref) {
        if (!agent.walk_.reportedOffMesh)
            Log::error("Navigation agent is not near the navigation mesh: " + agent.object().name());
        agent.walk_.reportedOffMesh = true;
        return false;
    }
    int index = s.crowd->addAgent(nearest, &params);
    if (index < 0) {
        // Full: a crowd twice the size takes every agent, this one included.
        makeCrowd(s.crowdCapacity * 2);
        // makeCrowd has replaced the crowd and run placeAgent for this agent too, so the local
        // index is out of date and the answer is read from the agent.
        return agent.walk_.crowdIndex >= 0;
    }
    agent.walk_.crowdIndex = index;
    agent.walk_.reportedOffMesh = false;
    const Vector3 placed{nearest[0], nearest[1] + agent.baseOffset, nearest[2]};
    if (RigidBody* body = agent.object().getComponent<RigidBody>())
        body->MovePosition(placed);
    else
        agent.transform().setPosition(placed);
    // update compares the object with this position to notice moves made elsewhere.
    agent.walk_.written = placed;
    return true;
}

void Navigation::unplaceAgent(NavMeshAgent& agent) {
    if (agent.walk_.crowdIndex >= 0 && state_->crowd) state_->crowd->removeAgent(agent.walk_.crowdIndex);
    agent.walk_.crowdIndex = -1;
}

// Without a crowd the agent just waits in the list, since makeCrowd places whoever is listed.
void Navigation::addAgent(NavMeshAgent& agent) {
    state_->agents.push_back(&agent);
    if (state_->crowd) placeAgent(agent);
}

// The list holds plain pointers, so an agent has to be removed before it is destroyed.
void Navigation::removeAgent(NavMeshAgent& agent) {
    unplaceAgent(agent);
    std::erase(state_->agents, &agent);
}

// An agent without a slot needs nothing here, because placeAgent reads its fields afresh.
void Navigation::agentChanged(NavMeshAgent& agent) {
    State& s = *state_;
    if (agent.walk_.crowdIndex < 0 || !s.crowd) return;
    const dtCrowdAgentParams params = crowdParams(s, agent, agent.walk_.stopped || agent.walk_.arrived);
    s.crowd->updateAgentParameters(agent.walk_.crowdIndex, &params);
}

void Navigation::update(float dt) {
    State& s = *state_;
    ensureMesh();
    updateObstacles();
    // A paused frame, or a dt that is not a number, still brings the mesh and the obstacles up to
    // date but moves nobody.
    if (!s.crowd || !(dt > 0)) return;

    // Agents whose objects were moved by something else start again from there.
    for (NavMeshAgent* agent : s.agents) {
        if (agent->walk_.crowdIndex < 0) {
            placeAgent(*agent);
            continue;
        }
        const bool body = agent->object().getComponent<RigidBody>() != nullptr;
        // A body moves at its next physics step, so it may lag a frame behind.
        const float tolerance = body ? 0.25f + agent->speed * dt * 2.0f : 1e-3f;
        if (Vector3::distance(agent->transform().position(), agent->walk_.written) > tolerance)
            agent->warp(agent->transform().position());
    }

    s.crowd->update(dt, nullptr);

    for (NavMeshAgent* agent : s.agents) {
        if (agent->walk_.crowdIndex < 0) continue;
        const dtCrowdAgent* crowdAgent = s.crowd->getAgent(agent->walk_.crowdIndex);
        if (!crowdAgent || !crowdAgent->active) continue;
        // A failed query leaves the agent without a path; it is not asked again on its own.
        if (agent->walk_.wantsPath && crowdAgent->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            agent->walk_.wantsPath = false;
        }
        if (agent->walk_.wantsPath && crowdAgent->targetState == DT_CROWDAGENT_TARGET_VALID) {
            // Braking starts where it ends the stop at the stopping distance.
            const float speed = dtVlen(crowdAgent->vel);
            // The braking distance is v²/2a: speed 4 and acceleration 8 need 1 m, so with a
            // stopping distance of 0.5 the agent arrives at 1.5 m remaining. Being pushed away can
            // turn arrived off again, and agentChanged then restores its speed.
            const float braking = agent->acceleration > 0 ? speed * speed / (2.0f * agent->acceleration) : 0.0f;
            const bool arrived = agent->remainingDistance() <= std::max(agent->stoppingDistance, 0.05f) + braking;
            if (arrived != agent->walk_.arrived) {
                agent->walk_.arrived = arrived;
                agentChanged(*agent);
            }
        }

        const Vector3 position{crowdAgent->npos[0], crowdAgent->npos[1] + agent->baseOffset, crowdAgent->npos[2]};
        Quaternion rotation = agent->transform().rotation();
        const Vector3 heading{crowdAgent->vel[0], 0, crowdAgent->vel[2]};
        // Below this speed the direction is mostly noise, and a zero heading has no rotation, so
        // the object keeps facing as it was.
        if (heading.length() > 0.05f && agent->angularSpeed > 0)
            rotation = rotateTowards(rotation, Quaternion::lookRotation(heading), agent->angularSpeed * dt);
        if (RigidBody* body = agent->object().getComponent<RigidBody>()) {
            body->MovePosition(position);
            body->MoveRotation(rotation);
        } else {
            agent->transform().setPosition(position);
            agent->transform().setRotation(rotation);
        }
        agent->walk_.written = position;
    }
}

} // namespace seaside
