/*
 * Maps each value kind to the functions that hash and remap it. kindOps picks the row, and the
 * value travels as an untyped pointer beside its ValueOps, so the kind must match the type pointed
 * at for the casts to hold. Lists look up their element kind's row and recurse through it. Either
 * function in a row may be null: isHashed answers for hashing through every list level, and remap
 * has to be tested before it is called.
 */
#include "platform/reflect/value_kind.h"

#include "platform/core/scene_object.h"
#include "platform/core/world_hash.h"
#include "platform/reflect/response_list.h"

#include <array>
#include <cstring>

namespace seaside {
namespace {

// ---- Hashing ------------------------------------------------------------------------------------

void hashBool(Fnv1a& hash, const ValueOps&, const void* value) { hash.flag(*static_cast<const bool*>(value)); }
void hashInt(Fnv1a& hash, const ValueOps&, const void* value) { hash.i32(*static_cast<const int32_t*>(value)); }
void hashFloat(Fnv1a& hash, const ValueOps&, const void* value) { hash.f32(*static_cast<const float*>(value)); }
void hashString(Fnv1a& hash, const ValueOps&, const void* value) { hash.text(*static_cast<const std::string*>(value)); }

void hashVector2(Fnv1a& hash, const ValueOps&, const void* value) {
    const auto& v = *static_cast<const Vector2*>(value);
    hash.f32(v.x);
    hash.f32(v.y);
}

void hashVector3(Fnv1a& hash, const ValueOps&, const void* value) { hash.vector(*static_cast<const Vector3*>(value)); }

void hashColor(Fnv1a& hash, const ValueOps&, const void* value) {
    const auto& c = *static_cast<const Color*>(value);
    for (float channel : {c.r, c.g, c.b, c.a}) hash.f32(channel);
}

void hashEnum(Fnv1a& hash, const ValueOps&, const void* value) {
    int32_t member = 0; // enum fields are 32-bit integers (checked where they are registered)
    // Copying the bytes avoids reading an enum through a pointer to another type, which the
    // aliasing rules forbid.
    std::memcpy(&member, value, sizeof member);
    hash.i32(member);
}

void hashLayerMask(Fnv1a& hash, const ValueOps&, const void* value) {
    hash.u32(static_cast<const LayerMask*>(value)->bits);
}

void hashList(Fnv1a& hash, const ValueOps& ops, const void* value) {
    const size_t count = ops.size(value);
    // The count goes in first so that nested lists stay distinct: [[1], [2, 3]] and [[1, 2], [3]]
    // would otherwise both feed just 1, 2, 3.
    hash.u64(count);
    // Called below without a null check, so isHashed must be true for the list before it is
    // hashed.
    const auto hashElement = kindOps(ops.elementOps->kind).hash;
    // The list is only read; `at` serves reading and writing alike.
    for (size_t i = 0; i < count; ++i) hashElement(hash, *ops.elementOps, ops.at(const_cast<void*>(value), i));
}

// ---- Remapping clones ---------------------------------------------------------------------------

void remapTarget(const ValueOps& ops, void* value, const CopyLookup& copies) {
    // A target with no entry in the lookup lies outside the cloned subtree, and the copy goes on
    // referring to the original.
    if (Identified* target = ops.getTarget(value))
        if (auto it = copies.find(target); it != copies.end()) ops.setTarget(value, it->second);
}

void remapCalls(const ValueOps&, void* value, const CopyLookup& copies) {
    for (ResponseCall& call : static_cast<ResponseList*>(value)->calls()) {
        // Object and target are looked up separately because a SetActive call has only the first
        // and a data asset call only the second. The cast relies on the lookup pairing a scene
        // object with a scene object.
        if (auto it = copies.find(call.object.get()); it != copies.end())
            call.object = static_cast<SceneObject*>(it->second);
        if (auto it = copies.find(call.target.get()); it != copies.end()) call.target = it->second;
    }
}

void remapList(const ValueOps& ops, void* value, const CopyLookup& copies) {
    const auto remapElement = kindOps(ops.elementOps->kind).remap;
    // Elements such as ints have nothing to remap, so the list is not walked at all.
    if (!remapElement) return;
    for (size_t i = 0, n = ops.size(value); i < n; ++i) remapElement(*ops.elementOps, ops.at(value, i), copies);
}

// ---- The table ----------------------------------------------------------------------------------

// Assets and a reference's variable are shared data, never copied by a clone; objects and
// components are, and their addresses differ between runs, so they are not hashed.
constexpr std::array<ValueKindOps, kValueKindCount> kRows{{
    {ValueKind::Bool, hashBool, nullptr},
    {ValueKind::Int, hashInt, nullptr},
    {ValueKind::Float, hashFloat, nullptr},
    {ValueKind::String, hashString, nullptr},
    {ValueKind::Vector2, hashVector2, nullptr},
    {ValueKind::Vector3, hashVector3, nullptr},
    {ValueKind::Color, hashColor, nullptr},
    {ValueKind::Enum, hashEnum, nullptr},
    {ValueKind::LayerMask, hashLayerMask, nullptr},
    {ValueKind::Asset, nullptr, nullptr},
    {ValueKind::Object, nullptr, remapTarget},
    {ValueKind::Component, nullptr, remapTarget},
    {ValueKind::ResponseList, nullptr, remapCalls},
    {ValueKind::Reference, nullptr, nullptr},
    {ValueKind::List, hashList, remapList},
}};

// A swapped pair of rows fails at once. So does a forgotten last row: the array fills it with
// zeroes, and its kind reads as Bool at index 14.
constexpr bool inKindOrder() {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].kind != static_cast<ValueKind>(i)) return false;
    return true;
}
static_assert(inKindOrder(), "one row per value kind, in enumerator order");

} // namespace

const ValueKindOps& kindOps(ValueKind kind) { return kRows[static_cast<size_t>(kind)]; }

// Follows the element types down: a list of lists of Object passes at both list levels, then fails
// at Object, whose hash is null.
bool isHashed(const ValueOps& ops) {
    return kindOps(ops.kind).hash && (!ops.elementOps || isHashed(*ops.elementOps));
}

} // namespace seaside
