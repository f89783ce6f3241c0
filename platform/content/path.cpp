#include "platform/content/path.h"

namespace seaside {

namespace fs = std::filesystem;

std::optional<std::string> resolveContentPath(const fs::path& root, const fs::path& canonicalRoot,
                                              std::string_view text, bool folderAllowed, std::string& error) {
    const std::string written(text);
    if (written.find('\\') != std::string::npos) {
        error = "\"" + written + "\": write paths with forward slashes";
        return std::nullopt;
    }
    const fs::path path(written);
    if (path.has_root_name() || path.has_root_directory()) {
        error = "\"" + written + "\" is an absolute path; paths are relative to the content root";
        return std::nullopt;
    }
    const fs::path normal = path.lexically_normal();
    if (normal.empty() || *normal.begin() == "..") {
        error = "\"" + written + "\" leaves the content root";
        return std::nullopt;
    }
    std::string relative = normal.generic_string();
    while (relative.size() > 1 && relative.back() == '/') relative.pop_back();
    const fs::path full = relative == "." ? root : root / relative;

    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(full, ec);
    const fs::path inside = canonical.lexically_relative(canonicalRoot);
    if (ec || inside.empty() || *inside.begin() == "..") {
        error = "\"" + written + "\" leaves the content root (through a symbolic link)";
        return std::nullopt;
    }
    const fs::file_status status = fs::status(full, ec);
    if (!fs::exists(status)) {
        error = (folderAllowed ? "no such file or folder: " : "no such file: ") + relative;
        return std::nullopt;
    }
    if (!fs::is_regular_file(status) && !(folderAllowed && fs::is_directory(status))) {
        error = relative + " is not a file";
        return std::nullopt;
    }
    return relative;
}

} // namespace seaside
