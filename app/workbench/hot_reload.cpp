#include "app/workbench/hot_reload.h"

#include "platform/content/field_reader.h"
#include "platform/content/field_writer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>
#include <iostream>

namespace seaside {

HotReload::HotReload(Engine& engine, std::filesystem::path manifest, std::filesystem::path root)
    : engine_(engine), manifest_(std::move(manifest)), root_(std::move(root)) {}

HotReload::~HotReload() = default;

bool HotReload::watch(std::string& error) {
    watcher_ = FileWatcher::open(root_, error);
    return watcher_ != nullptr;
}

HotReload::Outcome HotReload::poll() {
    if (!watcher_) return Outcome::Unchanged;
    const std::vector<std::filesystem::path> changed = watcher_->poll();
    if (changed.empty()) return Outcome::Unchanged;
    for (const std::filesystem::path& file : changed)
        std::cerr << "seaside: changed: " << file.lexically_relative(root_).generic_string() << '\n';
    return reload();
}

HotReload::Outcome HotReload::reload() {
    // Checked in an engine of its own, as lint does: the running one keeps its build until the
    // new one is known to be clean.
    Engine checked(EngineConfig{.memoryPrefs = true, .memoryAnalytics = true});
    Content content(checked);
    if (!content.loadBuild(manifest_, scene)) {
        faults_ = content.issues();
        for (const ContentIssue& issue : faults_) std::cerr << issue.text() << '\n';
        std::cerr << "seaside: " << faults_.size() << " fault(s); the game goes on with the build it had\n";
        return Outcome::Faulty;
    }
    faults_.clear();
    syncAssets(checked);
    // The scenes are built from the checked plans; they find the assets by name in the engine
    // that builds them.
    std::vector<SceneSource> scenes;
    for (int i = 0; i < checked.sceneCount(); ++i) scenes.push_back(checked.buildScene(i));
    const int active = engine_.activeSceneIndex();
    engine_.setBuild(std::move(scenes));
    const int scene = active >= 0 && active < engine_.sceneCount() ? active : 0;
    ++reloads_;
    Log::info("Workbench: content reloaded, scene " + engine_.buildScene(scene).name + " restarted");
    return engine_.loadSceneNow(scene) ? Outcome::Reloaded : Outcome::Faulty;
}

void HotReload::syncAssets(Engine& checked) {
    // Assets are made first and filled after, so new assets may name each other.
    std::vector<std::pair<DataAsset*, DataAsset*>> pairs; // live, from the files
    std::vector<DataAsset*> made;
    for (const auto& [name, asset] : checked.assets().all()) {
        DataAsset* live = engine_.assets().find(name);
        if (!live) {
            live = engine_.assets().create(asset->type(), name);
            made.push_back(live);
        } else if (&live->type() != &asset->type()) {
            std::cerr << "seaside: asset " << name << " is now a " << asset->type().shortName << ", not a "
                      << live->type().shortName << "; it changes at the next start\n";
            continue;
        }
        pairs.emplace_back(live, asset.get());
    }
    for (auto [live, file] : pairs) {
        const bool isNew = std::find(made.begin(), made.end(), live) != made.end();
        for (const FieldInfo& field : file->type().fields) {
            if (field.runtimeOnly) continue;
            // A variable's value is the run's own, unless asked for or the variable is new.
            if (field.name == "Value" && !resetVariables && !isNew) continue;
            std::string error;
            if (!setFieldJson(engine_, root_, field, *live, fieldJson(field, *file), error))
                std::cerr << "seaside: asset " << live->name() << ": " << field.name << ": " << error << '\n';
        }
    }
}

} // namespace seaside
