// The rule every path written in content follows: relative to the content root, forward slashes,
// inside the root (also through symbolic links), naming an existing file (or folder, when asked).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace seaside {

// The path relative to the root in normal form ("." for the root itself), or nothing with
// `error` saying which rule it breaks. `canonicalRoot` is the root with its links resolved.
std::optional<std::string> resolveContentPath(const std::filesystem::path& root,
                                              const std::filesystem::path& canonicalRoot, std::string_view text,
                                              bool folderAllowed, std::string& error);

} // namespace seaside
