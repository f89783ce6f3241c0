// Draws the renderers of the loaded scenes with OpenGL from the main camera: plain shapes in
// their materials' main colours under one directional light, lines as flat ribbons.
#pragma once

#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "platform/window/detail/particle_drawer.h"
#include "platform/window/window.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace seaside {

class Camera;
class Engine;
class MeshFilter;

// Towards the sun: from above, a little right, behind a camera looking along +z.
inline constexpr Vector3 kTowardLight{0.35f, 0.8f, -0.5f};

class SceneDrawer {
public:
    // Needs the window's OpenGL context current. On failure `error` says why and the drawer is
    // not usable.
    bool create(std::string& error);
    // Frees the OpenGL objects; the context must still be current.
    void destroy();

    // Clears the bound framebuffer to the sky and draws every visible renderer from the main
    // camera; only the sky without one.
    void draw(Engine& engine, int width, int height);

private:
    struct GpuMesh {
        unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
    };
    struct CustomMesh {
        GpuMesh gpu;
        std::vector<Vector3> vertices, normals;
        std::vector<int32_t> triangles;
        bool used = false;
    };
    struct Item;

    void upload(GpuMesh& gpu, const Mesh& mesh);
    void release(GpuMesh& gpu);
    const GpuMesh* shapeOf(MeshKind kind, const MeshFilter* filter);
    void collect(Engine& engine, const Camera& camera, std::vector<Item>& items);
    void drawItem(const Item& item);

    unsigned program_ = 0;
    int modelLocation_ = -1, viewProjectionLocation_ = -1, normalToWorldLocation_ = -1;
    int colorLocation_ = -1, towardLightLocation_ = -1, litLocation_ = -1;
    GpuMesh shapes_[static_cast<int>(MeshKind::Custom)];
    std::unordered_map<const MeshFilter*, CustomMesh> customMeshes_;
    // Line ribbons of the frame, as plain triangles.
    unsigned lineArray_ = 0, lineBuffer_ = 0;
    std::vector<float> lineVertices_;
    ParticleDrawer particles_;
};

} // namespace seaside
