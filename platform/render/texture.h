// Texture: a picture asset, a PNG file under the content root decoded once into RGBA8 pixels
// (stb_image), or pixels made in code. Sprites and interface images show it; sprites measure it
// headless; the window uploads its pixels as they are.
#pragma once

#include "platform/core/asset.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace seaside {

// Decoded picture: rows from the top, four bytes (red, green, blue, alpha) per pixel.
struct Rgba8 {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// A PNG file's bytes as RGBA8 (grey, palette and RGB pictures are widened, alpha 255 where the file
// has none); nullopt with `error` saying what is wrong with them.
std::optional<Rgba8> decodePng(std::span<const uint8_t> bytes, std::string& error);

class Texture : public DataAsset {
public:
    // The PNG file, relative to the content root.
    std::string path;

    // Reads and decodes `path` under `root` unless the texture holds pixels already. False, with
    // `error` naming the file and the fault, when the path leaves the root, names no file, or the
    // file is no PNG this reads; the texture then stays empty.
    bool load(const std::filesystem::path& root, std::string& error);
    bool loaded() const { return loaded_; }
    // Pixels made in code, or decoded by load(). Refused (error logged, false) unless the sizes are
    // positive and there are width × height × 4 bytes.
    bool setPixels(Rgba8 picture);

    int width() const { return picture_.width; }
    int height() const { return picture_.height; }
    const std::vector<uint8_t>& pixels() const { return picture_.pixels; }
    // Moves on whenever the pixels change, so copies elsewhere (the window's) know to refresh.
    uint64_t version() const { return version_; }

    static void reflect(TypeBuilder<Texture>& type);

private:
    Rgba8 picture_;
    bool loaded_ = false;
    uint64_t version_ = 0;
};

// Loads every texture of the library that holds no pixels yet; each failure logs one error line.
// Returns how many failed.
size_t loadTextures(const AssetLibrary& assets, const std::filesystem::path& root);

} // namespace seaside
