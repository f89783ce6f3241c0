#include "platform/core/world_hash.h"

#include "platform/core/engine.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace seaside {
namespace {

// FNV-1a, 64 bits. Multi-byte values go in little-endian order whatever the machine's.
class Fnv1a {
public:
    uint64_t value() const { return hash_; }

    void byte(uint8_t b) {
        hash_ ^= b;
        hash_ *= 0x100000001b3ull;
    }
    void u32(uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) byte(static_cast<uint8_t>(v >> shift));
    }
    void u64(uint64_t v) {
        for (int shift = 0; shift < 64; shift += 8) byte(static_cast<uint8_t>(v >> shift));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void i64(int64_t v) { u64(static_cast<uint64_t>(v)); }
    void flag(bool v) { byte(v ? 1 : 0); }
    void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
    void f64(double v) { u64(std::bit_cast<uint64_t>(v)); }
    // Length first, so "ab" + "c" and "a" + "bc" differ.
    void text(std::string_view s) {
        u64(s.size());
        for (char c : s) byte(static_cast<uint8_t>(c));
    }
    void vector(const Vector3& v) {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

bool isPlain(ValueKind kind) {
    switch (kind) {
    case ValueKind::Bool:
    case ValueKind::Int:
    case ValueKind::Float:
    case ValueKind::String:
    case ValueKind::Vector2:
    case ValueKind::Vector3:
    case ValueKind::Color:
    case ValueKind::Enum:
    case ValueKind::LayerMask: return true;
    default: return false;
    }
}

bool isHashable(const ValueOps& ops) {
    return isPlain(ops.kind) || (ops.kind == ValueKind::List && isPlain(ops.elementOps->kind));
}

void hashValue(Fnv1a& hash, const ValueOps& ops, void* value) {
    switch (ops.kind) {
    case ValueKind::Bool: hash.flag(*static_cast<const bool*>(value)); break;
    case ValueKind::Int: hash.i32(*static_cast<const int32_t*>(value)); break;
    case ValueKind::Float: hash.f32(*static_cast<const float*>(value)); break;
    case ValueKind::String: hash.text(*static_cast<const std::string*>(value)); break;
    case ValueKind::Vector2: {
        const auto& v = *static_cast<const Vector2*>(value);
        hash.f32(v.x);
        hash.f32(v.y);
        break;
    }
    case ValueKind::Vector3: hash.vector(*static_cast<const Vector3*>(value)); break;
    case ValueKind::Color: {
        const auto& c = *static_cast<const Color*>(value);
        for (float channel : {c.r, c.g, c.b, c.a}) hash.f32(channel);
        break;
    }
    case ValueKind::Enum: {
        int32_t member = 0; // enum fields are 32-bit integers (checked where they are registered)
        std::memcpy(&member, value, sizeof member);
        hash.i32(member);
        break;
    }
    case ValueKind::LayerMask: hash.u32(static_cast<const LayerMask*>(value)->bits); break;
    case ValueKind::List: {
        const size_t count = ops.size(value);
        hash.u64(count);
        for (size_t i = 0; i < count; ++i) hashValue(hash, *ops.elementOps, ops.at(value, i));
        break;
    }
    default: break;
    }
}

int depthOf(const SceneObject& object) {
    int depth = 0;
    for (const Transform* parent = object.transform().parent(); parent; parent = parent->parent()) ++depth;
    return depth;
}

void hashObject(Fnv1a& hash, const SceneObject& object) {
    hash.i32(depthOf(object));
    hash.text(object.name());
    hash.text(object.tag());
    hash.flag(object.activeSelf());
    hash.i32(object.layer());
    const Transform& transform = object.transform();
    hash.vector(transform.localPosition());
    const Quaternion rotation = transform.localRotation();
    for (float part : {rotation.x, rotation.y, rotation.z, rotation.w}) hash.f32(part);
    hash.vector(transform.localScale());
    hash.u64(object.components().size());
    for (const auto& component : object.components()) {
        hash.text(component->type().qualifiedName);
        hash.flag(component->enabled());
    }
}

void hashAsset(Fnv1a& hash, DataAsset& asset) {
    hash.text(asset.name());
    hash.text(asset.type().qualifiedName);
    for (const FieldInfo& field : asset.type().fields) {
        if (!isHashable(*field.ops)) continue;
        hash.text(field.name);
        hashValue(hash, *field.ops, field.address(&asset));
    }
}

} // namespace

uint64_t worldHash(Engine& engine) {
    Fnv1a hash;
    hash.i64(engine.time().frameCount);
    hash.f64(engine.time().time);

    // The scenes' root counts split the walk below into scenes; the objects kept across loads
    // come last.
    const auto& scenes = engine.loadedScenes();
    hash.u64(scenes.size());
    for (const auto& scene : scenes) {
        hash.text(scene->name);
        hash.i32(scene->buildIndex);
        hash.u64(scene->roots.size());
    }
    engine.forEachObject([&](SceneObject& object) {
        hashObject(hash, object);
        return true;
    });

    const auto& assets = engine.assets().all();
    hash.u64(assets.size());
    for (const auto& [name, asset] : assets) hashAsset(hash, *asset);
    return hash.value();
}

std::string worldHashText(uint64_t hash) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) text[i] = kDigits[hash & 0xf];
    return text;
}

std::optional<uint64_t> parseWorldHash(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace seaside
