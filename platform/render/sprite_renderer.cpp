/*
 * Works out how large a sprite's quad is and registers its settings. The local box is built from
 * the drawn size, so both follow the same order of choice: explicit size, unit square without
 * loaded pixels, then picture size.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>

namespace seaside {
namespace {
constexpr float kMinimumPixelsPerUnit = 0.0001f;
} // namespace

Vector2 SpriteRenderer::drawnSize() const {
    // One non-zero side is enough to override the picture: (3, 0) gives width 3 and height 0.
    // Signs are dropped.
    if (size.x != 0 || size.y != 0) return {std::abs(size.x), std::abs(size.y)};
    if (!sprite || !sprite->loaded()) return {1, 1};
    // NaN is tested apart because std::max would return it here; zero and negative values rise to
    // the minimum, so the division below stays finite. A 200 x 50 picture at 100 measures 2 x 0.5.
    const float perUnit = std::isnan(pixelsPerUnit) ? 100 : std::max(pixelsPerUnit, kMinimumPixelsPerUnit);
    return {static_cast<float>(sprite->width()) / perUnit, static_cast<float>(sprite->height()) / perUnit};
}

Bounds SpriteRenderer::localBounds() const {
    const Vector2 drawn = drawnSize();
    return {Vector3::zero(), {drawn.x, drawn.y, 0}};
}

void SpriteRenderer::reflect(TypeBuilder<SpriteRenderer>& type) {
    type.name("Seaside.Rendering.SpriteRenderer");
    reflectCommon(type);
    type.field("sprite", &SpriteRenderer::sprite).hint("Picture (a Texture asset); none: a plain quad");
    type.field("size", &SpriteRenderer::size)
        .hint("Width and height in the object's units; 0, 0: the picture's pixels / pixelsPerUnit");
    type.field("color", &SpriteRenderer::color).hint("Tint over the picture; alpha fades it");
    type.field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .range(kMinimumPixelsPerUnit, 100000)
        .hint("Picture pixels per world unit");
    type.field("sortingOrder", &SpriteRenderer::sortingOrder)
        .hint("Higher orders draw over lower ones; equal orders draw the farther first");
}

} // namespace seaside
