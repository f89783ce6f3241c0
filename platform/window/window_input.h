// Turns SDL input events into the engine's input: the mouse's left button and the first finger
// as the primary pointer (input and interface), fingers as touches, arrows, WASD and the first
// gamepad as the "Horizontal" and "Vertical" axes. Every pointer and axis event it hands over
// also goes to the listener.
#pragma once

#include "platform/window/window.h"

#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <optional>

namespace seaside {

class WindowInputRouter {
public:
    explicit WindowInputRouter(Engine& engine) : engine_(engine) {}
    ~WindowInputRouter();
    WindowInputRouter(const WindowInputRouter&) = delete;
    WindowInputRouter& operator=(const WindowInputRouter&) = delete;

    void setListener(std::function<void(const WindowInputEvent&)> listener) {
        listener_ = std::move(listener);
    }
    // The drawable's height and its pixels per window unit, to turn window points into screen
    // pixels from the bottom-left.
    void setScreen(int drawableWidth, int drawableHeight, Vector2 pixelsPerPoint);

    // `overlayHasMouse` / `overlayHasKeyboard`: the overlay takes presses and key strokes now.
    void handle(const SDL_Event& event, bool overlayHasMouse, bool overlayHasKeyboard);
    // Keys count as released (the window lost the keyboard).
    void releaseKeys();

    // The gamepad whose stick and d-pad drive the axes and which rumbles; null when none.
    SDL_GameController* gamepad() const { return gamepad_; }
    // Lets go of the gamepad (before SDL's gamepad support shuts down).
    void closeGamepad();

private:
    enum Direction { Left, Right, Down, Up, DirectionCount };
    enum AxisIndex { Horizontal, Vertical };

    Vector2 screenPoint(int windowX, int windowY) const;
    Vector2 fingerPoint(float normalizedX, float normalizedY) const;
    void pointer(WindowInputEvent::Kind kind, Vector2 position);
    void handleFinger(const SDL_TouchFingerEvent& finger);
    void handleKey(const SDL_KeyboardEvent& key, bool overlayHasKeyboard);
    void openGamepad(int deviceIndex);
    void gamepadRemoved(SDL_JoystickID instance);
    // Sends an axis when the keys, the d-pad and the stick together give a new value.
    void updateAxis(AxisIndex axis);

    Engine& engine_;
    std::function<void(const WindowInputEvent&)> listener_;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    Vector2 pixelsPerPoint_{1, 1};

    bool mouseDown_ = false;
    std::optional<Vector2> lastPointer_;
    // Fingers by SDL id: the engine's touch id, the smallest free one.
    std::map<SDL_FingerID, int> fingers_;
    std::optional<SDL_FingerID> primaryFinger_;

    std::array<bool, DirectionCount> keys_{};
    std::array<bool, DirectionCount> dpad_{};
    std::array<float, 2> stick_{};
    std::array<float, 2> sent_{};

    SDL_GameController* gamepad_ = nullptr;
};

} // namespace seaside
