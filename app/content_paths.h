// Where the bundled sample game lives: next to the installed executable, else in the source tree.
#pragma once

#include <filesystem>

namespace seaside {

std::filesystem::path defaultBuildManifest();

} // namespace seaside
