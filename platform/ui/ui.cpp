/*
 * Finds the element under a pointer, delivers presses, drags and releases to it, and holds the
 * labels and debug lines of the current frame. A press searches the canvases from the topmost
 * down, then climbs from the hit to the nearest object with an active handler and stores it under
 * the pointer's id. Moves and the release look that entry up instead of searching again, so they
 * do nothing without an earlier press. Labels and lines share one scheme: each list carries the
 * number of its frame, and the first entry of a new frame empties it.
 */
#include "platform/ui/ui.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

namespace seaside {
namespace {

// An active button counts even when it is not interactable, so it still blocks what lies below it.
// Images and texts count only when their own flag says so.
bool isRaycastTarget(const Component& component) {
    if (!component.isActiveAndEnabled()) return false;
    if (auto* image = dynamic_cast<const Image*>(&component)) return image->raycastTarget;
    if (auto* text = dynamic_cast<const Text*>(&component)) return text->raycastTarget;
    return dynamic_cast<const Button*>(&component) != nullptr;
}

// One target component is enough: a button keeps its object a target even beside an image whose
// flag is off.
bool hasRaycastTarget(const SceneObject& object) {
    return std::any_of(object.components().begin(), object.components().end(),
                       [](const auto& c) { return isRaycastTarget(*c); });
}

bool hasPointerHandler(const SceneObject& object) {
    return std::any_of(object.components().begin(), object.components().end(), [](const auto& c) {
        return c->isActiveAndEnabled() && dynamic_cast<const PointerHandler*>(c.get());
    });
}

// Looks at the canvas's own switch, not at whether its object is active. Children of a
// switched-off canvas therefore belong to the canvas further up.
Canvas* enabledCanvasOn(const SceneObject& object) {
    for (Canvas* canvas : object.getComponents<Canvas>())
        if (canvas->enabled()) return canvas;
    return nullptr;
}

// Walks one canvas's elements in drawing order, carrying each parent's rectangle and plane, and
// keeps the last element whose rectangle holds the point: the one drawn on top.
struct HitSearch {
    Vector2 point;
    SceneObject* hit = nullptr;

    // The rectangle and plane are taken by value because they are rewritten for this element and
    // handed to its children, while its siblings must still get the parent's. An object without a
    // RectTransform passes its parent's on unchanged. An inactive object ends the walk for its
    // whole subtree.
    void visit(SceneObject& object, Rect rect, Affine3 plane, bool hasRect) {
        if (!object.activeInHierarchy()) return;
        if (RectTransform* element = object.getComponent<RectTransform>()) {
            const RectPlacement placement = element->placementIn(rect);
            rect = placement.rect;
            plane = plane * Affine3::placing(placement);
            hasRect = true;
        }
        // The parent is tested before its children, so a child that also holds the point replaces
        // it as the hit.
        test(object, rect, plane, hasRect);
        visitChildren(object, rect, plane, hasRect);
    }
    void visitChildren(SceneObject& object, const Rect& rect, const Affine3& plane, bool hasRect) {
        for (Transform* child : object.transform().children())
            // A nested canvas is a root of its own, searched in its own turn.
            if (!enabledCanvasOn(child->object())) visit(child->object(), rect, plane, hasRect);
    }
    // The cheap component check comes before the plane is solved. Each success overwrites the
    // previous one, which is what makes the last drawn element win.
    void test(SceneObject& object, const Rect& rect, const Affine3& plane, bool hasRect) {
        Vector2 local;
        if (hasRect && hasRaycastTarget(object) && plane.planePointAt(point, local) && rect.contains(local))
            hit = &object;
    }
};

} // namespace

// ---- Rectangles and planes -----------------------------------------------------------------------

Affine3 Affine3::placing(const RectPlacement& placement) {
    // Each axis is scaled first and then turned, so the scale acts along the element's own axes.
    const Quaternion& r = placement.rotation;
    const Vector3& s = placement.scale;
    return {r * Vector3{s.x, 0, 0}, r * Vector3{0, s.y, 0}, r * Vector3{0, 0, s.z}, placement.pivotPosition};
}

// Depth is ignored: only the screen x and y of the two axes enter the equations. The determinant
// is compared with the product of the axis lengths, so a tiny but upright element still passes.
// With a zero scale both sides are 0 and the strict comparison refuses it. On failure the output
// is left untouched.
bool Affine3::planePointAt(const Vector2& screenPoint, Vector2& local) const {
    // Solve origin + x * a + y * b = (screenPoint, any depth) for (a, b).
    const float det = x.x * y.y - x.y * y.x;
    // Edge-on (or squashed) when the plane's screen area is a sliver of its true area; also
    // refuses NaN.
    if (!(std::abs(det) > 1e-6f * x.length() * y.length())) return false;
    const float dx = screenPoint.x - origin.x;
    const float dy = screenPoint.y - origin.y;
    // Cramer's rule. With axes (2, 0) and (0, 2), origin (100, 50) and screen point (110, 60), the
    // determinant is 4, the offsets are 10 and 10, and the local point is (5, 5).
    local = {(dx * y.y - dy * y.x) / det, (x.x * dy - x.y * dx) / det};
    return true;
}

bool screenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                        Vector2& localPoint) {
    // Empty outside every canvas, in which case the output point is not written.
    const std::optional<Affine3> plane = rect.planeToScreen();
    return plane && plane->planePointAt(screenPoint, localPoint);
}

// ---- UiSystem ----------------------------------------------------------------------------------

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

UiSystem::~UiSystem() = default;

Vector2 UiSystem::screenSize() const {
    const Input& input = engine_.input();
    return {static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
}

SceneObject* UiSystem::raycast(const Vector2& screenPoint) const {
    std::vector<Canvas*> canvases;
    // Only canvases that are active and enabled take part. Those with equal sorting order keep the
    // order of this list, which is why the sort below must be stable.
    for (Canvas* canvas : engine_.findAll<Canvas>())
        if (canvas->isActiveAndEnabled()) canvases.push_back(canvas);
    // Drawing order: sorting order, then hierarchy order; the topmost canvas with a hit wins.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Walked from the back, topmost first: with sorting orders 0, 5, 5 the second 5 is searched,
    // then the first, then 0. The search starts afresh for each canvas.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        HitSearch search{screenPoint};
        // The canvas's own object covers the whole canvas; its RectTransform, if any, is driven.
        const Rect rect = canvas.rect();
        const Affine3 plane = canvas.toScreen();
        // The canvas's own object comes first, as the background that any hit among its children
        // replaces.
        search.test(canvas.object(), rect, plane, true);
        search.visitChildren(canvas.object(), rect, plane, true);
        if (search.hit) return search.hit;
    }
    return nullptr;
}

SceneObject* UiSystem::pointerTargetAt(const Vector2& screenPoint) const {
    SceneObject* hit = raycast(screenPoint);
    // Climbing from the hit lets a picture or label inside a control pass the press to the
    // control. If no ancestor has a handler the answer is null, even when an element hidden below
    // the hit has one.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (hasPointerHandler(t->object())) return &t->object();
    return nullptr;
}

SceneObject* UiSystem::pressedObject(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it == presses_.end() ? nullptr : it->second.target.get();
}

void UiSystem::deliver(SceneObject& target, Phase phase, const PointerEvent& event) {
    // Taken first: a handler may add, remove or destroy components of the object.
    std::vector<Ref<Component>> handlers;
    // Collects references rather than plain pointers, so that a component destroyed by an earlier
    // handler reads as null in the loop below.
    for (const auto& c : target.components())
        if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& ref : handlers) {
        Component* component = ref.get();
        // Checked again because an earlier handler of the same event may have destroyed or
        // disabled this one.
        if (!component || !component->isActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<PointerHandler*>(component);
        guarded(component, [&] {
            switch (phase) {
            case Phase::Down:
                handler->onPointerDown(event);
                break;
            case Phase::Drag:
                handler->onDrag(event);
                break;
            case Phase::Up:
                handler->onPointerUp(event);
                break;
            }
        });
    }
}

void UiSystem::pointerDown(const Vector2& position, int pointerId) {
    if (presses_.contains(pointerId)) return;
    SceneObject* target = pointerTargetAt(position);
    // Stored before delivery, so handlers already see the pointer as pressed. A press over nothing
    // is stored too, with a null target: it counts as down, and its moves and release reach
    // nobody.
    presses_[pointerId] = {target, position};
    if (target) deliver(*target, Phase::Down, {position, {}, pointerId});
}

void UiSystem::pointerMove(const Vector2& position, int pointerId) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    const Vector2 delta = position - it->second.position;
    // Updated even when nothing is delivered, so the next delta starts here. Press at x 10, move
    // to 14, release at 15: the drag reports 4 and the release 1.
    it->second.position = position;
    // Copied out: handlers may press or release other pointers, which moves the table.
    SceneObject* target = it->second.target.get();
    if (target && delta != Vector2{}) deliver(*target, Phase::Drag, {position, delta, pointerId});
}

void UiSystem::pointerUp(const Vector2& position, int pointerId) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    // Copied and erased before delivery: the handlers then see the pointer as up and may press it
    // again without their new entry being lost.
    const Press press = it->second;
    presses_.erase(it);
    if (SceneObject* target = press.target.get())
        deliver(*target, Phase::Up, {position, position - press.position, pointerId});
}

bool UiSystem::clickButton(std::string_view objectName) {
    // The flags gather over all objects of that name, so the error tells how far the best
    // candidate got. If one has no button and another an inactive one, the reason given is the
    // inactive button.
    bool named = false, hasButton = false, active = false;
    Button* found = nullptr;
    engine_.forEachObject([&](SceneObject& object) {
        if (object.name() != objectName) return true;
        named = true;
        for (Button* button : object.getComponents<Button>()) {
            hasButton = true;
            if (!button->isActiveAndEnabled()) continue;
            active = true;
            if (button->interactable) {
                found = button;
                // Returning false ends the walk at the first usable button; true moves on to the
                // next object.
                return false;
            }
        }
        return true;
    });
    if (found) return found->click();
    const std::string name(objectName);
    const std::string why = !named       ? "no object has that name"
                            : !hasButton ? "no object of that name has a button"
                            : !active    ? "its button is not active"
                                         : "its button is not interactable";
    Log::error("Click on button '" + name + "' refused: " + why);
    return false;
}

// ---- Immediate labels ------------------------------------------------------------------------

void UiSystem::label(const Rect& screenRect, std::string text, TextAlignment alignment, int fontSize,
                     Color color) {
    // The frame counter moves when a frame begins, so labels of an earlier frame are stale.
    const int64_t frame = engine_.time().frameCount;
    // The old labels are dropped by the first call of a new frame, not at its start, so readers
    // must compare the frame number as well.
    if (frame != labelsFrame_) {
        labels_.clear();
        labelsFrame_ = frame;
    }
    labels_.push_back({screenRect, std::move(text), alignment, std::max(fontSize, 1), color});
}

const std::vector<UiLabel>& UiSystem::labels() const {
    static const std::vector<UiLabel> none;
    // A list left from an earlier frame reads as empty without being cleared, which keeps this
    // method const.
    return labelsFrame_ == engine_.time().frameCount ? labels_ : none;
}

// ---- Immediate debug lines -------------------------------------------------------------------

void UiSystem::debugLine(const Vector3& from, const Vector3& to, const Color& color) {
    const int64_t frame = engine_.time().frameCount;
    // Same scheme as the labels, with a frame number of its own, since a frame may ask for lines
    // and no labels.
    if (frame != debugLinesFrame_) {
        debugLines_.clear();
        debugLinesFrame_ = frame;
    }
    debugLines_.push_back({from, to, color});
}

const std::vector<DebugLine>& UiSystem::debugLines() const {
    static const std::vector<DebugLine> none;
    return debugLinesFrame_ == engine_.time().frameCount ? debugLines_ : none;
}

} // namespace seaside
