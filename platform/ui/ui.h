// The interface model: screen rectangles, pointer notifications for interface elements and the
// system that routes the pointer to them. Headless it is a model that replays can click; a window
// backend draws it. Screen points are pixels from the bottom-left corner, y up.
#pragma once

#include "platform/core/handle.h"
#include "platform/core/math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace seaside {

class Canvas;
class Component;
class Engine;
class RectTransform;
class SceneObject;
enum class TextAlignment : int32_t; // ui_text.h

// An axis-aligned rectangle: corner (x, y) and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Left and bottom edges belong to the rectangle, right and top edges do not, so two
    // rectangles side by side never share a point.
    bool contains(const Vector2& p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where an element stands in its parent's plane (relative to the parent's pivot, in reference
// pixels): its own rectangle relative to its pivot, the pivot's position and the element's turn
// and scale about it.
struct RectPlacement {
    Rect rect;
    Vector3 pivotPosition;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
};

// An affine map of 3D points: the images of the unit axes and of the origin. Interface elements
// map their own plane to the screen with one, composed from the canvas down.
struct Affine3 {
    Vector3 x = Vector3::right(), y = Vector3::up(), z = Vector3::forward();
    Vector3 origin;

    // The map from an element's plane to its parent's.
    static Affine3 placing(const RectPlacement& placement);

    Vector3 point(const Vector3& p) const { return origin + x * p.x + y * p.y + z * p.z; }
    Vector3 direction(const Vector3& d) const { return x * d.x + y * d.y + z * d.z; }
    // This map applied after inner.
    Affine3 operator*(const Affine3& inner) const {
        return {direction(inner.x), direction(inner.y), direction(inner.z), point(inner.origin)};
    }
    // The point of the local z = 0 plane that lands on the screen point, looking along z. False
    // when the plane is edge-on to the screen or squashed by a zero scale.
    bool planePointAt(const Vector2& screenPoint, Vector2& local) const;
};

// A pointer's press, drag or release on an element, in screen pixels.
struct PointerEvent {
    Vector2 position;
    Vector2 delta; // movement since the pointer's previous position; zero on a press
    int pointerId = 0;
};

// Components that want press, drag and release notifications of their element derive from this
// beside Component. A press goes to the handlers of the topmost raycast target under the pointer,
// or of its nearest ancestor that has any; drags and the release go to the object that got the
// press, wherever the pointer is.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
};

// The point in the rectangle's plane (relative to its pivot, in its own units) that the screen
// point covers. False when the rectangle is under no enabled canvas, has a zero scale, or is
// turned edge-on to the screen.
bool screenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                        Vector2& localPoint);

// A text shown over the interface for one frame, asked for by a component's drawing hook.
struct UiLabel {
    Rect screenRect; // screen pixels
    std::string text;
    TextAlignment alignment{}; // UpperLeft
    int fontSize = 14;         // screen pixels, at least 1
    Color color;
};

// A world-space segment shown over the scene for one frame (a path preview, an aim): debugging
// aids that the window draws in front of everything, with no depth test.
struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

// Owned by the engine. Screen size, pointer routing, clicks by name, immediate labels and lines.
class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The input service's screen size in pixels; canvases scale and lay out against it.
    Vector2 screenSize() const;

    // The pointer feed (input replay, window backend). A second press of a pointer already down
    // and a release or move of a pointer that is up are ignored.
    void pointerDown(const Vector2& position, int pointerId = 0);
    void pointerMove(const Vector2& position, int pointerId = 0);
    void pointerUp(const Vector2& position, int pointerId = 0);
    bool isPressed(int pointerId = 0) const { return presses_.contains(pointerId); }
    // The object that got the pointer's press, while it is down and alive.
    SceneObject* pressedObject(int pointerId = 0) const;

    // The topmost raycast target under the point: later canvases (by sorting order, then
    // hierarchy) over earlier ones, children over parents, later siblings over earlier ones.
    SceneObject* raycast(const Vector2& screenPoint) const;
    // The object whose handlers a press at the point would reach: the raycast hit or its nearest
    // ancestor with an active pointer handler; null when none.
    SceneObject* pointerTargetAt(const Vector2& screenPoint) const;

    // Runs the click of the first active object of that name with an active, interactable
    // button. False, with an error line saying why, when there is none.
    bool clickButton(std::string_view objectName);

    // Immediate-mode labels: a component asks for its text from its drawing hook in every frame it
    // wants it shown. A window draws them over the interface, later calls on top; they are dropped
    // when the next frame begins. A font size below 1 counts as 1.
    void label(const Rect& screenRect, std::string text, TextAlignment alignment, int fontSize, Color color);
    // The labels asked for in the current frame (the last one, between frames), in call order.
    const std::vector<UiLabel>& labels() const;

    // Immediate debug lines, asked for and dropped like the labels.
    void debugLine(const Vector3& from, const Vector3& to, const Color& color);
    const std::vector<DebugLine>& debugLines() const;

private:
    struct Press {
        Ref<SceneObject> target;
        Vector2 position;
    };
    enum class Phase { Down, Drag, Up };
    void deliver(SceneObject& target, Phase phase, const PointerEvent& event);

    Engine& engine_;
    std::unordered_map<int, Press> presses_;
    std::vector<UiLabel> labels_;
    // The frame the labels belong to (Time::frameCount).
    int64_t labelsFrame_ = 0;
    std::vector<DebugLine> debugLines_;
    int64_t debugLinesFrame_ = 0;
};

} // namespace seaside
