/*
 * Keeps the held state of mouse, fingers, keys and gamepad, and turns changes in it into engine
 * calls. handle sorts events by type; pointer and updateAxis are the two ways out for pointer and
 * axis changes, each telling the engine first and the listener after. Mouse and fingers share one
 * primary pointer: mouseDown_ and primaryFinger_ keep either from starting a press while the other
 * holds it. setScreen has to supply the real size before positions mean anything.
 */
#include "platform/window/window_input.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace seaside {
namespace {

// Stick travel below this counts as rest; above it the value is stretched back to 0..1.
constexpr float kStickDeadZone = 0.25f;
// Indexed by AxisIndex, so the order must match that enum.
constexpr const char* kAxisNames[] = {"Horizontal", "Vertical"};

// Maps a raw reading to -1..1 without a jump at the edge of the dead zone. Raw 16384 is about 0.5,
// which gives (0.5 - 0.25) / 0.75, about 0.33. The lower clamp is for -32768, which would come out
// just below -1.
float stickValue(Sint16 raw) {
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    const float magnitude = std::abs(v);
    if (magnitude < kStickDeadZone) return 0;
    return std::copysign((magnitude - kStickDeadZone) / (1 - kStickDeadZone), v);
}

} // namespace

WindowInputRouter::~WindowInputRouter() {
    closeGamepad();
}

// Can be called repeatedly, as the pointer is cleared after closing. It leaves the d-pad and stick
// values alone; gamepadRemoved resets those itself.
void WindowInputRouter::closeGamepad() {
    if (gamepad_) SDL_GameControllerClose(gamepad_);
    gamepad_ = nullptr;
}

void WindowInputRouter::setScreen(int drawableWidth, int drawableHeight, Vector2 pixelsPerPoint) {
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
    pixelsPerPoint_ = pixelsPerPoint;
}

// Turns a window position counted from the top into pixels counted from the bottom. With two
// pixels per point and a height of 1920, window y 0 gives 1919 and window y 959 gives 1.
Vector2 WindowInputRouter::screenPoint(int windowX, int windowY) const {
    // The centre of the window pixel, so the top row still lies inside the screen.
    return {(static_cast<float>(windowX) + 0.5f) * pixelsPerPoint_.x,
            static_cast<float>(drawableHeight_) - (static_cast<float>(windowY) + 0.5f) * pixelsPerPoint_.y};
}

// SDL reports fingers as fractions of the window from its top-left corner, so no scale per point
// is needed. A y of 0.25 in a height of 1920 lands at 1440 from the bottom.
Vector2 WindowInputRouter::fingerPoint(float normalizedX, float normalizedY) const {
    return {normalizedX * static_cast<float>(drawableWidth_),
            (1 - normalizedY) * static_cast<float>(drawableHeight_)};
}

// Hands one primary pointer event to the input, then the interface, then the listener. The callers
// decide who owns the pointer; nothing here checks that a Down has its Up.
void WindowInputRouter::pointer(WindowInputEvent::Kind kind, Vector2 position) {
    Input& input = engine_.input();
    UiSystem& ui = engine_.ui();
    switch (kind) {
    case WindowInputEvent::Kind::Down:
        input.pointerDown(position);
        ui.pointerDown(position);
        break;
    case WindowInputEvent::Kind::Move:
        // Drops a move to the position last sent, whatever kind of event sent it, so neither
        // engine nor listener gets repeats. Before the first event nothing is stored and a move
        // passes.
        if (lastPointer_ == position) return;
        input.pointerMove(position);
        ui.pointerMove(position);
        break;
    case WindowInputEvent::Kind::Up:
        input.pointerUp(position);
        ui.pointerUp(position);
        break;
    case WindowInputEvent::Kind::Axis:
        return;
    }
    lastPointer_ = position;
    if (listener_) listener_({.kind = kind, .position = position});
}

// The overlay flags stop new presses, hovering and key strokes, but not releases. What began in
// the game therefore also ends there, and nothing stays held because the overlay opened in
// between.
void WindowInputRouter::handle(const SDL_Event& event, bool overlayHasMouse, bool overlayHasKeyboard) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Fingers come as touches; SDL's copies of them as mouse events are left out.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
        // One press at a time: a click while a finger is the pointer is ignored, and so is its
        // release, because mouseDown_ stays false.
        if (mouseDown_ || primaryFinger_ || overlayHasMouse) return;
        mouseDown_ = true;
        pointer(WindowInputEvent::Kind::Down, screenPoint(event.button.x, event.button.y));
        return;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_)
            return;
        mouseDown_ = false;
        pointer(WindowInputEvent::Kind::Up, screenPoint(event.button.x, event.button.y));
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || primaryFinger_) return;
        // A drag that began in the game goes on over the overlay; plain hovering there is hidden
        // from the game.
        if (overlayHasMouse && !mouseDown_) return;
        pointer(WindowInputEvent::Kind::Move, screenPoint(event.motion.x, event.motion.y));
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleFinger(event.tfinger);
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key, overlayHasKeyboard);
        return;
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device, which is a device index; for a removed one it is an instance id.
        // That is why the two helpers take different arguments.
        if (!gamepad_) openGamepad(event.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        gamepadRemoved(event.cdevice.which);
        return;
    case SDL_CONTROLLERAXISMOTION:
        // Other connected pads send events too; only the opened one drives the axes.
        if (!gamepad_ || event.caxis.which != SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepad_)))
            return;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            stick_[Horizontal] = stickValue(event.caxis.value);
            updateAxis(Horizontal);
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // SDL's stick points down for positive values; up is positive here.
            stick_[Vertical] = -stickValue(event.caxis.value);
            updateAxis(Vertical);
        }
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (!gamepad_ ||
            event.cbutton.which != SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepad_)))
            return;
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            dpad_[Left] = down;
            updateAxis(Horizontal);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            dpad_[Right] = down;
            updateAxis(Horizontal);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            dpad_[Down] = down;
            updateAxis(Vertical);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            dpad_[Up] = down;
            updateAxis(Vertical);
            break;
        default:
            break;
        }
        return;
    }
    default:
        return;
    }
}

// Each known finger is a touch, and at most one of them is the primary pointer as well. The touch
// call comes before the pointer call in each phase.
void WindowInputRouter::handleFinger(const SDL_TouchFingerEvent& finger) {
    Input& input = engine_.input();
    const Vector2 position = fingerPoint(finger.x, finger.y);
    auto known = fingers_.find(finger.fingerId);
    if (finger.type == SDL_FINGERDOWN) {
        if (known != fingers_.end()) return;
        // Finds the smallest free id: with 0, 1 and 2 down, lifting 1 makes the next finger 1
        // again.
        int id = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; }))
            ++id;
        // Stored before the size test below, where a size of 1 means this finger is alone. A
        // finger that lands second never becomes the pointer, even if the first one lifts.
        fingers_[finger.fingerId] = id;
        input.touchDown(id, position);
        // The finger that lands while no other finger and no mouse button is down is the pointer.
        if (!primaryFinger_ && !mouseDown_ && fingers_.size() == 1) {
            primaryFinger_ = finger.fingerId;
            pointer(WindowInputEvent::Kind::Down, position);
        }
        return;
    }
    // Moves and lifts of a finger whose landing was not seen are ignored.
    if (known == fingers_.end()) return;
    const bool primary = primaryFinger_ == finger.fingerId;
    if (finger.type == SDL_FINGERMOTION) {
        input.touchMove(known->second, position);
        if (primary) pointer(WindowInputEvent::Kind::Move, position);
        return;
    }
    // Just a lift is left at this point. The id is read before the entry is erased, which frees it
    // for the next finger.
    input.touchUp(known->second, position);
    fingers_.erase(known);
    if (primary) {
        primaryFinger_.reset();
        pointer(WindowInputEvent::Kind::Up, position);
    }
}

void WindowInputRouter::handleKey(const SDL_KeyboardEvent& key, bool overlayHasKeyboard) {
    const bool down = key.type == SDL_KEYDOWN;
    // Only key downs are filtered. A release gets through while the overlay has the keyboard, so a
    // key held when a text box opened does not stay stuck.
    if (down && (key.repeat || overlayHasKeyboard)) return;
    // By position on the keyboard, so WASD keeps its place on other layouts.
    Direction direction;
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
        direction = Left;
        break;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
        direction = Right;
        break;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S:
        direction = Down;
        break;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W:
        direction = Up;
        break;
    default:
        return;
    }
    keys_[direction] = down;
    updateAxis(direction == Left || direction == Right ? Horizontal : Vertical);
}

// Without keys the axes fall back to the d-pad or stick, so a pad held during the loss of focus
// keeps its effect.
void WindowInputRouter::releaseKeys() {
    keys_.fill(false);
    updateAxis(Horizontal);
    updateAxis(Vertical);
}

// Works out the axis from all held state instead of from the latest event. With the stick at 0.6,
// pressing A gives -1, and letting go brings back 0.6 without a new stick event.
void WindowInputRouter::updateAxis(AxisIndex axis) {
    const Direction negative = axis == Horizontal ? Left : Down, positive = axis == Horizontal ? Right : Up;
    const auto pair = [&](const std::array<bool, DirectionCount>& held) {
        return static_cast<float>(held[positive]) - static_cast<float>(held[negative]);
    };
    // Keys first, then the d-pad, then the stick: whichever is in use.
    float value = stick_[axis];
    // Each test overrides the value before it. Opposite directions held together give 0 and still
    // overrule the stick.
    if (dpad_[negative] || dpad_[positive]) value = pair(dpad_);
    if (keys_[negative] || keys_[positive]) value = pair(keys_);
    // sent_ starts at 0, so an axis at rest is not announced until it first moves.
    if (value == sent_[axis]) return;
    sent_[axis] = value;
    engine_.input().setAxis(kAxisNames[axis], value);
    if (listener_)
        listener_({.kind = WindowInputEvent::Kind::Axis, .axis = kAxisNames[axis], .value = value});
}

// Callers make sure no pad is open, as the old handle would be lost. On failure gamepad_ stays
// null, which lets the search in gamepadRemoved go on.
void WindowInputRouter::openGamepad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    gamepad_ = SDL_GameControllerOpen(deviceIndex);
    if (!gamepad_) {
        Log::error(std::string("The gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    Log::info(std::string("Gamepad: ") +
              (SDL_GameControllerName(gamepad_) ? SDL_GameControllerName(gamepad_) : "unnamed"));
}

void WindowInputRouter::gamepadRemoved(SDL_JoystickID instance) {
    if (!gamepad_ || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepad_)) != instance) return;
    closeGamepad();
    // Clears what the lost pad held; otherwise a stick tilted at the moment of unplugging would
    // keep driving its axis. Held keys still count in the updates that follow.
    dpad_.fill(false);
    stick_.fill(0);
    updateAxis(Horizontal);
    updateAxis(Vertical);
    // Another connected pad takes over.
    for (int i = 0; i < SDL_NumJoysticks() && !gamepad_; ++i)
        openGamepad(i);
}

} // namespace seaside
