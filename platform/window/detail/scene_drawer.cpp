#include "platform/window/detail/scene_drawer.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/window/detail/gl.h"
#include "platform/window/detail/shape_meshes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace seaside {
namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat3 normalToWorld;
out vec3 worldNormal;
void main() {
    worldNormal = normalToWorld * normal;
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

// Lit: a hemisphere ambient (brighter facing up) plus the sun's diffuse light; faces seen from
// behind are lit as their front, so open surfaces (planes, custom meshes) read the same both ways.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 worldNormal;
uniform vec4 color;
uniform vec3 towardLight;
uniform bool lit;
out vec4 fragColor;
void main() {
    if (!lit) {
        fragColor = color;
        return;
    }
    float len = length(worldNormal);
    vec3 n = len > 1e-6 ? worldNormal / len : vec3(0.0);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, towardLight), 0.0);
    float ambient = 0.30 + 0.075 * (1.0 + n.y);
    fragColor = vec4(color.rgb * (ambient + 0.65 * diffuse), color.a);
}
)";

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 toGlm(const Vector3& v) {
    return {v.x, v.y, v.z};
}

glm::quat toGlm(const Quaternion& q) {
    return glm::quat(q.w, q.x, q.y, q.z);
}

// From the camera's space (x right, y up, z forward: the depth) to clip space; the depth maps
// the near plane to -1 and the far plane to 1.
glm::mat4 projectionOf(const Camera& camera) {
    const float nearPlane = std::max(camera.nearClipPlane(), camera.orthographic() ? -1e30f : 1e-4f);
    const float farPlane = camera.farClipPlane();
    const float aspect = camera.aspect();
    glm::mat4 p(0.0f);
    if (camera.orthographic()) {
        const float half = camera.orthographicSize();
        p[0][0] = 1 / (half * aspect);
        p[1][1] = 1 / half;
        p[2][2] = 2 / (farPlane - nearPlane);
        p[3][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
        p[3][3] = 1;
    } else {
        const float f = 1 / std::tan(camera.fieldOfView() * 0.5f * std::numbers::pi_v<float> / 180);
        p[0][0] = f / aspect;
        p[1][1] = f;
        p[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
        p[3][2] = -2 * farPlane * nearPlane / (farPlane - nearPlane);
        p[2][3] = 1;
    }
    return p;
}

glm::mat4 viewOf(const Camera& camera) {
    const Transform& t = camera.transform();
    const glm::mat4 pose =
        glm::translate(glm::mat4(1), toGlm(t.position())) * glm::mat4_cast(toGlm(t.rotation()));
    return glm::inverse(pose);
}

// Normals follow the inverse scale; a flattened axis makes them point along it, as the surface
// then does.
glm::mat3 normalToWorld(const Quaternion& rotation, const Vector3& scale) {
    const auto inverse = [](float s) { return s != 0 ? 1 / s : 1e6f; };
    return glm::mat3_cast(toGlm(rotation)) *
           glm::mat3(glm::scale(glm::mat4(1), {inverse(scale.x), inverse(scale.y), inverse(scale.z)}));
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
        error = std::string("the scene shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

struct SceneDrawer::Item {
    const GpuMesh* mesh = nullptr; // null: a line ribbon
    int firstLineVertex = 0, lineVertexCount = 0;
    glm::mat4 model{1};
    glm::mat3 normals{1};
    Color color;
    bool lit = true;
    float distance = 0; // from the camera, for ordering see-through items
};

bool SceneDrawer::create(std::string& error) {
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
        error = std::string("the scene shader does not link: ") + log;
        return false;
    }
    modelLocation_ = glGetUniformLocation(program_, "model");
    viewProjectionLocation_ = glGetUniformLocation(program_, "viewProjection");
    normalToWorldLocation_ = glGetUniformLocation(program_, "normalToWorld");
    colorLocation_ = glGetUniformLocation(program_, "color");
    towardLightLocation_ = glGetUniformLocation(program_, "towardLight");
    litLocation_ = glGetUniformLocation(program_, "lit");

    for (int kind = 0; kind < static_cast<int>(MeshKind::Custom); ++kind)
        upload(shapes_[kind], builtInShapeMesh(static_cast<MeshKind>(kind)));

    glGenVertexArrays(1, &lineArray_);
    glGenBuffers(1, &lineBuffer_);
    glBindVertexArray(lineArray_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glVertexAttrib3f(1, 0, 0, 0);
    glBindVertexArray(0);
    return particles_.create(error);
}

void SceneDrawer::destroy() {
    particles_.destroy();
    for (GpuMesh& shape : shapes_)
        release(shape);
    for (auto& [filter, custom] : customMeshes_)
        release(custom.gpu);
    customMeshes_.clear();
    glDeleteBuffers(1, &lineBuffer_);
    glDeleteVertexArrays(1, &lineArray_);
    lineBuffer_ = lineArray_ = 0;
    glDeleteProgram(program_);
    program_ = 0;
}

void SceneDrawer::upload(GpuMesh& gpu, const Mesh& mesh) {
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    // Position and normal interleaved; a mesh without normals gets them recalculated.
    Mesh withNormals = mesh;
    if (withNormals.normals().size() != withNormals.vertices().size()) withNormals.recalculateNormals();
    std::vector<float> data;
    data.reserve(withNormals.vertices().size() * 6);
    for (size_t i = 0; i < withNormals.vertices().size(); ++i) {
        const Vector3& p = withNormals.vertices()[i];
        const Vector3& n = withNormals.normals()[i];
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(int32_t)),
                 mesh.triangles().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.triangles().size());
}

void SceneDrawer::release(GpuMesh& gpu) {
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteVertexArrays(1, &gpu.vertexArray);
    gpu = {};
}

const SceneDrawer::GpuMesh* SceneDrawer::shapeOf(MeshKind kind, const MeshFilter* filter) {
    if (kind != MeshKind::Custom) {
        const int index = static_cast<int>(kind);
        return index >= 0 && index < static_cast<int>(MeshKind::Custom) ? &shapes_[index] : nullptr;
    }
    if (!filter || filter->mesh().triangles().empty()) return nullptr;
    // Meshes built in code may change any frame: compared with what was uploaded, sent again
    // when they differ.
    const Mesh& mesh = filter->mesh();
    CustomMesh& custom = customMeshes_[filter];
    custom.used = true;
    if (!custom.gpu.vertexArray || custom.vertices != mesh.vertices() ||
        custom.triangles != mesh.triangles() || custom.normals != mesh.normals()) {
        upload(custom.gpu, mesh);
        custom.vertices = mesh.vertices();
        custom.triangles = mesh.triangles();
        custom.normals = mesh.normals();
    }
    return &custom.gpu;
}

void SceneDrawer::collect(Engine& engine, const Camera& camera, std::vector<Item>& items) {
    const Vector3 eye = camera.transform().position();
    const Vector3 viewForward = camera.transform().forward();
    lineVertices_.clear();

    const auto addMesh = [&](const Renderer& renderer, MeshKind kind) {
        const Transform& t = renderer.transform();
        const Vector3 position = t.position(), scale = t.lossyScale();
        const Quaternion rotation = t.rotation();
        if (!finite(position) || !finite(scale)) return;
        const GpuMesh* mesh = shapeOf(kind, renderer.object().getComponent<MeshFilter>());
        if (!mesh) return;
        Item item;
        item.mesh = mesh;
        item.model = glm::translate(glm::mat4(1), toGlm(position)) * glm::mat4_cast(toGlm(rotation)) *
                     glm::scale(glm::mat4(1), toGlm(scale));
        item.normals = normalToWorld(rotation, scale);
        item.color = renderer.shownMaterial().color;
        item.lit = renderer.shownMaterial().shader != "unlit";
        item.distance = Vector3::distance(renderer.bounds().center, eye);
        items.push_back(item);
    };

    const auto addLine = [&](const LineRenderer& line) {
        const int count = line.positionCount();
        const float halfWidth = std::max(line.width, 0.0f) * 0.5f;
        if (count < 2 || !(halfWidth > 0)) return;
        std::vector<Vector3> points;
        for (int i = 0; i < count; ++i)
            points.push_back(line.worldPosition(i));
        const bool closed = line.loop && count > 2;
        if (closed) points.push_back(points.front());
        // Each point is widened across the line and the view, averaging the two segments that
        // meet there, so the ribbon faces the camera and bends without gaps.
        const auto across = [&](const Vector3& from, const Vector3& to) {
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
        const int first = static_cast<int>(lineVertices_.size() / 3);
        const auto put = [&](const Vector3& p) {
            lineVertices_.insert(lineVertices_.end(), {p.x, p.y, p.z});
        };
        for (size_t i = 0; i + 1 < n; ++i) {
            const Vector3 a0 = points[i] - sides[i], a1 = points[i] + sides[i];
            const Vector3 b0 = points[i + 1] - sides[i + 1], b1 = points[i + 1] + sides[i + 1];
            for (const Vector3& p : {a0, a1, b1, a0, b1, b0})
                put(p);
        }
        Item item;
        item.firstLineVertex = first;
        item.lineVertexCount = static_cast<int>(lineVertices_.size() / 3) - first;
        const Color& tint = line.shownMaterial().color;
        item.color = {line.lineColor.r * tint.r, line.lineColor.g * tint.g, line.lineColor.b * tint.b,
                      line.lineColor.a * tint.a};
        item.lit = false;
        item.distance = Vector3::distance(line.bounds().center, eye);
        items.push_back(item);
    };

    engine.forEachObject([&](SceneObject& object) {
        if (!object.activeInHierarchy()) return true;
        for (Renderer* renderer : object.getComponents<Renderer>()) {
            if (!renderer->visible()) continue;
            if (auto* mesh = dynamic_cast<MeshRenderer*>(renderer))
                addMesh(*mesh, mesh->mesh);
            else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer))
                addMesh(*skinned, skinned->mesh);
            else if (auto* line = dynamic_cast<LineRenderer*>(renderer))
                addLine(*line);
        }
        return true;
    });
}

void SceneDrawer::drawItem(const Item& item) {
    glUniformMatrix4fv(modelLocation_, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(normalToWorldLocation_, 1, GL_FALSE, glm::value_ptr(item.normals));
    glUniform4f(colorLocation_, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform1i(litLocation_, item.lit ? 1 : 0);
    if (item.mesh) {
        glBindVertexArray(item.mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    } else {
        glBindVertexArray(lineArray_);
        glDrawArrays(GL_TRIANGLES, item.firstLineVertex, item.lineVertexCount);
    }
}

void SceneDrawer::draw(Engine& engine, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Camera* camera = Camera::main(engine);
    if (!camera || !(camera->farClipPlane() > camera->nearClipPlane())) return;

    for (auto& [filter, custom] : customMeshes_)
        custom.used = false;
    std::vector<Item> items;
    collect(engine, *camera, items);
    // Meshes of filters not drawn this frame (gone, hidden) are freed.
    for (auto it = customMeshes_.begin(); it != customMeshes_.end();) {
        if (it->second.used) {
            ++it;
        } else {
            release(it->second.gpu);
            it = customMeshes_.erase(it);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(float)),
                 lineVertices_.data(), GL_STREAM_DRAW);

    // Opaque items first with depth writes; see-through ones after, farthest first, blended.
    const auto seeThrough = [](const Item& item) { return item.color.a < 1; };
    std::vector<Item> opaque, blended;
    for (const Item& item : items)
        (seeThrough(item) ? blended : opaque).push_back(item);
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });

    const glm::mat4 viewProjection = projectionOf(*camera) * viewOf(*camera);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Vector3 light = kTowardLight.normalized();
    glUniform3f(towardLightLocation_, light.x, light.y, light.z);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    // The engine's front faces wind clockwise; the light shader tells them apart.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Item& item : opaque)
        drawItem(item);
    // Each see-through item first lays down its depth, so only its nearest surface is blended
    // (a box's far side does not darken its near one).
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Item& item : blended) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        drawItem(item);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_FALSE);
        drawItem(item);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    particles_.draw(engine, viewProjection, camera->transform().right(), camera->transform().up(),
                    camera->transform().position());
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

} // namespace seaside
