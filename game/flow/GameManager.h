// Runs a level: fixes the frame rate, records the game state, holds the throttle and steering
// values of the player's car, ends the level and loads the next or the same scene.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

#include <cstdint>

namespace seaside {
class VehicleInputController;
}

namespace seaside::game {

class PlayerController;

class GameManager : public Component {
public:
    // Recorded only: nothing branches on it.
    enum class GameState : int32_t { game_idle, level_started, level_complete, level_failed, level_pause };
    static constexpr int32_t kGameStateCount = static_cast<int32_t>(GameState::level_pause) + 1;

    Ref<PlayerController> playerController;
    Ref<VehicleInputController> vehicleInput;
    float minimumCarSpeed = 0;
    GameState currentGameState = GameState::game_idle;
    float swipeValue = 0;
    float horizontalInput = 0;
    float verticalInput = 0;
    int32_t totalSceneCount = 0;
    int32_t currentSceneIndex = 0;
    int32_t loadScene_index = 0;

    // The newest game manager, null once it is destroyed.
    static GameManager* Instance() { return instance_.get(); }

    // Each setter also writes the value into the vehicle input controller.
    float _HorizontalInput() const { return horizontalInput; }
    void set_HorizontalInput(float value);
    float _VerticalInput() const { return verticalInput; }
    void set_VerticalInput(float value);
    float MinimumCarSpeed() const { return minimumCarSpeed; }
    void setMinimumCarSpeed(float value) { minimumCarSpeed = value; }
    // Pointer pixels times the swipe gain come in; the steering value is a 200th of that.
    float userSwipeValue() const { return swipeValue; }
    void setUserSwipeValue(float value) { swipeValue = value / 200.0f; }

    void onCreate() override;

    void OnTrigger_LoadNextLevel();
    void OnTrigger_ReloadCurrentLevel();
    void Execute_LevelCompleteActions();
    void Execute_LevelFailedActions();

    static const char* stateName(GameState state);
    static void reflect(TypeBuilder<GameManager>& type);

private:
    static Ref<GameManager> instance_;
};

} // namespace seaside::game
