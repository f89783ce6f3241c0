// The window: an SDL2 window with an OpenGL 3.3 core context that draws the scene from the main
// camera and the interface model over it (Dear ImGui), and feeds the mouse, touch fingers,
// keyboard and gamepads into the engine's input and interface. Optional: headless builds and
// runs never touch it.
#pragma once

#include "platform/core/math.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace seaside {

class Engine;

// Background where no camera colour applies.
inline constexpr Color kSkyColor{0.55f, 0.75f, 0.93f, 1};

struct WindowOptions {
    std::string title = "Seaside";
    int width = 540; // drawable pixels asked for; the window may get another size
    int height = 960;
    bool resizable = true;
    // Draws into an invisible surface instead (SDL's offscreen driver, no display needed): for
    // screenshots of runs without a screen. Without it, a machine with no display opens nothing.
    bool offscreen = false;
};

// One input event as the window handed it to the engine, in screen pixels from the bottom-left
// corner: what a session recording writes.
struct WindowInputEvent {
    enum class Kind { Down, Move, Up, Axis };
    Kind kind = Kind::Move;
    Vector2 position; // Down, Move, Up: the primary pointer
    std::string axis; // Axis: "Horizontal" or "Vertical"
    float value = 0;  // Axis
};

// The player's own tools over the game (workbench keys, the inspector). Every member may be empty.
struct WindowTools {
    // A key pressed (SDL's key name: "P", "F2", ...) while no text field has the keyboard (function
    // keys always); true keeps it from the game.
    std::function<bool(std::string_view key)> keyPressed;
    // The left mouse button pressed at a screen pixel (from the bottom-left) outside the tools'
    // windows; true keeps the press, its moves and its release from the game.
    std::function<bool(Vector2 screen)> pointerPressed;
    // ImGui calls made every frame, after the overlay.
    std::function<void()> draw;
    // While true, presses and key strokes aimed at the tools' windows stay with them.
    std::function<bool()> capturing;
};

class Window {
public:
    // Null, with `error` saying why, when no window can open (no display, no OpenGL 3.3). One
    // window at a time: it takes every event of the process. The engine must outlive it.
    static std::unique_ptr<Window> open(Engine& engine, const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the pending events: pointer, touches and axes go to the engine's input and
    // interface (and to the listener); the engine's screen size follows the drawable size. F1
    // toggles the overlay. False once the window has been closed.
    bool pollEvents();

    // Draws the scene, the interface and, while shown, the overlay (ImGui calls made by
    // `overlay`), then presents the frame.
    void present(const std::function<void()>& overlay = {});

    // Writes the last presented frame as a PNG at the drawable size. False, with `error`, when
    // the file cannot be written.
    bool saveScreenshot(const std::filesystem::path& file, std::string& error) const;

    // Keeps `points` (window units) of the width on the right for the tools' panel: the window
    // grows by as much, so the game view keeps its size where the window system allows; the
    // engine's screen is the game view. 0 gives the width back.
    void setSidePanel(int points);

    // The game view in pixels: the drawable, less the side panel.
    int drawableWidth() const;
    int drawableHeight() const;
    bool overlayShown() const;

    // The tools handled and drawn from now on; empty members do nothing.
    void setTools(WindowTools tools);

    // Receives every input event handed to the engine from now on; empty detaches.
    void setInputListener(std::function<void(const WindowInputEvent&)> listener);

private:
    struct State;
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace seaside
