// `seaside docs`: a Markdown reference of every registered component and data-asset type, one page
// per registration family and an index, with a minimal content file per type that lints clean.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace seaside {

struct ReferencePage {
    std::string file; // name inside the reference folder, e.g. "getset.md"
    std::string text;
};

// The example of one type: a scene file for a component, an asset file for a data asset.
struct ReferenceExample {
    std::string type; // the name that finds the type
    bool isAsset = false;
    std::string json;
};

// From the registry as it stands (register the layers first). Stable: same registry, same text.
std::vector<ReferencePage> referencePages();
std::vector<ReferenceExample> referenceExamples();

// Writes the pages into `dir` (made when missing), removing pages of families no longer
// registered; 0 on success, 1 when a file cannot be written (said on standard error).
int writeReference(const std::filesystem::path& dir);

} // namespace seaside
