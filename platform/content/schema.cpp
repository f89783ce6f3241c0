// The JSON Schema (draft 2020-12) of build, scene, template and asset files, generated from the
// registry: one definition per component and data asset type, its fields typed by value kind.
// Keys are sorted and types ordered by qualified name, so the output is stable.
#include "platform/content/detail/kinds.h"

#include "platform/content/field_writer.h"
#include "platform/core/asset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace seaside {
namespace content {

// The result must decode back to the definition's key: "a/b c" is written "#/$defs/a~1b%20c",
// while "component:game.Door" needs no change after the prefix.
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

// minLength binds strings alone, so null still passes while "" is refused.
Schema nameOrNull() {
    Schema schema = {{"minLength", 1}};
    schema["type"] = Schema::array({"string", "null"});
    return schema;
}

namespace {
// addAssetNames recognises the references it must define by this prefix, so both sides have to
// build their keys from it.
constexpr std::string_view kAssetNames = "assetName:";
} // namespace

Schema assetNameRef(const TypeInfo& type) { return defRef(std::string(kAssetNames) + Registry::writtenName(type)); }

} // namespace content

namespace {

using content::defRef;
using content::kindFormat;
using content::Schema;

std::string componentDef(const TypeInfo& type) { return "component:" + type.qualifiedName; }
std::string assetDef(const TypeInfo& type) { return "asset:" + type.qualifiedName; }

// Every name the loader takes for the type: the qualified one (or "global." and the name), and the
// short one while no other type shares it.
std::vector<std::string> namesOf(const TypeInfo& type) {
    std::vector<std::string> names;
    // A type "game.Door" whose short name is its own yields "game.Door", then "Door"; if the
    // registry gives another type or none for "Door", the first alone remains.
    if (Registry::global().find(type.shortName) == &type) names.push_back(type.shortName);
    if (type.qualifiedName != type.shortName) names.insert(names.begin(), type.qualifiedName);
    else names.push_back(Registry::writtenName(type));
    return names;
}

// The field's hint, then what a name written in it names.
std::string fieldDescription(const FieldInfo& field) {
    std::string text = field.hint;
    if (std::string note = kindFormat(field.kind()).note(*field.ops); !note.empty())
        text += (text.empty() ? "" : " ") + note;
    return text;
}

// A fresh instance of the type, holding the defaults its constructor sets; null when it has none.
std::unique_ptr<Identified> instanceOf(const TypeInfo& type) {
    // Components reach typeSchema only when they can be created, so null comes up for asset types
    // without a factory; their schema then states no defaults.
    if (type.isAsset) return type.createAsset ? std::unique_ptr<Identified>(type.createAsset()) : nullptr;
    return type.createComponent ? std::unique_ptr<Identified>(type.createComponent()) : nullptr;
}

std::string entryPointList(const TypeInfo& type) {
    std::string text;
    for (const MethodInfo& entry : type.entryPoints)
        text += (text.empty() ? "" : ", ") + entry.name + " (" + argKindName(entry.arg) + ")";
    return text;
}

// `properties` brings the keys an entry takes besides its fields, "name" for an asset or "enabled"
// for a component; "type" and the fields are added to them. The object is closed, so a key that
// gets no property here is refused in a file.
Schema typeSchema(const TypeInfo& type, Schema properties, std::vector<std::string> required) {
    properties["type"] = Schema::object();
    properties["type"]["enum"] = namesOf(type);
    std::unique_ptr<Identified> defaults = instanceOf(type);
    for (const FieldInfo& field : type.fields) {
        // Left out of the closed object, so writing such a field in a file is a fault.
        if (field.runtimeOnly) continue;
        Schema schema = kindFormat(field.kind()).schema(*field.ops, field);
        if (std::string description = fieldDescription(field); !description.empty()) schema["description"] = description;
        if (defaults) {
            // Parsed without exceptions: text that is not JSON yields a discarded value, and the
            // field goes without a default.
            Schema value = Schema::parse(fieldJson(field, *defaults), nullptr, false);
            if (!value.is_discarded()) schema["default"] = std::move(value);
        }
        // This parse does throw, so an example must be JSON itself, a text with its quotes
        // included. Schema::array is spelt out because a brace list holding a pair such as ["a",
        // 1] can be read as an object.
        if (!field.example.empty()) schema["examples"] = Schema::array({Schema::parse(field.example)});
        properties[field.name] = std::move(schema);
    }
    std::string description = type.qualifiedName;
    if (!type.menuPath.empty()) description += " (menu " + type.menuPath + ")";
    if (!type.entryPoints.empty()) description += ". Entry points: " + entryPointList(type);
    Schema schema = {{"title", type.shortName}, {"description", description}, {"type", "object"},
                     {"additionalProperties", false}};
    schema["properties"] = std::move(properties);
    schema["required"] = std::move(required);
    return schema;
}

// Each file kind is closed, so "format" and "$schema" are added here to be allowed in all of them.
// Callers must still list "format" in `required` for it to be demanded.
Schema fileSchema(const char* description, Schema properties, std::vector<std::string> required) {
    properties["format"] = defRef("format");
    properties["$schema"] = {{"type", "string"}, {"description", "The schema this file follows (for editors)."}};
    Schema schema = {{"description", description}, {"type", "object"}, {"additionalProperties", false}};
    schema["properties"] = std::move(properties);
    schema["required"] = std::move(required);
    return schema;
}

// One of the types, chosen by the value of "type": each type's definition applies when "type" is one
// of its names, so a fault inside an entry is reported against its own type alone.
Schema byTypeName(const std::vector<const TypeInfo*>& types, std::string (*def)(const TypeInfo&),
                  std::vector<std::string> required) {
    Schema names = Schema::array();
    Schema choices = Schema::array();
    for (const TypeInfo* type : types) {
        Schema match = Schema::object();
        match["enum"] = namesOf(*type);
        for (const std::string& name : namesOf(*type)) names.push_back(name);
        // Without this, an entry lacking "type" would meet every condition, since `properties`
        // says nothing of absent keys, and would be held to every type's definition at once.
        Schema condition = {{"required", Schema::array({"type"})}};
        condition["properties"]["type"] = std::move(match);
        Schema choice = Schema::object();
        choice["if"] = std::move(condition);
        choice["then"] = defRef(def(*type));
        choices.push_back(std::move(choice));
    }
    Schema schema = {{"type", "object"}};
    schema["required"] = std::move(required);
    schema["properties"]["type"] = {{"type", "string"}, {"enum", names}};
    // The standard asks for at least one schema in `allOf`, so it is left out when there are no
    // types.
    if (!choices.empty()) schema["allOf"] = std::move(choices);
    return schema;
}

// The calls a response list can make, grouped by the argument their entry point takes: components'
// entry points as Type.EntryPoint by each of the type's names, SetActive, and assets' entry points
// (bare when every asset type that has the name takes the same argument).
std::map<ArgKind, std::set<std::string>> callsByArgument(const std::vector<const TypeInfo*>& types) {
    std::map<ArgKind, std::set<std::string>> calls;
    calls[ArgKind::Bool].insert("SetActive");
    // Gathered over all asset types first, since one type alone cannot tell whether a bare name is
    // unambiguous. If two types have "Play" and both take nothing, "Play" is listed; if one takes
    // a number, the name has two kinds and only the forms with a type remain.
    std::map<std::string, std::set<ArgKind>> bare;
    for (const TypeInfo* type : types)
        for (const MethodInfo& entry : type->entryPoints) {
            for (const std::string& name : namesOf(*type)) calls[entry.arg].insert(name + "." + entry.name);
            if (type->isAsset) bare[entry.name].insert(entry.arg);
        }
    for (const auto& [name, kinds] : bare)
        if (kinds.size() == 1 && !calls[*kinds.begin()].count(name)) calls[*kinds.begin()].insert(name);
    return calls;
}

Schema argumentOf(ArgKind kind) {
    switch (kind) {
    case ArgKind::None: return Schema::object();
    case ArgKind::Bool: return {{"type", "boolean"}};
    case ArgKind::Int: return {{"type", "integer"}, {"minimum", INT32_MIN}, {"maximum", INT32_MAX}};
    case ArgKind::Float: return {{"type", "number"}};
    case ArgKind::String: return {{"type", "string"}};
    case ArgKind::Object: return defRef("objectRef");
    }
    return Schema::object();
}

// Describes one call in two layers: loose properties that any call must meet, then one rule per
// argument kind that narrows `argument` by the name in `call`.
Schema responseCall(const std::vector<const TypeInfo*>& types, const AssetLibrary* assets) {
    auto text = [](const char* description) {
        return Schema{{"type", "string"}, {"minLength", 1}, {"description", description}};
    };
    const std::map<ArgKind, std::set<std::string>> calls = callsByArgument(types);
    Schema properties = Schema::object();
    properties["target"] = text("An object id, or @ and an asset name.");
    if (assets) {
        Schema names = Schema::array();
        for (const auto& [name, asset] : assets->all()) names.push_back("@" + name);
        if (!names.empty()) properties["target"]["examples"] = std::move(names);
    }
    properties["call"] = text("Type.EntryPoint of a component on the object, SetActive, or an entry point of the asset.");
    std::set<std::string> every;
    for (const auto& [kind, names] : calls) every.insert(names.begin(), names.end());
    // Examples, not an enum: a call outside the list passes and meets none of the rules below, so
    // its argument is held to the loose choice alone.
    properties["call"]["examples"] = every;
    properties["argument"] = {{"description", "What the entry point takes: a boolean, a number, a text or an object."}};
    properties["argument"]["anyOf"] = Schema::array({{{"type", "boolean"}}, {{"type", "number"}}, {{"type", "string"}},
                                                     {{"type", "null"}}, defRef("templateRef")});
    Schema schema = {{"type", "object"}, {"additionalProperties", false}};
    schema["properties"] = std::move(properties);
    schema["required"] = Schema::array({"target", "call"});
    // The argument the named entry point takes; none for one that takes none.
    Schema rules = Schema::array();
    for (const auto& [kind, names] : calls) {
        // Requires "call" so that an entry without it is reported for that alone; otherwise each
        // rule's condition would hold and their demands could contradict one another.
        Schema condition = {{"required", Schema::array({"call"})}};
        condition["properties"]["call"]["enum"] = names;
        Schema rule = Schema::object();
        rule["if"] = std::move(condition);
        if (kind == ArgKind::None) {
            rule["then"]["not"] = {{"required", Schema::array({"argument"})}};
        } else {
            rule["then"]["properties"]["argument"] = argumentOf(kind);
            // An object argument may be left out; the other kinds must be written.
            if (kind != ArgKind::Object) rule["then"]["required"] = Schema::array({"argument"});
        }
        rules.push_back(std::move(rule));
    }
    schema["allOf"] = std::move(rules);
    return schema;
}

// The names an asset field of each type referred to takes: any name, or the build's of that type.
void addAssetNames(Schema& defs, const AssetLibrary* assets) {
    // Names are collected first and defined after the walk, because adding to `defs` while walking
    // it would change the object being iterated. The set also folds the fields referring to one
    // type into a single definition.
    std::set<std::string> referred;
    std::function<void(const Schema&)> walk = [&](const Schema& node) {
        if (node.is_object()) {
            if (auto it = node.find("$ref"); it != node.end() && it->is_string()) {
                const std::string target = it->get<std::string>();
                const std::string prefix = "#/$defs/" + std::string(content::kAssetNames);
                // Drops the eight characters of "#/$defs/": "#/$defs/assetName:game.Sound" leaves
                // the key "assetName:game.Sound", from which the loop below takes "game.Sound".
                if (target.starts_with(prefix)) referred.insert(target.substr(8));
            }
            for (const auto& [key, value] : node.items()) walk(value);
        } else if (node.is_array()) {
            for (const auto& value : node) walk(value);
        }
    };
    walk(defs);
    // Written names need no escaping in a reference: they hold letters, digits, '_' and '.'.
    for (const std::string& key : referred) {
        const std::string written = key.substr(content::kAssetNames.size());
        // A name the registry does not know still gets its definition, taking any name, so that
        // the reference is not left dangling.
        const TypeInfo* type = Registry::global().find(written);
        Schema names = content::nameOrNull();
        names["description"] = "The name of a " + (type ? type->shortName : written) + " asset.";
        if (assets && type) {
            Schema known = Schema::array();
            for (const auto& [name, asset] : assets->all())
                if (type->isInstance(asset.get())) known.push_back(name);
            // Null stays allowed, as in the open form; with no asset of the type in the library it
            // is the one value that passes.
            known.push_back(nullptr);
            names = {{"description", names["description"]}, {"enum", std::move(known)}};
        }
        defs[key] = std::move(names);
    }
}

} // namespace

// Fills `defs` bottom up: a definition per type, then the shared value shapes, the entries, the
// asset names and the four file kinds, and last a root that picks among those kinds. References
// are by key, so definitions may refer to ones added later or to themselves. With null `assets`,
// fields naming an asset accept any name; with a library, the choice narrows to its names of that
// type.
std::string contentSchema(const AssetLibrary* assets) {
    std::vector<const TypeInfo*> types = Registry::global().all();
    std::sort(types.begin(), types.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->qualifiedName < b->qualifiedName; });
    std::vector<const TypeInfo*> componentTypes, assetTypes, placeable;

    Schema defs;
    // A type that is neither an asset nor creatable as a component gets no definition, so no entry
    // can name it.
    for (const TypeInfo* type : types) {
        if (type->isAsset) {
            Schema name = Schema::object();
            name["name"] = {{"type", "string"}, {"minLength", 1}};
            defs[assetDef(*type)] = typeSchema(*type, name, {"type", "name"});
            assetTypes.push_back(type);
            placeable.push_back(type);
        } else if (type->createComponent) {
            Schema enabled = Schema::object();
            enabled["enabled"] = {{"type", "boolean"}, {"default", true}};
            defs[componentDef(*type)] = typeSchema(*type, enabled, {"type"});
            componentTypes.push_back(type);
            placeable.push_back(type);
        }
    }

    // Closes each object it makes: a key missing from `properties` is refused, so a new key must
    // be added there before files may use it.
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
    // The lookaheads refuse a leading '/' and a backslash. Four backslashes in the C++ string
    // reach the pattern as two, which match one.
    defs["path"] = {{"type", "string"}, {"minLength", 1}, {"pattern", "^(?!/)(?!.*\\\\)"},
                    {"description", "Relative to the content root, with forward slashes; never leaves the root."}};
    // '@' cannot start an id because a response target uses it to mark an asset name.
    defs["id"] = {{"type", "string"}, {"minLength", 1}, {"pattern", "^[^@]"}};
    defs["vector2"] = numbers(2, 2);
    defs["vector3"] = numbers(3, 3);
    // The fourth number is optional: [1, 0, 0] and [1, 0, 0, 0.5] both pass.
    defs["color"] = numbers(3, 4);
    // Covers the signed and the unsigned spelling of 32 bits: all of them set may be written as -1
    // or 4294967295.
    defs["bits"] = {{"type", "integer"}, {"minimum", INT32_MIN}, {"maximum", UINT32_MAX}};
    defs["layer"] = {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}};
    defs["layerMask"] = anyOf({listOf(defRef("layer")), defRef("bits")});
    defs["templateRef"] = object({{"template", defRef("path")}}, {"template"});
    defs["objectRef"] = anyOf({Schema{{"type", "null"}}, defRef("id"), defRef("templateRef")});
    defs["objectRef"]["description"] = "An object id of the same scene or template instance, or a template object.";

    defs["responseCall"] = responseCall(placeable, assets);
    defs["responseList"] = listOf(defRef("responseCall"));

    Schema placement = Schema::object();
    placement["id"] = defRef("id");
    placement["name"] = {{"type", "string"}};
    placement["tag"] = text(nullptr);
    placement["tag"]["default"] = "Untagged";
    placement["layer"] = defRef("layer");
    // Draft 2020-12 heeds keywords beside `$ref`, so each use can carry its own default without
    // touching the shared definition.
    placement["layer"]["default"] = 0;
    placement["active"] = {{"type", "boolean"}, {"default", true}};
    placement["position"] = defRef("vector3");
    placement["rotation"] = defRef("vector3");
    placement["scale"] = defRef("vector3");
    placement["position"]["default"] = placement["rotation"]["default"] = Schema::array({0, 0, 0});
    placement["scale"]["default"] = Schema::array({1, 1, 1});
    Schema instance = placement;
    instance["template"] = defRef("path");
    defs["templateInstance"] = object(instance, {"template"});
    // One shape for both entries, so that completion offers every key; an entry naming a template
    // is held to the keys an instance takes.
    Schema entry = instance;
    entry["components"] = listOf(defRef("component"));
    entry["children"] = listOf(defRef("objectEntry"));
    defs["objectEntry"] = object(entry, {});
    // {"template": "a.json", "children": []} has keys that are all known to the entry, but fails
    // against the closed instance, which has no "children".
    defs["objectEntry"]["dependentSchemas"]["template"] = defRef("templateInstance");
    defs["component"] = byTypeName(componentTypes, componentDef, {"type"});
    defs["asset"] = byTypeName(assetTypes, assetDef, {"type", "name"});
    // Must follow the component and asset definitions, whose fields hold the references it looks
    // for, and come before `defs` is moved into the result.
    addAssetNames(defs, assets);

    Schema sceneList = listOf(Schema{{"type", "string"}, {"pattern", "\\.scene\\.json$"}});
    // Scene paths meet two patterns, the one above and that of "path"; both apply, so
    // "main.scene.json" passes and "/main.scene.json" does not.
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

    // The file's kind follows from its keys: "scenes" a build manifest, "objects" a scene, "object" a
    // template, none of them an asset file; each kind's faults are reported against that kind alone.
    Schema schema = {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                     {"title", "Seaside content"},
                     {"description", "A build manifest, scene, template or asset file."},
                     {"type", "object"}};
    // These carry descriptions for editors and no rules. The root is left open, since the file
    // kind picked below closes the object itself.
    Schema keys = Schema::object();
    keys["$schema"] = {{"description", "The schema this file follows (for editors)."}};
    keys["format"] = {{"description", "Format version of the file."}};
    keys["scenes"] = {{"description", "Build manifest: scene files in build-index order."}};
    keys["assets"] = {{"description", "Build manifest: asset files and folders; asset file: the data assets."}};
    keys["collisionMatrix"] = {{"description", "Build manifest: pairs of layers that do not collide."}};
    keys["objects"] = {{"description", "Scene: the root objects."}};
    keys["object"] = {{"description", "Template: the object and its subtree."}};
    schema["properties"] = std::move(keys);
    // A file with two of these keys is held to both kinds and fails, as each refuses the other's
    // key.
    schema["dependentSchemas"] = {{"scenes", defRef("buildFile")}, {"objects", defRef("sceneFile")},
                                  {"object", defRef("templateFile")}};
    Schema kinds = Schema::array();
    for (const char* key : {"scenes", "objects", "object"}) kinds.push_back({{"required", Schema::array({key})}});
    // There is no `then`: the test serves to send files with none of the three keys to the asset
    // file. "assets" cannot tell, as a build manifest has it too. An empty object is thus faulted
    // for lacking "format" and "assets".
    schema["if"]["anyOf"] = std::move(kinds);
    schema["else"] = defRef("assetFile");
    schema["$defs"] = std::move(defs);
    // dump throws on text that is not UTF-8, so names and hints must be.
    return schema.dump(2) + "\n";
}

} // namespace seaside
