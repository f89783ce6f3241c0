// Navigation: building the tiled mesh of a 200 x 200 m level with 500 obstacles through the
// engine (scene walk, geometry hash, Recast per tile, Detour mesh and crowd) beside the same
// triangles run through Recast and Detour directly; and a frame of 500 agents walking across it
// (the engine's frame: steering, the crowd, writing the objects) beside Detour's crowd update
// called directly for the same agents; and a carving obstacle moving over the level, each move
// rebuilding the tiles under it.
#include "bench_ratio.h"

#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/mesh_collider.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace seaside;

namespace {

// The settings below feed both RawBuilder and EngineLevel, so the two builds work to the same
// voxel size, agent and tile grid. Changing a value in only one of the two would make their ratio
// meaningless.
constexpr float kHalfSize = 100.0f;
constexpr int kObstacles = 500;
constexpr int kAgents = 500;
constexpr float kCellSize = 0.3f, kCellHeight = 0.2f, kRadius = 0.5f, kHeight = 2.0f, kClimb = 0.4f, kSlope = 45.0f;
// Counted in cells, not metres: 64 cells of 0.3 m make a tile 19.2 m wide.
constexpr int kTileSize = 64;
constexpr float kFrame = 1.0f / 60.0f;

// Each three entries of triangles index this mesh's own vertices, starting at 0; RawBuilder shifts
// them when it joins the meshes.
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
};

// The floor and 500 boxes of 1..4 m turned about y, in world space, clockwise from above.
std::vector<Mesh> level() {
    // The floor goes first and alone reaches ±100 m, so it sets the level's bounds in x and z.
    std::vector<Mesh> meshes;
    meshes.push_back({{{-kHalfSize, 0, -kHalfSize}, {-kHalfSize, 0, kHalfSize}, {kHalfSize, 0, kHalfSize}, {kHalfSize, 0, -kHalfSize}},
                      {0, 1, 2, 0, 2, 3}});
    // The fixed seed gives every call the same boxes, which is what lets the engine and the raw
    // builder be compared although each calls this function for itself.
    std::mt19937 random(5);
    // Box centres stay 5 m inside the floor's edge. The largest box, 4 by 4 m, reaches at most
    // 2.83 m from its centre, so none overhangs whatever its turn.
    std::uniform_real_distribution<float> where(-kHalfSize + 5, kHalfSize - 5), size(1, 4), high(1, 3), turn(0, 3.14159f);
    for (int i = 0; i < kObstacles; ++i) {
        // The draws happen in the order written. Reordering them, or adding one, changes all the
        // boxes that follow.
        const float x = where(random), z = where(random), w = size(random) * 0.5f, d = size(random) * 0.5f,
                    h = high(random), a = turn(random);
        const float c = std::cos(a), s = std::sin(a);
        Mesh box;
        // The bits of k choose the corner: bit 0 the x side, bit 1 the z side, bit 2 top or
        // bottom. Corner 5 (binary 101) is thus +w, -d, at the top. The triangle list below
        // depends on this numbering, with 4 to 7 as the top face.
        for (int k = 0; k < 8; ++k) {
            const float lx = (k & 1) ? w : -w, lz = (k & 2) ? d : -d;
            box.vertices.push_back({x + lx * c - lz * s, (k & 4) ? h : 0.0f, z + lx * s + lz * c});
        }
        // Top, then the sides (bottom left out: it lies on the floor).
        box.triangles = {4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 1, 5, 7, 1, 7, 3, 3, 7, 6, 3, 6, 2, 2, 6, 4, 2, 4, 0};
        meshes.push_back(std::move(box));
    }
    return meshes;
}

// ---- The baseline: Recast and Detour called directly -------------------------------------------

struct RawMesh {
    // Owned here and freed with the struct, together with the tile buffers handed over to it. It
    // is passed about by unique_ptr so that it is freed once.
    dtNavMesh* mesh = nullptr;
    ~RawMesh() { dtFreeNavMesh(mesh); }
};

// Joins all the meshes into one vertex and index buffer on construction, then build() runs Recast
// for each tile and adds the results to a new Detour mesh. build() changes no member, so one
// builder can serve repeated timed builds.
class RawBuilder {
public:
    explicit RawBuilder(const std::vector<Mesh>& meshes) {
        for (const Mesh& m : meshes) {
            // Taken before this mesh's vertices are appended, so it is the offset its indices
            // need. The floor has 4 vertices, so index 0 of the first box becomes 4.
            const int first = static_cast<int>(vertices_.size() / 3);
            for (const Vector3& v : m.vertices)
                vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
            for (int32_t t : m.triangles)
                triangles_.push_back(first + t);
        }
        rcCalcBounds(vertices_.data(), static_cast<int>(vertices_.size() / 3), min_, max_);
        tileWorld_ = kTileSize * kCellSize;
        // The 200 m side divided by 19.2 m gives 10.4, rounded up to 11 tiles; the last row and
        // column reach past the floor.
        tilesX_ = static_cast<int>(std::ceil((max_[0] - min_[0]) / tileWorld_));
        tilesY_ = static_cast<int>(std::ceil((max_[2] - min_[2]) / tileWorld_));
    }

    std::unique_ptr<RawMesh> build() const {
        auto raw = std::make_unique<RawMesh>();
        raw->mesh = dtAllocNavMesh();
        dtNavMeshParams params{};
        rcVcopy(params.orig, min_);
        params.tileWidth = params.tileHeight = tileWorld_;
        // Finds the smallest power of two that holds all the tiles. For 11 x 11 = 121 tiles, bits
        // ends at 7, giving room for 128 tiles and 1 << 15 = 32,768 polygons in each. Tile and
        // polygon bits share 22 bits of Detour's 32-bit reference, which leaves the 10 salt bits
        // that init demands.
        int bits = 0;
        while ((1 << bits) < tilesX_ * tilesY_)
            ++bits;
        params.maxTiles = 1 << bits;
        params.maxPolys = 1 << (22 - bits);
        raw->mesh->init(&params);
        for (int y = 0; y < tilesY_; ++y)
            for (int x = 0; x < tilesX_; ++x) {
                unsigned char* data = nullptr;
                int size = 0;
                // DT_TILE_FREE_DATA passes the buffer to the mesh, which frees it later, so it
                // must not be freed here. A tile without polygons returns false and leaves its
                // place in the grid empty.
                if (tile(x, y, data, size)) raw->mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr);
            }
        return raw;
    }

private:
    // Builds the tile at grid position (tx, ty) from voxels to Detour data. It returns true only
    // when Detour made the data; the buffer then belongs to the caller.
    bool tile(int tx, int ty, unsigned char*& data, int& size) const {
        // False switches off the context's logging and timers, so they add nothing to the measured
        // time.
        rcContext ctx(false);
        rcConfig cfg{};
        cfg.cs = kCellSize;
        cfg.ch = kCellHeight;
        cfg.walkableSlopeAngle = kSlope;
        // Recast wants these limits in whole cells. Height and radius round up and climb rounds
        // down, so rounding never admits a place the agent doesn't fit: 2 m becomes 10 cells, a
        // 0.4 m climb 2, and a 0.5 m radius 2 cells (0.6 m).
        cfg.walkableHeight = static_cast<int>(std::ceil(kHeight / cfg.ch));
        cfg.walkableClimb = static_cast<int>(std::floor(kClimb / cfg.ch));
        cfg.walkableRadius = static_cast<int>(std::ceil(kRadius / cfg.cs));
        cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
        cfg.maxSimplificationError = 1.3f;
        cfg.minRegionArea = 64;
        cfg.mergeRegionArea = 400;
        cfg.maxVertsPerPoly = 6;
        cfg.tileSize = kTileSize;
        // The tile is voxelised with a margin of 2 + 3 = 5 cells, or 1.5 m, on each side, making
        // the grid 74 cells wide. Erosion and region building then see the neighbouring ground;
        // without it the tile's edge would be eroded like a real border and gaps would open
        // between tiles.
        cfg.borderSize = cfg.walkableRadius + 3;
        cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
        cfg.detailSampleDist = cfg.cs * 6;
        cfg.detailSampleMaxError = cfg.ch;
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        cfg.bmin[0] = min_[0] + tx * tileWorld_ - border;
        cfg.bmin[1] = min_[1];
        cfg.bmin[2] = min_[2] + ty * tileWorld_ - border;
        cfg.bmax[0] = min_[0] + (tx + 1) * tileWorld_ + border;
        cfg.bmax[1] = max_[1] + kHeight;
        cfg.bmax[2] = min_[2] + (ty + 1) * tileWorld_ + border;

        std::vector<int> tris;
        // Every tile goes through all 5,002 triangles (2 for the floor, 10 for each box) and keeps
        // those near it, so the later stages handle only a small share of the level.
        for (size_t t = 0; t < triangles_.size(); t += 3) {
            float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
            for (int k = 0; k < 3; ++k) {
                const float* v = &vertices_[static_cast<size_t>(triangles_[t + k]) * 3];
                lo[0] = std::min(lo[0], v[0]);
                lo[1] = std::min(lo[1], v[2]);
                hi[0] = std::max(hi[0], v[0]);
                hi[1] = std::max(hi[1], v[2]);
            }
            // Slot 1 of lo and hi holds z, hence the comparison with index 2 of the bounds. The
            // test uses bounding boxes and may keep a triangle that misses the tile; rasterising
            // clips it away.
            if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2]) continue;
            tris.insert(tris.end(), {triangles_[t], triangles_[t + 1], triangles_[t + 2]});
        }
        const int nt = static_cast<int>(tris.size() / 3);
        std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
        const int nv = static_cast<int>(vertices_.size() / 3);
        // Winding matters here: Recast takes the normal from the vertex order, and only triangles
        // facing up within the slope limit become walkable. The others keep the 0 the array was
        // filled with.
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices_.data(), nv, tris.data(), nt, areas.data());
        rcHeightfield* hf = rcAllocHeightfield();
        rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
        rcRasterizeTriangles(&ctx, vertices_.data(), nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb);
        // The three filters work on the solid spans and must run before the compact field is
        // built, since that copies only what they leave walkable. Once it exists the heightfield
        // is no longer needed and is freed.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
        rcFreeHeightField(hf);
        // Pulls the walkable area back from walls and drops by the agent's radius, so that the
        // agent's centre may stand anywhere on the finished mesh. It has to precede the regions,
        // which are formed from what remains.
        rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
        // The monotone partition needs no distance field, which is why none is built before it.
        // The border size keeps the margin cells out of the regions and so out of the polygons.
        rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
        rcContourSet* cset = rcAllocContourSet();
        rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
        bool made = false;
        if (pmesh->npolys > 0) {
            // Detour's default filter passes only polygons sharing a flag bit with its include
            // mask. Left at 0, the flags would hide every polygon from the crowd's queries.
            for (int i = 0; i < pmesh->npolys; ++i) {
                pmesh->areas[i] = 0;
                pmesh->flags[i] = 1;
            }
            dtNavMeshCreateParams params{};
            params.verts = pmesh->verts;
            params.vertCount = pmesh->nverts;
            params.polys = pmesh->polys;
            params.polyAreas = pmesh->areas;
            params.polyFlags = pmesh->flags;
            params.polyCount = pmesh->npolys;
            params.nvp = pmesh->nvp;
            params.detailMeshes = dmesh->meshes;
            params.detailVerts = dmesh->verts;
            params.detailVertsCount = dmesh->nverts;
            params.detailTris = dmesh->tris;
            params.detailTriCount = dmesh->ntris;
            // These three are in metres, unlike the cell counts in cfg.
            params.walkableHeight = kHeight;
            params.walkableRadius = kRadius;
            params.walkableClimb = kClimb;
            params.tileX = tx;
            params.tileY = ty;
            rcVcopy(params.bmin, pmesh->bmin);
            rcVcopy(params.bmax, pmesh->bmax);
            params.cs = cfg.cs;
            params.ch = cfg.ch;
            params.buildBvTree = true;
            made = dtCreateNavMeshData(&params, &data, &size);
        }
        // The created data holds its own copy of everything, so the intermediate meshes can go.
        // Tiles with no polygons pass through here too.
        rcFreePolyMeshDetail(dmesh);
        rcFreePolyMesh(pmesh);
        rcFreeContourSet(cset);
        rcFreeCompactHeightfield(chf);
        return made;
    }

    std::vector<float> vertices_;
    std::vector<int> triangles_;
    float min_[3], max_[3];
    float tileWorld_ = 0;
    int tilesX_ = 0, tilesY_ = 0;
};

// ---- The engine's level ---------------------------------------------------------------------------

class EngineLevel {
public:
    // Gives each mesh an object with a collider, its geometry set before the object is woken, then
    // adds one surface with the shared settings. ensureMesh comes last so that the mesh is built
    // from the whole level and the final settings, outside the timed part.
    explicit EngineLevel(int threads) {
        engine.navigation().setBuildThreads(threads);
        for (Mesh& m : level()) {
            SceneObject& object = engine.createDormant("Obstacle", nullptr);
            object.addComponent<MeshCollider>().setMesh(std::move(m.vertices), std::move(m.triangles));
            engine.wake(object);
        }
        NavMeshSurface& surface = engine.createObject("Surface").addComponent<NavMeshSurface>();
        surface.agentRadius = kRadius;
        surface.agentHeight = kHeight;
        surface.stepHeight = kClimb;
        surface.maxSlope = kSlope;
        surface.cellSize = kCellSize;
        surface.cellHeight = kCellHeight;
        surface.tileSize = kTileSize;
        engine.navigation().ensureMesh();
    }
    Engine engine;
};

void BM_EngineNavMeshBuild(benchmark::State& state) {
    EngineLevel level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Both calls sit inside the timed loop, so the building counts whichever of them does it.
        level.engine.navigation().rebuild();
        benchmark::DoNotOptimize(level.engine.navigation().ensureMesh());
    }
    state.counters["tiles"] = level.engine.navigation().tileCount();
}
// The argument is the number of build threads. Real time is measured because the benchmark's CPU
// time covers the main thread only and would miss work done on others.
BENCHMARK(BM_EngineNavMeshBuild)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Joining the meshes happens once, before timing. Each iteration builds a mesh and also frees it,
// as the returned pointer dies at the end of the statement.
void BM_RawRecastBuild(benchmark::State& state) {
    const RawBuilder builder(level());
    for (auto _ : state)
        benchmark::DoNotOptimize(builder.build());
}
BENCHMARK(BM_RawRecastBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- 500 agents crossing the level ----------------------------------------------------------------

// Start and goal of agent i: a grid on the level's west half, each walking to its mirror image.
Vector3 agentStart(int i) {
    // 25 columns by 20 rows cover x from -90 to -3.6 and z from -90 to 81. Agent 26 (column 1, row
    // 1) starts at (-86.4, -81) and walks to (86.4, 81). As x is never 0, no agent starts on its
    // goal.
    const int columns = 25;
    return {-90.0f + static_cast<float>(i % columns) * 3.6f, 0, -90.0f + static_cast<float>(i / columns) * 9.0f};
}
Vector3 agentGoal(int i) { return {-agentStart(i).x, 0, -agentStart(i).z}; }

void BM_EngineAgentsFrame(benchmark::State& state) {
    EngineLevel level(4);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        SceneObject& object = level.engine.createObject("Agent");
        object.transform().setPosition(agentStart(i));
        agents.push_back(&object.addComponent<NavMeshAgent>());
    }
    for (int i = 0; i < kAgents; ++i)
        agents[static_cast<size_t>(i)]->setDestination(agentGoal(i));
    // Half a simulated second before timing starts, so that the first path requests and the
    // speeding up aren't measured. The raw version does the same 30 steps.
    for (int i = 0; i < 30; ++i)
        level.engine.frame(kFrame);
    for (auto _ : state)
        level.engine.frame(kFrame);
}
// A fixed count makes both versions time the same 5 simulated seconds of the crossing; a count
// chosen from the speed of each would compare different stretches of the walk.
BENCHMARK(BM_EngineAgentsFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

// The same agents with the engine's crowd settings, updated by Detour directly; their positions
// are read back as the engine writes them to the objects.
void BM_RawCrowdUpdate(benchmark::State& state) {
    const RawBuilder builder(level());
    std::unique_ptr<RawMesh> mesh = builder.build();
    dtCrowd* crowd = dtAllocCrowd();
    // The crowd keeps a pointer to the mesh, so the mesh must outlive it; dtFreeCrowd at the end
    // runs before the unique_ptr lets go.
    crowd->init(kAgents * 2, kRadius * 2, mesh->mesh);
    dtObstacleAvoidanceParams avoid{};
    avoid.velBias = 0.5f;
    avoid.weightDesVel = 2.0f;
    avoid.weightCurVel = 0.75f;
    avoid.weightSide = 0.75f * (0.4f + 0.6f * 4.0f / 7.0f);
    avoid.weightToi = 2.5f * (0.4f + 0.6f * 4.0f / 7.0f);
    avoid.horizTime = 2.5f;
    avoid.gridSize = 33;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 3;
    // Slot 4 is the one that obstacleAvoidanceType picks below; the two numbers must agree.
    crowd->setObstacleAvoidanceParams(4, &avoid);
    dtCrowdAgentParams params{};
    params.radius = kRadius;
    params.height = kHeight;
    params.maxAcceleration = 8;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = kRadius * 12;
    params.pathOptimizationRange = kRadius * 30;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 4;
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    // Half sizes of the search box. A start or goal may lie in a box or in the strip eroded around
    // it, so each is moved to the nearest polygon within 2 m sideways and 4 m up or down.
    const float extents[3] = {2, 4, 2};
    for (int i = 0; i < kAgents; ++i) {
        const Vector3 s = agentStart(i), g = agentGoal(i);
        const float start[3] = {s.x, s.y, s.z}, goal[3] = {g.x, g.y, g.z};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(start, extents, crowd->getFilter(0), &ref, nearest);
        // Detour hands out the first free slot, so agents added to an empty crowd get 0, 1, 2 and
        // so on; step relies on this when it reads agent i.
        const int index = crowd->addAgent(nearest, &params);
        query->findNearestPoly(goal, extents, crowd->getFilter(0), &ref, nearest);
        crowd->requestMoveTarget(index, ref, nearest);
    }
    std::vector<Vector3> positions(kAgents);
    auto step = [&] {
        crowd->update(kFrame, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const float* p = crowd->getAgent(i)->npos;
            positions[static_cast<size_t>(i)] = {p[0], p[1], p[2]};
        }
    };
    for (int i = 0; i < 30; ++i)
        step();
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(positions.data());
    }
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_RawCrowdUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

// ---- A carving obstacle moving over the level ------------------------------------------------------

// Step i of a crate crossing the level 0.35 m at a time, never where it stood before; and of one
// going to and fro over 7 m, as a cart on its rails does.
Vector3 crossingSpot(int i) { return {-80.0f + 0.35f * static_cast<float>(i), 1.0f, 0.3f}; }
// For k up to 20 the crate moves out, then back: step 20 is at x = -13, step 39 at -19.65 and step
// 40 at -20 again. It therefore keeps returning to spots where it stood before, unlike
// crossingSpot.
Vector3 toAndFroSpot(int i) {
    const int k = i % 40;
    return {-20.0f + 0.35f * static_cast<float>(k < 20 ? k : 40 - k), 1.0f, 0.3f};
}

// One move past the obstacle's threshold: Navigation::update finds it and rebuilds the tiles it
// left and reached (64-cell tiles, 19.2 m; a 2 m crate meets one to four).
void BM_EngineCarveRebuild(benchmark::State& state) {
    EngineLevel level(1);
    const bool toAndFro = state.range(0) == 1;
    SceneObject& crate = level.engine.createObject("Crate");
    crate.transform().setPosition(crossingSpot(0));
    crate.addComponent<NavMeshObstacle>().size = {2, 2, 2};
    Navigation& navigation = level.engine.navigation();
    // Handles the crate's arrival at its first spot before timing, so that the loop measures moves
    // only.
    navigation.update(kFrame);
    // Spot 0 is already taken. In the to-and-fro run the first move is a long jump from x = -80 to
    // -19.65; the others are 0.35 m.
    int step = 1;
    for (auto _ : state) {
        crate.transform().setPosition(toAndFro ? toAndFroSpot(step) : crossingSpot(step));
        navigation.update(kFrame);
        ++step;
    }
}
// After 480 steps the crossing crate is at x = 88, still on the floor; a larger count could run it
// off the edge. For the other run 480 steps are 12 full round trips.
BENCHMARK(BM_EngineCarveRebuild)->ArgName("toAndFro")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(480);

} // namespace

// Each name must match the benchmark's full name, with the suffixes its argument, iteration count
// and real-time setting add; a change to a registration above needs the same change here.
int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"BM_EngineNavMeshBuild/1/real_time", "BM_RawRecastBuild/real_time"},
                                 {"BM_EngineNavMeshBuild/4/real_time", "BM_RawRecastBuild/real_time"},
                                 {"BM_EngineAgentsFrame/iterations:300/real_time", "BM_RawCrowdUpdate/iterations:300/real_time"}});
}
