/*
 * Writes the baked navigation meshes of a build and checks existing ones against their scenes.
 * Both functions walk the build by scene index and load each scene before asking Navigation about
 * it, since those calls take no scene and act on the one that is loaded. Navigation must also be
 * given the content root before the loop, and a compile switch puts two stubs in place of the
 * pair.
 */
#include "app/bake.h"

#include "game/game_types.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#ifndef SEASIDE_NO_NAVIGATION
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation.h"
#endif

#include <iostream>

namespace seaside {
#ifdef SEASIDE_NO_NAVIGATION
// A build without navigation (docs/web.md) has no meshes to bake or check.
int bakeNavigation(const std::filesystem::path&) {
    std::cerr << "bake: this build has no navigation\n";
    return 1;
}

// Zero faults, so lint carries on as if there were no baked files to check.
size_t lintBakedMeshes(Engine&, const Content&) { return 0; }
#else
namespace {

std::string shown(const std::filesystem::path& file, const std::filesystem::path& root) {
    std::error_code ec;
    const std::filesystem::path relative = std::filesystem::relative(file, root, ec);
    // When no relative path can be formed, the path is shown as it was given, so a message still
    // names its file.
    return (ec || relative.empty() ? file : relative).generic_string();
}

} // namespace

int bakeNavigation(const std::filesystem::path& manifest) {
    registerEveryLayer();
    Engine engine(EngineConfig{.memoryPrefs = true, .memoryAnalytics = true});
    Content content(engine);
    if (!content.loadBuild(manifest)) {
        for (const ContentIssue& issue : content.issues())
            std::cerr << issue.text() << '\n';
        std::cerr << "bake: " << content.issues().size() << " fault(s); nothing was baked\n";
        return 1;
    }
    Navigation& navigation = engine.navigation();
    navigation.setContentRoot(content.root());
    int written = 0, failed = 0;
    for (int index = 0; index < engine.sceneCount(); ++index) {
        const SceneSource& scene = engine.buildScene(index);
        if (!engine.loadSceneNow(index)) {
            std::cerr << "bake: " << scene.path << " cannot be loaded\n";
            // One bad scene does not stop the rest: it is counted, the loop goes on, and the count
            // decides the exit status at the end.
            ++failed;
            continue;
        }
        // A scene without a surface is neither written nor failed, so a build with none at all
        // reports 0 meshes and exits with 0.
        if (!engine.findFirst<NavMeshSurface>()) continue;
        std::filesystem::path file;
        std::string error;
        if (!navigation.writeBakedFile(file, error)) {
            std::cerr << "bake: " << scene.path << ": " << error << '\n';
            ++failed;
            continue;
        }
        std::cout << shown(file, content.root()) << ": baked, " << navigation.tileCount() << " tile(s)\n";
        ++written;
    }
    std::cout << "bake: " << written << " navigation mesh(es) written\n";
    return failed > 0 ? 1 : 0;
}

size_t lintBakedMeshes(Engine& engine, const Content& content) {
    Navigation& navigation = engine.navigation();
    navigation.setContentRoot(content.root());
    size_t faults = 0;
    for (int index = 0; index < engine.sceneCount(); ++index) {
        const SceneSource& scene = engine.buildScene(index);
        std::error_code ec;
        // The form with an error code does not throw: a path that cannot be examined counts as
        // absent. Testing before the load also spares loading scenes that have no baked file.
        if (!std::filesystem::exists(Navigation::bakedFileFor(content.root(), scene.path), ec)) continue;
        if (!engine.loadSceneNow(index)) continue;
        const BakedMeshCheck check = navigation.checkBakedFile();
        const std::string file = shown(check.file, content.root());
        switch (check.state) {
        case BakedMeshState::Stale:
            std::cerr << file << ": stale baked navigation mesh (" << check.reason << "); run seaside bake\n";
            ++faults;
            break;
        case BakedMeshState::Unreadable:
            std::cerr << file << ": unreadable baked navigation mesh: " << check.reason << "; run seaside bake\n";
            ++faults;
            break;
        case BakedMeshState::Missing:
            // A baked file beside a scene without a surface: nothing uses it.
            std::cerr << shown(Navigation::bakedFileFor(content.root(), scene.path), content.root())
                      << ": baked navigation mesh beside a scene without a NavMeshSurface\n";
            ++faults;
            break;
        case BakedMeshState::Fresh: break;
        }
    }
    return faults;
}
#endif

} // namespace seaside
