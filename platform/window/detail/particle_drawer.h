// Draws the live pieces of every visible particle system as camera-facing squares, one instanced
// draw call per system.
#pragma once

#include "platform/core/math.h"

#include <glm/mat4x4.hpp>

#include <string>
#include <vector>

namespace seaside {

class Engine;

class ParticleDrawer {
public:
    // Needs the OpenGL context current; `error` says why when it fails.
    bool create(std::string& error);
    void destroy();

    // Into the bound framebuffer, depth-tested against the scene without writing depth, blended.
    // `right` and `up` are the camera's axes in world space.
    void draw(Engine& engine, const glm::mat4& viewProjection, const Vector3& right, const Vector3& up,
              const Vector3& eye);

private:
    unsigned program_ = 0, vertexArray_ = 0, cornerBuffer_ = 0, instanceBuffer_ = 0;
    int viewProjectionLocation_ = -1, rightLocation_ = -1, upLocation_ = -1;
    std::vector<float> instances_;
};

} // namespace seaside
