// One reflected value read from JSON text as a content file sets it: the same checks, ranges and
// member names as the loader. Tools that edit a running game (the inspector, hot reload) use it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace seaside {

class Engine;
class Identified;
struct FieldInfo;

// Stores `json` into the field of `owner` (a component or data asset of the field's type), as an
// asset file would: assets by name from the engine, references, response lists with asset
// targets, template objects. Objects and components are named by id only inside a scene file, so
// ids (in object and component fields and response calls) are refused here, as are runtime-only
// fields. False, with
// the checker's message in `error`, and the field unchanged, when the text is no such value.
bool setFieldJson(Engine& engine, const std::filesystem::path& root, const FieldInfo& field, Identified& owner,
                  std::string_view json, std::string& error);

} // namespace seaside
