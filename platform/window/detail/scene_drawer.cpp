/*
 * Turns the engine's visible renderers into a flat list of items each frame and draws them as the
 * main camera sees them. `draw` leads: `collect` appends items for meshes, model parts and line
 * ribbons, the list is split into opaque and see-through, opaque casters go into the shadow map,
 * then come the opaque items, the see-through ones from far to near, the sprites and the
 * particles. Geometry is uploaded on first use and cached; custom meshes are freed once a drawn
 * frame does not use them, while model meshes and textures stay until `destroy`. `create` must
 * succeed first.
 */
#include "platform/window/detail/scene_drawer.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/render_settings.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/window/detail/gl.h"
#include "platform/window/detail/gl_objects.h"
#include "platform/window/detail/shape_meshes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace seaside {
namespace {

// `worldNormal` leaves here at whatever length the scale gives it, and interpolation changes it
// further, so the fragment shader normalises it. `lightPosition` is the same point in the sun's
// clip space, used to look up the shadow map.
constexpr const char* kVertexShader = R"(layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat3 normalToWorld;
uniform mat4 lightViewProjection;
out vec2 pictureUv;
out vec3 worldNormal;
out vec3 worldPosition;
out vec4 lightPosition;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldNormal = normalToWorld * normal;
    pictureUv = uv;
    worldPosition = world.xyz;
    lightPosition = lightViewProjection * world;
    gl_Position = viewProjection * world;
}
)";

// Lit: an ambient light (flat and brighter facing up, or from a sky above and the ground below)
// plus the sun's diffuse light where the shadow map says the sun reaches; faces seen from behind
// are lit as their front, so open surfaces (planes, custom meshes) read the same both ways.
// Optionally lit in linear colour and written as sRGB, rippled when it is water, and faded into
// the fog.
constexpr const char* kFragmentShader = R"(in vec3 worldNormal;
in vec3 worldPosition;
in vec4 lightPosition;
in vec2 pictureUv;
uniform vec4 color;
uniform bool textured;
uniform sampler2D picture;
uniform vec3 towardLight;
uniform bool lit;
uniform bool linearLight;
uniform bool hemisphere;
uniform vec3 skyLight;
uniform vec3 groundLight;
uniform bool shadowed;
uniform sampler2DShadow shadowMap;
uniform float shadowTexel;
uniform bool fog;
uniform vec3 fogColor;
uniform float fogStart;
uniform float fogEnd;
uniform vec3 eye;
uniform bool water;
uniform float time;
out vec4 fragColor;
vec3 toLinear(vec3 c) { return linearLight ? pow(c, vec3(2.2)) : c; }
vec3 toScreen(vec3 c) { return linearLight ? pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)) : c; }
float sunShare(vec3 n) {
    if (!shadowed) return 1.0;
    vec3 p = lightPosition.xyz / lightPosition.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = shadowTexel * (1.5 + 2.0 * (1.0 - abs(dot(n, towardLight))));
    // Four filtered lookups (each blends four comparisons): soft edges at a low cost.
    float share = 0.0;
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            share += texture(shadowMap, vec3(p.xy + (vec2(x, y) - 0.5) * 1.5 * shadowTexel, p.z - bias));
    return share * 0.25;
}
void main() {
    vec3 shaded = toLinear(textured ? color.rgb * texture(picture, pictureUv).rgb : color.rgb);
    if (lit) {
        float len = length(worldNormal);
        vec3 n = len > 1e-6 ? worldNormal / len : vec3(0.0);
        if (!gl_FrontFacing) n = -n;
        if (water) {
            vec2 p = worldPosition.xz;
            n = normalize(n + vec3(0.05 * sin(p.x * 0.9 + time * 1.7) + 0.03 * sin(p.y * 1.3 - time * 1.1), 0.0,
                                   0.05 * cos(p.y * 0.8 + time * 1.3) + 0.03 * cos(p.x * 1.7 + time)));
        }
        float diffuse = max(dot(n, towardLight), 0.0) * sunShare(n);
        vec3 ambient = hemisphere ? mix(groundLight, skyLight, 0.5 + 0.5 * n.y) : vec3(0.30 + 0.075 * (1.0 + n.y));
        shaded = shaded * (ambient + 0.65 * diffuse);
        if (water) {
            vec3 toEye = normalize(eye - worldPosition);
            shaded += vec3(0.35) * pow(max(dot(reflect(-towardLight, n), toEye), 0.0), 60.0);
        }
    }
    vec3 onScreen = toScreen(shaded);
    if (fog) onScreen = mix(onScreen, fogColor, smoothstep(fogStart, fogEnd, distance(worldPosition, eye)));
    fragColor = vec4(onScreen, color.a);
}
)";

// The sun's view for the shadow map: only depth.
constexpr const char* kDepthVertexShader = R"(layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 lightViewProjection;
void main() {
    gl_Position = lightViewProjection * model * vec4(position, 1.0);
}
)";

// Nothing to write: the rasteriser supplies the depth, and the shadow map has no colour
// attachment.
constexpr const char* kDepthFragmentShader = R"(void main() {}
)";

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 toGlm(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// This glm constructor takes w first, while the engine's field order is spelled out here; passing
// x first would compile and turn objects wrongly.
glm::quat toGlm(const Quaternion& q) {
    return glm::quat(q.w, q.x, q.y, q.z);
}

// From the camera's space (x right, y up, z forward: the depth) to clip space; the depth maps
// the near plane to -1 and the far plane to 1.
glm::mat4 projectionOf(const Camera& camera) {
    // A perspective near plane must stay above 0, since at 0 the depth term `p[3][2]` vanishes and
    // all depths map to one value. An orthographic camera may have its near plane behind it, so
    // there the bound is far below zero.
    const float nearPlane = std::max(camera.nearClipPlane(), camera.orthographic() ? -1e30f : 1e-4f);
    const float farPlane = camera.farClipPlane();
    const float aspect = camera.aspect();
    glm::mat4 p(0.0f);
    if (camera.orthographic()) {
        // Half the visible height: a size of 5 with an aspect of 2 shows 10 units in height and 20
        // in width, so x = 10 lands on the right edge. glm indexes by column first, so `p[3][2]`
        // is the depth offset.
        const float half = camera.orthographicSize();
        p[0][0] = 1 / (half * aspect);
        p[1][1] = 1 / half;
        p[2][2] = 2 / (farPlane - nearPlane);
        p[3][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
        p[3][3] = 1;
    } else {
        // For a field of view of 90 degrees f is 1, so a point 3 up at depth 3 falls on the top
        // edge.
        const float f = 1 / std::tan(camera.fieldOfView() * 0.5f * kDegToRad);
        p[0][0] = f / aspect;
        p[1][1] = f;
        p[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
        // With planes at 1 and 3 the two depth terms are 2 and -3: depth 1 gives (2 - 3) / 1 = -1
        // and depth 3 gives (6 - 3) / 3 = 1.
        p[3][2] = -2 * farPlane * nearPlane / (farPlane - nearPlane);
        // The divisor w is the depth itself, positive because the camera looks along +z; the usual
        // OpenGL matrix has -1 here.
        p[2][3] = 1;
    }
    return p;
}

glm::mat4 viewOf(const Camera& camera) {
    const Transform& t = camera.transform();
    // Built from position and rotation without scale, so a scaled parent does not stretch the
    // view. The inverse takes world space into the camera's.
    const glm::mat4 pose =
        glm::translate(glm::mat4(1), toGlm(t.position())) * glm::mat4_cast(toGlm(t.rotation()));
    return glm::inverse(pose);
}

// Normals follow the inverse scale; a flattened axis makes them point along it, as the surface
// then does.
glm::mat3 normalToWorld(const Quaternion& rotation, const Vector3& scale) {
    // Scaling x by 2 turns the normal (1, 1, 0) into (0.5, 1, 0), which leans away from the
    // stretched axis as the surface does. For a scale of 0 the factor 1e6 lets that axis dominate
    // once the shader normalises, without a division by zero.
    const auto inverse = [](float s) { return s != 0 ? 1 / s : 1e6f; };
    return glm::mat3_cast(toGlm(rotation)) *
           glm::mat3(glm::scale(glm::mat4(1), {inverse(scale.x), inverse(scale.y), inverse(scale.z)}));
}

} // namespace

// What one draw needs, rebuilt every frame. `mesh` points into the drawer's own caches, so an item
// must not be kept beyond the frame: the entry behind it may be freed in the next one. For a
// ribbon the two line fields select a range of the shared line buffer instead.
struct SceneDrawer::Item {
    const GpuMesh* mesh = nullptr; // null: a line ribbon
    int firstLineVertex = 0, lineVertexCount = 0;
    glm::mat4 model{1};
    glm::mat3 normals{1};
    Color color;
    bool lit = true;
    bool water = false;
    bool castShadows = false, receiveShadows = false;
    unsigned texture = 0; // the part's picture, or none
    float distance = 0; // from the camera, for ordering see-through items
};

bool SceneDrawer::create(std::string& error) {
    program_ = linkProgram(kVertexShader, kFragmentShader, "scene", error);
    if (!program_) return false;
    depthProgram_ = linkProgram(kDepthVertexShader, kDepthFragmentShader, "scene", error);
    if (!depthProgram_) return false;
    // Looked up once by name. A uniform the linked program does not use gets location -1, which
    // the `glUniform` calls ignore.
    for (const char* name : {"model", "viewProjection", "normalToWorld", "color", "towardLight", "lit", "linearLight",
                             "hemisphere", "skyLight", "groundLight", "shadowed", "shadowMap", "shadowTexel", "fog",
                             "fogColor", "fogStart", "fogEnd", "eye", "water", "time", "lightViewProjection",
                             "textured", "picture"})
        uniforms_[name] = glGetUniformLocation(program_, name);
    // These change with each item, so they are held as plain fields to spare a name lookup per
    // draw. The braces fill the fields in their declared order; reordering either side alone would
    // send values to the wrong uniform.
    itemLocations_ = {uniforms_["model"], uniforms_["normalToWorld"], uniforms_["color"],
                      uniforms_["lit"],   uniforms_["water"],         uniforms_["shadowed"],
                      uniforms_["textured"]};
    depthModelLocation_ = glGetUniformLocation(depthProgram_, "model");
    depthLightLocation_ = glGetUniformLocation(depthProgram_, "lightViewProjection");

    // Relies on `Custom` coming after all built-in kinds in the enum: the kind's number is the
    // index into `shapes_`.
    for (int kind = 0; kind < static_cast<int>(MeshKind::Custom); ++kind)
        upload(shapes_[kind], builtInShapeMesh(static_cast<MeshKind>(kind)), {});

    glGenVertexArrays(1, &lineArray_);
    glGenBuffers(1, &lineBuffer_);
    glBindVertexArray(lineArray_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    // The line array has positions only. Its vertices read these constants for the normal and the
    // picture coordinates; the constants belong to the context, not to the vertex array.
    glVertexAttrib3f(1, 0, 0, 0);
    glVertexAttrib2f(2, 0, 0);
    glBindVertexArray(0);
    // The particles are created only when the sprites succeeded, so `error` keeps the text of the
    // first failure.
    return sprites_.create(error) && particles_.create(error);
}

void SceneDrawer::destroy() {
    sprites_.destroy();
    particles_.destroy();
    shadowMap_.destroy();
    multisample_.destroy();
    glDeleteProgram(depthProgram_);
    depthProgram_ = 0;
    for (GpuMesh& shape : shapes_)
        release(shape);
    for (auto& [filter, custom] : customMeshes_)
        release(custom.gpu);
    // The entries hold the GL names, so they are dropped only after the names are released. With
    // the map empty, a mesh used later is uploaded anew.
    customMeshes_.clear();
    for (auto& [key, gpu] : modelMeshes_)
        release(gpu);
    modelMeshes_.clear();
    for (auto& [key, texture] : modelTextures_)
        glDeleteTextures(1, &texture);
    modelTextures_.clear();
    glDeleteBuffers(1, &lineBuffer_);
    glDeleteVertexArrays(1, &lineArray_);
    lineBuffer_ = lineArray_ = 0;
    glDeleteProgram(program_);
    program_ = 0;
}

// The first call for a `GpuMesh` makes its GL objects; later calls keep the names and replace the
// contents, so pointers to the struct held by items stay meaningful.
void SceneDrawer::upload(GpuMesh& gpu, const Mesh& mesh, const std::vector<Vector2>& uvs) {
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    // Position, normal and picture coordinates interleaved; a mesh without normals gets them
    // recalculated, one without coordinates gets (0, 0).
    Mesh withNormals = mesh;
    // Works on the copy, so the engine's mesh keeps its own normals and `shapeOf` can go on
    // comparing against them. The indices below come from the original mesh, so recalculating must
    // not reorder the vertices.
    if (withNormals.normals().size() != withNormals.vertices().size()) withNormals.recalculateNormals();
    // All or nothing: 3 coordinates for 4 vertices count as none, rather than reading past the
    // end.
    const bool hasUvs = uvs.size() == withNormals.vertices().size();
    std::vector<float> data;
    data.reserve(withNormals.vertices().size() * 8);
    for (size_t i = 0; i < withNormals.vertices().size(); ++i) {
        const Vector3& p = withNormals.vertices()[i];
        const Vector3& n = withNormals.normals()[i];
        const Vector2 uv = hasUvs ? uvs[i] : Vector2{};
        // Eight floats make a stride of 32 bytes, with the normal at byte 12 and the coordinates
        // at byte 24, as the attribute pointers below state.
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is recorded in the bound vertex array, which is why
    // `drawGeometry` needs to bind only the array. It must be made after binding this mesh's
    // array, or it would change another one.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(int32_t)),
                 mesh.triangles().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.triangles().size());
}

void SceneDrawer::release(GpuMesh& gpu) {
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteVertexArrays(1, &gpu.vertexArray);
    // Resetting the struct matters as much as deleting: `upload` takes a zero `vertexArray` as the
    // sign to make new objects.
    gpu = {};
}

// Gives the mesh to draw, or null when there is none, in which case `collect` adds no item. The
// filter matters only for `Custom`, whose buffers are cached per filter.
const SceneDrawer::GpuMesh* SceneDrawer::shapeOf(MeshKind kind, const MeshFilter* filter) {
    if (kind != MeshKind::Custom) {
        const int index = static_cast<int>(kind);
        // A number outside the enum's built-in range yields null instead of an index beyond
        // `shapes_`.
        return index >= 0 && index < static_cast<int>(MeshKind::Custom) ? &shapes_[index] : nullptr;
    }
    if (!filter || filter->mesh().triangles().empty()) return nullptr;
    // Meshes built in code may change any frame: compared with what was uploaded, sent again
    // when they differ.
    const Mesh& mesh = filter->mesh();
    CustomMesh& custom = customMeshes_[filter];
    // Set even when nothing is uploaded: `draw` clears these marks before collecting and
    // afterwards frees the entries still unmarked.
    custom.used = true;
    // Normals are compared too, since a mesh may change its shading while vertices and triangles
    // stay the same. The comparison walks the whole mesh each frame, which costs time in
    // proportion to its size but spares the upload.
    if (!custom.gpu.vertexArray || custom.vertices != mesh.vertices() ||
        custom.triangles != mesh.triangles() || custom.normals != mesh.normals()) {
        upload(custom.gpu, mesh, {});
        custom.vertices = mesh.vertices();
        custom.triangles = mesh.triangles();
        custom.normals = mesh.normals();
    }
    return &custom.gpu;
}

// Appends to `items` and refills `lineVertices_`. Meshes reach the GPU during this walk, but the
// ribbons do not: `draw` sends them together once all are gathered.
void SceneDrawer::collect(Engine& engine, const Camera& camera, std::vector<Item>& items) {
    const Vector3 eye = camera.transform().position();
    const Vector3 viewForward = camera.transform().forward();
    lineVertices_.clear();

    const auto addMesh = [&](const Renderer& renderer, MeshKind kind, const Model* model) {
        const Transform& t = renderer.transform();
        const Vector3 position = t.position(), scale = t.lossyScale();
        const Quaternion rotation = t.rotation();
        // A NaN or infinite pose would spread through the matrices, so the renderer is left out
        // for this frame.
        if (!finite(position) || !finite(scale)) return;
        // A loaded model replaces the renderer's own shape; while it is not loaded, the shape
        // given by `kind` is drawn.
        if (model && model->loaded()) {
            addModel(renderer, *model, position, rotation, scale, eye, items);
            return;
        }
        const GpuMesh* mesh = shapeOf(kind, renderer.object().getComponent<MeshFilter>());
        if (!mesh) return;
        Item item;
        item.mesh = mesh;
        // Read from right to left: scale, then rotation, then translation.
        item.model = glm::translate(glm::mat4(1), toGlm(position)) * glm::mat4_cast(toGlm(rotation)) *
                     glm::scale(glm::mat4(1), toGlm(scale));
        item.normals = normalToWorld(rotation, scale);
        const Material& material = renderer.shownMaterial();
        item.color = material.color;
        // Any shader name other than "unlit" is lit, including "water", which adds ripples on top
        // when the settings allow motion.
        item.lit = material.shader != "unlit";
        item.water = material.shader == "water";
        item.castShadows = renderer.castShadows();
        item.receiveShadows = renderer.receiveShadows();
        // Measured to the centre of the bounds, because an object's position may lie far from what
        // it shows.
        item.distance = Vector3::distance(renderer.bounds().center, eye);
        items.push_back(item);
    };

    const auto addLine = [&](const LineRenderer& line) {
        const int count = line.positionCount();
        // A negative width counts as 0, and the negated test below also turns away NaN.
        const float halfWidth = std::max(line.width, 0.0f) * 0.5f;
        if (count < 2 || !(halfWidth > 0)) return;
        std::vector<Vector3> points;
        for (int i = 0; i < count; ++i)
            points.push_back(line.worldPosition(i));
        // Two points stay an open line, since closing them would only retrace the segment.
        // Otherwise the first point is repeated at the end: 4 points in a loop become 5, giving 4
        // segments and 24 vertices.
        const bool closed = line.loop && count > 2;
        if (closed) points.push_back(points.front());
        // Each point is widened across the line and the view, averaging the two segments that
        // meet there, so the ribbon faces the camera and bends without gaps.
        const auto across = [&](const Vector3& from, const Vector3& to) {
            // In an orthographic view all sight lines are parallel, so one direction serves every
            // point; in perspective it runs from the point to the eye.
            const Vector3 toEye = camera.orthographic() ? -viewForward : (eye - from).normalized();
            return Vector3::cross(to - from, toEye).normalized();
        };
        const size_t n = points.size();
        std::vector<Vector3> sides(n);
        for (size_t i = 0; i < n; ++i) {
            Vector3 side;
            if (i > 0) side += across(points[i - 1], points[i]);
            if (i + 1 < n) side += across(points[i], points[i + 1]);
            if (closed && (i == 0 || i + 1 == n))
                side += across(points[n - 2], points[0]) + across(points[0], points[1]);
            sides[i] = side.normalized() * halfWidth;
        }
        // Counted in vertices of three floats, the unit `glDrawArrays` expects, because all
        // ribbons share one array.
        const int first = static_cast<int>(lineVertices_.size() / 3);
        const auto put = [&](const Vector3& p) {
            lineVertices_.insert(lineVertices_.end(), {p.x, p.y, p.z});
        };
        for (size_t i = 0; i + 1 < n; ++i) {
            // Two triangles per segment, a0 a1 b1 and a0 b1 b0. Adjoining segments use the same
            // two edge points at their common end, so an open line of 3 points gives 12 vertices
            // with no gap at the bend.
            const Vector3 a0 = points[i] - sides[i], a1 = points[i] + sides[i];
            const Vector3 b0 = points[i + 1] - sides[i + 1], b1 = points[i + 1] + sides[i + 1];
            for (const Vector3& p : {a0, a1, b1, a0, b1, b0})
                put(p);
        }
        Item item;
        item.firstLineVertex = first;
        item.lineVertexCount = static_cast<int>(lineVertices_.size() / 3) - first;
        const Color& tint = line.shownMaterial().color;
        // Channels multiply, alpha included: a line at 0.5 with a material at 0.5 shows at 0.25
        // and is drawn among the see-through items.
        item.color = {line.lineColor.r * tint.r, line.lineColor.g * tint.g, line.lineColor.b * tint.b,
                      line.lineColor.a * tint.a};
        // A ribbon has no normals to light. Its points are already in world space, so the model
        // matrix stays the identity, and the shadow flags keep their default of false.
        item.lit = false;
        item.distance = Vector3::distance(line.bounds().center, eye);
        items.push_back(item);
    };

    engine.forEachObject([&](SceneObject& object) {
        if (!object.activeInHierarchy()) return true;
        for (Renderer* renderer : object.getComponents<Renderer>()) {
            if (!renderer->visible()) continue;
            // Renderers of other types add no item in this walk.
            if (auto* mesh = dynamic_cast<MeshRenderer*>(renderer))
                addMesh(*mesh, mesh->mesh, mesh->model);
            else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer))
                addMesh(*skinned, skinned->mesh, skinned->model);
            else if (auto* line = dynamic_cast<LineRenderer*>(renderer))
                addLine(*line);
        }
        return true;
    });
}

// Every part of a loaded model, uploaded on first use with its picture.
void SceneDrawer::addModel(const Renderer& renderer, const Model& model, const Vector3& position,
                           const Quaternion& rotation, const Vector3& scale, const Vector3& eye,
                           std::vector<Item>& items) {
    // One pose serves all parts, so the parts' vertices must share the model's space.
    const glm::mat4 pose = glm::translate(glm::mat4(1), toGlm(position)) * glm::mat4_cast(toGlm(rotation)) *
                           glm::scale(glm::mat4(1), toGlm(scale));
    const Material& material = renderer.shownMaterial();
    const float distance = Vector3::distance(renderer.bounds().center, eye);
    for (size_t index = 0; index < model.parts().size(); ++index) {
        const ModelPart& part = model.parts()[index];
        // Keyed by the model's address and the part's index, so renderers showing the same model
        // share buffers. Unlike custom meshes, a part is not compared again after its first
        // upload.
        GpuMesh& gpu = modelMeshes_[{&model, index}];
        if (!gpu.vertexArray) upload(gpu, part.mesh, part.uvs);
        Item item;
        item.mesh = &gpu;
        item.model = pose;
        item.normals = normalToWorld(rotation, scale);
        // A tinted part takes the renderer's material colour, so its alpha can move it among the
        // see-through items while other parts of the model stay opaque.
        item.color = part.tinted ? material.color : part.baseColor;
        item.lit = material.shader != "unlit";
        item.castShadows = renderer.castShadows();
        item.receiveShadows = renderer.receiveShadows();
        item.distance = distance;
        // A part without coordinates would have (0, 0) at each vertex and show a single spot of
        // the picture, so it keeps its plain colour. A negative index means no picture.
        if (part.image >= 0 && !part.uvs.empty()) item.texture = textureOf(model, part.image);
        items.push_back(item);
    }
}

// Filtered with mipmaps, repeating, as the model's pictures are drawn at any distance.
unsigned SceneDrawer::textureOf(const Model& model, int image) {
    // A reference into the map: the name generated below is stored through it, and 0 means not
    // uploaded yet.
    unsigned& texture = modelTextures_[{&model, static_cast<size_t>(image)}];
    if (texture) return texture;
    const ModelImage& picture = model.images()[static_cast<size_t>(image)];
    glGenTextures(1, &texture);
    uploadRgba8(texture, picture.width, picture.height, picture.rgba.data(), TextureSampling::MipmappedRepeat);
    return texture;
}

// Needs `program_` in use. Sets every per-item uniform each time, so nothing carries over from the
// item drawn before.
void SceneDrawer::drawItem(const Item& item) {
    glUniformMatrix4fv(itemLocations_.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(itemLocations_.normals, 1, GL_FALSE, glm::value_ptr(item.normals));
    glUniform4f(itemLocations_.color, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform1i(itemLocations_.lit, item.lit ? 1 : 0);
    glUniform1i(itemLocations_.water, item.water && waterMotion_ ? 1 : 0);
    glUniform1i(itemLocations_.shadowed, item.receiveShadows && shadowsDrawn_ ? 1 : 0);
    glUniform1i(itemLocations_.textured, item.texture ? 1 : 0);
    if (item.texture) {
        // Unit 1 is for pictures because unit 0 holds the shadow map for the whole pass. Unit 0 is
        // made active again since other code here binds textures without choosing a unit.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, item.texture);
        glActiveTexture(GL_TEXTURE0);
    }
    drawGeometry(item);
}

// Sets no uniforms, so the shadow pass can share it while another program is in use.
void SceneDrawer::drawGeometry(const Item& item) {
    if (item.mesh) {
        glBindVertexArray(item.mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    } else {
        glBindVertexArray(lineArray_);
        glDrawArrays(GL_TRIANGLES, item.firstLineVertex, item.lineVertexCount);
    }
}

// The sun's view: an orthographic box `shadowDistance` wide around the ground the camera looks
// at, seen from the sun, so the shadows the player sees use the whole map.
glm::mat4 SceneDrawer::drawShadowMap(const Camera& camera, const RenderSettings& settings,
                                     const std::vector<Item>& opaque) {
    const Vector3 eye = camera.transform().position();
    const Vector3 forward = camera.transform().forward();
    // With a `shadowDistance` of 50 the box reaches 25 to each side of a point 20 ahead of the
    // eye. The sun's viewpoint sits 100 away from that point and the depth range is 200, so
    // casters between the sun and the scene fall inside it.
    const float half = settings.shadowDistance * 0.5f;
    const Vector3 focus = eye + forward * (half * 0.8f);
    const Vector3 toward = kTowardLight.normalized();
    const float reach = settings.shadowDistance * 2;
    const glm::mat4 view = glm::lookAt(toGlm(focus + toward * reach), toGlm(focus), glm::vec3(0, 1, 0));
    const glm::mat4 lightViewProjection = glm::ortho(-half, half, -half, half, 0.0f, reach * 2) * view;

    // The requested size is held between 256 and 8192 texels. Success leaves the map's frame
    // buffer and viewport in place, which `draw` replaces afterwards.
    shadowsDrawn_ = shadowMap_.begin(std::clamp(settings.shadowMapSize, 256, 8192));
    if (!shadowsDrawn_) return lightViewProjection;
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(depthLightLocation_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    for (const Item& item : opaque) {
        // Ribbons and items marked as not casting are passed over; see-through items are not in
        // this list, so they cast no shadow.
        if (!item.castShadows || !item.mesh) continue;
        glUniformMatrix4fv(depthModelLocation_, 1, GL_FALSE, glm::value_ptr(item.model));
        drawGeometry(item);
    }
    return lightViewProjection;
}

void SceneDrawer::draw(Engine& engine, int width, int height) {
    GLint target = 0;
    // Remembered first, because the shadow map and the multisampled frame bind frame buffers of
    // their own.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const RenderSettings* found = RenderSettings::of(engine.assets());
    const RenderSettings settings = found ? *found : RenderSettings{};
    Camera* camera = Camera::main(engine);
    const Color background = camera ? camera->backgroundColor() : kSkyColor;

    // Used for the caller's frame and again for the multisampled one, which has separate buffers.
    const auto clear = [&] {
        glViewport(0, 0, width, height);
        glClearColor(background.r, background.g, background.b, 1);
        glClearDepthf(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    clear();
    // Without a usable camera the frame stays plain background. The negated test also stops NaN
    // planes, and equal planes would make the projection divide by zero.
    if (!camera || !(camera->farClipPlane() > camera->nearClipPlane())) return;

    for (auto& [filter, custom] : customMeshes_)
        custom.used = false;
    std::vector<Item> items;
    collect(engine, *camera, items);
    // Meshes of filters not drawn this frame (gone, hidden) are freed.
    for (auto it = customMeshes_.begin(); it != customMeshes_.end();) {
        // Items point only at entries marked during `collect`, so freeing the others here leaves
        // no item with a dangling mesh.
        if (it->second.used) {
            ++it;
        } else {
            release(it->second.gpu);
            it = customMeshes_.erase(it);
        }
    }
    // Must follow `collect`, which fills the vertices, and come before the first ribbon is drawn.
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(float)),
                 lineVertices_.data(), GL_STREAM_DRAW);

    // Opaque items first with depth writes; see-through ones after, farthest first, blended.
    const auto seeThrough = [](const Item& item) { return item.color.a < 1; };
    // The item's colour alone decides: the alpha in a part's picture is not looked at, and the
    // shader reads only the picture's rgb.
    std::vector<Item> opaque, blended;
    for (const Item& item : items)
        (seeThrough(item) ? blended : opaque).push_back(item);
    // Stable, so items at equal distance keep the order in which they were collected.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });

    // The engine's front faces wind clockwise; the light shader tells them apart.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // Reset each frame, as `drawItem` reads it and `drawShadowMap` sets it only when shadows are
    // on.
    shadowsDrawn_ = false;
    glm::mat4 lightViewProjection(1);
    if (settings.shadows) lightViewProjection = drawShadowMap(*camera, settings, opaque);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    const bool multisampled = settings.antialiasing > 1 && multisample_.begin(width, height, settings.antialiasing);
    if (multisampled) clear();
    // The shadow pass leaves the viewport at the map's size, so it is set back even when no clear
    // follows.
    glViewport(0, 0, width, height);

    const glm::mat4 viewProjection = projectionOf(*camera) * viewOf(*camera);
    const Vector3 eye = camera->transform().position();
    const Vector3 light = kTowardLight.normalized();
    waterMotion_ = settings.waterMotion;
    glUseProgram(program_);
    glUniformMatrix4fv(uniforms_["viewProjection"], 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(uniforms_["lightViewProjection"], 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform3f(uniforms_["towardLight"], light.x, light.y, light.z);
    glUniform1i(uniforms_["linearLight"], settings.srgb ? 1 : 0);
    glUniform1i(uniforms_["hemisphere"], settings.hemisphereAmbient ? 1 : 0);
    glUniform3f(uniforms_["skyLight"], settings.skyLight.r, settings.skyLight.g, settings.skyLight.b);
    glUniform3f(uniforms_["groundLight"], settings.groundLight.r, settings.groundLight.g, settings.groundLight.b);
    glUniform1i(uniforms_["fog"], settings.fog ? 1 : 0);
    // Fog fades to the background colour, so distant objects melt into what is behind them.
    glUniform3f(uniforms_["fogColor"], background.r, background.g, background.b);
    glUniform1f(uniforms_["fogStart"], settings.fogStart);
    // `smoothstep` is undefined for equal edges, so a start and end of 10 become 10 and 10.001.
    glUniform1f(uniforms_["fogEnd"], std::max(settings.fogEnd, settings.fogStart + 1e-3f));
    glUniform3f(uniforms_["eye"], eye.x, eye.y, eye.z);
    // Wrapped each hour while still a double, because a large float would lose the small steps
    // between frames: 3725 seconds are passed as 125.
    glUniform1f(uniforms_["time"], static_cast<float>(std::fmod(engine.time().time, 3600.0)));
    // One texel in texture coordinates, 1/2048 for a map of 2048. The shader spaces its four
    // lookups by it and also takes its depth bias from it, from 1.5 texels for surfaces facing the
    // sun up to 3.5 for those edge-on.
    glUniform1f(uniforms_["shadowTexel"], shadowMap_.size() > 0 ? 1.0f / static_cast<float>(shadowMap_.size()) : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowsDrawn_ ? shadowMap_.texture() : 0);
    // The two samplers differ in type, and OpenGL refuses a draw in which such samplers share a
    // unit, so they get separate ones even when no picture or shadow is used.
    glUniform1i(uniforms_["shadowMap"], 0);
    glUniform1i(uniforms_["picture"], 1);

    glEnable(GL_DEPTH_TEST);
    // Must accept equal depth: the second pass over a see-through item draws at exactly the depth
    // its first pass laid down.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    for (const Item& item : opaque)
        drawItem(item);
    // Each see-through item first lays down its depth, so only its nearest surface is blended
    // (a box's far side does not darken its near one).
    glEnable(GL_BLEND);
    // Alpha has its own factors so the frame stays opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 = 1,
    // where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Item& item : blended) {
        // The first pass writes depth with colour off, the second colour with depth writes off.
        // The masks are restored within the loop, so the next item can lay down its own depth.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        drawItem(item);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_FALSE);
        drawItem(item);
        glDepthMask(GL_TRUE);
    }
    // Sprites and particles come after all items, so they blend over what is already in the frame.
    sprites_.draw(engine, *camera, viewProjection);
    glBindVertexArray(0);
    particles_.draw(engine, viewProjection, camera->transform().right(), camera->transform().up(), eye);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Last, so that sprites and particles are antialiased too. Without multisampling everything
    // has gone straight into the caller's frame.
    if (multisampled) multisample_.resolveInto(static_cast<GLuint>(target));
}

} // namespace seaside
