/*
 * Counts level events by comparing the game manager's state with the one seen at the previous
 * call. A state that comes and goes between two calls is not counted, so observe has to run after
 * every frame.
 */
#include "app/level_tally.h"

#include "game/flow/GameManager.h"
#include "platform/core/engine.h"

namespace seaside {

void LevelTally::observe(const Engine& engine) {
    using State = game::GameManager::GameState;
    game::GameManager* manager = game::GameManager::Instance();
    // The last manager's scene is kept meanwhile, so a reload is still recognised when the
    // successor appears later.
    if (!manager) return;
    if (manager != manager_.get()) {
        if (seen_ && engine.activeSceneIndex() == scene_) ++reloads_;
        manager_ = Ref<game::GameManager>(manager);
        seen_ = true;
        scene_ = engine.activeSceneIndex();
        // Starting from idle makes a new manager's first state count: if it is already
        // level_started, a start is added even when the old manager was last seen in that same
        // state.
        state_ = static_cast<int>(State::game_idle);
    }
    const State state = manager->currentGameState;
    stateName_ = game::GameManager::stateName(state);
    if (static_cast<int>(state) == state_) return;
    state_ = static_cast<int>(state);
    if (state == State::level_started) ++started_;
    else if (state == State::level_complete) ++completed_;
    else if (state == State::level_failed) ++failed_;
}

nlohmann::json LevelTally::json() const {
    return {{"started", started_}, {"completed", completed_}, {"failed", failed_}, {"reloads", reloads_}};
}

std::string LevelTally::text() const {
    if (!seen_) return "no game manager";
    return std::to_string(started_) + (started_ == 1 ? " level" : " levels") + " started, " +
           std::to_string(completed_) + " completed, " + std::to_string(failed_) + " failed, " +
           std::to_string(reloads_) + (reloads_ == 1 ? " reload" : " reloads") + "; game state " + stateName_;
}

} // namespace seaside
