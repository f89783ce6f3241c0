/*
 * Loads PNG files into memory for the pictures of an asset library. load() resolves the path
 * against the content root, checks the file's size, reads the bytes and compares the signature
 * before setBytes() stores them and marks the picture loaded. loadAll() does this across the
 * library, passing over other assets and pictures already loaded, and carries on after a failure.
 */
#include "platform/ui/picture.h"

#include "platform/content/path.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <fmt/format.h>

#include <fstream>
#include <optional>

namespace seaside {
namespace {

namespace fs = std::filesystem;

// Interface pictures are small; a larger file is refused before it is read into memory.
constexpr uintmax_t kMaxPictureBytes = 16u << 20;
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

} // namespace

// A failed load changes only `error`; the picture stays unloaded, so a later call tries again.
bool Picture::load(const std::filesystem::path& root, std::string& error) {
    if (loaded_) return true;
    const auto fail = [&](const std::string& what) {
        error = path.empty() ? "picture " + name() + ": " + what : fmt::format("{}: picture {}: {}", path, name(), what);
        return false;
    };
    if (path.empty()) return fail("no path given");
    std::string problem;
    std::error_code rootError;
    const fs::path canonicalRoot = fs::weakly_canonical(root, rootError);
    const std::optional<std::string> relative =
        resolveContentPath(root, rootError ? root : canonicalRoot, path, false, problem);
    if (!relative) return fail(problem);
    const fs::path file = root / *relative;
    std::error_code ec;
    // The size is asked for before the buffer is allocated, so the limit also bounds the memory
    // taken. 16u << 20 is 16777216 bytes, and a file of exactly that size is accepted.
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) return fail("cannot be read");
    if (size > kMaxPictureBytes)
        return fail(fmt::format("{} bytes is larger than a picture may be ({} bytes)", size, kMaxPictureBytes));
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return fail("cannot be read");
    // The length is tested first, since std::equal would read past the end of a shorter buffer.
    // Only the signature is compared; the image data is not decoded here.
    if (bytes.size() < sizeof kPngSignature || !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
        return fail("not a PNG file");
    setBytes(std::move(bytes));
    return true;
}

void Picture::setBytes(std::vector<uint8_t> bytes) {
    bytes_ = std::move(bytes);
    loaded_ = true;
}

size_t Picture::loadAll(AssetLibrary& assets, const std::filesystem::path& root) {
    size_t failed = 0;
    for (const auto& [name, asset] : assets.all()) {
        auto* picture = dynamic_cast<Picture*>(asset.get());
        if (!picture || picture->loaded()) continue;
        std::string error;
        if (!picture->load(root, error)) {
            Log::error(error);
            ++failed;
        }
    }
    return failed;
}

void Picture::reflect(TypeBuilder<Picture>& type) {
    type.name("Seaside.UI.Picture");
    type.field("path", &Picture::path).hint("PNG file, relative to the content root");
}

} // namespace seaside
