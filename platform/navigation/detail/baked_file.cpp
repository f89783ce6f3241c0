// The baked mesh file: a little-endian binary beside its scene.
//
//   8 bytes  "SSNAVMSH"
//   u32      format version (kBakedVersion)
//   u64      hash of the geometry and settings the mesh was built from
//   u64      payload size in bytes
//   u64      FNV-1a hash of the payload
//   payload: the mesh parameters (origin x y z, tile width, tile height: f32; tiles, polygons
//            per tile: i32), the tile count (u32), then per tile x, y (i32), size (u32), data.
//
// Everything is checked before Detour sees a byte: a file cut short, of another version or with
// a payload that does not match its hash is refused.
#include "platform/navigation/detail/navigation_state.h"

#include <DetourAlloc.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace seaside::navigation {
namespace {

constexpr char kMagic[8] = {'S', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kBakedVersion = 2;
constexpr size_t kHeaderSize = 8 + 4 + 8 + 8 + 8;
// A tile of Detour data is far below this; a larger count means a damaged file.
constexpr uint32_t kMaxTileBytes = 64u << 20;

uint64_t fnv(const unsigned char* data, size_t size) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

class Writer {
public:
    template <class T> void put(const T& value) { bytes(&value, sizeof value); }
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        out.insert(out.end(), p, p + size);
    }
    std::vector<unsigned char> out;
};

class Reader {
public:
    Reader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
    template <class T> bool get(T& value) { return bytes(&value, sizeof value); }
    bool bytes(void* into, size_t size) {
        if (size > size_ - at_) return false;
        std::memcpy(into, data_ + at_, size);
        at_ += size;
        return true;
    }
    bool done() const { return at_ == size_; }

private:
    const unsigned char* data_;
    size_t size_;
    size_t at_ = 0;
};

} // namespace

bool writeBakedMesh(const std::filesystem::path& file, const BakedMesh& mesh, std::string& error) {
    Writer payload;
    payload.put(mesh.params.orig[0]);
    payload.put(mesh.params.orig[1]);
    payload.put(mesh.params.orig[2]);
    payload.put(mesh.params.tileWidth);
    payload.put(mesh.params.tileHeight);
    payload.put(static_cast<int32_t>(mesh.params.maxTiles));
    payload.put(static_cast<int32_t>(mesh.params.maxPolys));
    uint32_t count = 0;
    for (const TileData& tile : mesh.tiles)
        count += tile.data ? 1 : 0;
    payload.put(count);
    for (const TileData& tile : mesh.tiles) {
        if (!tile.data) continue;
        payload.put(static_cast<int32_t>(tile.x));
        payload.put(static_cast<int32_t>(tile.y));
        payload.put(static_cast<uint32_t>(tile.size));
        payload.bytes(tile.data, static_cast<size_t>(tile.size));
    }
    Writer header;
    header.bytes(kMagic, sizeof kMagic);
    header.put(kBakedVersion);
    header.put(mesh.geometryHash);
    header.put(static_cast<uint64_t>(payload.out.size()));
    header.put(fnv(payload.out.data(), payload.out.size()));

    // Written beside the old file and moved over it, so a failed write never leaves half a file.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(header.out.data()), static_cast<std::streamsize>(header.out.size()));
        out.write(reinterpret_cast<const char*>(payload.out.data()), static_cast<std::streamsize>(payload.out.size()));
        if (!out) {
            error = "cannot write " + temporary.string();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool readBakedMesh(const std::filesystem::path& file, BakedMesh& mesh, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Reader header(bytes.data(), bytes.size());
    char magic[8];
    uint32_t version = 0;
    uint64_t payloadSize = 0, payloadHash = 0;
    if (!header.bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        error = "not a baked navigation mesh";
        return false;
    }
    if (!header.get(version) || version != kBakedVersion) {
        error = "format version " + std::to_string(version) + ", this runtime reads " + std::to_string(kBakedVersion);
        return false;
    }
    if (!header.get(mesh.geometryHash) || !header.get(payloadSize) || !header.get(payloadHash) ||
        payloadSize != bytes.size() - kHeaderSize) {
        error = "cut short or padded (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    const unsigned char* payload = bytes.data() + kHeaderSize;
    if (fnv(payload, payloadSize) != payloadHash) {
        error = "damaged: its contents do not match their hash";
        return false;
    }
    Reader body(payload, payloadSize);
    int32_t maxTiles = 0, maxPolys = 0;
    uint32_t count = 0;
    bool ok = body.get(mesh.params.orig[0]) && body.get(mesh.params.orig[1]) && body.get(mesh.params.orig[2]) &&
              body.get(mesh.params.tileWidth) && body.get(mesh.params.tileHeight) && body.get(maxTiles) &&
              body.get(maxPolys) && body.get(count);
    ok = ok && maxTiles > 0 && maxPolys > 0 && count <= static_cast<uint32_t>(maxTiles);
    mesh.params.maxTiles = maxTiles;
    mesh.params.maxPolys = maxPolys;
    mesh.tiles.clear();
    for (uint32_t i = 0; ok && i < count; ++i) {
        TileData tile;
        int32_t x = 0, y = 0;
        uint32_t size = 0;
        ok = body.get(x) && body.get(y) && body.get(size) && size > 0 && size <= kMaxTileBytes;
        if (!ok) break;
        tile.x = x;
        tile.y = y;
        tile.data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        tile.size = static_cast<int>(size);
        ok = tile.data && body.bytes(tile.data, size);
        mesh.tiles.push_back(std::move(tile));
    }
    if (!ok || !body.done()) {
        error = "its tiles are malformed";
        mesh.tiles.clear();
        return false;
    }
    return true;
}

} // namespace seaside::navigation
