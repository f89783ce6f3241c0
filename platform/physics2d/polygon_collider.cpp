/*
 * Turns a list of outline points into convex parts. The points are first stripped of repeated and
 * collinear corners and put in counter-clockwise order, because the convexity and ear tests read
 * the sign of a cross product and depend on that direction. A convex outline with few enough
 * corners then goes through whole, and any other is cut into triangles. When the cutting fails
 * midway, the triangles already added are taken back, so a failed outline leaves nothing behind.
 */
#include "platform/physics2d/polygon_collider.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cmath>

namespace seaside {
namespace {

constexpr int kMaxConvexCorners = 8;
constexpr float kCollinear = 1e-7f;

// Twice the signed area of the triangle, positive when c lies to the left of the line from a to b:
// (0,0), (1,0), (0,1) gives 1, and swapping the last two gives -1.
float cross(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Expects a, b, c counter-clockwise. A point on an edge counts as inside, so a corner that merely
// touches a candidate ear blocks it.
bool insideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Counter-clockwise outline without repeated or collinear corners.
std::vector<Vector2> cleanOutline(const std::vector<Vector2>& points) {
    std::vector<Vector2> outline;
    for (const Vector2& p : points)
        if (outline.empty() || (p - outline.back()).length() > 1e-6f) outline.push_back(p);
    // The loop above compares list neighbours only; this drops a closing point that repeats the
    // first one.
    while (outline.size() > 1 && (outline.front() - outline.back()).length() <= 1e-6f)
        outline.pop_back();
    // Removing a corner gives its neighbours new triangles, so the scan starts over after each
    // removal until a full pass finds nothing.
    bool removed = true;
    while (removed && outline.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < outline.size(); ++i) {
            const size_t n = outline.size();
            if (std::abs(cross(outline[(i + n - 1) % n], outline[i], outline[(i + 1) % n])) <= kCollinear) {
                outline.erase(outline.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
    // Shoelace sum, twice the signed area: a counter-clockwise unit square gives 2, a clockwise
    // one -2 and is reversed.
    double area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[(i + 1) % outline.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (area < 0) std::reverse(outline.begin(), outline.end());
    return outline;
}

bool isConvex(const std::vector<Vector2>& outline) {
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i)
        if (cross(outline[i], outline[(i + 1) % n], outline[(i + 2) % n]) < 0) return false;
    return true;
}

// Ear clipping; false when the outline crosses itself (no ear is left to cut).
bool triangulate(std::vector<Vector2> outline, std::vector<Shape2D>& parts) {
    while (outline.size() > 3) {
        const size_t n = outline.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i) {
            const Vector2 a = outline[(i + n - 1) % n], b = outline[i], c = outline[(i + 1) % n];
            // A reflex or nearly flat corner cannot be an ear.
            if (cross(a, b, c) <= kCollinear) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                // The triangle's own corners lie on its border and would count as inside, so they
                // are left out.
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
                empty = !insideTriangle(outline[j], a, b, c);
            }
            if (!empty) continue;
            // Each cut removes one corner, so an outline of 5 corners ends as 3 triangles: two cut
            // here and the remainder added after the loop.
            parts.push_back(Shape2D{.corners = {a, b, c}});
            outline.erase(outline.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) return false;
    }
    if (cross(outline[0], outline[1], outline[2]) <= kCollinear) return false;
    parts.push_back(Shape2D{.corners = outline});
    return true;
}

} // namespace

void PolygonCollider2D::convexParts(std::vector<Shape2D>& parts) const {
    std::vector<Vector2> outline = cleanOutline(points);
    for (Vector2& p : outline)
        p = p + offset;
    // The list may already hold parts from before this call; remembering its length lets a failure
    // remove only the ones added here.
    const size_t first = parts.size();
    bool ok = outline.size() >= 3;
    // A convex outline of 9 corners is over the limit and becomes 7 triangles.
    if (ok && isConvex(outline) && outline.size() <= kMaxConvexCorners)
        parts.push_back(Shape2D{.corners = outline});
    else if (ok)
        ok = triangulate(outline, parts);
    if (!ok) {
        parts.resize(first);
        Log::error("PolygonCollider2D on '" + object().name() + "': points " +
                   "must outline an area without crossing edges; the collider has no shape");
    }
}

// Uses the raw points, not the cleaned outline, so making a key needs no geometry work. Four
// points give 10 values.
void PolygonCollider2D::shapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {offset.x, offset.y});
    for (const Vector2& p : points)
        key.insert(key.end(), {p.x, p.y});
}

void PolygonCollider2D::reflect(TypeBuilder<PolygonCollider2D>& type) {
    type.name("Seaside.Physics2D.PolygonCollider2D").menu("Physics2D/PolygonCollider2D");
    type.field("offset", &PolygonCollider2D::offset).hint("Moves every point in the object's plane");
    type.field("points", &PolygonCollider2D::points).hint("Corners in order around the outline");
    type.field("isTrigger", &PolygonCollider2D::isTrigger).hint("A volume: reports enter, stay and exit, pushes nothing");
}

} // namespace seaside
