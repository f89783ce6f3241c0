/*
 * Passes an agent component's wishes on to the Detour crowd shared through Navigation, and reads
 * its progress back from there. The state lives in walk_: crowdIndex names the crowd's agent and
 * is negative while off the mesh, and wantsPath says that a goal is held. Both must agree before a
 * path is looked up, so the path getters start with hasPath. A goal is first moved to the nearest
 * polygon the agent may use and then requested; the crowd computes the path later. Changed
 * settings go out through settingsChanged.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include "platform/core/engine.h"
#include "platform/navigation/detail/crowd_params.h"
#include "platform/navigation/navigation.h"

#include <DetourCommon.h>

#include <cmath>
#include <limits>

namespace seaside {

using namespace navigation;

void NavMeshAgent::onActivate() { engine().navigation().addAgent(*this); }

// Drops the goal and the arrival, but this method leaves the stopped flag and the last destination
// as they were.
void NavMeshAgent::onDeactivate() {
    engine().navigation().removeAgent(*this);
    walk_.wantsPath = false;
    walk_.arrived = false;
}

bool NavMeshAgent::setDestination(const Vector3& target) {
    Navigation& navigation = engine().navigation();
    Navigation::State& s = *navigation.state_;
    // Must come before the index and the crowd are read: a rebuild drops the crowd and makes
    // another one.
    navigation.ensureMesh();
    // An active agent still off the mesh gets another try at being placed with each call.
    if (walk_.crowdIndex < 0 && isActiveAndEnabled()) navigation.placeAgent(*this);
    if (walk_.crowdIndex < 0 || !s.crowd) {
        walk_.wantsPath = false;
        return false;
    }
    const dtCrowdAgent* agent = s.crowd->getAgent(walk_.crowdIndex);
    const float point[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // Using the crowd's own filter for this agent keeps the goal off polygons it may not walk.
    // With nothing inside the search box ref stays 0, and the earlier target is dropped too, so a
    // refused call does not leave the agent walking to its old goal.
    s.query->findNearestPoly(point, kPlaceExtents, s.crowd->getFilter(agent->params.queryFilterType), &ref, nearest);
    if (!ref) {
        s.crowd->resetMoveTarget(walk_.crowdIndex);
        walk_.wantsPath = false;
        return false;
    }
    const Vector3 placed{nearest[0], nearest[1], nearest[2]};
    // The same goal again keeps the path being walked (steering asks every frame).
    const bool same = walk_.wantsPath && agent->targetRef == ref && Vector3::approximately(placed, walk_.destination) &&
                      agent->targetState != DT_CROWDAGENT_TARGET_FAILED && agent->targetState != DT_CROWDAGENT_TARGET_NONE;
    // The comparison uses the placed point, so two targets that land on the same spot count as one
    // goal. A failed or missing crowd target is requested again even for an equal goal.
    if (same) return true;
    s.crowd->requestMoveTarget(walk_.crowdIndex, ref, nearest);
    walk_.destination = placed;
    walk_.wantsPath = true;
    if (walk_.arrived) {
        walk_.arrived = false;
        navigation.agentChanged(*this);
    }
    return true;
}

// Leaves wantsPath and the destination alone, so a stopped agent still holds its goal.
void NavMeshAgent::setStopped(bool stopped) {
    if (walk_.stopped == stopped) return;
    walk_.stopped = stopped;
    settingsChanged();
}

// True from the moment a goal is accepted, so also while its path is pending or has failed.
bool NavMeshAgent::hasPath() const { return walk_.crowdIndex >= 0 && walk_.wantsPath; }

// Covers the three states between the request and its result; a valid and a failed target both end
// the wait.
bool NavMeshAgent::pathPending() const {
    if (!hasPath()) return false;
    const dtCrowdAgent* agent = engine().navigation().state_->crowd->getAgent(walk_.crowdIndex);
    return agent->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

std::vector<Vector3> NavMeshAgent::pathCorners() const {
    std::vector<Vector3> corners;
    if (!hasPath()) return corners;
    Navigation::State& s = *engine().navigation().state_;
    const dtCrowdAgent* agent = s.crowd->getAgent(walk_.crowdIndex);
    const dtPathCorridor& corridor = agent->corridor;
    if (corridor.getPathCount() == 0) return corners;
    constexpr int kMaxCorners = 256;
    float points[kMaxCorners * 3];
    int count = 0;
    // Pulls the corridor's polygons into a straight line of corners, three floats each. Detour
    // stops at kMaxCorners, so a longer path comes back as its first 256 corners.
    s.query->findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                              points, nullptr, nullptr, &count, kMaxCorners);
    for (int i = 0; i < count; ++i)
        corners.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2]});
    return corners;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* agent = engine().navigation().state_->crowd->getAgent(walk_.crowdIndex);
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID) return std::numeric_limits<float>::infinity();
    // Without corners the straight line to the target stands in for the path.
    if (agent->ncorners == 0) return dtVdist(agent->npos, agent->targetPos);
    float distance = dtVdist(agent->npos, agent->cornerVerts);
    for (int i = 1; i < agent->ncorners; ++i)
        distance += dtVdist(&agent->cornerVerts[(i - 1) * 3], &agent->cornerVerts[i * 3]);
    // The crowd keeps just the next few corners, so the sum is the whole way only if the last of
    // them is flagged as the end. Corners 3 m away and 4 m beyond that give 7 with the flag,
    // infinity without it.
    return (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END) ? distance
                                                                            : std::numeric_limits<float>::infinity();
}

Vector3 NavMeshAgent::velocity() const {
    if (walk_.crowdIndex < 0) return {};
    const dtCrowdAgent* agent = engine().navigation().state_->crowd->getAgent(walk_.crowdIndex);
    return {agent->vel[0], agent->vel[1], agent->vel[2]};
}

void NavMeshAgent::resetPath() {
    if (walk_.crowdIndex >= 0) engine().navigation().state_->crowd->resetMoveTarget(walk_.crowdIndex);
    walk_.wantsPath = false;
    if (walk_.arrived) {
        walk_.arrived = false;
        engine().navigation().agentChanged(*this);
    }
}

// The object is moved even when the result is false, which means that the agent is inactive or
// found no place on the mesh. The old crowd agent is removed first, and placing comes last because
// the transform must already hold the new position.
bool NavMeshAgent::warp(const Vector3& position) {
    Navigation& navigation = engine().navigation();
    navigation.ensureMesh();
    navigation.unplaceAgent(*this);
    walk_.wantsPath = false;
    walk_.arrived = false;
    transform().setPosition(position);
    walk_.written = position;
    return isActiveAndEnabled() && navigation.placeAgent(*this);
}

void NavMeshAgent::setSpeed(float value) {
    speed = value;
    settingsChanged();
}
void NavMeshAgent::setAcceleration(float value) {
    acceleration = value;
    settingsChanged();
}
void NavMeshAgent::setRadius(float value) {
    radius = value;
    settingsChanged();
}
void NavMeshAgent::setHeight(float value) {
    height = value;
    settingsChanged();
}
void NavMeshAgent::setAvoidancePriority(int32_t value) {
    avoidancePriority = value;
    settingsChanged();
}

// Assigning a public field directly bypasses this call; the setters exist to make it.
void NavMeshAgent::settingsChanged() {
    if (isActiveAndEnabled()) engine().navigation().agentChanged(*this);
}

void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& type) {
    type.name("Seaside.Navigation.NavMeshAgent");
    type.field("speed", &NavMeshAgent::speed).hint("Top speed in metres per second");
    type.field("angularSpeed", &NavMeshAgent::angularSpeed).hint("Degrees per second the object turns towards its heading");
    type.field("acceleration", &NavMeshAgent::acceleration).hint("Metres per second squared, speeding up and braking");
    type.field("stoppingDistance", &NavMeshAgent::stoppingDistance).hint("Stops this far from the end of its path");
    type.field("radius", &NavMeshAgent::radius).hint("Avoidance radius");
    type.field("height", &NavMeshAgent::height).hint("Avoidance height");
    type.field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .range(0, 99)
        .hint("0 most important .. 99: the higher, the more it gives way");
    type.field("areaMask", &NavMeshAgent::areaMask).hint("Areas it may walk, one bit per area (-1: all)");
    type.field("baseOffset", &NavMeshAgent::baseOffset).hint("Height of the object above the mesh");
}

} // namespace seaside
