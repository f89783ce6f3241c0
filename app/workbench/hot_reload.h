// Hot reload of content: when a scene, template or asset file under the content root changes,
// the whole build is checked at once; a clean build replaces the engine's scenes and reloads the
// active scene, and a faulty one leaves the game running as it was and keeps its faults until a
// later change mends them. The preference store is never touched; the variables keep their
// values unless asked to start again from their files.
#pragma once

#include "app/workbench/file_watcher.h"
#include "platform/content/content.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace seaside {

class Engine;

class HotReload {
public:
    // `manifest`: the build played; `root`: its content root (the folder watched).
    HotReload(Engine& engine, std::filesystem::path manifest, std::filesystem::path root);
    ~HotReload();

    // Starts watching the root; false with the reason.
    bool watch(std::string& error);

    enum class Outcome { Unchanged, Reloaded, Faulty };
    // Checks the build once watched files have changed and settled; says what came of it, and
    // prints the faults or the reload on standard error.
    Outcome poll();
    // Checks the build now and reloads the active scene when it is clean.
    Outcome reload();

    // The faults of the last check; empty once a check was clean.
    const std::vector<ContentIssue>& faults() const { return faults_; }
    // Reloads set the variables (data assets with a Value) back to their files' values.
    bool resetVariables = false;
    // A scene file played with the build around it, checked with the build (Content::loadBuild).
    std::filesystem::path scene;
    // Reloads done, for the overlay.
    int reloads() const { return reloads_; }

private:
    void syncAssets(Engine& checked);

    Engine& engine_;
    std::filesystem::path manifest_, root_;
    std::unique_ptr<FileWatcher> watcher_;
    std::vector<ContentIssue> faults_;
    int reloads_ = 0;
};

} // namespace seaside
