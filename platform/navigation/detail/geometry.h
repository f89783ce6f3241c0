// What a navigation mesh is built from: the triangles and solid boxes of a scene's static
// geometry in world space, each with its navigation area, the carving boxes that cut holes, and
// the settings of the build. Plain data, so a bake, a load and a benchmark build the same thing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace seaside::navigation {

// Navigation areas are 0..31; area 1 is never walked.
inline constexpr uint8_t kWalkableArea = 0;
inline constexpr uint8_t kNotWalkableArea = 1;
inline constexpr int kAreaCount = 32;

struct BuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxSlope = 45.0f;  // degrees
    float stepHeight = 0.4f; // the ledge an agent climbs
    float cellSize = 0.1667f;
    float cellHeight = 0.2f;
    int tileSize = 64; // cells along a tile side
};

// An oriented box filled solid: the top of each of its cell columns is the walking surface, so
// nothing walks inside it.
struct SolidBox {
    float center[3];
    float axes[3][3]; // half-extent vectors along the box's own axes
    uint8_t area = kWalkableArea;
};

// A box that cuts a hole through the mesh where it stands (a carving obstacle).
struct CarveBox {
    float corners[4][3]; // its outline on the ground, in order around it
    float minY = 0, maxY = 0;
};

struct Geometry {
    std::vector<float> vertices; // x, y, z per vertex
    std::vector<int32_t> triangles;
    std::vector<uint8_t> triangleAreas; // one per triangle
    std::vector<SolidBox> boxes;

    bool empty() const { return triangles.empty() && boxes.empty(); }
    void addTriangle(const float* a, const float* b, const float* c, uint8_t area);
    // The box around every triangle and box; false when there is nothing.
    bool bounds(float* min, float* max) const;
};

// FNV-1a over the settings, every vertex, triangle, area and box, bit by bit: the same geometry
// gives the same hash in every build and on every run.
// The carving boxes standing when the mesh is made count too: a baked mesh has their holes.
uint64_t geometryHash(const Geometry& geometry, const BuildSettings& settings, std::span<const CarveBox> carves = {});

} // namespace seaside::navigation
