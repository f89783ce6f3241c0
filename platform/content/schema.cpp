// The JSON Schema (draft 2020-12) of build, scene, template and asset files, generated from the
// registry: one definition per component and data asset type, its fields typed by value kind.
// Keys are sorted and types ordered by qualified name, so the output is stable.
#include "platform/content/detail/kinds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

namespace seaside {
namespace content {

Schema defRef(const std::string& name) {
    // A JSON pointer inside a URI fragment: escape '~' and '/', then percent-encode the rest.
    std::string out = "#/$defs/";
    for (unsigned char c : name) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else if (std::isalnum(c) || std::string_view("-._:@!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos)
            out += static_cast<char>(c);
        else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return {{"$ref", out}};
}

Schema nameOrNull() {
    Schema schema = {{"minLength", 1}};
    schema["type"] = Schema::array({"string", "null"});
    return schema;
}

} // namespace content

namespace {

using content::defRef;
using content::kindFormat;
using content::Schema;

std::string componentDef(const TypeInfo& type) { return "component:" + type.qualifiedName; }
std::string assetDef(const TypeInfo& type) { return "asset:" + type.qualifiedName; }

// The field's hint, then what a name written in it names.
std::string fieldDescription(const FieldInfo& field) {
    std::string text = field.hint;
    if (std::string note = kindFormat(field.kind()).note(*field.ops); !note.empty())
        text += (text.empty() ? "" : " ") + note;
    return text;
}

Schema typeSchema(const TypeInfo& type, Schema properties, std::vector<std::string> required) {
    // Every name the loader takes: the short one while no other type shares it, and the written one.
    std::vector<std::string> names;
    if (Registry::global().find(type.shortName) == &type) names.push_back(type.shortName);
    if (type.qualifiedName != type.shortName) names.insert(names.begin(), type.qualifiedName);
    else names.push_back(Registry::writtenName(type));
    properties["type"] = Schema::object();
    properties["type"]["enum"] = names;
    for (const FieldInfo& field : type.fields) {
        if (field.runtimeOnly) continue;
        Schema schema = kindFormat(field.kind()).schema(*field.ops, field);
        if (std::string description = fieldDescription(field); !description.empty()) schema["description"] = description;
        properties[field.name] = std::move(schema);
    }
    std::string description = type.qualifiedName;
    if (!type.menuPath.empty()) description += " (menu " + type.menuPath + ")";
    Schema schema = {{"title", type.shortName}, {"description", description}, {"type", "object"},
                     {"additionalProperties", false}};
    schema["properties"] = std::move(properties);
    schema["required"] = std::move(required);
    return schema;
}

Schema fileSchema(const char* description, Schema properties, std::vector<std::string> required) {
    properties["format"] = defRef("format");
    Schema schema = {{"description", description}, {"type", "object"}, {"additionalProperties", false}};
    schema["properties"] = std::move(properties);
    schema["required"] = std::move(required);
    return schema;
}

// A type choice; with no types registered nothing matches.
Schema oneOfOrNothing(Schema choices) {
    if (choices.empty()) return Schema(false);
    Schema schema = Schema::object();
    schema["oneOf"] = std::move(choices);
    return schema;
}

} // namespace

std::string contentSchema() {
    std::vector<const TypeInfo*> types = Registry::global().all();
    std::sort(types.begin(), types.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->qualifiedName < b->qualifiedName; });

    Schema defs;
    Schema components = Schema::array(), assets = Schema::array();
    for (const TypeInfo* type : types) {
        if (type->isAsset) {
            Schema name = Schema::object();
            name["name"] = {{"type", "string"}, {"minLength", 1}};
            defs[assetDef(*type)] = typeSchema(*type, name, {"type", "name"});
            assets.push_back(defRef(assetDef(*type)));
        } else if (type->createComponent) {
            Schema enabled = Schema::object();
            enabled["enabled"] = {{"type", "boolean"}};
            defs[componentDef(*type)] = typeSchema(*type, enabled, {"type"});
            components.push_back(defRef(componentDef(*type)));
        }
    }

    auto object = [](Schema properties, std::vector<std::string> required) {
        Schema schema = {{"type", "object"}, {"additionalProperties", false}};
        schema["properties"] = std::move(properties);
        if (!required.empty()) schema["required"] = std::move(required);
        return schema;
    };
    auto listOf = [](Schema items) {
        Schema schema = {{"type", "array"}};
        schema["items"] = std::move(items);
        return schema;
    };
    auto numbers = [&](size_t min, size_t max) {
        Schema schema = listOf({{"type", "number"}});
        schema["minItems"] = min;
        schema["maxItems"] = max;
        return schema;
    };
    auto anyOf = [](std::vector<Schema> choices) {
        Schema schema = Schema::object();
        schema["anyOf"] = std::move(choices);
        return schema;
    };
    auto text = [](const char* description) {
        Schema schema = {{"type", "string"}, {"minLength", 1}};
        if (description) schema["description"] = description;
        return schema;
    };

    defs["format"] = {{"description", "Format version of the file; this runtime reads 1."}, {"const", content::kFormat}};
    defs["path"] = {{"type", "string"}, {"minLength", 1}, {"pattern", "^(?!/)(?!.*\\\\)"},
                    {"description", "Relative to the content root, with forward slashes; never leaves the root."}};
    defs["id"] = {{"type", "string"}, {"minLength", 1}, {"pattern", "^[^@]"}};
    defs["vector2"] = numbers(2, 2);
    defs["vector3"] = numbers(3, 3);
    defs["color"] = numbers(3, 4);
    defs["bits"] = {{"type", "integer"}, {"minimum", INT32_MIN}, {"maximum", UINT32_MAX}};
    defs["layer"] = {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}};
    defs["layerMask"] = anyOf({listOf(defRef("layer")), defRef("bits")});
    defs["templateRef"] = object({{"template", defRef("path")}}, {"template"});
    defs["objectRef"] = anyOf({Schema{{"type", "null"}}, defRef("id"), defRef("templateRef")});
    defs["objectRef"]["description"] = "An object id of the same scene or template instance, or a template object.";

    Schema call = Schema::object();
    call["target"] = text("An object id, or @ and an asset name.");
    call["call"] = text("Type.EntryPoint of a component on the object, SetActive, or an entry point of the asset.");
    call["argument"] = {{"type", Schema::array({"boolean", "integer", "number", "string", "null"})}};
    defs["responseCall"] = object(call, {"target", "call"});
    defs["responseList"] = listOf(defRef("responseCall"));

    Schema placement = Schema::object();
    placement["id"] = defRef("id");
    placement["name"] = {{"type", "string"}};
    placement["tag"] = text(nullptr);
    placement["layer"] = defRef("layer");
    placement["active"] = {{"type", "boolean"}};
    placement["position"] = defRef("vector3");
    placement["rotation"] = defRef("vector3");
    placement["scale"] = defRef("vector3");
    Schema plain = placement;
    plain["components"] = listOf(defRef("component"));
    plain["children"] = listOf(defRef("objectEntry"));
    defs["object"] = object(plain, {});
    Schema instance = placement;
    instance["template"] = defRef("path");
    defs["templateInstance"] = object(instance, {"template"});
    defs["objectEntry"] = anyOf({defRef("object"), defRef("templateInstance")});
    defs["component"] = oneOfOrNothing(components);
    defs["asset"] = oneOfOrNothing(assets);

    Schema sceneList = listOf(Schema{{"pattern", "\\.scene\\.json$"}});
    sceneList["items"]["allOf"] = Schema::array({defRef("path")});
    sceneList["minItems"] = 1;
    Schema build = Schema::object();
    build["scenes"] = sceneList;
    build["assets"] = listOf(defRef("path"));
    Schema layerPair = listOf(defRef("layer"));
    layerPair["minItems"] = layerPair["maxItems"] = 2;
    Schema matrixEntry = Schema::object();
    matrixEntry["layers"] = layerPair;
    matrixEntry["collide"] = {{"type", "boolean"}};
    build["collisionMatrix"] = listOf(object(matrixEntry, {"layers", "collide"}));
    defs["buildFile"] = fileSchema("The build manifest: scenes in build-index order, asset files and folders.", build,
                                   {"format", "scenes"});
    Schema scene = Schema::object();
    scene["objects"] = listOf(defRef("objectEntry"));
    defs["sceneFile"] = fileSchema("A scene.", scene, {"format", "objects"});
    Schema templ = Schema::object();
    templ["object"] = defRef("objectEntry");
    defs["templateFile"] = fileSchema("A template: one object and its subtree.", templ, {"format", "object"});
    Schema assetFile = Schema::object();
    assetFile["assets"] = listOf(defRef("asset"));
    defs["assetFile"] = fileSchema("Data assets shared by every scene.", assetFile, {"format", "assets"});

    Schema schema = {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                     {"title", "Seaside content"},
                     {"description", "A build manifest, scene, template or asset file."}};
    schema["oneOf"] = Schema::array({defRef("buildFile"), defRef("sceneFile"), defRef("templateFile"), defRef("assetFile")});
    schema["$defs"] = std::move(defs);
    return schema.dump(2) + "\n";
}

} // namespace seaside
