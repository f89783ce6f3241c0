// Pointer, touch and axis input as the game sees it in one frame, and the screen size. Backends
// (the window, input replays, the autopilot) inject events; they take effect at the next frame.
#pragma once

#include "platform/core/math.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace seaside {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions are screen pixels, origin at the bottom-left, y up.
struct Touch {
    int id = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

// Owned by the engine (Engine::input). Everything injected between two frames, or during one, is
// applied in order at the start of the next frame, so every component of a frame sees the same
// state. A pointer or a touch changes its up/down state at most once per frame: a second edge in
// the same frame (a tap shorter than a frame) waits for the next one, with everything after it, so
// no press or release is ever lost.
class Input {
public:
    static constexpr int kDefaultScreenWidth = 1080;
    static constexpr int kDefaultScreenHeight = 1920;

    // ---- Screen ----------------------------------------------------------------------------------

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // Takes effect at once. Sizes below 1 pixel are refused with an error; the size stays.
    void setScreenSize(int width, int height);

    // ---- The primary pointer: the mouse's left button, or the primary touch ------------------------

    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    bool pointerReleasedThisFrame() const { return releasedThisFrame_; }
    bool pointerHeld() const { return held_; }
    // Screen pixels, origin at the bottom-left; the last known position while the pointer is up.
    Vector2 pointerPosition() const { return pointerPosition_; }

    // ---- Touches --------------------------------------------------------------------------------

    // In the order they began. A touch that ended or was cancelled is listed for that one frame.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    // ---- Axes -----------------------------------------------------------------------------------

    // "Horizontal" or "Vertical", -1..1. Any other name reads 0 and logs one error per name.
    float axis(std::string_view name) const;

    // ---- Injection (backends) -------------------------------------------------------------------

    // The mouse. Down while held and up while not held only move the pointer.
    void pointerDown(Vector2 position);
    void pointerMove(Vector2 position);
    void pointerUp(Vector2 position);
    // A finger by its id. The touch that goes down while no other is down is the primary touch and
    // drives the pointer until it ends. Down on an id that is down counts as a move; move, up and
    // cancel on an id that is not down are ignored.
    void touchDown(int id, Vector2 position);
    void touchMove(int id, Vector2 position);
    void touchUp(int id, Vector2 position);
    void touchCancel(int id);
    // Clamped to -1..1; NaN counts as 0. An unknown name logs one error per name and sets nothing.
    void setAxis(std::string_view name, float value);

    // The engine's input phase, at the start of each frame: last frame's edges clear, touches that
    // ended are dropped, then the injected events apply.
    void beginFrame();

private:
    enum class EventKind {
        PointerDown,
        PointerMove,
        PointerUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Axis
    };
    struct Event {
        EventKind kind;
        int id = 0; // the touch id, or the axis index
        Vector2 position;
        float value = 0;
    };

    // False when the event needs a second edge this frame; it then waits for the next frame.
    bool apply(const Event& event);
    bool applyTouch(const Event& event);
    bool pointerHadEdge() const { return pressedThisFrame_ || releasedThisFrame_; }
    Touch* findLiveTouch(int id);
    bool touchHadEdge(int id) const;
    // -1 for an unknown name, reported once per name.
    int axisIndex(std::string_view name) const;

    int screenWidth_ = kDefaultScreenWidth;
    int screenHeight_ = kDefaultScreenHeight;

    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool held_ = false;
    Vector2 pointerPosition_;

    std::vector<Touch> touches_;
    std::optional<int> primaryTouch_;
    // Touch ids that began, ended or were cancelled this frame.
    std::vector<int> touchEdges_;

    std::array<float, 2> axes_{};
    mutable std::set<std::string, std::less<>> reportedAxisNames_;

    std::vector<Event> pending_;
};

} // namespace seaside
