// Pause, single frames, the speed of play and restarting the scene: the windowed player's keys
// (P, N, R) and the inspector's buttons. Playing slower or faster only changes how the frames are
// paced on the wall clock; each frame still lasts one frame length of game time, so a run stays
// the run its seed and input make it.
#pragma once

#include <string_view>

namespace seaside {

class Engine;

class PlayControls {
public:
    static constexpr float kMinSpeed = 0.1f;
    static constexpr float kMaxSpeed = 4.0f;

    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    // One frame runs at the next turn of the loop, paused or not; the play stays paused.
    void step() { stepAsked_ = true; }
    // Reloads the active scene at the next turn of the loop.
    void restart() { restartAsked_ = true; }
    // Real seconds per frame divided by this; kept within kMinSpeed..kMaxSpeed.
    float speed() const { return speed_; }
    void setSpeed(float speed);

    // P pauses and resumes, N steps (and pauses), R restarts. True when the key is one of them.
    bool keyPressed(std::string_view key);

    // Whether this turn of the loop runs a frame; consumes a step.
    bool frameDue();
    // Does the restart asked for, outside a frame. True when one was done.
    bool restartIfAsked(Engine& engine);

private:
    bool paused_ = false;
    bool stepAsked_ = false;
    bool restartAsked_ = false;
    float speed_ = 1;
};

} // namespace seaside
