#include "platform/window/detail/sprite_drawer.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/window/detail/gl.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace seaside {
namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
uniform mat4 model;
uniform mat4 viewProjection;
out vec2 pictureUv;
void main() {
    pictureUv = uv;
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 pictureUv;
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

GLuint compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("the sprite shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void upload(GLuint name, int width, int height, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

struct Item {
    glm::mat4 model{1};
    Color color;
    unsigned texture = 0;
    int32_t order = 0;
    float distance = 0;
};

} // namespace

bool SpriteDrawer::create(std::string& error) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vertex) return false;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("the sprite shader does not link: ") + log;
        return false;
    }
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
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    const unsigned char white[] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    upload(white_, 1, 1, white);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void SpriteDrawer::destroy() {
    for (auto& [texture, gpu] : textures_)
        glDeleteTextures(1, &gpu.name);
    textures_.clear();
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &quadBuffer_);
    glDeleteVertexArrays(1, &quadArray_);
    glDeleteProgram(program_);
    white_ = quadBuffer_ = quadArray_ = program_ = 0;
}

// Pictures change only through Texture::setPixels, which moves the version on.
unsigned SpriteDrawer::textureFor(const Texture* texture) {
    if (!texture || !texture->loaded()) return white_;
    GpuTexture& gpu = textures_[texture];
    gpu.used = true;
    if (!gpu.name || !(gpu.asset == texture->liveId()) || gpu.version != texture->version()) {
        if (!gpu.name) glGenTextures(1, &gpu.name);
        upload(gpu.name, texture->width(), texture->height(), texture->pixels().data());
        gpu.asset = texture->liveId();
        gpu.version = texture->version();
    }
    return gpu.name;
}

void SpriteDrawer::draw(Engine& engine, const Camera& camera, const glm::mat4& viewProjection) {
    for (auto& [texture, gpu] : textures_)
        gpu.used = false;
    const Vector3 eye = camera.transform().position();
    std::vector<Item> items;
    for (SpriteRenderer* sprite : engine.findAll<SpriteRenderer>()) {
        if (!sprite->visible()) continue;
        const Transform& t = sprite->transform();
        const Vector3 position = t.position(), scale = t.lossyScale();
        const Vector2 size = sprite->drawnSize();
        if (!finite(position) || !finite(scale)) continue;
        const Quaternion r = t.rotation();
        Item item;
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
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.used) {
            ++it;
        } else {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        }
    }
    if (items.empty()) return;
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.distance > b.distance;
    });

    glUseProgram(program_);
    glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(pictureLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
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
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

} // namespace seaside
