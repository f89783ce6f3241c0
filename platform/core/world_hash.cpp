/*
 * Digests an engine's clock, scenes, objects and data assets into one 64-bit value, and turns such
 * values into text and back. The result depends on the exact order of the feeds, so adding,
 * dropping or moving one makes hashes saved earlier no longer match. Counts and text lengths go
 * ahead of their contents to keep neighbouring items apart.
 */
#include "platform/core/world_hash.h"

#include "platform/core/engine.h"

#include <charconv>

namespace seaside {
namespace {

// Depth and pre-order together fix the shape of a tree: A with children B and C feeds 0, 1, 1,
// while a chain A, B, C feeds 0, 1, 2.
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
        if (!isHashed(*field.ops)) continue;
        hash.text(field.name);
        kindOps(field.kind()).hash(hash, *field.ops, field.address(&asset));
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
    // Fills from the right, lowest four bits first, so 0x1f gives fourteen zeros and then 1f.
    for (int i = 15; i >= 0; --i, hash >>= 4) text[i] = kDigits[hash & 0xf];
    return text;
}

std::optional<uint64_t> parseWorldHash(std::string_view text) {
    // Sixteen hexadecimal digits are exactly 64 bits, so the value cannot overflow. The end
    // pointer check below refuses text that is digits only in part, such as one with a 0x prefix.
    if (text.size() != 16) return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace seaside
