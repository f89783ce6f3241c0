/*
 * Turns PNG files into RGBA8 pixels held by texture assets. Loading reads the file under the
 * content root, decodes it and hands the result to setPixels, the one place that stores pixels,
 * marks the texture loaded and advances its version. Errors travel up as text, and loadTextures
 * logs them and carries on with the next texture.
 */
#include "platform/render/texture.h"

#include "platform/content/path.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <fmt/format.h>
#include <stb_image.h>

#include <algorithm>
#include <memory>

namespace seaside {
namespace {

namespace fs = std::filesystem;

// Pictures of sprites are small; larger files and pictures are refused before they are decoded.
constexpr uintmax_t kMaxPngBytes = 64u << 20;
constexpr int kMaxSide = 8192;
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

} // namespace

// Checks run from cheapest to dearest: signature, length, header, then the full decode. `error` is
// written only on failure.
std::optional<Rgba8> decodePng(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < std::size(kPngSignature) ||
        !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
        error = "not a PNG file (no PNG signature)";
        return std::nullopt;
    }
    // stb_image takes the length as an int, so a larger span must be turned away before the cast
    // below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "too large to decode";
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header first: a picture too large to hold is refused before its pixels are made.
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        error = fmt::format("cannot be decoded: {}", stbi_failure_reason());
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = fmt::format("{} x {} pixels is outside 1..{} on a side", width, height, kMaxSide);
        return std::nullopt;
    }
    // The final 4 makes stb_image deliver four channels whatever the file holds, while `channels`
    // reports the file's own count. The deleter frees the buffer on every return path.
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4), stbi_image_free);
    if (!decoded) {
        error = fmt::format("cannot be decoded: {}", stbi_failure_reason());
        return std::nullopt;
    }
    Rgba8 picture;
    picture.width = width;
    picture.height = height;
    // At the largest allowed picture, 8192 x 8192, this copies 268,435,456 bytes.
    picture.pixels.assign(decoded.get(), decoded.get() + static_cast<size_t>(width) * height * 4);
    return picture;
}

bool Texture::load(const fs::path& root, std::string& error) {
    // A texture that already holds pixels, even ones made in code, is left alone and its path is
    // not read.
    if (loaded_) return true;
    const auto fail = [&](const std::string& what) {
        error = path.empty() ? fmt::format("texture {}: {}", name(), what)
                             : fmt::format("{}: texture {}: {}", path, name(), what);
        return false;
    };
    if (path.empty()) return fail("no path given");
    std::string problem;
    const std::optional<std::vector<uint8_t>> bytes = readContentFile(root, path, kMaxPngBytes, "a picture", problem);
    if (!bytes) return fail(problem);
    std::optional<Rgba8> picture = decodePng(*bytes, problem);
    if (!picture) return fail(problem);
    return setPixels(std::move(*picture));
}

bool Texture::setPixels(Rgba8 picture) {
    // The sizes may come from code and have no upper limit here, so the product is taken in
    // size_t: 50000 x 50000 x 4 would overflow an int. A refused picture leaves the earlier pixels
    // and version in place.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) {
        Log::error(fmt::format("texture {}: {} bytes do not make a {} x {} RGBA picture", name(),
                               picture.pixels.size(), picture.width, picture.height));
        return false;
    }
    picture_ = std::move(picture);
    loaded_ = true;
    ++version_;
    return true;
}

size_t loadTextures(const AssetLibrary& assets, const fs::path& root) {
    size_t failed = 0;
    for (const auto& [name, asset] : assets.all()) {
        auto* texture = dynamic_cast<Texture*>(asset.get());
        // Skipping loaded textures means a repeated call tries only those that failed or were
        // added since.
        if (!texture || texture->loaded()) continue;
        std::string error;
        if (!texture->load(root, error)) {
            Log::error(error);
            ++failed;
        }
    }
    return failed;
}

void Texture::reflect(TypeBuilder<Texture>& type) {
    type.name("Seaside.Rendering.Texture");
    type.field("path", &Texture::path).hint("PNG file, relative to the content root");
}

} // namespace seaside
