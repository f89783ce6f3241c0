// Draws the renderers of the loaded scenes with OpenGL from the main camera: shapes in their
// materials' main colours under a sun (with its shadow map) and an ambient light, lines as flat
// ribbons, particle pieces as squares; optionally fogged and antialiased.
#pragma once

#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "platform/window/detail/sprite_drawer.h"
#include "platform/window/detail/particle_drawer.h"
#include "platform/window/detail/render_targets.h"

#include <glm/mat4x4.hpp>
#include "platform/window/window.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace seaside {

class Camera;
class Engine;
class MeshFilter;
class Model;
class Renderer;
class RenderSettings;

// Towards the sun: from above, a little right, behind a camera looking along +z.
inline constexpr Vector3 kTowardLight{0.35f, 0.8f, -0.5f};

class SceneDrawer {
public:
    // Needs the window's OpenGL context current. On failure `error` says why and the drawer is
    // not usable.
    bool create(std::string& error);
    // Frees the OpenGL objects; the context must still be current.
    void destroy();

    // Clears the bound framebuffer to the main camera's background colour (the sky without a
    // camera) and draws every visible renderer from it, with the build's render settings
    // (shadows, fog, antialiasing, ...; everything off without them).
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

    void upload(GpuMesh& gpu, const Mesh& mesh, const std::vector<Vector2>& uvs);
    void release(GpuMesh& gpu);
    const GpuMesh* shapeOf(MeshKind kind, const MeshFilter* filter);
    void collect(Engine& engine, const Camera& camera, std::vector<Item>& items);
    void addModel(const Renderer& renderer, const Model& model, const Vector3& position, const Quaternion& rotation,
                  const Vector3& scale, const Vector3& eye, std::vector<Item>& items);
    unsigned textureOf(const Model& model, int image);
    void drawItem(const Item& item);
    void drawGeometry(const Item& item);
    // Draws the casters into the shadow map; returns the sun's view and projection.
    glm::mat4 drawShadowMap(const Camera& camera, const RenderSettings& settings, const std::vector<Item>& opaque);

    unsigned program_ = 0, depthProgram_ = 0;
    std::unordered_map<std::string, int> uniforms_;
    // The uniforms set for every item, looked up once.
    struct ItemLocations {
        int model = -1, normals = -1, color = -1, lit = -1, water = -1, shadowed = -1, textured = -1;
    } itemLocations_;
    int depthModelLocation_ = -1, depthLightLocation_ = -1;
    ShadowMap shadowMap_;
    MultisampleFrame multisample_;
    bool shadowsDrawn_ = false, waterMotion_ = false;
    GpuMesh shapes_[static_cast<int>(MeshKind::Custom)];
    std::unordered_map<const MeshFilter*, CustomMesh> customMeshes_;
    // Models' parts and pictures, by model and index; kept while the drawer lives.
    std::map<std::pair<const Model*, size_t>, GpuMesh> modelMeshes_;
    std::map<std::pair<const Model*, size_t>, unsigned> modelTextures_;
    // Line ribbons of the frame, as plain triangles.
    unsigned lineArray_ = 0, lineBuffer_ = 0;
    std::vector<float> lineVertices_;
    SpriteDrawer sprites_;
    ParticleDrawer particles_;
};

} // namespace seaside
