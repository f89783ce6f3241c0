// The navigation service's private state: the geometry and settings the mesh came from, the
// Detour mesh, its query and the crowd, and the agents and obstacles registered with it.
#pragma once

#include "platform/navigation/detail/geometry.h"
#include "platform/navigation/detail/tile_builder.h"
#include "platform/navigation/navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <optional>
#include <vector>

namespace seaside {
class NavMeshSurface;
class SceneObject;
}

namespace seaside::navigation {

struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// Active, or about to be while its scene wakes: it and every parent active themselves. A mesh
// asked for during a load (a spawn placing itself) sees the whole scene.
bool standsInScene(const SceneObject& object);
// The static geometry of the loaded scenes as the surface sees it, in world space.
Geometry collectGeometry(Engine& engine, const NavMeshSurface& surface);
BuildSettings settingsOf(const NavMeshSurface& surface);
// The box an obstacle carves now, and the ground box around it.
CarveBox carveOf(const NavMeshObstacle& obstacle, float* min, float* max);

// The baked file: format version, geometry hash and the mesh's tiles.
struct BakedMesh {
    uint64_t geometryHash = 0;
    dtNavMeshParams params{};
    std::vector<TileData> tiles;
};
bool writeBakedMesh(const std::filesystem::path& file, const BakedMesh& mesh, std::string& error);
// False with `error` when the file cannot be read, is cut short, or is not a baked mesh of this version.
bool readBakedMesh(const std::filesystem::path& file, BakedMesh& mesh, std::string& error);

} // namespace seaside::navigation

namespace seaside {

struct Navigation::State {
    Engine& engine;
    std::filesystem::path contentRoot;
    int buildThreads = 0; // 0: as many as pay
    bool dirty = false;

    // The mesh and what it was built from.
    navigation::BuildSettings settings;
    navigation::Geometry geometry;
    std::optional<navigation::TileBuilder> builder;
    uint64_t hash = 0;
    std::string scenePath;
    const NavMeshSurface* builtFrom = nullptr;
    bool fromBakedFile = false;
    std::unique_ptr<dtNavMesh, navigation::MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, navigation::QueryDeleter> query;
    std::unique_ptr<dtCrowd, navigation::CrowdDeleter> crowd;
    int crowdCapacity = 0;
    std::vector<uint32_t> filterMasks; // area mask of each crowd filter in use

    std::vector<NavMeshAgent*> agents;
    // Each obstacle with the hole it last cut.
    struct Obstacle {
        NavMeshObstacle* obstacle = nullptr;
        bool carved = false;
        navigation::CarveBox carve{};
        float min[3] = {}, max[3] = {};
    };
    std::vector<Obstacle> obstacles;
    // Tiles whose hole closed since the last update (an obstacle left), rebuilt then.
    std::vector<std::pair<int, int>> closedTiles;

    explicit State(Engine& e) : engine(e) {}
};

} // namespace seaside
