/*
 * Turns a glTF file into meshes in engine space. Model::load resolves the path, parses the file,
 * widens its images to RGBA and gathers joint names, then walks the node tree with an explicit
 * stack, baking each node's world matrix into the vertices it draws. Accessors are reached through
 * viewOf, which checks ranges before handing out a pointer, and indexAt, which widens indices.
 * Images come before parts because a part stores an index into them. The loaded flag is set last,
 * so a failure leaves the model unloaded and a later call starts over.
 */
#include "platform/render/model.h"

#include "platform/content/path.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <fmt/format.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace seaside {
namespace {

namespace fs = std::filesystem;
using Matrix = std::array<double, 16>; // column-major, as glTF stores it

constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Column-major product: b is applied to a point first, then a. A parent's matrix therefore goes on
// the left and the child's on the right.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                m[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
    return m;
}

// A node carries either a full matrix, which is taken as it is, or separate translation, rotation
// and scale. Missing components take neutral values: an empty rotation reads as (0, 0, 0, 1) and
// an empty scale as (1, 1, 1), so a bare node yields the identity.
Matrix localMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Matrix m{};
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    const auto at = [](const std::vector<double>& v, size_t i, double fallback) {
        return i < v.size() ? v[i] : fallback;
    };
    const double tx = at(node.translation, 0, 0), ty = at(node.translation, 1, 0), tz = at(node.translation, 2, 0);
    const double qx = at(node.rotation, 0, 0), qy = at(node.rotation, 1, 0), qz = at(node.rotation, 2, 0),
                 qw = at(node.rotation, 3, 1);
    const double sx = at(node.scale, 0, 1), sy = at(node.scale, 1, 1), sz = at(node.scale, 2, 1);
    // T * R * S
    return {(1 - 2 * (qy * qy + qz * qz)) * sx, 2 * (qx * qy + qz * qw) * sx, 2 * (qx * qz - qy * qw) * sx, 0,
            2 * (qx * qy - qz * qw) * sy, (1 - 2 * (qx * qx + qz * qz)) * sy, 2 * (qy * qz + qx * qw) * sy, 0,
            2 * (qx * qz + qy * qw) * sz, 2 * (qy * qz - qx * qw) * sz, (1 - 2 * (qx * qx + qy * qy)) * sz, 0,
            tx, ty, tz, 1};
}

// glTF is right-handed; the engine is left-handed with the same up and forward: x is mirrored.
Vector3 point(const Matrix& m, const float* p) {
    // Only the finished x is negated, after the whole matrix has been applied in glTF space. With
    // the identity, (1, 2, 3) becomes (-1, 2, 3). Negating the input instead would give wrong
    // results under a rotated node.
    return {static_cast<float>(-(m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12])),
            static_cast<float>(m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13]),
            static_cast<float>(m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14])};
}

// Like point, but without the translation in m[12] to m[14], since moving a node does not turn its
// normals. The result is normalized because a scale in the matrix changes its length.
Vector3 direction(const Matrix& m, const float* n) {
    const Vector3 d{static_cast<float>(-(m[0] * n[0] + m[4] * n[1] + m[8] * n[2])),
                    static_cast<float>(m[1] * n[0] + m[5] * n[1] + m[9] * n[2]),
                    static_cast<float>(m[2] * n[0] + m[6] * n[1] + m[10] * n[2])};
    return d.normalized();
}

// The bytes of an accessor's elements, `components` floats (or integers) each; nullopt when the
// accessor does not hold that or runs past its buffer.
struct View {
    // Borrowed from the parsed file's buffer, so a view must not outlive the tinygltf::Model it
    // came from.
    const unsigned char* data = nullptr;
    size_t count = 0, stride = 0;
    int componentType = 0;
};

// Follows accessor, buffer view and buffer, checking each index before using it. The problem text
// is written only on failure. The component type is handed back unchecked, so the caller must
// compare it before reading elements as floats.
std::optional<View> viewOf(const tinygltf::Model& model, int index, int type, std::string& problem) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
        problem = "an accessor that is not in the file";
        return std::nullopt;
    }
    const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(index)];
    if (accessor.type != type || accessor.bufferView < 0 ||
        accessor.bufferView >= static_cast<int>(model.bufferViews.size())) {
        problem = fmt::format("accessor {} is not of the kind its attribute needs", index);
        return std::nullopt;
    }
    const tinygltf::BufferView& bufferView = model.bufferViews[static_cast<size_t>(accessor.bufferView)];
    if (bufferView.buffer < 0 || bufferView.buffer >= static_cast<int>(model.buffers.size())) {
        problem = fmt::format("accessor {} reads a buffer that is not in the file", index);
        return std::nullopt;
    }
    const tinygltf::Buffer& buffer = model.buffers[static_cast<size_t>(bufferView.buffer)];
    // Bytes in one element: a VEC3 of floats is 4 * 3 = 12.
    const size_t element = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(accessor.componentType)) *
                           static_cast<size_t>(tinygltf::GetNumComponentsInType(accessor.type));
    View view;
    // A stride of zero means the elements are tightly packed.
    view.stride = bufferView.byteStride ? bufferView.byteStride : element;
    view.count = accessor.count;
    view.componentType = accessor.componentType;
    const size_t start = bufferView.byteOffset + accessor.byteOffset;
    // The last element needs only its own bytes, not a whole stride. Three 12-byte elements at
    // stride 16 from offset 0 end at 2 * 16 + 12 = 44, not 48; counting full strides would refuse
    // valid interleaved data. An empty accessor ends where it starts, which also keeps count - 1
    // from wrapping.
    const size_t end = view.count ? start + (view.count - 1) * view.stride + element : start;
    if (element == 0 || end > buffer.data.size() || end > bufferView.byteOffset + bufferView.byteLength) {
        problem = fmt::format("accessor {} runs past the end of its buffer", index);
        return std::nullopt;
    }
    view.data = buffer.data.data() + start;
    return view;
}

// Widens the three unsigned index types to 32 bits and gives nullopt for other component types.
// The wider ones are copied with memcpy because the address may not be aligned for them. The
// caller keeps i below the view's count.
std::optional<uint32_t> indexAt(const View& view, size_t i) {
    const unsigned char* at = view.data + i * view.stride;
    switch (view.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *at;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    default: return std::nullopt;
    }
}

} // namespace

bool Model::load(const std::filesystem::path& root, std::string& error) {
    if (loaded_) return true;
    // Clears what was gathered so far: the steps below append, so leftovers would be doubled by a
    // second attempt.
    const auto fail = [&](const std::string& what) {
        error = path.empty() ? "model " + name() + ": " + what : fmt::format("{}: model {}: {}", path, name(), what);
        parts_.clear();
        images_.clear();
        joints_.clear();
        return false;
    };
    if (path.empty()) return fail("no path given");
    std::string problem;
    std::error_code rootError;
    // If the root cannot be made canonical, the root as given is passed on in its place.
    const fs::path canonicalRoot = fs::weakly_canonical(root, rootError);
    const std::optional<std::string> relative =
        resolveContentPath(root, rootError ? root : canonicalRoot, path, false, problem);
    if (!relative) return fail(problem);
    const fs::path file = root / *relative;
    // With an error code the check returns false on a file system error instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return fail("no such file");

    tinygltf::TinyGLTF reader;
    tinygltf::Model model;
    std::string readError, warning;
    // Only the exact extension ".glb" selects the binary reader; other files are parsed as JSON
    // text.
    const bool binary = file.extension() == ".glb";
    const bool read = binary ? reader.LoadBinaryFromFile(&model, &readError, &warning, file.string())
                             : reader.LoadASCIIFromFile(&model, &readError, &warning, file.string());
    if (!read) return fail("not a glTF 2.0 file this reads: " + (readError.empty() ? warning : readError));

    for (const tinygltf::Image& image : model.images) {
        ModelImage decoded;
        decoded.width = image.width;
        decoded.height = image.height;
        const int channels = image.component;
        // One unusable picture fails the whole model. The sizes are widened to size_t before
        // multiplying, so large dimensions do not overflow int, and the pixel loop below relies on
        // the buffer holding at least that many bytes.
        if (image.bits != 8 || channels < 1 || channels > 4 || image.width <= 0 || image.height <= 0 ||
            image.image.size() < size_t(image.width) * size_t(image.height) * size_t(channels))
            return fail(fmt::format("image \"{}\" is not an 8-bit picture", image.name));
        decoded.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
        for (size_t p = 0; p < size_t(image.width) * size_t(image.height); ++p) {
            const unsigned char* in = image.image.data() + p * size_t(channels);
            unsigned char* out = decoded.rgba.data() + p * 4;
            out[0] = in[0];
            // One or two channels are grey, copied to all three colours; the second of two is
            // alpha. So (200, 128) becomes (200, 200, 200, 128), while a lone 200 becomes (200,
            // 200, 200, 255).
            out[1] = channels >= 3 ? in[1] : in[0];
            out[2] = channels >= 3 ? in[2] : in[0];
            out[3] = channels == 4 ? in[3] : (channels == 2 ? in[1] : 255);
        }
        // Each image is either added or ends the load, so positions here match those in the file
        // and a texture's source can be used directly as a part's image.
        images_.push_back(std::move(decoded));
    }

    // Names from all skins go into one list, and a joint shared by two skins appears twice. Joint
    // numbers outside the node list are passed over.
    for (const tinygltf::Skin& skin : model.skins)
        for (int joint : skin.joints)
            if (joint >= 0 && joint < static_cast<int>(model.nodes.size()))
                joints_.push_back(model.nodes[static_cast<size_t>(joint)].name);
    // A required joint may come from whichever skin has it. Checking here avoids building meshes
    // for a file that is refused anyway.
    for (const std::string& needed : requiredJoints)
        if (std::find(joints_.begin(), joints_.end(), needed) == joints_.end())
            return fail(fmt::format("the joint \"{}\" its ragdoll needs is not in the file's skins", needed));

    // The default scene's nodes (every root node without one), children after their parents.
    std::vector<std::pair<int, Matrix>> open;
    // A negative default scene means the file names none, and the first scene is used.
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (sceneIndex < static_cast<int>(model.scenes.size())) {
        for (int node : model.scenes[static_cast<size_t>(sceneIndex)].nodes)
            open.emplace_back(node, kIdentity);
    } else {
        for (size_t node = 0; node < model.nodes.size(); ++node)
            open.emplace_back(static_cast<int>(node), kIdentity);
    }
    // The stack is taken from its back, so reversing it visits nodes in file order: 4, 7 is stored
    // as 7, 4 and 4 comes out first. Children are pushed backwards below for the same reason,
    // which keeps the order of parts stable.
    std::reverse(open.begin(), open.end());
    size_t visited = 0;
    // Starts inside out, so the first vertex replaces both corners.
    Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    while (!open.empty()) {
        // Copied rather than referenced, because the pop and the pushes below would invalidate a
        // reference into the stack.
        const auto [nodeIndex, parent] = open.back();
        open.pop_back();
        // The visit count ends a walk through nodes that form a cycle, which would otherwise push
        // children forever: visit 100001 fails.
        if (nodeIndex < 0 || nodeIndex >= static_cast<int>(model.nodes.size()) || ++visited > 100000)
            return fail("its nodes do not form a tree");
        const tinygltf::Node& node = model.nodes[static_cast<size_t>(nodeIndex)];
        const Matrix world = multiply(parent, localMatrix(node));
        // Children are pushed before the mesh check below, so a node that only groups others still
        // passes its pose on to them.
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            open.emplace_back(*child, world);
        if (node.mesh < 0) continue;
        if (node.mesh >= static_cast<int>(model.meshes.size())) return fail("a node names a mesh that is not there");
        // Vertices are baked per node, so a mesh used by two nodes gives separate parts, each in
        // its own node's pose.
        for (const tinygltf::Primitive& primitive : model.meshes[static_cast<size_t>(node.mesh)].primitives) {
            // Points, lines, strips and fans are skipped without an error.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES) continue;
            const auto positionIt = primitive.attributes.find("POSITION");
            if (positionIt == primitive.attributes.end()) return fail("a primitive has no positions");
            const std::optional<View> positions = viewOf(model, positionIt->second, TINYGLTF_TYPE_VEC3, problem);
            if (!positions || positions->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return fail(problem);
            ModelPart part;
            std::vector<Vector3> vertices, normals;
            for (size_t i = 0; i < positions->count; ++i) {
                float p[3];
                // Copied out because the bytes in the buffer may not be aligned for float.
                std::memcpy(p, positions->data + i * positions->stride, sizeof p);
                vertices.push_back(point(world, p));
                low = {std::min(low.x, vertices.back().x), std::min(low.y, vertices.back().y),
                       std::min(low.z, vertices.back().z)};
                high = {std::max(high.x, vertices.back().x), std::max(high.y, vertices.back().y),
                        std::max(high.z, vertices.back().z)};
            }
            if (const auto it = primitive.attributes.find("NORMAL"); it != primitive.attributes.end()) {
                const std::optional<View> view = viewOf(model, it->second, TINYGLTF_TYPE_VEC3, problem);
                if (!view || view->count != vertices.size()) return fail(problem.empty() ? "normals do not match the positions" : problem);
                for (size_t i = 0; i < view->count; ++i) {
                    float n[3];
                    std::memcpy(n, view->data + i * view->stride, sizeof n);
                    normals.push_back(direction(world, n));
                }
            }
            if (const auto it = primitive.attributes.find("TEXCOORD_0"); it != primitive.attributes.end()) {
                const std::optional<View> view = viewOf(model, it->second, TINYGLTF_TYPE_VEC2, problem);
                if (!view || view->count != vertices.size() || view->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
                    return fail(problem.empty() ? "texture coordinates do not match the positions" : problem);
                for (size_t i = 0; i < view->count; ++i) {
                    float uv[2];
                    std::memcpy(uv, view->data + i * view->stride, sizeof uv);
                    part.uvs.push_back({uv[0], uv[1]});
                }
            }
            std::vector<int32_t> triangles;
            // Without indices, each three vertices in a row form a triangle, so the list simply
            // counts up.
            if (primitive.indices >= 0) {
                const std::optional<View> view = viewOf(model, primitive.indices, TINYGLTF_TYPE_SCALAR, problem);
                if (!view) return fail(problem);
                for (size_t i = 0; i < view->count; ++i) {
                    const std::optional<uint32_t> index = indexAt(*view, i);
                    // Checked while still unsigned, before the cast to int32_t, so a huge index
                    // cannot turn negative and slip past.
                    if (!index || *index >= vertices.size()) return fail("an index points past the vertices");
                    triangles.push_back(static_cast<int32_t>(*index));
                }
            } else {
                for (size_t i = 0; i < vertices.size(); ++i)
                    triangles.push_back(static_cast<int32_t>(i));
            }
            // Drops an incomplete last triangle: 8 indices become 6. The swap below reads i + 2
            // and needs whole triples.
            triangles.resize(triangles.size() / 3 * 3);
            // Mirroring x turns the winding: swap two corners to keep the front faces in front.
            for (size_t i = 0; i < triangles.size(); i += 3)
                std::swap(triangles[i + 1], triangles[i + 2]);
            // Vertices and swapped triangles go in before the normals, since recalculateNormals
            // takes no arguments and works from what the mesh holds. After the move the local
            // vectors must not be read again.
            part.mesh.setVertices(std::move(vertices));
            part.mesh.setTriangles(std::move(triangles));
            if (normals.empty())
                part.mesh.recalculateNormals();
            else
                part.mesh.setNormals(std::move(normals));
            if (primitive.material >= 0 && primitive.material < static_cast<int>(model.materials.size())) {
                const tinygltf::Material& material = model.materials[static_cast<size_t>(primitive.material)];
                const std::vector<double>& factor = material.pbrMetallicRoughness.baseColorFactor;
                if (factor.size() == 4)
                    part.baseColor = {float(factor[0]), float(factor[1]), float(factor[2]), float(factor[3])};
                // Goes from material to texture to image; a break at either link leaves the part's
                // image at -1, and the base colour alone applies.
                const int texture = material.pbrMetallicRoughness.baseColorTexture.index;
                if (texture >= 0 && texture < static_cast<int>(model.textures.size())) {
                    const int source = model.textures[static_cast<size_t>(texture)].source;
                    if (source >= 0 && source < static_cast<int>(images_.size())) part.image = source;
                }
                part.tinted = material.name == "tint";
            }
            parts_.push_back(std::move(part));
        }
    }
    if (parts_.empty()) return fail("it holds no triangles to draw");
    // The box covers the transformed vertices, so it is already in the model's mirrored space.
    bounds_ = Bounds::fromMinMax(low, high);
    loaded_ = true;
    return true;
}

// Assets of other types and models already loaded are passed over and not counted. A failure does
// not stop the loop, and a model that failed is tried again on the next call because it is still
// unloaded.
size_t Model::loadAll(AssetLibrary& assets, const std::filesystem::path& root) {
    size_t failed = 0;
    for (const auto& [name, asset] : assets.all()) {
        auto* model = dynamic_cast<Model*>(asset.get());
        if (!model || model->loaded()) continue;
        std::string error;
        if (!model->load(root, error)) {
            Log::error(error);
            ++failed;
        }
    }
    return failed;
}

// Only the inputs to loading are registered; parts, images and joints come from the file.
void Model::reflect(TypeBuilder<Model>& type) {
    type.name("Seaside.Rendering.Model");
    type.field("path", &Model::path).hint("glTF 2.0 file (.glb, or .gltf with its buffers), relative to the content root");
    type.field("requiredJoints", &Model::requiredJoints).hint("Joint names the figure's ragdoll needs");
}

} // namespace seaside
