/*
 * Looks beside the running executable first, then in an install tree's share folder (/usr/bin
 * leads to /usr/share/seaside/content), and falls back to the source tree's manifest path without
 * checking that it exists.
 */
#include "app/content_paths.h"

#include <system_error>

namespace seaside {

std::filesystem::path defaultBuildManifest() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (const auto& candidate : {exe.parent_path() / "content" / "build.json",
                                      exe.parent_path().parent_path() / "share" / "seaside" / "content" / "build.json"})
            if (std::filesystem::exists(candidate, error)) return candidate;
    }
    return std::filesystem::path(SEASIDE_SOURCE_CONTENT) / "build.json";
}

} // namespace seaside
