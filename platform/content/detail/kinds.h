// The loader's row of operations per value kind, beside the engine's own row
// (platform/reflect/value_kind.h): how a value of the kind is written in a content file and read
// from it, and its JSON Schema. The rows are in platform/content/kinds.cpp.
#pragma once

#include "platform/content/detail/loader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace seaside::content {

using Schema = nlohmann::json;

struct KindReading {
    ValueKind kind;
    // Checks a value written for a field (or for an element or a constant of it) and turns it
    // into a setter that stores it when the object is built; nothing once its faults are reported.
    std::optional<Setter> (*read)(Checker& checker, const ValueOps& ops, const FieldInfo& field, const Value& value,
                                  Scope& scope);
    // The schema a written value of the kind follows.
    Schema (*schema)(const ValueOps& ops, const FieldInfo& field);
    // What the field's description adds to its hint: what a name written in it names; "" for most.
    std::string (*note)(const ValueOps& ops);
};

const KindReading& kindReading(ValueKind kind);

// Numbers as content writes them: a float within the 32-bit range; an integer within 32 bits.
std::optional<float> floatOf(const Value& value);
std::optional<int32_t> int32Of(const Value& value);

// Schema parts shared with the file schemas (schema.cpp): a reference to a definition of the
// schema, and a name of an asset or object that may be null.
Schema defRef(const std::string& name);
Schema nameOrNull();

} // namespace seaside::content
