// Navigation: the engine's navigation mesh and the crowd of agents walking it. The mesh is built
// from the static geometry of the loaded scenes as the first active NavMeshSurface asks (or read
// from the scene's baked file when it still matches), rebuilt tile by tile where carving obstacles
// move, and queried for nearest points and paths. Each frame, after the frame hooks, the agents
// move (Engine::frame).
//
// Areas are 0..31: 0 "Walkable", 1 "Not Walkable" (never walked), 2..31 named by the scene's
// modifiers. Area masks hold one bit per area.
#pragma once

#include "platform/core/math.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace seaside {

class Engine;
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

inline constexpr uint32_t kAllAreas = 0xFFFFFFFFu;

struct NavMeshHit {
    Vector3 position;
    float distance = 0;
    int area = 0;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// What a scene's baked mesh file says about the scene as it stands.
enum class BakedMeshState { Missing, Fresh, Stale, Unreadable };

struct BakedMeshCheck {
    BakedMeshState state = BakedMeshState::Missing;
    std::filesystem::path file;
    std::string reason; // Stale and Unreadable: why
};

class Navigation {
public:
    explicit Navigation(Engine& engine);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Where baked mesh files are looked for: beside their scenes under this root. Empty (the
    // default): never; the mesh is always built.
    void setContentRoot(std::filesystem::path root);
    const std::filesystem::path& contentRoot() const;
    // "scenes/yard.scene.json" -> "<root>/scenes/yard.navmesh"
    static std::filesystem::path bakedFileFor(const std::filesystem::path& root, const std::string& scenePath);

    // Worker threads of a full build; 1 builds on the calling thread.
    void setBuildThreads(int threads);

    // Builds (or reads) the mesh now if a surface asked for it; true when there is a mesh.
    bool ensureMesh();
    // Builds the mesh again at the next use (after static geometry changed in code).
    void rebuild() { surfaceChanged(); }
    bool hasMesh() const;
    int tileCount() const;
    // Whether the mesh in use came from a baked file.
    bool meshFromBakedFile() const;

    // The nearest mesh point within maxDistance of `point` on an area of the mask.
    bool samplePosition(const Vector3& point, float maxDistance, uint32_t areaMask, NavMeshHit& hit);
    // The corners of the path between two points (each taken to the mesh within 2 m sideways and
    // 4 m up or down). Partial: the path ends at the reachable point nearest the goal.
    NavMeshPathStatus calculatePath(const Vector3& from, const Vector3& to, uint32_t areaMask,
                                    std::vector<Vector3>& corners);

    // Moves the agents by one frame of `dt` scaled seconds: carves where obstacles moved, steers,
    // avoids, then writes each agent's object.
    void update(float dt);

    // Baked files: the state of the file beside the active surface's scene, and writing it.
    BakedMeshCheck checkBakedFile();
    bool writeBakedFile(std::filesystem::path& written, std::string& error);

    // Each polygon of the mesh (its corners, its area), for drawing.
    void forEachPolygon(const std::function<void(std::span<const Vector3>, int)>& visit) const;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    friend class NavMeshSurface;
    void surfaceChanged();
    void surfaceActivated(const NavMeshSurface& surface);
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    void agentChanged(NavMeshAgent& agent);
    void addObstacle(NavMeshObstacle& obstacle);
    void removeObstacle(NavMeshObstacle& obstacle);

    void dropCrowd();
    void makeCrowd(int capacity);
    bool placeAgent(NavMeshAgent& agent);
    void unplaceAgent(NavMeshAgent& agent);
    void updateObstacles();
    void rebuildTiles(std::vector<std::pair<int, int>>& tiles);

public:
    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace seaside
