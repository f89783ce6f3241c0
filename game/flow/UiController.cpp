/*
 * Drives the interface of a level: which panel is visible, the level caption and the analytics
 * reports. Activation shows the play panel alone; OnTrigger_PlayGame then enables swiping and
 * shows the caption. GameManager calls the complete and failed triggers when a level ends, and the
 * load and reload triggers call back into GameManager after reporting the finished play.
 */
#include "game/flow/UiController.h"

#include "game/flow/GameManager.h"
#include "game/player/SwipeDetector.h"
#include "platform/core/engine.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs.h"
#include "platform/ui/text.h"

#include <string>

namespace seaside::game {
namespace {
// Separate from the scene index that GameManager stores: a retry raises this number while the
// scene stays the same.
constexpr const char* kDisplayIndexKey = "display_index";

// A panel that is unset or destroyed is skipped, so callers need no check of their own.
void setShown(const Ref<SceneObject>& panel, bool shown) {
    if (SceneObject* object = panel.get()) object->setActive(shown);
}
} // namespace

Ref<UiController> UiController::instance_;

void UiController::onCreate() {
    // A controller created while another one lives does not become the instance, unlike
    // GameManager, where the newest wins.
    if (!instance_) instance_ = this;
}

void UiController::onActivate() {
    setShown(gamePlay_UI, true);
    setShown(levelFailed_UI, false);
    setShown(levelComplete_UI, false);
    // Stays hidden until play begins, when showLevelCaption has a number to put in it.
    if (Text* caption = display_text.get()) caption->object().setActive(false);
}

// Records the state and nothing more; swiping, the caption and the analytics start belong to
// OnTrigger_PlayGame.
void UiController::OnTrigger_StartGame() {
    if (GameManager* manager = GameManager::Instance())
        manager->currentGameState = GameManager::GameState::level_started;
}

void UiController::OnTrigger_PlayGame() {
    engine().analytics().gameStarted();
    if (SwipeDetector* swipe = SwipeDetector::Instance()) swipe->isEnableSwipeControl = true;
    showLevelCaption();
}

void UiController::OnTrigger_LevelComplete() {
    setShown(gamePlay_UI, false);
    setShown(levelFailed_UI, false);
    setShown(levelComplete_UI, true);
}

void UiController::OnTrigger_LevelFailed() {
    setShown(gamePlay_UI, false);
    setShown(levelComplete_UI, false);
    setShown(levelFailed_UI, true);
}

void UiController::OnTrigger_LoadNextLevel() {
    // Reported before the load is requested, since that load replaces the scene this controller
    // belongs to.
    engine().analytics().gameFinished(0);
    if (GameManager* manager = GameManager::Instance()) manager->OnTrigger_LoadNextLevel();
}

void UiController::OnTrigger_ReloadCurrentLevel() {
    engine().analytics().gameFinished(0);
    if (GameManager* manager = GameManager::Instance()) manager->OnTrigger_ReloadCurrentLevel();
}

// The number counts plays: it grows every time play begins, retries included.
void UiController::showLevelCaption() {
    Text* caption = display_text.get();
    // Leaves before the counter is touched: without a caption the play is not counted.
    if (!caption) return;
    // One add, not a read and a write: copies of the game sharing the store lose no play.
    const int32_t plays = engine().prefs().addInt(kDisplayIndexKey, 1);
    caption->text = "LEVEL " + std::to_string(plays);
    caption->object().setActive(true);
}

// None of the four references is looked up by this class, so they have to be assigned from
// outside; one left empty is simply not shown.
void UiController::reflect(TypeBuilder<UiController>& type) {
    type.name("UiController");
    type.field("gamePlay_UI", &UiController::gamePlay_UI).hint("HINT: Panel shown during play!");
    type.field("levelComplete_UI", &UiController::levelComplete_UI)
        .hint("HINT: Panel shown when a level is complete!");
    type.field("levelFailed_UI", &UiController::levelFailed_UI)
        .hint("HINT: Panel shown when a level is failed!");
    type.field("display_text", &UiController::display_text).hint("HINT: Level caption; may be empty!");
    type.entry("OnTrigger_StartGame", &UiController::OnTrigger_StartGame);
    type.entry("OnTrigger_PlayGame", &UiController::OnTrigger_PlayGame);
    type.entry("OnTrigger_LevelComplete", &UiController::OnTrigger_LevelComplete);
    type.entry("OnTrigger_LevelFailed", &UiController::OnTrigger_LevelFailed);
    type.entry("OnTrigger_LoadNextLevel", &UiController::OnTrigger_LoadNextLevel);
    type.entry("OnTrigger_ReloadCurrentLevel", &UiController::OnTrigger_ReloadCurrentLevel);
}

} // namespace seaside::game
