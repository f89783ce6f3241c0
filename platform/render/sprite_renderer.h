// SpriteRenderer: a picture on a flat quad facing -z (towards a camera looking along +z), drawn
// see-through in its sorting order: the layers of a 2D scene, signs, decals.
#pragma once

#include "platform/render/renderer.h"
#include "platform/render/texture.h"

#include <cstdint>

namespace seaside {

// The quad lies in the object's x-y plane with its centre on the object's origin; its size in the
// object's units is `size`, or the picture's pixels ÷ `pixelsPerUnit` while `size` is zero, or one
// unit square without a picture.
class SpriteRenderer final : public Renderer {
public:
    // The picture; none: a plain quad in the colour.
    Texture* sprite = nullptr;
    // Width and height in the object's units; (0, 0): from the picture.
    Vector2 size;
    // Tint on top of the picture and the material's colour; its alpha fades the sprite.
    Color color;
    // Picture pixels per world unit; held at 0.0001 or more.
    float pixelsPerUnit = 100;
    // Lower orders draw first, higher ones over them; equal orders draw the farther first.
    int32_t sortingOrder = 0;

    // The quad's width and height in the object's units.
    Vector2 drawnSize() const;
    // Centred on the origin, flat along z.
    Bounds localBounds() const override;

    static void reflect(TypeBuilder<SpriteRenderer>& type);
};

} // namespace seaside
