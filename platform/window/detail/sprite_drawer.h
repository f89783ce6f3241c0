// Draws the sprite renderers of the loaded scenes with OpenGL: textured quads over what the
// scene drawer left, depth-tested against it, blended by alpha, in sorting order.
#pragma once

#include "platform/window/detail/texture_uploads.h"

#include <glm/mat4x4.hpp>

#include <string>

namespace seaside {

class Camera;
class Engine;
class Texture;

class SpriteDrawer {
public:
    // Needs the window's OpenGL context current. On failure `error` says why.
    bool create(std::string& error);
    // Frees the OpenGL objects; the context must still be current.
    void destroy();

    // Lower sorting orders first, farther sprites first within an order; none writes depth, so
    // later sprites blend over earlier ones wherever they overlap.
    void draw(Engine& engine, const Camera& camera, const glm::mat4& viewProjection);

private:
    unsigned textureFor(const Texture* texture);

    unsigned program_ = 0;
    int modelLocation_ = -1, viewProjectionLocation_ = -1, colorLocation_ = -1, pictureLocation_ = -1;
    unsigned quadArray_ = 0, quadBuffer_ = 0;
    // A white pixel: what a sprite without a picture shows, tinted by its colour.
    unsigned white_ = 0;
    // Uploaded pictures; those no sprite drew in a frame are freed after it.
    TextureUploads textures_{TextureSampling::Linear};
};

} // namespace seaside
