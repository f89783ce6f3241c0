// Picture: a PNG file under the content root that interface images draw (`Image::picture` names
// it). The file's bytes are read when the build is loaded; the window decodes them when it first
// draws the picture.
#pragma once

#include "platform/core/asset.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace seaside {

class AssetLibrary;

class Picture : public DataAsset {
public:
    // The PNG file, relative to the content root.
    std::string path;

    // Reads `path` under `root` unless read already. False, with `error` naming the file and the
    // fault, when the path leaves the root, names no file, is too large or is not a PNG file.
    bool load(const std::filesystem::path& root, std::string& error);
    bool loaded() const { return loaded_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // Bytes made in code (tests).
    void setBytes(std::vector<uint8_t> bytes);

    // Reads every picture of the library; each failure is logged as an error. Returns how many failed.
    static size_t loadAll(AssetLibrary& assets, const std::filesystem::path& root);

    static void reflect(TypeBuilder<Picture>& type);

private:
    std::vector<uint8_t> bytes_;
    bool loaded_ = false;
};

} // namespace seaside
