// The loader's row of operations per value kind, beside the engine's own row
// (platform/reflect/value_kind.h): how a value of the kind is read from a content file and written
// back as the file writes it, and its JSON Schema. The rows are in platform/content/kinds.cpp.
#pragma once

#include "platform/content/detail/loader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace seaside::content {

using Schema = nlohmann::json;

struct KindFormat {
    ValueKind kind;
    // Checks a value written for a field (or for an element or a constant of it) and turns it
    // into a setter that stores it when the object is built; nothing once its faults are reported.
    std::optional<Setter> (*read)(Checker& checker, const ValueOps& ops, const FieldInfo& field, const Value& value,
                                  Scope& scope);
    // The inverse: appends the value as JSON text that `read` takes back (field_writer.h). The
    // value is only read; `void*` as the element and constant accessors take it.
    void (*write)(std::string& out, const ValueOps& ops, const FieldInfo& field, void* value);
    // The schema a written value of the kind follows.
    Schema (*schema)(const ValueOps& ops, const FieldInfo& field);
    // What the field's description adds to its hint: what a name written in it names; "" for most.
    std::string (*note)(const ValueOps& ops);
};

const KindFormat& kindFormat(ValueKind kind);

// JSON text the writers share (platform/content/field_writer.cpp): a float by its shortest text
// (null when not finite), a string literal, an object as a field pointing at it names it (see
// fieldJson), an asset by its name.
void appendFloat(std::string& out, float value);
void appendString(std::string& out, std::string_view text);
void appendObject(std::string& out, const SceneObject* object);
void appendAssetName(std::string& out, const Identified* asset);

// Numbers as content writes them: a float within the 32-bit range; an integer within 32 bits.
std::optional<float> floatOf(const Value& value);
std::optional<int32_t> int32Of(const Value& value);

// Schema parts shared with the file schemas (schema.cpp): a reference to a definition of the
// schema, and a name of an asset or object that may be null.
Schema defRef(const std::string& name);
Schema nameOrNull();
// A reference to the names of the type's assets: any name, or those of the build when it is known.
Schema assetNameRef(const TypeInfo& type);

} // namespace seaside::content
