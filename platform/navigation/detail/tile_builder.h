// Builds the tiles of a navigation mesh with Recast: rasterises the geometry of one tile (its
// triangles and solid boxes, with a border), filters what agents cannot stand on, cuts the
// carving boxes out and makes Detour tile data. Tiles build independently of each other, so the
// first build shares them among worker threads.
#pragma once

#include "platform/navigation/detail/geometry.h"

#include <DetourNavMesh.h>

#include <memory>
#include <span>
#include <vector>

namespace seaside::navigation {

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
    // Every tile, on up to `threads` workers (1: on this thread), in grid order.
    std::vector<TileData> buildAll(std::span<const CarveBox> carves, int threads) const;
    // The tiles whose area (border included) meets the box on the ground.
    void tilesTouching(const float* min, const float* max, std::vector<std::pair<int, int>>& tiles) const;

private:
    const Geometry& geometry_;
    BuildSettings settings_;
    float min_[3] = {}, max_[3] = {};
    float tileWorld_ = 0;
    int borderCells_ = 0;
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<float> triangleBounds_; // minX, minZ, maxX, maxZ per triangle
};

} // namespace seaside::navigation
