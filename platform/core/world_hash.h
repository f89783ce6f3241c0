// The world-state hash: one 64-bit digest of the loaded scenes, the data assets and the clock, so
// two runs (or a debug and a release build) can be compared frame by frame.
#pragma once

#include "platform/core/math.h"
#include "platform/core/numbers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace seaside {

class Engine;

// FNV-1a, 64 bits. Multi-byte values go in little-endian order whatever the machine's. The value
// kinds feed their values through it (platform/reflect/value_kind.h).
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
    void f32(float v) { u32(bitCast<uint32_t>(v)); }
    void f64(double v) { u64(bitCast<uint64_t>(v)); }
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

// FNV-1a over, in order: the frame count and the scaled time; each loaded scene (name, build
// index) and then the objects kept across loads, every tree depth-first with each object's depth,
// name, tag, own active flag, layer, local position, rotation and scale (their bits) and its
// components (type name, enabled flag); then every data asset by name with its type and the
// values of its plain fields (bool, integer, float, text, vectors, colour, enum, layer mask and
// lists of these). Values are fed byte by byte in a fixed order, never addresses, so the same
// world gives the same hash in every build and on every run.
uint64_t worldHash(Engine& engine);

// 16 lowercase hexadecimal digits.
std::string worldHashText(uint64_t hash);
// Exactly 16 hexadecimal digits, either case; nothing otherwise.
std::optional<uint64_t> parseWorldHash(std::string_view text);

} // namespace seaside
