/*
 * Keeps a level's build index and its shown number in step with the preference store. Activation
 * stores the running scene's index and reads the shown number back; the win trigger then moves
 * both on by one and stores them. The win trigger loads no scene, so the new index takes effect
 * only when something loads it.
 */
#include "kit/levels/G_AddLevel_Controller.h"

#include "platform/core/engine.h"
#include "platform/services/prefs.h"

#include <cstdint>
#include <string>

namespace seaside::kit {
namespace {
// Stored indices grow with every win; they wrap like 32-bit integers instead of overflowing.
int32_t nextOf(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) + 1u); }
} // namespace

void G_AddLevel_Controller::onActivate() {
    const std::string levelKey = loadIndexName.Value();
    const std::string shownKey = displayIndexName.Value();
    PreferenceStore& prefs = engine().prefs();
    // The active scene decides, not the store: an index stored earlier under this key is replaced
    // on every activation.
    loadIndex.Value(engine().activeSceneIndex());
    prefs.setInt(levelKey, loadIndex.Value());
    displayIndex.Value(prefs.getInt(shownKey));
}

// Everything is read before anything is written, so a reference without its variable leaves the
// indices, the store and the once-only flag as they were.
void G_AddLevel_Controller::OnTriggerUpdateValues() {
    // Nothing in this class clears the flag, so a second win trigger on the same component cannot
    // skip a level.
    if (isAlreadyUapdatedValue) return;
    // Build index 3 shown as level 7 becomes 4 and 8. The two may differ, as each counts on from
    // its own value.
    const int32_t nextLevel = nextOf(loadIndex.Value());
    const int32_t nextShown = nextOf(displayIndex.Value());
    const std::string levelKey = loadIndexName.Value();
    const std::string shownKey = displayIndexName.Value();
    isAlreadyUapdatedValue = true;
    loadIndex.Value(nextLevel);
    displayIndex.Value(nextShown);
    PreferenceStore& prefs = engine().prefs();
    prefs.setInt(levelKey, nextLevel);
    prefs.setInt(shownKey, nextShown);
}

// Only the scene changes; the stored index and shown number stay as they are.
void G_AddLevel_Controller::OnTriggerResetGame() { engine().loadScene(0, LoadMode::Single); }

void G_AddLevel_Controller::reflect(TypeBuilder<G_AddLevel_Controller>& type) {
    type.name("Tarvell.Levels.G_AddLevel_Controller").menu("_Tarvell/Levels/G_AddLevel_Controller");
    type.field("loadIndexName", &G_AddLevel_Controller::loadIndexName)
        .hint("HINT: Preference key of the level's scene build index!");
    type.field("loadIndex", &G_AddLevel_Controller::loadIndex).hint("HINT: Scene build index of this level!");
    type.field("displayIndexName", &G_AddLevel_Controller::displayIndexName)
        .hint("HINT: Preference key of the shown level number!");
    type.field("displayIndex", &G_AddLevel_Controller::displayIndex).hint("HINT: Level number shown to the player!");
    type.field("isAlreadyUapdatedValue", &G_AddLevel_Controller::isAlreadyUapdatedValue)
        .hint("HINT: Set once the level's values were advanced!")
        .runtimeOnly();
    type.entry("OnTriggerUpdateValues", &G_AddLevel_Controller::OnTriggerUpdateValues);
    type.entry("OnTriggerResetGame", &G_AddLevel_Controller::OnTriggerResetGame);
}

} // namespace seaside::kit
