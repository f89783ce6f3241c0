// Field values written as content files write them (field_writer.h). Each kind's writer is a row
// of the loader's table (platform/content/kinds.cpp), beside its reader; the JSON text they share
// is here.
#include "platform/content/field_writer.h"

#include "platform/content/detail/kinds.h"
#include "platform/core/numbers.h"
#include "platform/core/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace seaside {
namespace content {

void appendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The shortest text that reads back as the same float, as a scene file would hold it.
    char buffer[32];
    const auto [end, error] = formatShortest(buffer, buffer + sizeof buffer, value);
    // On an error the range is buffer to buffer, so nothing is appended rather than unset bytes.
    out.append(buffer, error == std::errc() ? end : buffer);
}

// Walks the text one UTF-8 sequence at a time. Each branch must move i past what it wrote, or the
// loop would not end.
void appendString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const size_t length = utf8SequenceLength(text, i);
        if (length == 0) {
            // Only one byte is skipped, so reading resumes at the very next byte: two malformed
            // bytes in a row give two U+FFFD, and valid text after them is kept.
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        // Longer sequences are copied as they stand, since JSON needs no escape for them; the
        // switch below sees single bytes only.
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

// The order of the tests matters: a root template with an id must be caught before the plain id
// case, or it would be written as a bare string. A template below a parent is written by its id,
// and whatever has no id by its path.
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
    // The cast is unchecked, so a caller must pass only data assets or null.
    if (asset) appendString(out, static_cast<const DataAsset*>(asset)->name());
    else out += "null";
}

} // namespace content

std::string fieldJson(const FieldInfo& field, Identified& owner) {
    std::string out;
    content::kindFormat(field.kind()).write(out, *field.ops, field, field.address(&owner));
    return out;
}

std::string fieldsJson(const TypeInfo& type, Identified& owner, FieldSelection which) {
    const bool runtime = which == FieldSelection::RuntimeOnly;
    std::string out = "{";
    bool first = true;
    for (const FieldInfo& field : type.fields) {
        if (field.runtimeOnly != runtime) continue;
        // The comma is decided after the filter, so skipped fields leave no stray separator; when
        // no field is selected the result is {}.
        if (!first) out += ", ";
        first = false;
        content::appendString(out, field.name);
        out += ": ";
        content::kindFormat(field.kind()).write(out, *field.ops, field, field.address(&owner));
    }
    out += '}';
    return out;
}

std::string objectJson(const SceneObject* object) {
    std::string out;
    content::appendObject(out, object);
    return out;
}

std::string hierarchyPath(const SceneObject& object) {
    std::vector<const std::string*> names;
    // Collects names from the object up to its root, as pointers to avoid copies, so the loop
    // below runs backwards to put the root first.
    for (const Transform* at = &object.transform(); at; at = at->parent()) names.push_back(&at->object().name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // Tests the text so far, not the position, so a root with an empty name adds no leading
        // slash: "" then "Child" gives "Child".
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

std::string jsonString(std::string_view text) {
    std::string out;
    content::appendString(out, text);
    return out;
}

} // namespace seaside
