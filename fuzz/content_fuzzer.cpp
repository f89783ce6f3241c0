// Fuzzes the content loader. An input is a small build: its files one after another, separated by
// NUL bytes (the manifest, a scene, a template, an asset file), written over a copy of the sample
// content so that the paths they name resolve. The build is checked in full, its faults worded; a
// build that passes has its first scene built, and the scene is checked on its own as lint does.
#include "game/game_types.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// Where each part of an input goes, under the copied content root.
constexpr const char* kFiles[] = {"build.json", "scenes/fuzz.scene.json", "templates/fuzz.json",
                                  "assets/fuzz.asset.json"};

fs::path root;

void removeRoot() {
    std::error_code ec;
    fs::remove_all(root, ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    seaside::registerEveryLayer();
    seaside::Log::setQuiet(true);
    // In memory where the machine offers it: every run writes its files.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    root = base / ("seaside-content-fuzz-" + std::to_string(::getpid()));
    removeRoot();
    fs::copy(SEASIDE_SOURCE_DIR "/content", root, fs::copy_options::recursive);
    std::atexit(removeRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (size_t part = 0; part < std::size(kFiles); ++part) {
        const fs::path file = root / kFiles[part];
        if (part > 0 && input.data() == nullptr) {
            std::error_code ec;
            fs::remove(file, ec);
            continue;
        }
        const size_t end = std::min(input.find('\0'), input.size());
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(input.data(), static_cast<std::streamsize>(end));
        // Past the last separator there is no further part.
        input = end < input.size() ? input.substr(end + 1) : std::string_view();
    }

    {
        seaside::Engine engine(seaside::EngineConfig{.memoryPrefs = true, .memoryAnalytics = true});
        seaside::Content content(engine);
        if (content.loadBuild(root / "build.json")) engine.loadSceneNow(0);
        for (const seaside::ContentIssue& issue : content.issues()) (void)issue.text();
    }
    seaside::Engine engine(seaside::EngineConfig{.memoryPrefs = true, .memoryAnalytics = true});
    seaside::Content content(engine);
    content.checkScene(root / kFiles[1]);
    for (const seaside::ContentIssue& issue : content.issues()) (void)issue.text();
    return 0;
}
