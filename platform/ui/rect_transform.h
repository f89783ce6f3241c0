// RectTransform: the rectangle of an interface element, anchored to its parent's rectangle. With
// the object's local rotation and scale it places the element on the screen.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui.h"

#include <array>
#include <optional>

namespace seaside {

class RectTransform : public Component {
public:
    // Fractions of the parent's rectangle; equal anchors pin a point, apart they stretch.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point the element turns and scales about, as a fraction of its own rectangle.
    Vector2 pivot{0.5f, 0.5f};
    // Size beyond the anchors' span, in reference pixels (the whole size for pinned anchors).
    Vector2 sizeDelta{100, 100};
    // The pivot relative to the anchors' reference point (the anchors' span at the pivot).
    Vector2 anchoredPosition;

    // The anchored position with the depth, which is the object's local z.
    Vector3 anchoredPosition3D() const;
    void setAnchoredPosition3D(const Vector3& position);

    // The canvas this element is laid out in: the nearest enabled one on its object or above.
    // Canvases nest as roots of their own: the layout stops at the nearest.
    Canvas* canvas() const;
    // Placement in a parent rectangle, with the object's local rotation and scale.
    RectPlacement placementIn(const Rect& parentRect) const;
    // Own rectangle relative to the pivot, in reference pixels. The RectTransform on a canvas's
    // own object is driven by it: the whole canvas, pivot in the middle. Outside every canvas
    // the parent counts as a point.
    Rect rect() const;
    // From the element's plane to screen pixels; none outside every canvas.
    std::optional<Affine3> planeToScreen() const;
    // Corners on the screen: bottom-left, top-left, top-right, bottom-right.
    std::optional<std::array<Vector2, 4>> screenCorners() const;
    // The screen box around the corners, in pixels.
    std::optional<Rect> screenRect() const;

    static void reflect(TypeBuilder<RectTransform>& type);

private:
    struct Layout {
        Canvas* canvas = nullptr;
        Rect rect;
        Affine3 toScreen;
    };
    Layout layout() const;
};

} // namespace seaside
