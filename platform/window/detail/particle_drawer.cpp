/*
 * Gathers the live pieces of the visible particle systems into one float array per frame and draws
 * them as instanced squares turned to the camera. `create` links the program and records a vertex
 * array over two buffers: four fixed corners, and per-piece data that `draw` refills. `draw` cuts
 * that data into one batch per system, sorts the batches by distance, then points the instance
 * attributes at each slice in turn. `create` must have succeeded before `draw`, and all three
 * methods need the context current.
 */
#include "platform/window/detail/particle_drawer.h"

#include "platform/core/engine.h"
#include "platform/render/particle_system.h"
#include "platform/window/detail/gl.h"
#include "platform/window/detail/gl_objects.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace seaside {
namespace {

// The corners run from -0.5 to 0.5, so the piece's size is the full edge of its square: a size of
// 2 reaches 1 unit to each side of the centre along `right` and `up`.
constexpr const char* kVertexShader = R"(layout(location = 0) in vec2 corner;
layout(location = 1) in vec4 centerAndSize;
layout(location = 2) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 right;
uniform vec3 up;
out vec4 pieceColor;
void main() {
    vec3 world = centerAndSize.xyz + (right * corner.x + up * corner.y) * centerAndSize.w;
    pieceColor = color;
    gl_Position = viewProjection * vec4(world, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(in vec4 pieceColor;
out vec4 fragColor;
void main() {
    fragColor = pieceColor;
}
)";

// One piece is x, y, z, size, r, g, b, a. The insert in `draw`, the strides and the colour's
// offset of 4 floats all rely on this order.
constexpr int kFloatsPerPiece = 8;

} // namespace

bool ParticleDrawer::create(std::string& error) {
    program_ = linkProgram(kVertexShader, kFragmentShader, "particle", error);
    if (!program_) return false;
    viewProjectionLocation_ = glGetUniformLocation(program_, "viewProjection");
    rightLocation_ = glGetUniformLocation(program_, "right");
    upLocation_ = glGetUniformLocation(program_, "up");

    // A unit square around the piece's centre, as a strip.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &cornerBuffer_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kFloatsPerPiece * sizeof(float), nullptr);
    // A divisor of 1 moves on once per instance, so the four corners of a square share one centre,
    // size and colour.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kFloatsPerPiece * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

void ParticleDrawer::destroy() {
    glDeleteBuffers(1, &cornerBuffer_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
    // The GL delete calls ignore the name 0, so a repeated `destroy` frees nothing twice.
    program_ = vertexArray_ = cornerBuffer_ = instanceBuffer_ = 0;
}

void ParticleDrawer::draw(Engine& engine, const glm::mat4& viewProjection, const Vector3& right,
                          const Vector3& up, const Vector3& eye) {
    struct Batch {
        int first = 0, count = 0;
        float distance = 0;
    };
    std::vector<Batch> batches;
    instances_.clear();
    engine.forEachObject([&](SceneObject& object) {
        if (!object.activeInHierarchy()) return true;
        for (ParticleSystem* system : object.getComponents<ParticleSystem>()) {
            if (!system->visible() || system->particles().empty()) continue;
            Batch batch;
            // Counted in pieces, not floats: with 24 floats gathered so far, the next system
            // starts at piece 3.
            batch.first = static_cast<int>(instances_.size() / kFloatsPerPiece);
            for (const Particle& p : system->particles()) {
                const Vector3 at = system->worldPosition(p);
                const Color c = system->colorOf(p);
                const float size = system->sizeOf(p);
                // Written as negated comparisons so that a NaN size or alpha is skipped as well.
                if (!(size > 0) || !(c.a > 0)) continue;
                instances_.insert(instances_.end(), {at.x, at.y, at.z, size, c.r, c.g, c.b, c.a});
            }
            batch.count = static_cast<int>(instances_.size() / kFloatsPerPiece) - batch.first;
            batch.distance = Vector3::distance(system->bounds().center, eye);
            if (batch.count > 0) batches.push_back(batch);
        }
        return true;
    });
    // Leaves before any GL state is touched, so the caller's blending and depth settings stand
    // when there is nothing to draw.
    if (batches.empty()) return;
    // Farther systems first, so nearer see-through pieces blend over them.
    std::stable_sort(batches.begin(), batches.end(),
                     [](const Batch& a, const Batch& b) { return a.distance > b.distance; });

    glUseProgram(program_);
    glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(rightLocation_, right.x, right.y, right.z);
    glUniform3f(upLocation_, up.x, up.y, up.z);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    // With depth writes on, a nearer piece drawn early would hide the farther ones drawn after it
    // instead of blending with them.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Batch& batch : batches) {
        // In bytes: a batch starting at piece 3 begins at 3 * 8 * 4 = 96, with its colours at 112.
        // The pointers are set again for each batch because this draw call takes no first
        // instance, and they refer to the buffer bound to `GL_ARRAY_BUFFER` at that moment, so the
        // instance buffer must still be bound.
        const auto offset = static_cast<GLintptr>(batch.first) * kFloatsPerPiece * sizeof(float);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kFloatsPerPiece * sizeof(float),
                              reinterpret_cast<void*>(offset));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kFloatsPerPiece * sizeof(float),
                              reinterpret_cast<void*>(offset + 4 * sizeof(float)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, batch.count);
    }
    // The depth mask also governs `glClear`; left off, the next depth clear would do nothing.
    // Depth testing and blending stay enabled for the caller to switch off.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace seaside
