// The autopilot: plays the sample game through the same pointer a player uses. It presses the
// start button, steers for the girls ahead by swiping, and presses next level (or retry) when a
// level ends.
#pragma once

#include "app/replay.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace seaside {

class Collider;
class Engine;
class SceneObject;

namespace game {
class BeachGirlController;
class FinishGate;
class GameManager;
class PlayerController;
}

class Autopilot {
public:
    explicit Autopilot(Engine& engine) : engine_(engine) {}

    // Injects this frame's pointer input; call before each frame.
    void beforeFrame();

    // Receives every pointer event and click the autopilot hands to the engine, as a replay
    // would write it (a session recording listens here).
    void setInputListener(std::function<void(const ReplayEvent&)> listener) { listener_ = std::move(listener); }

    // Buttons pressed so far.
    int64_t presses() const { return presses_; }

    // Frames a level waits before its start button is pressed, and an ended level before its
    // next-level or retry button: long enough for a person to see the panel.
    static constexpr int64_t kStartDelayFrames = 30;
    static constexpr int64_t kEndDelayFrames = 60;

private:
    void steer(const game::PlayerController& car);
    Vector3 aimPoint(const SceneObject& car);
    // Presses and releases the first active, interactable button whose click calls the entry point.
    bool pressButtonCalling(std::string_view entryPoint);
    void releasePointer();
    // Hands a pointer event to the input service and the interface, as the window does.
    void send(ReplayEvent::Kind kind, Vector2 position);

    Engine& engine_;
    Ref<game::GameManager> level_;  // the game manager of the level being played
    // The level's girls, hidden ones included (waiting groups show theirs as the car comes).
    std::vector<Ref<game::BeachGirlController>> girls_;
    // Their colliders, by girl: looked up once, not on every frame.
    std::vector<Ref<Collider>> girlColliders_;
    // The level's finish gates in scene order, inactive ones included: the first active one is the
    // aim when no girl is.
    std::vector<Ref<game::FinishGate>> gates_;
    int64_t levelFrames_ = 0;       // frames since that level began
    int64_t endedFrames_ = 0;       // frames since it ended
    bool started_ = false;          // the start button was pressed in this level
    bool holding_ = false;          // the steering finger is down
    Vector2 pointer_;
    int64_t presses_ = 0;
    std::function<void(const ReplayEvent&)> listener_;
};

} // namespace seaside
