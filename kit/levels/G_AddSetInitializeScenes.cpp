/*
 * Reads the stored build index on activation, falls back to level 1 when it is 0, and loads the
 * result in place of the current scenes. The choice goes through the currentSceneIndex reference
 * and is read back from it for the log and the load.
 */
#include "kit/levels/G_AddSetInitializeScenes.h"

#include "platform/core/engine.h"
#include "platform/core/fault.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"

#include <string>

namespace seaside::kit {

// The stored index is loaded as it stands; the engine refuses (and logs) one past the build.
void G_AddSetInitializeScenes::onActivate() {
    // Stops before the store is read or written when the index could not be kept.
    if (!currentSceneIndex.usable()) throw AuthoringFault("currentSceneIndex uses a variable and has none");
    PreferenceStore& prefs = engine().prefs();
    // Holds the stored value as read, so it stays 0 on a fresh install even though level 1 is
    // loaded.
    scene_ID = prefs.getInt(currentSceneIndexName.Value());
    Log::info("scene_ID: " + std::to_string(scene_ID));
    if (scene_ID != 0) {
        currentSceneIndex.Value(scene_ID);
    } else {
        currentSceneIndex.Value(1);
        currentDisplayIndex.Value(1);
        // The shown number is stored at once, while the chosen build index is only set in its
        // reference.
        prefs.setInt(currentDisplayIndexName.Value(), 1);
    }
    const int32_t chosen = currentSceneIndex.Value();
    // Both log lines share one prefix: the first is the stored index, this one the chosen index. A
    // fresh install logs 0, then 1.
    Log::info("scene_ID: " + std::to_string(chosen));
    engine().loadScene(chosen, LoadMode::Single);
}

void G_AddSetInitializeScenes::reflect(TypeBuilder<G_AddSetInitializeScenes>& type) {
    type.name("Tarvell.Levels.G_AddSetInitializeScenes").menu("_Tarvell/Levels/G_AddSetInitializeScenes");
    type.field("currentSceneIndex", &G_AddSetInitializeScenes::currentSceneIndex)
        .hint("HINT: Scene build index of the level to load!");
    type.field("currentSceneIndexName", &G_AddSetInitializeScenes::currentSceneIndexName)
        .hint("HINT: Preference key of the level's scene build index!");
    type.field("currentDisplayIndex", &G_AddSetInitializeScenes::currentDisplayIndex)
        .hint("HINT: Level number shown to the player!");
    type.field("currentDisplayIndexName", &G_AddSetInitializeScenes::currentDisplayIndexName)
        .hint("HINT: Preference key of the shown level number!");
    type.field("scene_ID", &G_AddSetInitializeScenes::scene_ID)
        .hint("HINT: Stored build index, read on activation!")
        .runtimeOnly();
}

} // namespace seaside::kit
