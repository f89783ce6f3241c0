// Value kinds, and one row of operations per kind: what the engine does with a field of that kind
// without knowing its C++ type (hashing it, pointing a clone's copy at the copied objects). The
// loader keeps its own row per kind beside these (reading a value from a file, writing it back,
// its JSON Schema; platform/content/kinds.cpp), as it speaks JSON.
//
// A new kind: its enumerator (List stays last, for kValueKindCount), its C++ type in makeValueOps
// (platform/reflect/reflect_impl.h), its row here and its row in the loader's table. Both tables
// check at compile time that they hold one row per kind, in enumerator order.
#pragma once

#include <cstddef>
#include <unordered_map>

namespace seaside {

class Fnv1a;
class Identified;
struct ValueOps;

enum class ValueKind {
    Bool, Int, Float, String, Vector2, Vector3, Color, Enum, LayerMask,
    Asset, Object, Component, ResponseList, Reference, List
};
inline constexpr size_t kValueKindCount = static_cast<size_t>(ValueKind::List) + 1;

// The objects and components of a cloned subtree, each mapped to its copy.
using CopyLookup = std::unordered_map<const Identified*, Identified*>;

struct ValueKindOps {
    ValueKind kind;
    // Feeds a value into the world hash; null for kinds that hold addresses, which differ from run
    // to run (a list is hashed when its elements are: see isHashed).
    void (*hash)(Fnv1a& hash, const ValueOps& ops, const void* value) = nullptr;
    // After a clone: points a copied value that refers into the copied subtree at the copy; null
    // for kinds that refer to nothing a clone copies.
    void (*remap)(const ValueOps& ops, void* value, const CopyLookup& copies) = nullptr;
};

const ValueKindOps& kindOps(ValueKind kind);

// Whether the world hash covers a value: its kind is hashed, and so are its elements.
bool isHashed(const ValueOps& ops);

} // namespace seaside
