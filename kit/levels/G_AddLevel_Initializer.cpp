/*
 * Picks the level to start from the preference store and loads it in place of the current scenes,
 * all within creation. The chosen index passes through the loadIndex reference, so whatever shares
 * its variable sees it too.
 */
#include "kit/levels/G_AddLevel_Initializer.h"

#include "platform/core/engine.h"
#include "platform/core/fault.h"
#include "platform/services/prefs.h"

namespace seaside::kit {

// The stored index is loaded as it stands; the engine refuses (and logs) one past the build.
void G_AddLevel_Initializer::onCreate() {
    // Checked before the store is touched, so a missing variable leaves the preferences unchanged.
    if (!loadIndex.usable()) throw AuthoringFault("loadIndex uses a variable and has none");
    PreferenceStore& prefs = engine().prefs();
    const int32_t storedLevel = prefs.getInt(loadIndexName.Value());
    // Zero stands for "nothing stored", so a stored 0 also starts at level 1.
    if (storedLevel != 0) {
        loadIndex.Value(storedLevel);
    } else {
        loadIndex.Value(1);
        displayIndex.Value(1);
        // Only the shown number is stored here; the build index is not written to the preferences.
        prefs.setInt(displayIndexName.Value(), 1);
    }
    engine().loadScene(loadIndex.Value(), LoadMode::Single);
}

void G_AddLevel_Initializer::reflect(TypeBuilder<G_AddLevel_Initializer>& type) {
    type.name("Tarvell.Levels.G_AddLevel_Initializer").menu("_Tarvell/Levels/G_AddLevel_Initializer");
    type.field("loadIndexName", &G_AddLevel_Initializer::loadIndexName)
        .hint("HINT: Preference key of the level's scene build index!");
    type.field("loadIndex", &G_AddLevel_Initializer::loadIndex).hint("HINT: Scene build index of the level to load!");
    type.field("displayIndexName", &G_AddLevel_Initializer::displayIndexName)
        .hint("HINT: Preference key of the shown level number!");
    type.field("displayIndex", &G_AddLevel_Initializer::displayIndex).hint("HINT: Level number shown to the player!");
}

} // namespace seaside::kit
