// The rule every path written in content follows: relative to the content root, forward slashes,
// inside the root (also through symbolic links), naming an existing file (or folder, when asked);
// and reading the file such a path names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seaside {

// The path relative to the root in normal form ("." for the root itself), or nothing with
// `error` saying which rule it breaks. `canonicalRoot` is the root with its links resolved.
std::optional<std::string> resolveContentPath(const std::filesystem::path& root,
                                              const std::filesystem::path& canonicalRoot, std::string_view text,
                                              bool folderAllowed, std::string& error);

// The bytes of the file a content path names under the root, at most `maxBytes` of them; nothing
// with `error` saying why not (a broken rule of the path, a file too large for `what`, "a picture",
// or one that cannot be read).
std::optional<std::vector<uint8_t>> readContentFile(const std::filesystem::path& root, std::string_view path,
                                                    uintmax_t maxBytes, std::string_view what, std::string& error);

} // namespace seaside
