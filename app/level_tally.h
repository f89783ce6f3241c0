// What a run of `seaside play` did with the game's levels: levels started, completed and failed
// and reloads of a level, counted from the game manager's state after every frame. The summary,
// the per-minute progress line and the report say them.
#pragma once

#include "platform/core/handle.h"

#include <nlohmann/json.hpp>

#include <string>

namespace seaside {

class Engine;
namespace game {
class GameManager;
}

class LevelTally {
public:
    // After the first scene loaded and after each frame. A new game manager in the scene its
    // predecessor ran in is a reload.
    void observe(const Engine& engine);

    int started() const { return started_; }
    int completed() const { return completed_; }
    int failed() const { return failed_; }
    int reloads() const { return reloads_; }

    // { "started", "completed", "failed", "reloads" }
    nlohmann::json json() const;
    // "2 levels started, 1 completed, 1 failed, 1 reload; game state level_started", or "no game
    // manager" when none ever ran.
    std::string text() const;

private:
    Ref<game::GameManager> manager_;
    bool seen_ = false;  // a game manager ran
    int scene_ = -1;     // the build index its scene had
    int state_ = 0;      // its state when last seen
    std::string stateName_;
    int started_ = 0, completed_ = 0, failed_ = 0, reloads_ = 0;
};

} // namespace seaside
