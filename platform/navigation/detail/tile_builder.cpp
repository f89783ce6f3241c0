/*
 * Turns geometry into Detour tiles with Recast. rasterise makes a tile's static field, already
 * eroded by the agent's radius; markCarves blanks the areas under carving boxes; finish turns the
 * marked field into regions, contours, polygons and packed tile data. build and buildAll run this
 * from scratch, while rebuild keeps the static field and finished tiles so that a moving obstacle
 * costs little. The border around a tile, its cell counts and its world bounds come from the
 * constructor and configure, and all stages must agree on them.
 */
#include "platform/navigation/detail/tile_builder.h"

#include "platform/core/log.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace seaside::navigation {
namespace {

// Detour packs tile and polygon indices into 22 bits of a polygon reference.
constexpr int kMaxTileBits = 14;
constexpr int kRefBits = 22;

// The fewest bits that can number count things: 5 needs 3, 8 needs 3, 9 needs 4, and 1 needs none.
int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count)
        ++bits;
    return bits;
}

// Recast keeps area 0 for "nothing here": navigation area a is Recast area a + 1.
unsigned char recastArea(uint8_t area) { return area == kNotWalkableArea ? RC_NULL_AREA : static_cast<unsigned char>(area + 1); }

// This and the three holders below own one Recast object and free it on any way out of a build,
// early returns included. Copying one would free its object twice.
struct Heightfield {
    rcHeightfield* hf = rcAllocHeightfield();
    ~Heightfield() { rcFreeHeightField(hf); }
};
struct Compact {
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    ~Compact() { rcFreeCompactHeightfield(chf); }
};
struct Contours {
    rcContourSet* cset = rcAllocContourSet();
    ~Contours() { rcFreeContourSet(cset); }
};
struct PolyMesh {
    rcPolyMesh* mesh = rcAllocPolyMesh();
    ~PolyMesh() { rcFreePolyMesh(mesh); }
};
struct DetailMesh {
    rcPolyMeshDetail* mesh = rcAllocPolyMeshDetail();
    ~DetailMesh() { rcFreePolyMeshDetail(mesh); }
};

// Fills the cell columns a box covers, each from where a vertical line enters the box to where
// it leaves it; the top is walkable when the face it leaves through is flat enough.
void rasteriseBox(rcContext& ctx, rcHeightfield& hf, const SolidBox& box, float cosSlope, int mergeClimb) {
    // How far the box reaches from its centre in x and in z, which limits the cells to visit.
    float reach[2];
    for (int i : {0, 2})
        reach[i / 2] = std::abs(box.axes[0][i]) + std::abs(box.axes[1][i]) + std::abs(box.axes[2][i]);
    const float cs = hf.cs, ch = hf.ch;
    // The range is cut to the field, border included. A box wholly outside gives a first cell
    // beyond the last, and the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((box.center[0] - reach[0] - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((box.center[0] + reach[0] - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((box.center[2] - reach[1] - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((box.center[2] + reach[1] - hf.bmin[2]) / cs)));
    float lengthSq[3];
    for (int a = 0; a < 3; ++a)
        lengthSq[a] = box.axes[a][0] * box.axes[a][0] + box.axes[a][1] * box.axes[a][1] + box.axes[a][2] * box.axes[a][2];
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            // The cell's centre relative to the box's centre. This one line stands for the whole
            // column.
            const float px = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs - box.center[0];
            const float pz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs - box.center[2];
            // Along the line (px, y - centre, pz): s_a(y) = (d_a + y * axis_a.y) / |axis_a|^2 in [-1, 1].
            float low = -1e30f, high = 1e30f;
            int exitAxis = -1;
            bool hit = true;
            for (int a = 0; a < 3 && hit; ++a) {
                const float d = px * box.axes[a][0] + pz * box.axes[a][2];
                const float ay = box.axes[a][1];
                // The axis lies level, so a vertical line does not cross its two faces: it runs
                // between them all the way or misses the box. In an upright box this settles x and
                // z and leaves the heights to the third axis.
                if (std::abs(ay) < 1e-9f * lengthSq[a]) {
                    hit = std::abs(d) <= lengthSq[a];
                    continue;
                }
                // The heights where the line crosses the axis's two faces. For an upright axis of
                // 0.5, lengthSq is 0.25 and d is 0, giving -0.5 and 0.5. The swap covers axes that
                // point down.
                float t0 = (-lengthSq[a] - d) / ay, t1 = (lengthSq[a] - d) / ay;
                if (t0 > t1) std::swap(t0, t1);
                low = std::max(low, t0);
                // The line is inside the box from the latest entry to the earliest exit. The axis
                // with the earliest exit owns the top face, which the slope test needs.
                if (t1 < high) {
                    high = t1;
                    exitAxis = a;
                }
            }
            // An entry at or above the exit means that the line passes a corner without going in.
            if (!hit || exitAxis < 0 || low >= high) continue;
            // Heights so far are relative to the box's centre; the field counts from its own
            // floor.
            const float bottom = low + box.center[1] - hf.bmin[1];
            const float top = high + box.center[1] - hf.bmin[1];
            if (top < 0) continue;
            // Rounding outwards keeps thin boxes at least a cell high. With cells of 0.2, a bottom
            // at 0.5 and a top at 1.1 fill cells 2 to 6.
            const int smin = std::clamp(static_cast<int>(std::floor(bottom / ch)), 0, RC_SPAN_MAX_HEIGHT);
            const int smax = std::clamp(static_cast<int>(std::ceil(top / ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
            if (smin >= smax) continue;
            const float* up = box.axes[exitAxis];
            // Cosine of the top face's slope, whichever way its axis points. A face tilted by 30
            // degrees gives 0.866 and passes a 45 degree limit of 0.707. Steeper tops still go in
            // as solid, with no area to walk on.
            const float flat = std::abs(up[1]) / std::sqrt(lengthSq[exitAxis]);
            const unsigned char area = flat >= cosSlope ? recastArea(box.area) : RC_NULL_AREA;
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                      mergeClimb);
        }
}

// Copies the measurements and leaves the array pointers alone; copyField and MarkedField each
// supply their own.
void copySizes(const rcCompactHeightfield& from, rcCompactHeightfield& to) {
    to.width = from.width;
    to.height = from.height;
    to.spanCount = from.spanCount;
    to.walkableHeight = from.walkableHeight;
    to.walkableClimb = from.walkableClimb;
    to.borderSize = from.borderSize;
    to.maxDistance = from.maxDistance;
    to.maxRegions = from.maxRegions;
    rcVcopy(to.bmin, from.bmin);
    rcVcopy(to.bmax, from.bmax);
    to.cs = from.cs;
    to.ch = from.ch;
}

// A copy of a static field for one carve: cells, spans and areas (no distances or regions yet).
bool copyField(const rcCompactHeightfield& from, rcCompactHeightfield& to) {
    copySizes(from, to);
    const size_t cells = static_cast<size_t>(from.width) * static_cast<size_t>(from.height);
    const size_t spans = static_cast<size_t>(from.spanCount);
    // rcAlloc is needed because Recast frees these arrays along with the field. A field without
    // spans asks for one element, so a null pointer means that memory ran out. After a failure,
    // the arrays already made stay with `to` and go when its owner frees it.
    to.cells = static_cast<rcCompactCell*>(rcAlloc(sizeof(rcCompactCell) * cells, RC_ALLOC_PERM));
    to.spans = static_cast<rcCompactSpan*>(rcAlloc(sizeof(rcCompactSpan) * std::max<size_t>(spans, 1), RC_ALLOC_PERM));
    to.areas = static_cast<unsigned char*>(rcAlloc(std::max<size_t>(spans, 1), RC_ALLOC_PERM));
    if (!to.cells || !to.spans || !to.areas) return false;
    std::memcpy(to.cells, from.cells, sizeof(rcCompactCell) * cells);
    std::memcpy(to.spans, from.spans, sizeof(rcCompactSpan) * spans);
    std::memcpy(to.areas, from.areas, spans);
    return true;
}

// The area marks that shape a tile: those of its own cells and of the two rings of border
// cells around them that contours and detail look at (the rest of the border only pads the
// erosion, done before carving).
std::vector<unsigned char> marksInside(const rcCompactHeightfield& field, int border) {
    std::vector<unsigned char> marks;
    // With a border of 6 and 64 cells to a side, the field is 76 wide and this reads cells 4 to
    // 71. Visiting cells in a fixed order makes two results comparable byte by byte.
    const int low = std::max(0, border - 2);
    const int highX = std::min(field.width, field.width - border + 2);
    const int highZ = std::min(field.height, field.height - border + 2);
    for (int z = low; z < highZ; ++z)
        for (int x = low; x < highX; ++x) {
            const rcCompactCell& cell = field.cells[x + z * field.width];
            marks.insert(marks.end(), field.areas + cell.index, field.areas + cell.index + cell.count);
        }
    return marks;
}

// The static field's cells and spans with area marks of its own: carving writes only areas, so a
// tile whose marks come out as before costs no copy of the field.
struct MarkedField {
    rcCompactHeightfield chf;
    // Borrows its arrays, so the static field and the caller's areas must outlive it.
    MarkedField(const rcCompactHeightfield& field, unsigned char* areas) {
        copySizes(field, chf);
        chf.cells = field.cells;
        chf.spans = field.spans;
        chf.areas = areas;
    }
    // Lets go of the borrowed arrays before chf is destroyed, so that it cannot free what belongs
    // to the static field or the caller's vector.
    ~MarkedField() {
        chf.cells = nullptr;
        chf.spans = nullptr;
        chf.areas = nullptr;
    }
    MarkedField(const MarkedField&) = delete;
    MarkedField& operator=(const MarkedField&) = delete;
};

// FNV-1a as a quick first test; rebuild still compares the marks themselves, so two sets with
// equal hashes are not mixed up.
uint64_t hashOf(const std::vector<unsigned char>& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

// The box's outline wound the way rcOffsetPoly grows it (counter-clockwise in x, z).
void counterClockwise(const CarveBox& box, float* outline) {
    // The sign of the shoelace sum tells the winding. The upright outline from carveOf, such as
    // (0,0), (0,1), (1,1), (1,0) in x, z, sums to -2 and is reversed; its ring for leaning boxes
    // sums to a positive value and stays.
    float twiceArea = 0;
    for (int k = 0; k < 4; ++k) {
        const float* a = box.corners[k];
        const float* b = box.corners[(k + 1) % 4];
        twiceArea += a[0] * b[2] - b[0] * a[2];
    }
    for (int k = 0; k < 4; ++k)
        rcVcopy(&outline[k * 3], box.corners[twiceArea >= 0 ? k : 3 - k]);
}

} // namespace

// Frees the tile held so far and takes over the other's data, leaving that one empty. Without the
// self test, a tile assigned to itself would free its own data.
TileData& TileData::operator=(TileData&& other) noexcept {
    if (this != &other) {
        dtFree(data);
        x = other.x;
        y = other.y;
        data = other.data;
        size = other.size;
        other.data = nullptr;
        other.size = 0;
    }
    return *this;
}

// The data must come from Detour's allocator. A moved-from, released or empty tile holds null,
// which dtFree accepts.
TileData::~TileData() { dtFree(data); }

// Hands the data to the caller, who must free it with dtFree or pass it to a mesh that does. Read
// the size first, because it is reset here.
unsigned char* TileData::release() {
    unsigned char* out = data;
    data = nullptr;
    size = 0;
    return out;
}

TileBuilder::TileBuilder(const Geometry& geometry, const BuildSettings& settings)
    : geometry_(geometry), settings_(settings) {
    // Cell sizes are divided by throughout the build, so zero and negative values are raised
    // first.
    settings_.cellSize = std::max(settings_.cellSize, 0.01f);
    settings_.cellHeight = std::max(settings_.cellHeight, 0.01f);
    settings_.tileSize = std::clamp(settings_.tileSize, 16, 1024);
    if (!geometry.bounds(min_, max_)) return;
    tileWorld_ = static_cast<float>(settings_.tileSize) * settings_.cellSize;
    // The border holds the agent's radius in cells plus 3 more. A radius of 0.5 with cells of
    // 0.1667 gives 3 + 3 = 6, and the neighbour's geometry in it lets the erosion and contours
    // match across the tile edge.
    borderCells_ = static_cast<int>(std::ceil(settings_.agentRadius / settings_.cellSize)) + 3;
    // Partial tiles are rounded up: 64 cells of 0.1667 make tiles 10.67 wide, so a level 25 wide
    // needs 3. A level with no width still gets one.
    tilesX_ = std::max(1, static_cast<int>(std::ceil((max_[0] - min_[0]) / tileWorld_)));
    tilesY_ = std::max(1, static_cast<int>(std::ceil((max_[2] - min_[2]) / tileWorld_)));
    if (bitsFor(tilesX_ * tilesY_) > kMaxTileBits) {
        Log::error("Navigation: the level needs " + std::to_string(tilesX_ * tilesY_) +
                   " tiles, more than a mesh holds; raise the surface's cellSize or tileSize");
        // With no tiles, buildAll returns an empty list and rebuild refuses every position.
        tilesX_ = tilesY_ = 0;
        return;
    }
    const size_t count = geometry.triangleAreas.size();
    // Smallest x and z, then largest x and z of each triangle, worked out once so that rasterise
    // can pass over distant triangles cheaply.
    triangleBounds_.resize(count * 4);
    for (size_t t = 0; t < count; ++t) {
        float* b = &triangleBounds_[t * 4];
        b[0] = b[1] = 1e30f;
        b[2] = b[3] = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* v = &geometry.vertices[static_cast<size_t>(geometry.triangles[t * 3 + k]) * 3];
            b[0] = std::min(b[0], v[0]);
            b[1] = std::min(b[1], v[2]);
            b[2] = std::max(b[2], v[0]);
            b[3] = std::max(b[3], v[2]);
        }
    }
}

dtNavMeshParams TileBuilder::meshParams() const {
    dtNavMeshParams params{};
    params.orig[0] = min_[0];
    params.orig[1] = min_[1];
    params.orig[2] = min_[2];
    params.tileWidth = tileWorld_;
    params.tileHeight = tileWorld_;
    // Tile and polygon bits share the 22, which leaves Detour's 32-bit references the 10 bits it
    // needs for salt. With 9 tiles, 4 bits make room for 16 tiles and 2^18 polygons in each; more
    // tiles mean fewer polygons per tile.
    const int tileBits = std::max(1, bitsFor(tilesX_ * tilesY_));
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (kRefBits - tileBits);
    return params;
}

void CompactDeleter::operator()(rcCompactHeightfield* chf) const { rcFreeCompactHeightfield(chf); }

// Derives a tile's Recast settings from its position alone. rasterise and finish both call it, so
// the field and what is built from it use the same cells and border.
void TileBuilder::configure(int tx, int ty, rcConfig& cfg) const {
    const BuildSettings& s = settings_;
    cfg = rcConfig{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so rounding does not let an agent through
    // where it would not fit. With the default settings that is 10 cells high, a climb of 2 and a
    // radius of 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.stepHeight / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells: small isolated regions under 64 cells are dropped, and those under
    // 400 are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = borderCells_;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // The bounds start one border outside the tile. With the default settings, tile 1 begins 10.67
    // from the origin and its field at about 9.67.
    cfg.bmin[0] = min_[0] + static_cast<float>(tx) * tileWorld_ - static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[1] = min_[1];
    cfg.bmin[2] = min_[2] + static_cast<float>(ty) * tileWorld_ - static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] = min_[0] + static_cast<float>(tx + 1) * tileWorld_ + static_cast<float>(cfg.borderSize) * cfg.cs;
    // Room for an agent standing on the highest surface.
    cfg.bmax[1] = max_[1] + s.agentHeight;
    cfg.bmax[2] = min_[2] + static_cast<float>(ty + 1) * tileWorld_ + static_cast<float>(cfg.borderSize) * cfg.cs;
}

// Builds a tile from scratch and keeps nothing, so threads can run it side by side. The field is
// its own, and carves are marked straight into it. A tile without a field comes back with its
// position and no data.
TileData TileBuilder::build(int tx, int ty, std::span<const CarveBox> carves) const {
    const CompactField field = empty() ? nullptr : rasterise(tx, ty);
    if (!field) {
        TileData tile;
        tile.x = tx;
        tile.y = ty;
        return tile;
    }
    markCarves(*field, carves);
    return finish(tx, ty, *field);
}

// True means that the mesh's tile must be replaced by `tile`, or removed when that holds no data.
// False means that the mesh stays as it is: the position lies outside the grid, there is no field,
// nothing changed or memory ran out. It writes to the kept tiles, so calls must not run at the
// same time.
bool TileBuilder::rebuild(int tx, int ty, std::span<const CarveBox> carves, TileData& tile) {
    tile = TileData{};
    if (empty() || tx < 0 || ty < 0 || tx >= tilesX_ || ty >= tilesY_) return false;
    kept_.resize(static_cast<size_t>(tilesX_ * tilesY_));
    Kept& kept = kept_[static_cast<size_t>(ty * tilesX_ + tx)];
    if (!kept.made) {
        kept.field = rasterise(tx, ty);
        // Set even when rasterise gave no field, so a tile without one is not rasterised again at
        // each move.
        kept.made = true;
    }
    if (!kept.field) return false;
    const rcCompactHeightfield& field = *kept.field;
    // Starts again from the uncarved areas, so holes from earlier calls close unless a box still
    // stands there.
    std::vector<unsigned char> areas(field.areas, field.areas + field.spanCount);
    MarkedField marked(field, areas.data());
    markCarves(marked.chf, carves);
    // The same marks make the same tile: the one in the mesh stays, or the one made for these
    // marks before comes back (an obstacle going to and fro).
    std::vector<unsigned char> marks = marksInside(marked.chf, borderCells_);
    // Until the first success carved is false, so the first call goes on even if the marks show no
    // hole.
    if (kept.carved && marks == kept.marks) return false;
    kept.carved = true;
    tile.x = tx;
    tile.y = ty;
    const uint64_t hash = hashOf(marks);
    for (const Made& made : kept.tiles)
        if (made.hash == hash && made.marks == marks) {
            kept.marks = std::move(marks);
            // These marks gave a tile with nothing to walk on before; true with no data has it
            // removed.
            if (made.data.empty()) return true;
            tile.size = static_cast<int>(made.data.size());
            // The kept bytes stay here for the next time. The caller gets a copy from Detour's
            // allocator, as TileData and the mesh free it that way.
            tile.data = static_cast<unsigned char*>(dtAlloc(made.data.size(), DT_ALLOC_PERM));
            if (!tile.data) {
                tile.size = 0;
                kept.carved = false; // nothing went into the mesh: try again at the next move
                return false;
            }
            std::memcpy(tile.data, made.data.data(), made.data.size());
            return true;
        }
    // finish writes region numbers into the spans, and marked.chf shares its spans with the static
    // field, so a full copy is needed here.
    Compact compact;
    if (!copyField(marked.chf, *compact.chf)) {
        kept.carved = false;
        return false;
    }
    tile = finish(tx, ty, *compact.chf);
    const size_t bytes = marks.size() + static_cast<size_t>(tile.size);
    // One budget covers the marks and data of all tiles. Nothing is thrown out once it is full;
    // further results are just not kept and get built again when needed.
    if (keptBytes_ + bytes <= kKeptTileBytes) {
        keptBytes_ += bytes;
        kept.tiles.push_back({hash, marks, std::vector<unsigned char>(tile.data, tile.data + tile.size)});
    }
    // Moved last, since the entry above still copies the marks.
    kept.marks = std::move(marks);
    return true;
}

CompactField TileBuilder::rasterise(int tx, int ty) const {
    const BuildSettings& s = settings_;
    rcContext ctx(false);
    rcConfig cfg;
    configure(tx, ty, cfg);

    Heightfield solid;
    if (!rcCreateHeightfield(&ctx, *solid.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
    // Triangles: those whose box meets the tile, walkable where they face up steeply enough.
    // Not-walkable geometry goes last and keeps its area where it lies on top of other geometry
    // (Recast would otherwise let the walkable area under it win).
    const float cosSlope = std::cos(s.maxSlope / 180.0f * 3.14159265f);
    // Batch 0 holds geometry with walkable areas, batch 1 the not-walkable kind that must go in
    // later.
    std::vector<int> indices[2];
    std::vector<unsigned char> areas[2];
    const size_t count = geometry_.triangleAreas.size();
    for (size_t t = 0; t < count; ++t) {
        const float* b = &triangleBounds_[t * 4];
        // Tested against the bounds with the border, because geometry just outside the tile still
        // shapes its edge.
        if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2]) continue;
        const float* v0 = &geometry_.vertices[static_cast<size_t>(geometry_.triangles[t * 3]) * 3];
        const float* v1 = &geometry_.vertices[static_cast<size_t>(geometry_.triangles[t * 3 + 1]) * 3];
        const float* v2 = &geometry_.vertices[static_cast<size_t>(geometry_.triangles[t * 3 + 2]) * 3];
        const float e0[3] = {v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]};
        const float e1[3] = {v2[0] - v0[0], v2[1] - v0[1], v2[2] - v0[2]};
        const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // The y of the unit normal is the cosine of the slope: a 30 degree ramp gives 0.866 and
        // passes a 45 degree limit, a 60 degree one gives 0.5 and fails. Triangles facing down
        // fail too, and the length test keeps those without area from dividing by zero.
        const bool flat = length > 0 && n[1] / length >= cosSlope;
        const int batch = geometry_.triangleAreas[t] == kNotWalkableArea ? 1 : 0;
        for (int k = 0; k < 3; ++k)
            indices[batch].push_back(geometry_.triangles[t * 3 + k]);
        // Steep triangles go in with no area instead of being dropped, because walls must still
        // block.
        areas[batch].push_back(flat ? recastArea(geometry_.triangleAreas[t]) : RC_NULL_AREA);
    }
    const int vertexCount = static_cast<int>(geometry_.vertices.size() / 3);
    auto rasterise = [&](int batch, int merge) {
        // An empty batch counts as done, so Recast is not called without triangles.
        return areas[batch].empty() ||
               rcRasterizeTriangles(&ctx, geometry_.vertices.data(), vertexCount, indices[batch].data(),
                                    areas[batch].data(), static_cast<int>(areas[batch].size()), *solid.hf, merge);
    };
    if (!rasterise(0, cfg.walkableClimb)) return nullptr;
    for (const SolidBox& box : geometry_.boxes)
        if (box.area != kNotWalkableArea) rasteriseBox(ctx, *solid.hf, box, cosSlope, cfg.walkableClimb);
    // No difference in height is within a threshold of -1, so areas do not merge and the
    // not-walkable mark stands. The passes for batch 0 use the climb, which lets a walkable area
    // win between tops that close.
    if (!rasterise(1, -1)) return nullptr;
    for (const SolidBox& box : geometry_.boxes)
        if (box.area == kNotWalkableArea) rasteriseBox(ctx, *solid.hf, box, cosSlope, -1);

    // What agents cannot stand on: low hanging bits they step over, ledges, low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.hf);
    // Runs after the low hanging filter, which can make spans walkable again; this one and the
    // next then take out those beside a drop or without headroom.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.hf);

    CompactField compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.hf, *compact))
        return nullptr;
    // Pulls the walkable area back from walls and edges by the agent's radius, so a path for its
    // centre keeps its body clear. Done before any carving, it need not be repeated when an
    // obstacle moves.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return nullptr;
    return compact;
}

void TileBuilder::markCarves(rcCompactHeightfield& field, std::span<const CarveBox> carves) const {
    rcContext ctx(false);
    // The field is eroded already: each hole grows by the erosion's reach instead, so agents keep
    // their radius away from the obstacle too.
    const float grow = static_cast<float>(static_cast<int>(std::ceil(settings_.agentRadius / settings_.cellSize))) *
                       settings_.cellSize;
    for (const CarveBox& box : carves) {
        // Growing an outline can turn a corner into two points, so four corners need at most 8 of
        // the 16.
        float outline[4 * 3], grown[16 * 3];
        counterClockwise(box, outline);
        const int count = rcOffsetPoly(outline, 4, grow, grown, 16);
        // Blanks spans between minY and maxY under the grown outline, so floors above and below
        // stay whole. Only areas are written, which MarkedField relies on.
        if (count > 0) rcMarkConvexPolyArea(&ctx, grown, count, box.minY, box.maxY, RC_NULL_AREA, field);
    }
}

// Turns a marked field into packed tile data and writes region numbers into the field on the way.
// A failed step and a tile with nothing to walk on look the same to the caller: position set, no
// data.
TileData TileBuilder::finish(int tx, int ty, rcCompactHeightfield& field) const {
    TileData tile;
    tile.x = tx;
    tile.y = ty;
    const BuildSettings& s = settings_;
    rcContext ctx(false);
    rcConfig cfg;
    configure(tx, ty, cfg);
    // Monotone regions: no distance field and no watershed, several times cheaper for a carve.
    if (!rcBuildRegionsMonotone(&ctx, field, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return tile;

    Contours contours;
    if (!rcBuildContours(&ctx, field, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours.cset)) return tile;
    // No contours means no walkable region, so the tile stays empty.
    if (contours.cset->nconts == 0) return tile;
    PolyMesh poly;
    if (!rcBuildPolyMesh(&ctx, *contours.cset, cfg.maxVertsPerPoly, *poly.mesh)) return tile;
    DetailMesh detail;
    if (!rcBuildPolyMeshDetail(&ctx, *poly.mesh, field, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *detail.mesh))
        return tile;
    if (poly.mesh->npolys == 0) return tile;

    // Back to navigation areas; the polygon flags carry them for the agents' area masks.
    for (int i = 0; i < poly.mesh->npolys; ++i) {
        // Undoes the shift made by recastArea: navigation area 3 was stored as 4 and comes back as
        // 3.
        const int area = poly.mesh->areas[i] == RC_NULL_AREA ? 0 : poly.mesh->areas[i] - 1;
        poly.mesh->areas[i] = static_cast<unsigned char>(area);
        // Flags have 16 bits for 32 areas. Area 3 gets flag 8, while areas 15 to 31 share the top
        // bit and cannot be told apart by flags.
        poly.mesh->flags[i] = static_cast<unsigned short>(1u << std::min(area, 15));
    }

    dtNavMeshCreateParams params{};
    params.verts = poly.mesh->verts;
    params.vertCount = poly.mesh->nverts;
    params.polys = poly.mesh->polys;
    params.polyAreas = poly.mesh->areas;
    params.polyFlags = poly.mesh->flags;
    params.polyCount = poly.mesh->npolys;
    params.nvp = poly.mesh->nvp;
    params.detailMeshes = detail.mesh->meshes;
    params.detailVerts = detail.mesh->verts;
    params.detailVertsCount = detail.mesh->nverts;
    params.detailTris = detail.mesh->tris;
    params.detailTriCount = detail.mesh->ntris;
    // Detour takes these in world units, where Recast took cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.stepHeight;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // The polygon mesh's bounds no longer include the border, so they match the tile's place in
    // the grid.
    rcVcopy(params.bmin, poly.mesh->bmin);
    rcVcopy(params.bmax, poly.mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // Packs everything into one block from Detour's allocator, so the polygon and detail meshes
    // can be freed on return. The block then belongs to tile.
    if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) {
        tile.data = nullptr;
        tile.size = 0;
    }
    return tile;
}

std::vector<TileData> TileBuilder::buildAll(std::span<const CarveBox> carves, int threads) const {
    // Sized up front and not resized afterwards, so the threads can write to different elements
    // without a lock.
    std::vector<TileData> tiles(static_cast<size_t>(tilesX_ * tilesY_));
    std::atomic<int> next{0};
    auto work = [&] {
        // The shared counter hands out each tile once, and a thread that finishes early takes the
        // next. In a grid 3 wide, index 7 is tile x 1, y 2.
        for (int i = next++; i < static_cast<int>(tiles.size()); i = next++)
            tiles[static_cast<size_t>(i)] = build(i % tilesX_, i / tilesX_, carves);
    };
    // At least one worker and no more than there are tiles. The calling thread is one of them, so
    // 4 workers start 3 threads.
    const int workers = std::clamp(threads, 1, std::max(1, static_cast<int>(tiles.size())));
    std::vector<std::thread> pool;
    for (int i = 1; i < workers; ++i)
        pool.emplace_back(work);
    work();
    // The threads use this function's locals by reference, so all must end before it returns.
    for (std::thread& t : pool)
        t.join();
    return tiles;
}

// Appends the tiles whose field, border included, meets the box. It neither clears the list nor
// looks for duplicates, so boxes close together can list a tile twice.
void TileBuilder::tilesTouching(const float* min, const float* max, std::vector<std::pair<int, int>>& tiles) const {
    if (empty()) return;
    const float border = static_cast<float>(borderCells_) * settings_.cellSize;
    // Widening by the border brings in neighbours that see the hole in theirs. With tiles 10.67
    // wide and a border of 1, a box from 9.8 to 10.2 gives 0.82 and 1.05, so tiles 0 and 1. A box
    // far outside the grid gives an empty range.
    const int x0 = std::max(0, static_cast<int>(std::floor((min[0] - border - min_[0]) / tileWorld_)));
    const int x1 = std::min(tilesX_ - 1, static_cast<int>(std::floor((max[0] + border - min_[0]) / tileWorld_)));
    const int y0 = std::max(0, static_cast<int>(std::floor((min[2] - border - min_[2]) / tileWorld_)));
    const int y1 = std::min(tilesY_ - 1, static_cast<int>(std::floor((max[2] + border - min_[2]) / tileWorld_)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            tiles.emplace_back(x, y);
}

} // namespace seaside::navigation
