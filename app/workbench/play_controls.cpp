/*
 * Keys and buttons only leave requests here; once per turn the loop collects them, first through
 * restartIfAsked, then through frameDue.
 */
#include "app/workbench/play_controls.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cmath>

namespace seaside {

void PlayControls::setSpeed(float speed) {
    // A NaN would pass through std::clamp unchanged, so non-finite values become normal speed; 10
    // becomes 4.
    speed_ = std::isfinite(speed) ? std::clamp(speed, kMinSpeed, kMaxSpeed) : 1.0f;
}

bool PlayControls::keyPressed(std::string_view key) {
    if (key == "P") {
        paused_ = !paused_;
    } else if (key == "N") {
        paused_ = true;
        step();
    } else if (key == "R") {
        restart();
    } else {
        return false;
    }
    return true;
}

bool PlayControls::frameDue() {
    if (!paused_) return true;
    const bool due = stepAsked_;
    stepAsked_ = false;
    return due;
}

bool PlayControls::restartIfAsked(Engine& engine) {
    if (!restartAsked_) return false;
    // Cleared before the scene check, so a request made with no active scene is dropped.
    restartAsked_ = false;
    const int scene = engine.activeSceneIndex();
    if (scene < 0) return false;
    Log::info("Workbench: scene " + engine.buildScene(scene).name + " restarted");
    return engine.loadSceneNow(scene);
}

} // namespace seaside
