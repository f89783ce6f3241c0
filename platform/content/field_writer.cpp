// Field values written as content files write them (field_writer.h): one writer per value kind.
#include "platform/content/field_writer.h"

#include "platform/core/engine.h"
#include "platform/reflect/response_list.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace seaside {
namespace {

void appendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The shortest text that reads back as the same float, as a scene file would hold it.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, error == std::errc() ? end : buffer);
}

void appendFloats(std::string& out, std::initializer_list<float> values) {
    out += '[';
    bool first = true;
    for (float value : values) {
        if (!first) out += ", ";
        first = false;
        appendFloat(out, value);
    }
    out += ']';
}

// The length of the UTF-8 sequence starting at text[i], or 0 when it is not one.
size_t utf8Length(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) >> 6) != 0x2) return 0;
    if (length == 2 && lead < 0xC2) return 0; // overlong
    if (length == 3) {
        const unsigned char second = byte(i + 1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)) return 0; // overlong, surrogate
    }
    if (length == 4) {
        const unsigned char second = byte(i + 1);
        if ((lead == 0xF0 && second < 0x90) || lead > 0xF4 || (lead == 0xF4 && second >= 0x90)) return 0;
    }
    return length;
}

void appendString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const size_t length = utf8Length(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
        ++i;
    }
    out += '"';
}

void appendObject(std::string& out, const SceneObject* object) {
    if (!object) {
        out += "null";
    } else if (object->isTemplate() && !object->transform().parent() && !object->id().empty()) {
        out += "{\"template\": ";
        appendString(out, object->id());
        out += '}';
    } else if (!object->id().empty()) {
        appendString(out, object->id());
    } else {
        out += "{\"path\": ";
        appendString(out, hierarchyPath(*object));
        out += '}';
    }
}

void appendAssetName(std::string& out, const Identified* asset) {
    if (asset) appendString(out, static_cast<const DataAsset*>(asset)->name());
    else out += "null";
}

// A member name, or the number when the member has none.
void appendEnum(std::string& out, const FieldInfo& field, const void* value) {
    int32_t member = 0; // enum fields are 32-bit integers (checked where they are registered)
    std::memcpy(&member, value, sizeof member);
    const std::vector<std::string>& names = field.enumNames;
    if (!field.mask) {
        if (member >= 0 && static_cast<size_t>(member) < names.size()) appendString(out, names[member]);
        else out += std::to_string(member);
        return;
    }
    const auto bits = static_cast<uint32_t>(member);
    const uint32_t named = names.size() >= 32 ? ~0u : (1u << names.size()) - 1;
    if (bits & ~named) {
        out += std::to_string(bits);
        return;
    }
    out += '[';
    bool first = true;
    for (size_t bit = 0; bit < names.size() && bit < 32; ++bit) {
        if (!(bits >> bit & 1u)) continue;
        if (!first) out += ", ";
        first = false;
        appendString(out, names[bit]);
    }
    out += ']';
}

void appendArgument(std::string& out, const Argument& argument) {
    if (const auto* flag = std::get_if<bool>(&argument)) out += *flag ? "true" : "false";
    else if (const auto* number = std::get_if<int32_t>(&argument)) out += std::to_string(*number);
    else if (const auto* real = std::get_if<float>(&argument)) appendFloat(out, *real);
    else if (const auto* text = std::get_if<std::string>(&argument)) appendString(out, *text);
    else if (const auto* object = std::get_if<Ref<SceneObject>>(&argument)) appendObject(out, object->get());
}

void appendCall(std::string& out, const ResponseCall& call) {
    out += "{\"target\": ";
    std::string name;
    if (SceneObject* object = call.object.get()) {
        appendObject(out, object);
        if (!call.method) name = "SetActive";
        else if (Identified* target = call.target.get())
            name = static_cast<Component*>(target)->type().shortName + "." + call.method->name;
        else name = call.method->name;
    } else {
        const Identified* asset = call.target.get();
        if (asset) appendString(out, "@" + static_cast<const DataAsset*>(asset)->name());
        else out += "null";
        name = call.method ? call.method->name : "";
    }
    out += ", \"call\": ";
    appendString(out, name);
    if (!std::holds_alternative<std::monostate>(call.argument)) {
        out += ", \"argument\": ";
        appendArgument(out, call.argument);
    }
    out += '}';
}

void appendValue(std::string& out, const ValueOps& ops, const FieldInfo& field, void* value) {
    switch (ops.kind) {
    case ValueKind::Bool: out += *static_cast<const bool*>(value) ? "true" : "false"; break;
    case ValueKind::Int: out += std::to_string(*static_cast<const int32_t*>(value)); break;
    case ValueKind::Float: appendFloat(out, *static_cast<const float*>(value)); break;
    case ValueKind::String: appendString(out, *static_cast<const std::string*>(value)); break;
    case ValueKind::Vector2: {
        const auto& v = *static_cast<const Vector2*>(value);
        appendFloats(out, {v.x, v.y});
        break;
    }
    case ValueKind::Vector3: {
        const auto& v = *static_cast<const Vector3*>(value);
        appendFloats(out, {v.x, v.y, v.z});
        break;
    }
    case ValueKind::Color: {
        const auto& c = *static_cast<const Color*>(value);
        appendFloats(out, {c.r, c.g, c.b, c.a});
        break;
    }
    case ValueKind::Enum: appendEnum(out, field, value); break;
    case ValueKind::LayerMask: {
        const uint32_t bits = static_cast<const LayerMask*>(value)->bits;
        out += '[';
        bool first = true;
        for (int layer = 0; layer < 32; ++layer) {
            if (!(bits >> layer & 1u)) continue;
            if (!first) out += ", ";
            first = false;
            out += std::to_string(layer);
        }
        out += ']';
        break;
    }
    case ValueKind::Asset: appendAssetName(out, ops.getTarget(value)); break;
    case ValueKind::Object: appendObject(out, static_cast<const SceneObject*>(ops.getTarget(value))); break;
    case ValueKind::Component: {
        const auto* component = static_cast<const Component*>(ops.getTarget(value));
        appendObject(out, component ? &component->object() : nullptr);
        break;
    }
    case ValueKind::ResponseList: {
        out += '[';
        bool first = true;
        for (const ResponseCall& call : static_cast<const ResponseList*>(value)->calls()) {
            if (!first) out += ", ";
            first = false;
            appendCall(out, call);
        }
        out += ']';
        break;
    }
    case ValueKind::Reference:
        if (*ops.useConstant(value)) {
            appendValue(out, *ops.constantOps, field, ops.constant(value));
        } else {
            out += "{\"variable\": ";
            appendAssetName(out, ops.getTarget(value));
            out += '}';
        }
        break;
    case ValueKind::List: {
        out += '[';
        const size_t count = ops.size(value);
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) out += ", ";
            appendValue(out, *ops.elementOps, field, ops.at(value, i));
        }
        out += ']';
        break;
    }
    }
}

} // namespace

std::string fieldJson(const FieldInfo& field, Identified& owner) {
    std::string out;
    appendValue(out, *field.ops, field, field.address(&owner));
    return out;
}

std::string fieldsJson(const TypeInfo& type, Identified& owner, FieldSelection which) {
    const bool runtime = which == FieldSelection::RuntimeOnly;
    std::string out = "{";
    bool first = true;
    for (const FieldInfo& field : type.fields) {
        if (field.runtimeOnly != runtime) continue;
        if (!first) out += ", ";
        first = false;
        appendString(out, field.name);
        out += ": ";
        appendValue(out, *field.ops, field, field.address(&owner));
    }
    out += '}';
    return out;
}

std::string objectJson(const SceneObject* object) {
    std::string out;
    appendObject(out, object);
    return out;
}

std::string hierarchyPath(const SceneObject& object) {
    std::vector<const std::string*> names;
    for (const Transform* at = &object.transform(); at; at = at->parent()) names.push_back(&at->object().name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

std::string jsonString(std::string_view text) {
    std::string out;
    appendString(out, text);
    return out;
}

} // namespace seaside
