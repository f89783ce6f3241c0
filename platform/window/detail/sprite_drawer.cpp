/*
 * Draws the engine's visible sprites as tinted, textured quads blended over what the framebuffer
 * already holds. Each frame it gathers the sprites into a list of self-contained items, sorts that
 * list, and issues one draw call per item with a shared quad and shader program. Those shared
 * objects are made once up front and must exist before drawing; all of it needs the OpenGL context
 * current.
 */
#include "platform/window/detail/sprite_drawer.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/window/detail/gl.h"
#include "platform/window/detail/gl_objects.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace seaside {
namespace {

constexpr const char* kVertexShader = R"(layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
uniform mat4 model;
uniform mat4 viewProjection;
out vec2 pictureUv;
void main() {
    pictureUv = uv;
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(in vec2 pictureUv;
uniform sampler2D picture;
uniform vec4 color;
out vec4 fragColor;
void main() {
    fragColor = texture(picture, pictureUv) * color;
}
)";

// A unit quad in the x-y plane, two triangles; pictures are stored from their top row, so the
// top edge reads v = 0.
constexpr float kQuad[] = {
    -0.5f, -0.5f, 0, 0, 1, 0.5f, 0.5f, 0, 1, 0, 0.5f, -0.5f, 0, 1, 1,
    -0.5f, -0.5f, 0, 0, 1, -0.5f, 0.5f, 0, 0, 0, 0.5f, 0.5f, 0, 1, 0,
};

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What one draw call needs, copied out of the sprite so that sorting and drawing don't go back to
// it.
struct Item {
    glm::mat4 model{1};
    Color color;
    unsigned texture = 0;
    int32_t order = 0;
    float distance = 0;
};

} // namespace

bool SpriteDrawer::create(std::string& error) {
    program_ = linkProgram(kVertexShader, kFragmentShader, "sprite", error);
    if (!program_) return false;
    modelLocation_ = glGetUniformLocation(program_, "model");
    viewProjectionLocation_ = glGetUniformLocation(program_, "viewProjection");
    colorLocation_ = glGetUniformLocation(program_, "color");
    pictureLocation_ = glGetUniformLocation(program_, "picture");

    glGenVertexArrays(1, &quadArray_);
    glGenBuffers(1, &quadBuffer_);
    glBindVertexArray(quadArray_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Five floats a vertex, 20 bytes apart: the position at byte 0, the picture coordinates at
    // byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    // One white pixel stands in for a missing picture: multiplied by the colour in the shader, it
    // gives a plain rectangle of that colour.
    const unsigned char white[] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    uploadRgba8(white_, 1, 1, white, TextureSampling::Linear);
    return true;
}

void SpriteDrawer::destroy() {
    textures_.destroy();
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &quadBuffer_);
    glDeleteVertexArrays(1, &quadArray_);
    glDeleteProgram(program_);
    white_ = quadBuffer_ = quadArray_ = program_ = 0;
}

// Falls back to the white pixel both for a null picture and when the cache returns 0 for one.
unsigned SpriteDrawer::textureFor(const Texture* texture) {
    const unsigned name = texture ? textures_.nameOf(*texture) : 0;
    return name ? name : white_;
}

void SpriteDrawer::draw(Engine& engine, const Camera& camera, const glm::mat4& viewProjection) {
    const Vector3 eye = camera.transform().position();
    std::vector<Item> items;
    for (SpriteRenderer* sprite : engine.findAll<SpriteRenderer>()) {
        if (!sprite->visible()) continue;
        const Transform& t = sprite->transform();
        const Vector3 position = t.position(), scale = t.lossyScale();
        const Vector2 size = sprite->drawnSize();
        // Besides giving a useless matrix, a NaN position would make the distance NaN and break
        // the ordering std::stable_sort relies on.
        if (!finite(position) || !finite(scale)) continue;
        const Quaternion r = t.rotation();
        Item item;
        // Applied right to left: scale, rotate, move. A drawn size of 2 with a scale of 3 puts the
        // quad's edges 3 units either side of the position. The glm::quat constructor takes w
        // first.
        item.model = glm::translate(glm::mat4(1), {position.x, position.y, position.z}) *
                     glm::mat4_cast(glm::quat(r.w, r.x, r.y, r.z)) *
                     glm::scale(glm::mat4(1), {scale.x * size.x, scale.y * size.y, scale.z});
        const Color& tint = sprite->shownMaterial().color;
        item.color = {sprite->color.r * tint.r, sprite->color.g * tint.g, sprite->color.b * tint.b,
                      sprite->color.a * tint.a};
        item.texture = textureFor(sprite->sprite);
        item.order = sprite->sortingOrder;
        item.distance = Vector3::distance(position, eye);
        items.push_back(item);
    }
    // Pictures no sprite showed this frame (gone, hidden) are freed.
    textures_.freeUnused();
    // Returning only after the cache was trimmed lets a frame without sprites still release its
    // pictures.
    if (items.empty()) return;
    // Lower orders come first, and within an order the farther sprite. Order 1 at 5 units, order 0
    // at 2 and order 0 at 9 are drawn as 0 at 9, 0 at 2, 1 at 5. Full ties keep the order they
    // were found in.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.distance > b.distance;
    });

    glUseProgram(program_);
    glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(pictureLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Sprites are hidden by nearer geometry already in the depth buffer but leave no depth
    // themselves, so the sorted order alone decides which covers which.
    glDepthMask(GL_FALSE);
    // Shows sprites from behind too, and those mirrored by a negative scale, which reverses the
    // winding.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one: 0.5 drawn over an opaque 1 stays 0.5 + 1 * 0.5 = 1,
    // where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(quadArray_);
    for (const Item& item : items) {
        glUniformMatrix4fv(modelLocation_, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniform4f(colorLocation_, item.color.r, item.color.g, item.color.b, item.color.a);
        glBindTexture(GL_TEXTURE_2D, item.texture);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // glClear obeys the depth mask, so leaving it off would keep a later depth clear from working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

} // namespace seaside
