// Content: the build manifest and the scene, template and asset files it names, read with strict
// checks. Every fault of every file is collected before anything runs; a build with faults sets
// nothing up, so no hook runs and the preference store is never opened.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace seaside {

class Engine;

// One fault in one file: where it is (JSON pointer, and line when known) and what was expected.
struct ContentIssue {
    std::string file;     // relative to the content root where possible
    std::string pointer;  // JSON pointer, "" for the whole file
    int line = 0;         // 0 when unknown
    std::string message;

    // "file:line: at /pointer: message"
    std::string text() const;
};

class Content {
public:
    explicit Content(Engine& engine);
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // Reads the manifest, creates its data assets in the engine and checks every scene and the
    // templates they use. On success the engine's build is set (scenes are built from the checked
    // data when they load) and true is returned; otherwise issues() holds every fault.
    // With `scene`, a scene file under the manifest's folder that the manifest does not list is
    // one scene more of the build, after its own (to play a scene with the build around it).
    bool loadBuild(const std::filesystem::path& manifest, const std::filesystem::path& scene = {});

    // Checks one scene file against the assets of the build already loaded (lint of single scenes).
    // With no build loaded, the nearest folder at or above the scene holding a build.json is the
    // root and lends its asset files; with none, the scene's folder is the root, without assets.
    // Sets nothing up.
    bool checkScene(const std::filesystem::path& scene);

    const std::vector<ContentIssue>& issues() const;
    // The folder of the manifest; every path in content stays inside it.
    const std::filesystem::path& root() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The build.json in the nearest folder at or above the file's folder; empty when there is none.
std::filesystem::path buildAround(const std::filesystem::path& file);

// The JSON Schema (draft 2020-12) of build, scene, template and asset files, from the registry.
std::string contentSchema();

} // namespace seaside
