// Builds the tiles of a navigation mesh with Recast in two halves: the static half rasterises the
// geometry of one tile (its triangles and solid boxes, with a border), filters what agents cannot
// stand on and erodes the walkable area by the agent's radius; the carving half cuts the carving
// boxes out of a copy of it (each grown by the radius) and makes Detour tile data. Tiles build
// independently of each other, so the first build shares them among worker threads. A tile
// rebuilt for a carving obstacle keeps its static half, so later rebuilds only carve; a rebuilt
// tile is the very tile a full build with the same boxes makes.
#pragma once

#include "platform/navigation/detail/geometry.h"

#include <DetourNavMesh.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct rcCompactHeightfield;
struct rcConfig;

namespace seaside::navigation {

struct CompactDeleter {
    void operator()(rcCompactHeightfield* chf) const;
};
using CompactField = std::unique_ptr<rcCompactHeightfield, CompactDeleter>;

// Detour tile data, owned until the mesh takes it.
struct TileData {
    int x = 0, y = 0;
    unsigned char* data = nullptr;
    int size = 0;

    TileData() = default;
    TileData(TileData&& other) noexcept { *this = std::move(other); }
    TileData& operator=(TileData&& other) noexcept;
    ~TileData();
    // Hands the data over (to a mesh that frees it).
    unsigned char* release();
};

class TileBuilder {
public:
    TileBuilder(const Geometry& geometry, const BuildSettings& settings);

    bool empty() const { return tilesX_ == 0; }
    int tilesX() const { return tilesX_; }
    int tilesY() const { return tilesY_; }
    // Parameters of a Detour mesh that holds every tile of this grid.
    dtNavMeshParams meshParams() const;
    // Tile data of one grid cell; empty data when nothing walkable lies in it.
    TileData build(int x, int y, std::span<const CarveBox> carves) const;
    // The same tile from its kept static half (made and kept on the first call for the tile).
    // False when the boxes mark the tile's cells as they did at its last rebuild: the tile made
    // then is the tile, and `tile` is left empty.
    bool rebuild(int x, int y, std::span<const CarveBox> carves, TileData& tile);
    // Every tile, on up to `threads` workers (1: on this thread), in grid order.
    std::vector<TileData> buildAll(std::span<const CarveBox> carves, int threads) const;
    // The tiles whose area (border included) meets the box on the ground.
    void tilesTouching(const float* min, const float* max, std::vector<std::pair<int, int>>& tiles) const;

private:
    void configure(int x, int y, rcConfig& cfg) const;
    // The tile's rasterised, filtered and eroded field; null when nothing lies in it.
    CompactField rasterise(int x, int y) const;
    void markCarves(rcCompactHeightfield& field, std::span<const CarveBox> carves) const;
    // Regions, contours, polygons and their detail of a carved field, as Detour tile data.
    TileData finish(int x, int y, rcCompactHeightfield& field) const;

    const Geometry& geometry_;
    BuildSettings settings_;
    float min_[3] = {}, max_[3] = {};
    float tileWorld_ = 0;
    int borderCells_ = 0;
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<float> triangleBounds_; // minX, minZ, maxX, maxZ per triangle
    // The tiles rebuilt so far, in grid order: the static half, the marks of the tile now in the
    // mesh, and the tiles made for earlier marks, kept while they fit in kKeptTileBytes (the
    // first ones stay: an obstacle's round trip keeps finding them).
    struct Made {
        uint64_t hash = 0;
        std::vector<unsigned char> marks;
        std::vector<unsigned char> data; // empty: nothing walkable was left
    };
    struct Kept {
        bool made = false, carved = false;
        CompactField field; // null: nothing walkable lies in the tile
        std::vector<unsigned char> marks;
        std::vector<Made> tiles;
    };
    static constexpr size_t kKeptTileBytes = size_t{16} << 20;
    size_t keptBytes_ = 0;
    std::vector<Kept> kept_;
};

} // namespace seaside::navigation
