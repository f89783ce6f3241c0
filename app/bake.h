// Baked navigation meshes: `seaside bake` writes one beside each scene that has a navigation
// surface; lint reports the baked files that no longer match their scenes.
#pragma once

#include <cstddef>
#include <filesystem>

namespace seaside {

class Content;
class Engine;

// Exit status: 0 when every mesh was written, 1 on content faults or a file that could not be.
int bakeNavigation(const std::filesystem::path& manifest);

// Loads each scene of the build that has a baked file beside it and checks the file; one line on
// standard error per stale or unreadable file. Returns their number.
size_t lintBakedMeshes(Engine& engine, const Content& content);

} // namespace seaside
