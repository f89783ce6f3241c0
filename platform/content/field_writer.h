// Reflected values written back the way content files write them: a field's current value as JSON
// text, and the fields of a component or data asset as one JSON object. Run dumps and tools that
// copy values as scene data use it.
#pragma once

#include <string>
#include <string_view>

namespace seaside {

class Identified;
class SceneObject;
struct FieldInfo;
struct TypeInfo;

// Which fields of a type: those a content file sets, or the runtime state marked `runtimeOnly`.
enum class FieldSelection { Authored, RuntimeOnly };

// The field's value in `owner` (a component or data asset of the field's type) as JSON text:
// numbers, texts, lists; enums by member name; layer masks as lists of layers; assets by name;
// objects and components by the object's id (a template by { "template": path }); references as
// their constant or { "variable": name }; response lists as lists of calls. An object that no file
// can name (made in code, a copy) is written { "path": "Root/Child" }; a number that is not finite
// is written null, since JSON has no such number.
std::string fieldJson(const FieldInfo& field, Identified& owner);

// {"field": value, ...} for the selected fields of `type` in declaration order.
std::string fieldsJson(const TypeInfo& type, Identified& owner, FieldSelection which);

// How a field pointing at the object writes it (see fieldJson); "null" for none.
std::string objectJson(const SceneObject* object);

// The object's place in its scene: the names from its root down, joined by '/'.
std::string hierarchyPath(const SceneObject& object);

// The text as a JSON string literal; bytes that are not UTF-8 become U+FFFD.
std::string jsonString(std::string_view text);

} // namespace seaside
