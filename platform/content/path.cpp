/*
 * Turns a path written in content into a checked one relative to the root, and reads the file it
 * names. The checks run in order, first on the text alone, then on its normal form, then on the
 * disk, so a badly formed path is refused before the file system is asked about it. The failing
 * check fills `error` and the caller gets nothing; a path that is merely missing may also get a
 * hint, found by walking the folders for names differing in case. Reading goes through the same
 * checks.
 */
#include "platform/content/path.h"

#include "platform/core/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace seaside {

namespace fs = std::filesystem;

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The path under root that differs from `relative` only in case, step by step; "" when none.
std::string sameButCase(const fs::path& root, const std::string& relative) {
    fs::path found;
    std::error_code ec;
    for (const fs::path& step : fs::path(relative)) {
        const fs::path folder = found.empty() ? root : root / found;
        // An exact match wins over one differing in case, so only the steps that are really
        // misspelt are replaced.
        if (fs::exists(folder / step, ec)) {
            found /= step;
            continue;
        }
        fs::path match;
        // A folder that cannot be listed ends the loop at once, and the path then gets no hint.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (equalIgnoringCase(it->path().filename().string(), step.string())) {
                match = it->path().filename();
                break;
            }
        if (match.empty()) return "";
        found /= match;
    }
    // A link whose target is gone does not exist, yet is listed under the very name asked for; the
    // hint would then repeat the path.
    return found.generic_string() == relative ? "" : found.generic_string();
}

constexpr size_t kMaxPathBytes = 4096;

} // namespace

std::optional<std::string> resolveContentPath(const fs::path& root, const fs::path& canonicalRoot,
                                              std::string_view text, bool folderAllowed, std::string& error) {
    // The file system reads a path only up to a NUL, so "a.json\u0000b" would name a.json: a path
    // holding any control character is refused whole.
    if (const size_t control = findControlCharacter(text); control != std::string_view::npos) {
        error = fmt::format("{} holds the control character U+{:04X}; a path is plain text", quotedText(text),
                            static_cast<unsigned char>(text[control]));
        return std::nullopt;
    }
    // Longer paths cannot be opened (PATH_MAX); they are refused as such, not as missing files.
    if (text.size() > kMaxPathBytes) {
        error = fmt::format("{} is longer than a path may be ({} bytes)", quotedText(text), kMaxPathBytes);
        return std::nullopt;
    }
    const std::string written(text);
    if (written.find('\\') != std::string::npos) {
        error = quotedText(written) + ": write paths with forward slashes";
        return std::nullopt;
    }
    const fs::path path(written);
    if (path.has_root_name() || path.has_root_directory()) {
        error = quotedText(written) + " is an absolute path; paths are relative to the content root";
        return std::nullopt;
    }
    const fs::path normal = path.lexically_normal();
    // After normalising, a ".." that climbs out stands first: "a/../b.json" becomes "b.json",
    // while "a/../../b.json" becomes "../b.json". An empty text stays empty and is refused here
    // too.
    if (normal.empty() || *normal.begin() == "..") {
        error = quotedText(written) + " leaves the content root";
        return std::nullopt;
    }
    // Normalising keeps a trailing slash, so "scenes/" is cut to "scenes" and both spellings give
    // one result.
    std::string relative = normal.generic_string();
    while (relative.size() > 1 && relative.back() == '/') relative.pop_back();
    const fs::path full = relative == "." ? root : root / relative;

    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(full, ec);
    // Both sides have their links resolved, so a link pointing elsewhere shows as a leading "..";
    // the root itself gives "." and passes.
    const fs::path inside = canonical.lexically_relative(canonicalRoot);
    if (ec || inside.empty() || *inside.begin() == "..") {
        error = quotedText(written) + " leaves the content root (through a symbolic link)";
        return std::nullopt;
    }
    const fs::file_status status = fs::status(full, ec);
    if (!fs::exists(status)) {
        error = (folderAllowed ? "no such file or folder: " : "no such file: ") + relative;
        // Names differing only in case pass on some file systems and fail on others.
        if (const std::string other = sameButCase(root, relative); !other.empty())
            error += "; did you mean " + other + "?";
        return std::nullopt;
    }
    if (!fs::is_regular_file(status) && !(folderAllowed && fs::is_directory(status))) {
        error = relative + " is not a file";
        return std::nullopt;
    }
    return relative;
}

std::optional<std::vector<uint8_t>> readContentFile(const fs::path& root, std::string_view path, uintmax_t maxBytes,
                                                    std::string_view what, std::string& error) {
    std::error_code rootError;
    const fs::path canonicalRoot = fs::weakly_canonical(root, rootError);
    const std::optional<std::string> relative =
        resolveContentPath(root, rootError ? root : canonicalRoot, path, false, error);
    if (!relative) return std::nullopt;
    const fs::path file = root / *relative;
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot be read";
        return std::nullopt;
    }
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > maxBytes) {
        error = fmt::format("{} bytes is larger than {} may be ({} bytes)", size, what, maxBytes);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // Fails both when the file did not open and when it has shrunk since its size was taken; an
    // empty file reads zero bytes and succeeds.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot be read";
        return std::nullopt;
    }
    return bytes;
}

} // namespace seaside
