/*
 * Keeps the state of one level and passes input values on to the vehicle. Creation finds the car
 * and the vehicle input controller and reads the stored scene index; the input setters then keep a
 * copy of each value and forward it. Both level endings record the state, switch the panels
 * through UiController and turn swipe control off. Going on to the next level works from the
 * stored index, a reload from the scene that was active on creation.
 */
#include "game/flow/GameManager.h"

#include "game/flow/UiController.h"
#include "game/player/PlayerController.h"
#include "game/player/SwipeDetector.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/physics/vehicle_input_controller.h"
#include "platform/services/prefs.h"

#include <iterator>

namespace seaside::game {
namespace {
// Indexed by the value of GameState, so the order must match the enum. The assertion below checks
// only the count: two swapped names would still compile.
constexpr const char* kGameStateNames[] = {"game_idle", "level_started", "level_complete", "level_failed",
                                           "level_pause"};
static_assert(std::size(kGameStateNames) == GameManager::kGameStateCount);

// Under another key, an index stored by earlier runs would no longer be found.
constexpr const char* kLoadSceneIndexKey = "loadScene_index";
} // namespace

Ref<GameManager> GameManager::instance_;

void GameManager::set_HorizontalInput(float value) {
    // The copy is kept even when there is no vehicle input controller to receive it.
    horizontalInput = value;
    if (VehicleInputController* input = vehicleInput.get()) input->setHorizontalInput(value);
}

void GameManager::set_VerticalInput(float value) {
    verticalInput = value;
    if (VehicleInputController* input = vehicleInput.get()) input->setVerticalInput(value);
}

void GameManager::onCreate() {
    engine().time().targetFrameRate = 60;
    instance_ = this;
    playerController = engine().findFirst<PlayerController>();
    vehicleInput = engine().findFirst<VehicleInputController>();
    totalSceneCount = engine().sceneCount();
    currentSceneIndex = engine().activeSceneIndex();
    // Read separately from currentSceneIndex, and the two can differ, for example when a scene was
    // not loaded through OnTrigger_LoadNextLevel.
    loadScene_index = engine().prefs().getInt(kLoadSceneIndexKey);
}

// With 5 scenes, a stored 3 leads to 4, a stored 4 gives 5 and wraps to 0, and a stored -7 gives
// -6 and also becomes 0.
void GameManager::OnTrigger_LoadNextLevel() {
    int32_t next = loadScene_index + 1;
    // After the last scene comes the first; a damaged stored index starts over there as well.
    if (next >= totalSceneCount || next < 0) next = 0;
    loadScene_index = next;
    // Stored before the load, because the manager in the next scene reads this value in its
    // onCreate.
    engine().prefs().setInt(kLoadSceneIndexKey, next);
    engine().loadScene(next, LoadMode::Single);
}

// Leaves the stored index alone, so a retry does not change which level comes next.
void GameManager::OnTrigger_ReloadCurrentLevel() {
    engine().loadScene(currentSceneIndex, LoadMode::Single);
}

void GameManager::Execute_LevelCompleteActions() {
    Log::info("Execute_LevelCompleteActions");
    currentGameState = GameState::level_complete;
    if (UiController* ui = UiController::Instance()) ui->OnTrigger_LevelComplete();
    // The swipe detector zeroes both inputs from its next frame on.
    if (SwipeDetector* swipe = SwipeDetector::Instance()) swipe->isEnableSwipeControl = false;
}

void GameManager::Execute_LevelFailedActions() {
    Log::info("Execute_LevelFailedActions");
    currentGameState = GameState::level_failed;
    if (UiController* ui = UiController::Instance()) ui->OnTrigger_LevelFailed();
    if (SwipeDetector* swipe = SwipeDetector::Instance()) swipe->isEnableSwipeControl = false;
    // Zeroed at once through the setters, so the vehicle controller gets the zeros within this
    // call; a completed level leaves that to the swipe detector.
    set_VerticalInput(0);
    set_HorizontalInput(0);
}

// A GameState can hold any int32_t, for example after a cast, so the index is checked first: 4
// gives "level_pause", 5 gives "unknown".
const char* GameManager::stateName(GameState state) {
    const auto index = static_cast<int32_t>(state);
    return index >= 0 && index < kGameStateCount ? kGameStateNames[index] : "unknown";
}

void GameManager::reflect(TypeBuilder<GameManager>& type) {
    type.name("GameManager");
    type.field("playerController", &GameManager::playerController)
        .hint("HINT: The player's car, found in the scene on creation!")
        .runtimeOnly();
    type.field("vehicleInput", &GameManager::vehicleInput)
        .hint("HINT: The vehicle input controller, found in the scene on creation!")
        .runtimeOnly();
    // The one field here not marked runtimeOnly: this class never works it out itself, it comes
    // from the scene data or from the setter.
    type.field("minimumCarSpeed", &GameManager::minimumCarSpeed)
        .range(0, 1)
        .hint("HINT: Throttle input given to the car during play!");
    type.field("currentGameState", &GameManager::currentGameState)
        .enumNames(kGameStateNames)
        .hint("HINT: Current game state!")
        .runtimeOnly();
    type.field("swipeValue", &GameManager::swipeValue)
        .hint("HINT: Steering value from the swipe!")
        .runtimeOnly();
    type.field("horizontalInput", &GameManager::horizontalInput)
        .hint("HINT: Last horizontal input written!")
        .runtimeOnly();
    type.field("verticalInput", &GameManager::verticalInput)
        .hint("HINT: Last vertical input written!")
        .runtimeOnly();
    type.field("totalSceneCount", &GameManager::totalSceneCount)
        .hint("HINT: Scenes in the build!")
        .runtimeOnly();
    type.field("currentSceneIndex", &GameManager::currentSceneIndex)
        .hint("HINT: Build index of this level!")
        .runtimeOnly();
    type.field("loadScene_index", &GameManager::loadScene_index)
        .hint("HINT: Build index chosen by the last next-level step!")
        .runtimeOnly();
    // This entry and the next three carry the names of the getters but are bound to the setters.
    // Calling userSwipeValue with 100, for instance, stores a swipeValue of 0.5.
    type.entry("MinimumCarSpeed", &GameManager::setMinimumCarSpeed);
    type.entry("userSwipeValue", &GameManager::setUserSwipeValue);
    type.entry("_HorizontalInput", &GameManager::set_HorizontalInput);
    type.entry("_VerticalInput", &GameManager::set_VerticalInput);
    type.entry("OnTrigger_LoadNextLevel", &GameManager::OnTrigger_LoadNextLevel);
    type.entry("OnTrigger_ReloadCurrentLevel", &GameManager::OnTrigger_ReloadCurrentLevel);
    type.entry("Execute_LevelCompleteActions", &GameManager::Execute_LevelCompleteActions);
    type.entry("Execute_LevelFailedActions", &GameManager::Execute_LevelFailedActions);
}

} // namespace seaside::game
