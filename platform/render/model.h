// Model: a glTF 2.0 file (binary .glb, or .gltf with its buffers and images beside it) under the
// content root, read once into meshes a renderer draws in place of a built-in shape
// (`"model": "car_body"` on a MeshRenderer or SkinnedMeshRenderer). Every primitive of every
// mesh of the default scene's nodes becomes a part, in the node's pose relative to the model's
// origin; skins give their joints' names (the ragdoll bones of a figure map to them).
#pragma once

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/render/mesh.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace seaside {

class AssetLibrary;

// A decoded picture: rows from the top, four bytes (RGBA) a pixel.
struct ModelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

struct ModelPart {
    Mesh mesh;                      // vertices, normals and triangles in the model's space
    std::vector<Vector2> uvs;       // one per vertex, or empty
    Color baseColor;                // the material's base colour factor
    int image = -1;                 // its base colour texture in `images()`, or -1
    // The part takes the renderer's material colour (a dress in the dress material) instead of
    // its own base colour: its glTF material is named "tint".
    bool tinted = false;
};

class Model : public DataAsset {
public:
    // The .glb or .gltf file, relative to the content root.
    std::string path;
    // Joint names a figure's ragdoll needs: loading fails when a skin of the file lacks one.
    std::vector<std::string> requiredJoints;

    // Reads `path` under `root` unless loaded already. False, with `error` naming the file and
    // the fault, when the path leaves the root, names no file, the file is no glTF this reads,
    // or a required joint is missing; the model then stays empty.
    bool load(const std::filesystem::path& root, std::string& error);
    bool loaded() const { return loaded_; }

    const std::vector<ModelPart>& parts() const { return parts_; }
    const std::vector<ModelImage>& images() const { return images_; }
    const std::vector<std::string>& joints() const { return joints_; }
    // Around every part.
    Bounds bounds() const { return bounds_; }

    // Loads every model of the library; each failure is logged as an error. Returns how many failed.
    static size_t loadAll(AssetLibrary& assets, const std::filesystem::path& root);

    static void reflect(TypeBuilder<Model>& type);

private:
    std::vector<ModelPart> parts_;
    std::vector<ModelImage> images_;
    std::vector<std::string> joints_;
    Bounds bounds_;
    bool loaded_ = false;
};

} // namespace seaside
