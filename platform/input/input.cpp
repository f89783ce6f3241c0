/*
 * Queues injected mouse, touch and axis events and turns them into one consistent state per frame.
 * The injectors only append to pending_; beginFrame clears the last frame's edges, then feeds the
 * queue in order to apply, which hands touch events to applyTouch. Either can refuse an event that
 * needs a second up/down edge in the frame, and that event and all behind it stay queued. The
 * primary touch and the mouse share held_, the edge flags and pointerPosition_. Screen size
 * bypasses the queue and changes at once.
 */
#include "platform/input/input.h"

#include "platform/core/log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace seaside {
namespace {

// These values index both kAxisNames and axes_. The assert below covers only the names, so a new
// axis also needs a larger axes_ array.
enum AxisIndex { HorizontalAxis, VerticalAxis, AxisCount };
constexpr std::string_view kAxisNames[] = {"Horizontal", "Vertical"};
static_assert(std::size(kAxisNames) == AxisCount);

bool ended(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

} // namespace

// ---- Screen -------------------------------------------------------------------------------------

void Input::setScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::error(fmt::format(
            "Screen size {} x {} refused: width and height must be at least 1 pixel; it stays {} x {}", width,
            height, screenWidth_, screenHeight_));
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

// ---- Axes ---------------------------------------------------------------------------------------

int Input::axisIndex(std::string_view name) const {
    for (int i = 0; i < AxisCount; ++i)
        if (kAxisNames[i] == name) return i;
    // emplace reports true only on the first insertion, which limits the error to one per name.
    if (reportedAxisNames_.emplace(name).second)
        Log::error(
            fmt::format("Unknown input axis '{}' (the axes are \"Horizontal\" and \"Vertical\"): it reads 0 "
                        "and cannot be set",
                        name));
    return -1;
}

float Input::axis(std::string_view name) const {
    int index = axisIndex(name);
    return index < 0 ? 0.0f : axes_[index];
}

void Input::setAxis(std::string_view name, float value) {
    int index = axisIndex(name);
    if (index < 0) return;
    // NaN is tested first because std::clamp would pass it through. A value of 1.5 is queued as 1.
    // The axis index travels in the event's id field.
    pending_.push_back(
        {EventKind::Axis, index, {}, std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f)});
}

// ---- Injection ----------------------------------------------------------------------------------

void Input::pointerDown(Vector2 position) {
    pending_.push_back({EventKind::PointerDown, 0, position});
}
void Input::pointerMove(Vector2 position) {
    pending_.push_back({EventKind::PointerMove, 0, position});
}
void Input::pointerUp(Vector2 position) {
    pending_.push_back({EventKind::PointerUp, 0, position});
}
void Input::touchDown(int id, Vector2 position) {
    pending_.push_back({EventKind::TouchDown, id, position});
}
void Input::touchMove(int id, Vector2 position) {
    pending_.push_back({EventKind::TouchMove, id, position});
}
void Input::touchUp(int id, Vector2 position) {
    pending_.push_back({EventKind::TouchUp, id, position});
}
void Input::touchCancel(int id) {
    pending_.push_back({EventKind::TouchCancel, id});
}

// ---- The input phase ----------------------------------------------------------------------------

void Input::beginFrame() {
    pressedThisFrame_ = releasedThisFrame_ = false;
    touchEdges_.clear();
    // Must run before the phases are reset: an ended touch set to Stationary would count as live
    // again.
    std::erase_if(touches_, ended);
    for (Touch& touch : touches_)
        touch.phase = TouchPhase::Stationary;

    // The first event always applies on a fresh frame, so the queue drains one edge a frame at worst.
    size_t applied = 0;
    // Stops at the first refusal to keep the order. Down, up, down queued together take three
    // frames: press, release, press.
    while (applied < pending_.size() && apply(pending_[applied]))
        ++applied;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
}

bool Input::apply(const Event& event) {
    switch (event.kind) {
    case EventKind::PointerDown:
        if (!held_) {
            // Refusing before anything changes lets the same event be retried whole next frame.
            if (pointerHadEdge()) return false;
            held_ = pressedThisFrame_ = true;
        }
        pointerPosition_ = event.position;
        return true;
    case EventKind::PointerMove:
        pointerPosition_ = event.position;
        return true;
    case EventKind::PointerUp:
        if (held_) {
            if (pointerHadEdge()) return false;
            held_ = false;
            releasedThisFrame_ = true;
        }
        pointerPosition_ = event.position;
        return true;
    case EventKind::Axis:
        axes_[event.id] = event.value;
        return true;
    default:
        return applyTouch(event);
    }
}

// The pointer goes stale once touches_ grows or is erased from.
Touch* Input::findLiveTouch(int id) {
    auto found = std::find_if(touches_.begin(), touches_.end(),
                              [id](const Touch& t) { return t.id == id && !ended(t); });
    return found == touches_.end() ? nullptr : &*found;
}

bool Input::touchHadEdge(int id) const {
    return std::find(touchEdges_.begin(), touchEdges_.end(), id) != touchEdges_.end();
}

bool Input::applyTouch(const Event& event) {
    Touch* touch = findLiveTouch(event.id);
    const bool primary = touch && primaryTouch_ == event.id;

    if (event.kind == EventKind::TouchMove || (event.kind == EventKind::TouchDown && touch)) {
        if (touch && !(touch->position == event.position)) {
            touch->position = event.position;
            // A touch that began this frame stays Began even if it moves, so its start remains
            // visible.
            if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
            if (primary) pointerPosition_ = event.position;
        }
        return true;
    }

    if (event.kind == EventKind::TouchDown) {
        // An id that ended this frame shows its end first.
        if (touchHadEdge(event.id)) return false;
        // Computed before the new touch is added, which would make it false. An empty list gives
        // true.
        const bool becomesPrimary = std::all_of(touches_.begin(), touches_.end(), ended);
        // If the mouse already holds the pointer, no press edge is needed and the touch need not
        // wait.
        if (becomesPrimary && !held_ && pointerHadEdge()) return false;
        touches_.push_back({event.id, event.position, TouchPhase::Began});
        touchEdges_.push_back(event.id);
        if (becomesPrimary) {
            primaryTouch_ = event.id;
            if (!held_) held_ = pressedThisFrame_ = true;
            pointerPosition_ = event.position;
        }
        return true;
    }

    // Up or cancel.
    if (!touch) return true;
    // A touch that began this frame shows its beginning first.
    if (touchHadEdge(event.id)) return false;
    // Both checks come before any change, so a refused up or cancel leaves the touch live.
    if (primary && held_ && pointerHadEdge()) return false;
    // A cancel carries no position, so the touch keeps its last one.
    if (event.kind == EventKind::TouchUp) touch->position = event.position;
    touch->phase = event.kind == EventKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
    touchEdges_.push_back(event.id);
    if (primary) {
        primaryTouch_.reset();
        pointerPosition_ = touch->position;
        // A mouse up may have released the pointer already; then the touch ends without a second
        // release.
        if (held_) {
            held_ = false;
            releasedThisFrame_ = true;
        }
    }
    return true;
}

} // namespace seaside
