/*
 * Works out where an interface element lies by walking up to the nearest enabled canvas, then
 * placing each element in its parent's rectangle from the canvas down. layout() does this and
 * yields both the element's rectangle, relative to its own pivot, and the map from its plane to
 * the screen; the rectangle and screen queries read that result. It is computed anew on each call,
 * so a change to an ancestor needs no notification.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

#include <algorithm>

namespace seaside {
namespace {

Canvas* enabledCanvasOn(const SceneObject& object) {
    for (Canvas* canvas : object.getComponents<Canvas>())
        if (canvas->enabled()) return canvas;
    return nullptr;
}

} // namespace

Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition.x, anchoredPosition.y, transform().localPosition().z};
}

// x and y become the anchored position while z goes to the transform, whose local x and y stay as
// they were; placementIn() reads only z from that position.
void RectTransform::setAnchoredPosition3D(const Vector3& position) {
    anchoredPosition = {position.x, position.y};
    Vector3 local = transform().localPosition();
    local.z = position.z;
    transform().setLocalPosition(local);
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* found = enabledCanvasOn(t->object())) return found;
    return nullptr;
}

RectPlacement RectTransform::placementIn(const Rect& parentRect) const {
    const Vector2 anchorLow{parentRect.x + anchorMin.x * parentRect.width,
                            parentRect.y + anchorMin.y * parentRect.height};
    const Vector2 anchorHigh{parentRect.x + anchorMax.x * parentRect.width,
                             parentRect.y + anchorMax.y * parentRect.height};
    // In a parent of 800x600, anchors both at 0.5 span nothing, so a sizeDelta of {200, 100} is
    // the whole size. Anchors at 0 and 1 span the parent, and a sizeDelta of {-20, -20} gives
    // 780x580.
    const Vector2 size = (anchorHigh - anchorLow) + sizeDelta;
    const Vector2 reference{anchorLow.x + (anchorHigh.x - anchorLow.x) * pivot.x,
                            anchorLow.y + (anchorHigh.y - anchorLow.y) * pivot.y};
    RectPlacement placement;
    // The pivot is the rectangle's origin: a pivot of 0.5 and a size of 200x100 give {-100, -50,
    // 200, 100}.
    placement.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    placement.pivotPosition = {reference.x + anchoredPosition.x, reference.y + anchoredPosition.y,
                               transform().localPosition().z};
    placement.rotation = transform().localRotation();
    placement.scale = transform().localScale();
    return placement;
}

RectTransform::Layout RectTransform::layout() const {
    // The elements from the canvas down to this one; objects without a RectTransform between
    // them are plain groups and add nothing.
    std::vector<const RectTransform*> chain;
    Layout result;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // The canvas is looked for before the element is collected, so a RectTransform on the
        // canvas's own object is not placed; the canvas's rectangle stands in for it.
        if ((result.canvas = enabledCanvasOn(t->object()))) break;
        const RectTransform* element = t == &transform() ? this : t->object().getComponent<RectTransform>();
        if (element) chain.push_back(element);
    }
    // Without a canvas the chain is still placed, starting from the default Layout, so rect() has
    // an answer where the screen queries return nothing.
    if (result.canvas) {
        result.rect = result.canvas->rect();
        result.toScreen = result.canvas->toScreen();
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectPlacement placement = (*it)->placementIn(result.rect);
        result.rect = placement.rect;
        // The parent's map stays on the left, so a point is first placed in the parent's plane and
        // then carried on to the screen.
        result.toScreen = result.toScreen * Affine3::placing(placement);
    }
    return result;
}

Rect RectTransform::rect() const {
    return layout().rect;
}

std::optional<Affine3> RectTransform::planeToScreen() const {
    Layout found = layout();
    if (!found.canvas) return std::nullopt;
    return found.toScreen;
}

std::optional<std::array<Vector2, 4>> RectTransform::screenCorners() const {
    const Layout found = layout();
    if (!found.canvas) return std::nullopt;
    const Rect& r = found.rect;
    const Vector3 local[4] = {{r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}};
    std::array<Vector2, 4> corners;
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = found.toScreen.point(local[i]);
        corners[i] = {p.x, p.y};
    }
    return corners;
}

std::optional<Rect> RectTransform::screenRect() const {
    const auto corners = screenCorners();
    if (!corners) return std::nullopt;
    // Starting from a corner rather than zero keeps the screen's origin out of the box. For a
    // turned element the box is larger than the element.
    Vector2 low = (*corners)[0], high = (*corners)[0];
    for (const Vector2& c : *corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

void RectTransform::reflect(TypeBuilder<RectTransform>& type) {
    type.name("Seaside.UI.RectTransform").menu("UI/RectTransform");
    type.field("anchorMin", &RectTransform::anchorMin).hint("Lower-left anchor, as a fraction of the parent");
    type.field("anchorMax", &RectTransform::anchorMax)
        .hint("Upper-right anchor, as a fraction of the parent");
    type.field("pivot", &RectTransform::pivot)
        .hint("Turning and scaling point, as a fraction of the element");
    type.field("sizeDelta", &RectTransform::sizeDelta)
        .hint("Size beyond the anchors' span, reference pixels");
    type.field("anchoredPosition", &RectTransform::anchoredPosition)
        .hint("Pivot relative to the anchors, reference pixels");
}

} // namespace seaside
