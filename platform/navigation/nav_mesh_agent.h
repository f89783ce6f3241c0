// NavMeshAgent: walks its object over the navigation mesh towards a destination, on the shared
// crowd: its own speed, turning speed, acceleration and stopping distance, and avoidance of the
// other agents by radius, height and priority. With a RigidBody on its object it moves the body
// instead. An agent that cannot find a path has none; it never retries on its own.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

#include <cstdint>
#include <vector>

namespace seaside {

class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;         // metres per second
    float angularSpeed = 120.0f; // degrees per second the object turns towards its heading
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    // 0 (most important) .. 99: the higher, the more it gives way to others.
    int32_t avoidancePriority = 50;
    // Areas it may walk (bit per area; areas 15..31 share one bit).
    int32_t areaMask = -1;
    // The object stands this high above the mesh.
    float baseOffset = 0.0f;

    // False when the point is not near the mesh (2 m sideways, 4 m up or down) or the agent is
    // not on one; the agent then has no path.
    bool setDestination(const Vector3& target);
    Vector3 destination() const { return walk_.destination; }
    bool isStopped() const { return walk_.stopped; }
    void setStopped(bool stopped);
    bool hasPath() const;
    // Asked for, not yet computed.
    bool pathPending() const;
    // Reached the end of its path within the stopping distance.
    bool arrived() const { return walk_.arrived; }
    // From the agent's position to the end of its path; empty without one.
    std::vector<Vector3> pathCorners() const;
    // Along the known corners; infinite while the end is beyond them.
    float remainingDistance() const;
    Vector3 velocity() const;
    bool isOnNavMesh() const { return walk_.crowdIndex >= 0; }
    void resetPath();
    // Moves the agent (and its object) to the nearest mesh point at once, dropping its path.
    bool warp(const Vector3& position);

    void setSpeed(float value);
    void setAngularSpeed(float value) { angularSpeed = value; }
    void setAcceleration(float value);
    void setStoppingDistance(float value) { stoppingDistance = value; }
    void setRadius(float value);
    void setHeight(float value);
    void setAvoidancePriority(int32_t value);

    void onActivate() override;
    void onDeactivate() override;

    static void reflect(TypeBuilder<NavMeshAgent>& type);

private:
    friend class Navigation;
    // What the agent is doing; a copy (a clone's agent) starts idle and off the mesh.
    struct Walk {
        int crowdIndex = -1;
        bool stopped = false;
        bool arrived = false;
        bool wantsPath = false; // a destination was given and is being walked to
        bool reportedOffMesh = false;
        Vector3 destination;
        Vector3 written; // where the agent last put its object
        Walk() = default;
        Walk(const Walk&) : Walk() {}
        Walk& operator=(const Walk&) = delete;
    };
    Walk walk_;

    // The crowd keeps its own copy of the settings: a change is handed on while the agent takes part.
    void settingsChanged();
};

} // namespace seaside
