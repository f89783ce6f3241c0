// LineRenderer: a polyline of constant width through a list of points (an aim line, a path
// preview), closed back to its first point when it loops.
#pragma once

#include "platform/render/renderer.h"

#include <vector>

namespace seaside {

class LineRenderer final : public Renderer {
public:
    // Points in world space, or in the object's space when `useWorldSpace` is false.
    std::vector<Vector3> positions;
    // Width in world units; below 0 counts as 0.
    float width = 0.1f;
    // Colour along the line, on top of the material's.
    Color lineColor;
    // Joins the last point back to the first.
    bool loop = false;
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Added points start at the origin.
    void setPositionCount(int count);
    // An index outside 0..positionCount()-1 logs an error naming the object and changes nothing.
    void setPosition(int index, const Vector3& position);
    // The origin (and an error) for an index outside the points.
    Vector3 position(int index) const;
    // The point in world space.
    Vector3 worldPosition(int index) const;
    // Sum of the segment lengths in world space, the closing segment included when it loops.
    float length() const;

    // Around the points, grown by half the width on every side; empty without points.
    Bounds bounds() const override;
    Bounds localBounds() const override;

    static void reflect(TypeBuilder<LineRenderer>& type);

private:
    bool validIndex(int index, const char* operation) const;
    Bounds boxAround(const std::vector<Vector3>& points) const;
};

} // namespace seaside
