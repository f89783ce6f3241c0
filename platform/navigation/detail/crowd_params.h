// How an agent's settings become Detour crowd parameters, shared by the service and the agent.
#pragma once

#include "platform/navigation/detail/navigation_state.h"

namespace seaside::navigation {

// Eight avoidance settings, from the least yielding (priority 0..12) to the most (88..99).
inline constexpr int kAvoidanceLevels = 8;
// Placing an agent or a destination looks this far sideways and up or down for the mesh.
inline constexpr float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};

// Agent settings to crowd parameters; a halted agent gets no speed and brakes.
dtCrowdAgentParams crowdParams(Navigation::State& state, const NavMeshAgent& agent, bool halted);
// The crowd filter for an area mask (0 holds every area; new masks take free slots).
int filterFor(Navigation::State& state, uint32_t areaMask);
unsigned short flagsOfAreaMask(uint32_t mask);

} // namespace seaside::navigation
