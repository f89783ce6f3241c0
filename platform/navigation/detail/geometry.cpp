/*
 * Gathers triangles and solid boxes into flat arrays, measures the space they fill and condenses
 * them, with the build settings and the carving boxes, into one 64-bit hash. addTriangle keeps
 * vertices, indices and areas in step, and both bounds and geometryHash read the arrays as they
 * stand. The hash depends on order: the same shapes added in another order hash differently.
 */
#include "platform/navigation/detail/geometry.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace seaside::navigation {
namespace {

class Fnv {
public:
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 1099511628211ull;
        }
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
    uint64_t hash() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

} // namespace

// Gives the triangle three new vertices, shared with no other. With 6 vertices stored, its indices
// are 6, 7 and 8.
void Geometry::addTriangle(const float* a, const float* b, const float* c, uint8_t area) {
    const auto first = static_cast<int32_t>(vertices.size() / 3);
    for (const float* v : {a, b, c})
        vertices.insert(vertices.end(), v, v + 3);
    triangles.insert(triangles.end(), {first, first + 1, first + 2});
    triangleAreas.push_back(area);
}

bool Geometry::bounds(float* min, float* max) const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        min[i] = inf;
        max[i] = -inf;
    }
    auto grow = [&](const float* p) {
        for (int i = 0; i < 3; ++i) {
            min[i] = std::min(min[i], p[i]);
            max[i] = std::max(max[i], p[i]);
        }
    };
    for (int32_t index : triangles)
        grow(&vertices[static_cast<size_t>(index) * 3]);
    for (const SolidBox& box : boxes)
        for (int i = 0; i < 3; ++i) {
            // The three half-extent vectors together reach this far along axis i: (0.7, 0, 0.7)
            // and (-0.7, 0, 0.7) reach 1.4 in x. lo and hi move along axis i alone, so the three
            // rounds together make the full box.
            const float reach = std::abs(box.axes[0][i]) + std::abs(box.axes[1][i]) + std::abs(box.axes[2][i]);
            const float low[3] = {box.center[0], box.center[1], box.center[2]};
            float lo[3] = {low[0], low[1], low[2]}, hi[3] = {low[0], low[1], low[2]};
            lo[i] -= reach;
            hi[i] += reach;
            grow(lo);
            grow(hi);
        }
    return !empty();
}

uint64_t geometryHash(const Geometry& geometry, const BuildSettings& settings, std::span<const CarveBox> carves) {
    Fnv fnv;
    fnv.value(settings.agentRadius);
    fnv.value(settings.agentHeight);
    fnv.value(settings.maxSlope);
    fnv.value(settings.stepHeight);
    fnv.value(settings.cellSize);
    fnv.value(settings.cellHeight);
    fnv.value(settings.tileSize);
    // Counts go in ahead of the arrays, so values cannot slide from one list into the next and
    // hash alike. Structs are fed member by member to keep padding bytes out.
    fnv.value(geometry.vertices.size());
    fnv.bytes(geometry.vertices.data(), geometry.vertices.size() * sizeof(float));
    fnv.value(geometry.triangles.size());
    fnv.bytes(geometry.triangles.data(), geometry.triangles.size() * sizeof(int32_t));
    fnv.bytes(geometry.triangleAreas.data(), geometry.triangleAreas.size());
    fnv.value(geometry.boxes.size());
    for (const SolidBox& box : geometry.boxes) {
        fnv.bytes(box.center, sizeof box.center);
        fnv.bytes(box.axes, sizeof box.axes);
        fnv.value(box.area);
    }
    fnv.value(carves.size());
    for (const CarveBox& carve : carves) {
        fnv.bytes(carve.corners, sizeof carve.corners);
        fnv.value(carve.minY);
        fnv.value(carve.maxY);
    }
    return fnv.hash();
}

} // namespace seaside::navigation
