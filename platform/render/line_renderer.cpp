/*
 * Edits and measures the points of a line. The points are stored in whichever space useWorldSpace
 * names, and worldPosition turns one into world space for length and bounds. Single-point access
 * goes through validIndex, which logs a bad index so that the caller can fall back. Both bounds
 * methods bring the points into the space they need before boxAround fits the box, except that
 * bounds leaves object-space points to the base class.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>
#include <fmt/format.h>

namespace seaside {

void LineRenderer::setPositionCount(int count) {
    // A negative count is raised to 0 first, since the cast would turn -1 into an enormous size.
    // Shrinking drops points from the end.
    positions.resize(static_cast<size_t>(std::max(count, 0)));
}

// The operation is a word such as "setting" that is placed in the logged message.
bool LineRenderer::validIndex(int index, const char* operation) const {
    if (index >= 0 && index < positionCount()) return true;
    Log::error(fmt::format("LineRenderer on '{}': {} point {} is outside its {} points", object().name(),
                           operation, index, positionCount()));
    return false;
}

void LineRenderer::setPosition(int index, const Vector3& position) {
    if (validIndex(index, "setting")) positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::position(int index) const {
    return validIndex(index, "reading") ? positions[static_cast<size_t>(index)] : Vector3::zero();
}

Vector3 LineRenderer::worldPosition(int index) const {
    const Vector3 point = position(index);
    return useWorldSpace ? point : transform().transformPoint(point);
}

float LineRenderer::length() const {
    const int count = positionCount();
    float total = 0;
    // Starting at 1 pairs each point with the one before it, so a line of no points or one point
    // has length 0.
    for (int i = 1; i < count; ++i)
        total += Vector3::distance(worldPosition(i - 1), worldPosition(i));
    // Two points have no separate closing segment; it would only count the same one twice. For (0,
    // 0, 0), (3, 0, 0), (3, 4, 0) the open length is 3 + 4 = 7, and the loop adds 5 to make 12.
    if (loop && count > 2) total += Vector3::distance(worldPosition(count - 1), worldPosition(0));
    return total;
}

Bounds LineRenderer::bounds() const {
    if (!useWorldSpace) return Renderer::bounds();
    std::vector<Vector3> world(positions.size());
    for (int i = 0; i < positionCount(); ++i)
        world[static_cast<size_t>(i)] = worldPosition(i);
    return boxAround(world);
}

Bounds LineRenderer::localBounds() const {
    if (!useWorldSpace) return boxAround(positions);
    // World points are taken back through the transform into a separate list, which leaves the
    // stored points as they were.
    std::vector<Vector3> local(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        local[i] = transform().inverseTransformPoint(positions[i]);
    return boxAround(local);
}

Bounds LineRenderer::boxAround(const std::vector<Vector3>& points) const {
    // Returns before front(), which must not be called on an empty vector, and before the width is
    // added, so a line without points has no size.
    if (points.empty()) return {};
    Vector3 lo = points.front(), hi = lo;
    for (const Vector3& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // A negative width would pull the sides inward, so it is held at 0. With width 0.1, points (0,
    // 0, 0) and (2, 0, 0) give a box from (-0.05, -0.05, -0.05) to (2.05, 0.05, 0.05).
    const float half = std::max(width, 0.0f) * 0.5f;
    const Vector3 grow{half, half, half};
    return Bounds::fromMinMax(lo - grow, hi + grow);
}

void LineRenderer::reflect(TypeBuilder<LineRenderer>& type) {
    type.name("Seaside.Rendering.LineRenderer");
    reflectCommon(type);
    type.field("positions", &LineRenderer::positions).hint("Points of the line, in order");
    type.field("width", &LineRenderer::width).range(0, 1000).hint("Width in world units");
    type.field("lineColor", &LineRenderer::lineColor).hint("Colour along the line");
    type.field("loop", &LineRenderer::loop).hint("Joins the last point back to the first");
    type.field("useWorldSpace", &LineRenderer::useWorldSpace)
        .hint("Points are world positions; off: in the object's own space");
}

} // namespace seaside
