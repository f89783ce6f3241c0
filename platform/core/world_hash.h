// The world-state hash: one 64-bit digest of the loaded scenes, the data assets and the clock, so
// two runs (or a debug and a release build) can be compared frame by frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace seaside {

class Engine;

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
