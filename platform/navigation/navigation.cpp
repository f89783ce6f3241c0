// The navigation service: building or reading the mesh, carving, queries and baked files. The
// crowd and its agents are in navigation_agents.cpp.
#include "platform/navigation/navigation.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/detail/crowd_params.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_surface.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace seaside {
namespace {

using namespace navigation;

// Size of the query's node pool; a path search that runs out of nodes ends with the best path so
// far, reported as partial.
constexpr int kQueryNodes = 4096;
// Limits the polygons of a path in calculatePath and, with the same number, its corners.
constexpr int kMaxPathPolys = 1024;
// Half extents: the box searched around a path's end is 4 m wide and 8 m high.
constexpr float kPathExtents[3] = {2.0f, 4.0f, 2.0f};

// Asks for enabled() and not for activation, so a surface can be chosen before its onActivate has
// run; surfaceActivated allows for that.
NavMeshSurface* activeSurface(Engine& engine) {
    for (NavMeshSurface* surface : engine.findAll<NavMeshSurface>(true))
        if (surface->enabled() && standsInScene(surface->object())) return surface;
    return nullptr;
}

using ObstacleRecord = Navigation::State::Obstacle;

std::vector<CarveBox> carvesOf(const std::vector<ObstacleRecord>& obstacles) {
    std::vector<CarveBox> carves;
    float min[3], max[3];
    for (const ObstacleRecord& record : obstacles)
        carves.push_back(carveOf(*record.obstacle, min, max));
    return carves;
}

// Remembers the box and bounds a hole was cut with. updateObstacles measures later movement
// against them and uses them to find the tiles to close, so this belongs with a build or rebuild
// from the same position.
void markCarved(ObstacleRecord& record) {
    record.carve = carveOf(*record.obstacle, record.min, record.max);
    record.carved = true;
}

// The nearest polygon point on an area of the mask, for any of the 32 areas.
class NearestOnAreas final : public dtPolyQuery {
public:
    // Keeps the pointer to the centre, not a copy: the caller's array must outlive the query.
    NearestOnAreas(const dtNavMeshQuery& query, const float* center, uint32_t mask)
        : query_(query), center_(center), mask_(mask) {}
    // Detour hands over the polygons in batches, so the best one is kept in members across calls.
    void process(const dtMeshTile*, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            // Tests the polygon's own area instead of its flags: a mask of 5 (bits 0 and 2) takes
            // areas 0 and 2. The shift needs areas below 32.
            if (((mask_ >> polys[i]->getArea()) & 1u) == 0) continue;
            float closest[3];
            bool over = false;
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, &over))) continue;
            const float d = dtVdistSqr(center_, closest);
            if (d < bestDistance) {
                bestDistance = d;
                best = refs[i];
                area = polys[i]->getArea();
                dtVcopy(point, closest);
            }
        }
    }
    dtPolyRef best = 0;
    // A squared distance, as is each one compared with it.
    float bestDistance = 1e30f;
    float point[3] = {};
    int area = 0;

private:
    const dtNavMeshQuery& query_;
    const float* center_;
    uint32_t mask_;
};

// Each axis is compared by itself: at a threshold of 0.1 a corner shifted 0.09 in both x and z has
// not moved, though it lies about 0.13 away.
bool outlineMoved(const CarveBox& was, const CarveBox& now, float threshold) {
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i)
            if (std::abs(was.corners[k][i] - now.corners[k][i]) > threshold) return true;
    return std::abs(was.minY - now.minY) > threshold || std::abs(was.maxY - now.maxY) > threshold;
}

} // namespace

Navigation::Navigation(Engine& engine) : state_(std::make_unique<State>(engine)) {}
Navigation::~Navigation() = default;

void Navigation::setContentRoot(std::filesystem::path root) { state_->contentRoot = std::move(root); }
const std::filesystem::path& Navigation::contentRoot() const { return state_->contentRoot; }

// With the root "content", "levels/harbour.scene.json" gives "content/levels/harbour.navmesh". A
// name without that suffix is kept whole and ".navmesh" is added.
std::filesystem::path Navigation::bakedFileFor(const std::filesystem::path& root, const std::string& scenePath) {
    std::string name = scenePath;
    constexpr std::string_view kSuffix = ".scene.json";
    if (name.ends_with(kSuffix)) name.resize(name.size() - kSuffix.size());
    return root / (name + ".navmesh");
}

// Values below 1 become 1, so after this call ensureMesh no longer picks the number of threads
// itself.
void Navigation::setBuildThreads(int threads) { state_->buildThreads = std::max(threads, 1); }
// Just sets the mark, so several changes before the next ensureMesh cost one build.
void Navigation::surfaceChanged() { state_->dirty = true; }

// Any other surface marks the mesh, even if the one in use stays the first found.
void Navigation::surfaceActivated(const NavMeshSurface& surface) {
    // Built from it already while its scene woke: nothing changed since.
    if (state_->mesh && state_->builtFrom == &surface && !state_->dirty) return;
    state_->dirty = true;
}
bool Navigation::hasMesh() const { return state_->mesh != nullptr; }
// The mesh has to be tested too: the flag stays set when baked tiles were read but the mesh could
// not be set up.
bool Navigation::meshFromBakedFile() const { return state_->mesh && state_->fromBakedFile; }

// getMaxTiles is the capacity; a slot without a header holds no tile.
int Navigation::tileCount() const {
    if (!state_->mesh) return 0;
    const dtNavMesh& mesh = *state_->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) ++count;
    return count;
}

bool Navigation::ensureMesh() {
    State& s = *state_;
    if (!s.dirty) return hasMesh();
    // Cleared before the work, so a build that fails is not repeated on every call: the answer
    // stays false until something marks the mesh again.
    s.dirty = false;
    // The crowd walks on the old mesh, so it goes before the mesh does.
    dropCrowd();
    s.mesh.reset();
    s.query.reset();
    // The builder holds a reference to s.geometry and must be gone before that is replaced below.
    s.builder.reset();
    s.fromBakedFile = false;
    s.builtFrom = nullptr;
    // These are cells of the old grid and mean nothing in the next one.
    s.closedTiles.clear();

    NavMeshSurface* surface = activeSurface(s.engine);
    if (!surface) return false;
    s.builtFrom = surface;
    s.settings = settingsOf(*surface);
    s.geometry = collectGeometry(s.engine, *surface);
    s.scenePath = surface->object().scene() ? surface->object().scene()->path : std::string();
    const std::vector<CarveBox> carves = carvesOf(s.obstacles);
    // The carving boxes are part of the hash, so a baked file also goes stale when an obstacle
    // stands elsewhere.
    s.hash = geometryHash(s.geometry, s.settings, carves);
    // Needed even when the tiles come from a baked file, because later carving rebuilds tiles with
    // it.
    s.builder.emplace(s.geometry, s.settings);
    // Leaves a builder without a mesh, which is why the carving code tests for both.
    if (s.builder->empty()) return false;

    // A baked file beside the scene is used while it matches what the scene holds now.
    std::vector<TileData> tiles;
    dtNavMeshParams params = s.builder->meshParams();
    if (!s.contentRoot.empty() && !s.scenePath.empty()) {
        const std::filesystem::path file = bakedFileFor(s.contentRoot, s.scenePath);
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            BakedMesh baked;
            std::string error;
            if (!readBakedMesh(file, baked, error))
                Log::info("Navigation: " + file.filename().string() + " is unreadable (" + error +
                          "); the mesh of " + s.scenePath + " is built instead");
            else if (baked.geometryHash != s.hash)
                Log::info("Navigation: " + file.filename().string() + " is stale (the scene's geometry changed); the mesh of " +
                          s.scenePath + " is built instead");
            else {
                tiles = std::move(baked.tiles);
                // The mesh must be set up with the parameters its tiles were baked with.
                params = baked.params;
                s.fromBakedFile = true;
            }
        }
    }
    if (!s.fromBakedFile) {
        // Without a set number, the hardware's count is held to 1..4: 16 gives 4, and 0, which the
        // library returns when it cannot tell, gives 1.
        const int threads = s.buildThreads > 0 ? s.buildThreads
                                               : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
        tiles = s.builder->buildAll(carves, threads);
    }

    s.mesh.reset(dtAllocNavMesh());
    if (!s.mesh || dtStatusFailed(s.mesh->init(&params))) {
        Log::error("Navigation: the mesh of " + s.scenePath + " cannot be set up");
        s.mesh.reset();
        return false;
    }
    for (TileData& tile : tiles) {
        if (!tile.data) continue;
        const int size = tile.size;
        unsigned char* data = tile.release();
        // DT_TILE_FREE_DATA makes the mesh free the data, but only once it has accepted the tile;
        // after a refusal it still belongs to this code. The size is read before release gives the
        // data away.
        if (dtStatusFailed(s.mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
    }
    s.query.reset(dtAllocNavMeshQuery());
    s.query->init(s.mesh.get(), kQueryNodes);
    // The holes are cut where the obstacles stand now.
    for (ObstacleRecord& record : s.obstacles)
        markCarved(record);
    // Room for twice the present agents, at least 64: 20 agents give 64, 50 give 100.
    makeCrowd(std::max(64, static_cast<int>(s.agents.size()) * 2));
    return true;
}

// No tile is touched here; the next updateObstacles sees a new record and cuts its hole.
void Navigation::addObstacle(NavMeshObstacle& obstacle) { state_->obstacles.push_back({&obstacle}); }

void Navigation::removeObstacle(NavMeshObstacle& obstacle) {
    State& s = *state_;
    auto found = std::find_if(s.obstacles.begin(), s.obstacles.end(),
                              [&](const ObstacleRecord& record) { return record.obstacle == &obstacle; });
    if (found == s.obstacles.end()) return;
    // Copied because erasing invalidates the iterator, and the bounds are still needed.
    const ObstacleRecord record = *found;
    s.obstacles.erase(found);
    // The hole closes where it was, at the next update: a scene being unloaded takes its
    // obstacles and its surface together, and nothing is rebuilt for them.
    if (record.carved && s.builder && s.mesh) s.builder->tilesTouching(record.min, record.max, s.closedTiles);
}

// Obstacles whose outline moved past their threshold (or that are new) cut their holes again:
// the tiles they left and the tiles they reached are rebuilt with every obstacle's current box.
void Navigation::updateObstacles() {
    State& s = *state_;
    if (!s.mesh || !s.builder) return;
    std::vector<std::pair<int, int>> tiles;
    // Takes over the cells of removed obstacles and empties the list, so each is handled once.
    tiles.swap(s.closedTiles);
    for (ObstacleRecord& record : s.obstacles) {
        float min[3], max[3];
        const CarveBox now = carveOf(*record.obstacle, min, max);
        // A negative threshold counts as 0, where any change at all cuts the hole again.
        const float threshold = std::max(record.obstacle->moveThreshold, 0.0f);
        // Movement is measured from the last cut, not the last update, so slow drift adds up: at
        // 0.04 m per update and a threshold of 0.1 the third update cuts again.
        if (record.carved && !outlineMoved(record.carve, now, threshold)) continue;
        // The old bounds have to be read before markCarved overwrites them.
        if (record.carved) s.builder->tilesTouching(record.min, record.max, tiles);
        s.builder->tilesTouching(min, max, tiles);
        markCarved(record);
    }
    rebuildTiles(tiles);
}

void Navigation::rebuildTiles(std::vector<std::pair<int, int>>& tiles) {
    State& s = *state_;
    if (tiles.empty() || !s.mesh || !s.builder) return;
    // Neighbouring obstacles can list the same tile, and unique drops only adjacent duplicates,
    // hence the sort.
    std::sort(tiles.begin(), tiles.end());
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    // Every obstacle's box is needed, not just those that moved, since a tile is carved afresh
    // from its static half.
    const std::vector<CarveBox> carves = carvesOf(s.obstacles);
    for (auto [x, y] : tiles) {
        TileData tile;
        // False means the tile in the mesh is already the right one, so it must stay.
        if (!s.builder->rebuild(x, y, carves, tile)) continue;
        // The old tile goes first because Detour refuses to add one where another still lies.
        if (dtTileRef old = s.mesh->getTileRefAt(x, y, 0)) s.mesh->removeTile(old, nullptr, nullptr);
        // Nothing walkable was left, so the cell stays empty.
        if (!tile.data) continue;
        const int size = tile.size;
        unsigned char* data = tile.release();
        if (dtStatusFailed(s.mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
    }
}

bool Navigation::samplePosition(const Vector3& point, float maxDistance, uint32_t areaMask, NavMeshHit& hit) {
    State& s = *state_;
    // Written as a negation so that a NaN distance is refused as well.
    if (!ensureMesh() || !(maxDistance >= 0)) return false;
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtQueryFilter filter;
    // The default filter does not select by area; the mask is applied in NearestOnAreas.
    NearestOnAreas nearest(*s.query, center, areaMask);
    s.query->queryPolygons(center, extents, &filter, &nearest);
    // The box searched reaches further at its corners than maxDistance. With 2 m, a point 1.5 m
    // off in both x and z lies inside the box, but its squared distance of 4.5 exceeds 4 and it is
    // refused. The hit is left untouched then.
    if (!nearest.best || nearest.bestDistance > maxDistance * maxDistance) return false;
    hit.position = {nearest.point[0], nearest.point[1], nearest.point[2]};
    hit.distance = std::sqrt(nearest.bestDistance);
    hit.area = nearest.area;
    return true;
}

NavMeshPathStatus Navigation::calculatePath(const Vector3& from, const Vector3& to, uint32_t areaMask,
                                            std::vector<Vector3>& corners) {
    State& s = *state_;
    corners.clear();
    if (!ensureMesh()) return NavMeshPathStatus::Invalid;
    dtQueryFilter filter;
    // Here the mask has to become polygon flags, because findNearestPoly and findPath choose
    // polygons through the filter.
    filter.setIncludeFlags(flagsOfAreaMask(areaMask));
    const float start[3] = {from.x, from.y, from.z}, end[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startPoint[3], endPoint[3];
    s.query->findNearestPoly(start, kPathExtents, &filter, &startRef, startPoint);
    s.query->findNearestPoly(end, kPathExtents, &filter, &endRef, endPoint);
    // Both ends must lie near a permitted polygon; the path then runs between the placed points,
    // not the ones passed in.
    if (!startRef || !endRef) return NavMeshPathStatus::Invalid;
    std::vector<dtPolyRef> path(kMaxPathPolys);
    int count = 0;
    const dtStatus status =
        s.query->findPath(startRef, endRef, startPoint, endPoint, &filter, path.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return NavMeshPathStatus::Invalid;
    // The last polygon is compared as well because a path longer than the buffer is cut off, and
    // it then ends somewhere other than the goal's polygon.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || path[static_cast<size_t>(count - 1)] != endRef;
    // A partial path ends at the reachable point nearest the goal.
    float goal[3];
    dtVcopy(goal, endPoint);
    if (partial) s.query->closestPointOnPoly(path[static_cast<size_t>(count - 1)], endPoint, goal, nullptr);
    std::vector<float> points(static_cast<size_t>(kMaxPathPolys) * 3);
    int pointCount = 0;
    // Turns the polygon chain into corners, from the placed start to the goal chosen above.
    s.query->findStraightPath(startPoint, goal, path.data(), count, points.data(), nullptr, nullptr, &pointCount,
                              kMaxPathPolys);
    for (int i = 0; i < pointCount; ++i)
        corners.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2]});
    return partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

// Compares the file with the scene as it stands now, without building or replacing the mesh. With
// no surface, scene, content root or file, the check comes back with its initial state.
BakedMeshCheck Navigation::checkBakedFile() {
    State& s = *state_;
    BakedMeshCheck check;
    NavMeshSurface* surface = activeSurface(s.engine);
    if (!surface || !surface->object().scene() || s.contentRoot.empty()) return check;
    check.file = bakedFileFor(s.contentRoot, surface->object().scene()->path);
    std::error_code ec;
    if (!std::filesystem::exists(check.file, ec)) return check;
    BakedMesh baked;
    if (!readBakedMesh(check.file, baked, check.reason)) {
        check.state = BakedMeshState::Unreadable;
        return check;
    }
    // Hashes the same three things as ensureMesh. The two must stay in step, or a file reported
    // fresh here would be turned down there.
    const uint64_t hash =
        geometryHash(collectGeometry(s.engine, *surface), settingsOf(*surface), carvesOf(s.obstacles));
    check.state = baked.geometryHash == hash ? BakedMeshState::Fresh : BakedMeshState::Stale;
    if (check.state == BakedMeshState::Stale) check.reason = "the scene's geometry or settings changed since it was baked";
    return check;
}

bool Navigation::writeBakedFile(std::filesystem::path& written, std::string& error) {
    State& s = *state_;
    if (!ensureMesh()) {
        error = "no navigation mesh: the scene has no active NavMeshSurface or no walkable geometry";
        return false;
    }
    if (s.contentRoot.empty() || s.scenePath.empty()) {
        error = "the scene has no file to bake beside";
        return false;
    }
    BakedMesh baked;
    // The hash taken when the mesh was built, not a new one.
    baked.geometryHash = s.hash;
    baked.params = *s.mesh->getParams();
    const dtNavMesh& mesh = *s.mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        TileData copy;
        copy.x = tile->header->x;
        copy.y = tile->header->y;
        copy.size = tile->dataSize;
        // A copy is needed because the mesh goes on owning its data while TileData owns what it
        // holds. It comes from dtAlloc, the counterpart of the dtFree used on tile data.
        copy.data = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(tile->dataSize), DT_ALLOC_PERM));
        std::memcpy(copy.data, tile->data, static_cast<size_t>(tile->dataSize));
        baked.tiles.push_back(std::move(copy));
    }
    // Set before writing, so the caller has the path even when the write fails.
    written = bakedFileFor(s.contentRoot, s.scenePath);
    return writeBakedMesh(written, baked, error);
}

// Shows the mesh that exists and does not build one, so a pending change is not seen yet.
void Navigation::forEachPolygon(const std::function<void(std::span<const Vector3>, int)>& visit) const {
    if (!state_->mesh) return;
    const dtNavMesh& mesh = *state_->mesh;
    std::vector<Vector3> corners;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are links between two points and have no surface to show.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            corners.clear();
            for (int v = 0; v < poly.vertCount; ++v) {
                // Vertices are packed as three floats, so index 5 starts at float 15.
                const float* at = &tile->verts[poly.verts[v] * 3];
                corners.push_back({at[0], at[1], at[2]});
            }
            // The corners share one buffer that the next polygon overwrites; a visitor that wants
            // to keep them must copy them.
            visit(corners, poly.getArea());
        }
    }
}

} // namespace seaside
