/*
 * Loads a scene by build index after a delay, at most once per component. The hooks and the entry
 * point pass their moment to fireMoment, which names TriggerLoadScene as the action to run. That
 * method either loads the wanted scene or, when the index lies past the build, hands over to
 * restartLevels. Both paths record in the preferences whether the load is a restart, before they
 * ask for it.
 */
#include "kit/getset/G_AddSetLoadScene.h"

#include "kit/attributes/A_Attribute_EnumFlag.h"
#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"
#include "platform/services/prefs.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kTimerEventNames[] = {"Nothing", "OnActivate", "OnDeactivate", "OnTrigger"};
// Stops the build when the label list and the enum differ in length, as after adding a member
// without its label.
static_assert(std::size(kTimerEventNames) == G_AddSetLoadScene::kTimerEventCount);
constexpr const char* kSceneModeNames[] = {"Nothing", "Single", "Additive"};
static_assert(std::size(kSceneModeNames) == G_AddSetLoadScene::kSceneModeCount);

// These strings name stored values: after a change to one, whatever was saved under the old key is
// no longer read.
constexpr const char* kRecycleKey = "GameStartedRecycle";
constexpr const char* kCompletionKey = "gameCompletionCount";
constexpr const char* kDisplayLevelKey = "I_DisplayLevel-Index";
constexpr const char* kCurrentLevelKey = "I_CurrentLevel-Index";

// Stored counters grow without bound; they wrap like 32-bit integers instead of overflowing.
int32_t wrapping(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
} // namespace

void G_AddSetLoadScene::onCreate() {
    selectedEnums = selectedMoments(selectTriggerEvent, kTimerEventCount);
    // Must be set before TriggerLoadScene runs: with the initial 0, every index from 0 up would
    // count as past the last scene.
    sceneBuildCount = engine().sceneCount();
}

void G_AddSetLoadScene::onActivate() {
    fireMoment(*this, selectedEnums, TimerEvent::OnActivate, "TriggerLoadScene", delayTime);
}

void G_AddSetLoadScene::onDeactivate() {
    fireMoment(*this, selectedEnums, TimerEvent::OnDeactivate, "TriggerLoadScene", delayTime);
}

void G_AddSetLoadScene::OnTriggerLoadSceneByID() {
    fireMoment(*this, selectedEnums, TimerEvent::OnTrigger, "TriggerLoadScene", delayTime);
}

void G_AddSetLoadScene::TriggerLoadScene() {
    // Read once the delay has passed, so a change to scene_ID during the wait still counts.
    const int32_t sceneIndex = scene_ID.Value();
    if (selectSceneMode != SceneMode::Single && selectSceneMode != SceneMode::Additive) return;
    // A loader loads at most once in its life; later calls find the flag set.
    if (isSceneloadAlreadyTriggered) return;
    // Set only after the mode test, so a call with the mode at Nothing does not use up the single
    // load. The restart path uses it up as well.
    isSceneloadAlreadyTriggered = true;
    // With 5 scenes in the build, indexes 0 to 4 load directly and 5 or more restart.
    if (sceneIndex >= sceneBuildCount) {
        restartLevels();
        return;
    }
    // Clears the mark that restartLevels sets to 1, so the stored flag tells an ordinary load from
    // a restart.
    engine().prefs().setInt(kRecycleKey, 0);
    engine().loadScene(sceneIndex, selectSceneMode == SceneMode::Single ? LoadMode::Single : LoadMode::Additive);
}

// Past the last scene: count the pass and start again from the restart scene. The single form
// keeps the shown level number the level components counted; the additive form recomputes it as
// if every pass had shown all scenes but scene 0.
void G_AddSetLoadScene::restartLevels() {
    const int32_t restartIndex = restartScene_ID.Value();
    PreferenceStore& prefs = engine().prefs();
    const int32_t passes = prefs.addInt(kCompletionKey, 1);
    if (selectSceneMode == SceneMode::Single) {
        const int32_t shownLevel = prefs.getInt(kDisplayLevelKey);
        prefs.setInt(kRecycleKey, 1);
        // A stored level of 0 becomes 1, so the shown number never restarts from zero; other
        // values stay as they are.
        prefs.setInt(kDisplayLevelKey, shownLevel != 0 ? shownLevel : 1);
        // Writes the restart index back through scene_ID, so the next read gives the scene now
        // being loaded. The additive branch leaves both scene_ID and the current level key alone.
        scene_ID.Value(restartIndex);
        prefs.setInt(kCurrentLevelKey, restartIndex);
        engine().loadScene(restartIndex, LoadMode::Single);
    } else {
        prefs.setInt(kRecycleKey, 1);
        // With 5 scenes and passes at 2, this stores 2 * 4 + 1 = 9. The product is formed in 64
        // bits, so it cannot overflow before wrapping narrows it.
        prefs.setInt(kDisplayLevelKey, wrapping(int64_t{passes} * (sceneBuildCount - 1) + 1));
        engine().loadScene(restartIndex, LoadMode::Additive);
    }
}

void G_AddSetLoadScene::reflect(TypeBuilder<G_AddSetLoadScene>& type) {
    type.name("Tarvell.GetSet.G_AddSetLoadScene").menu("_Tarvell/GetSet/G_AddSetLoadScene");
    type.field("selectTriggerEvent", &G_AddSetLoadScene::selectTriggerEvent, A_Attribute_EnumFlag{})
        .enumNames(kTimerEventNames)
        .hint("HINT: Select the moments that load the scene!");
    type.field("selectSceneMode", &G_AddSetLoadScene::selectSceneMode)
        .enumNames(kSceneModeNames)
        .hint("HINT: Replace the loaded scenes or load on top of them!");
    type.field("delayTime", &G_AddSetLoadScene::delayTime).range(0, 1000).hint("HINT: Delay before the scene loads!");
    type.field("scene_ID", &G_AddSetLoadScene::scene_ID).hint("HINT: Build index of the scene to load!");
    type.field("restartScene_ID", &G_AddSetLoadScene::restartScene_ID)
        .hint("HINT: Build index to restart from after the last scene!");
    type.field("sceneBuildCount", &G_AddSetLoadScene::sceneBuildCount)
        .hint("HINT: Scenes in the build, set on creation!")
        .runtimeOnly();
    type.field("isSceneloadAlreadyTriggered", &G_AddSetLoadScene::isSceneloadAlreadyTriggered)
        .hint("HINT: Set by the first load attempt!")
        .runtimeOnly();
    type.field("selectedEnums", &G_AddSetLoadScene::selectedEnums)
        .hint("HINT: Selected moments, filled on creation!")
        .runtimeOnly();
    type.entry("OnTriggerLoadSceneByID", &G_AddSetLoadScene::OnTriggerLoadSceneByID);
    // The fireMoment calls refer to this action by the same string; rename them together.
    type.action("TriggerLoadScene", &G_AddSetLoadScene::TriggerLoadScene);
}

} // namespace seaside::kit
