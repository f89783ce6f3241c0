// Content: the build manifest and the scene, template and asset files it names, read with strict
// checks. Every fault of every file is collected before anything runs; a build with faults sets
// nothing up, so no hook runs and the preference store is never opened.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace seaside {

class AssetLibrary;
class Engine;

// One fault in one file: where it is (JSON pointer, and line when known) and what was expected.
struct ContentIssue {
    std::string file;     // relative to the content root where possible
    std::string pointer;  // JSON pointer, "" for the whole file
    int line = 0;         // 0 when unknown
    std::string message;
    int column = 0;       // of the line, in bytes from 1; 0 when unknown
    bool warning = false; // worth a look, but not refused

    // "file:line: at /pointer: message", or "file:line:column: message"; "warning: " before the
    // message of a warning
    std::string text() const;
};

// What a check read: content files, data assets declared, and the objects and components written
// in scenes and templates (each template once, however often it is used).
struct ContentCounts {
    size_t files = 0;
    size_t assets = 0;
    size_t objects = 0;
    size_t components = 0;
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
    // What the last loadBuild or checkScene found worth a look without refusing it: interface
    // elements outside any canvas, references to use a variable that name none, components whose
    // required fields are empty.
    const std::vector<ContentIssue>& warnings() const;
    // What the last loadBuild or checkScene read.
    const ContentCounts& counts() const;
    // The folder of the manifest; every path in content stays inside it.
    const std::filesystem::path& root() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The build.json in the nearest folder at or above the file's folder; empty when there is none.
std::filesystem::path buildAround(const std::filesystem::path& file);

// The JSON Schema (draft 2020-12) of build, scene, template and asset files, from the registry.
// With the assets of a loaded build, asset fields and reference variables name those of their type.
std::string contentSchema(const AssetLibrary* assets = nullptr);

} // namespace seaside
