// Tweens: properties of scene objects, paths and plain floats driven from a start to an end over
// scaled time. The engine advances them once per frame, right after the frame hooks.
#pragma once

#include "platform/core/callback.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/services/ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace seaside {

class Component;
class SceneObject;
struct Time;

// Unique per tween started; 0 means no tween.
using TweenId = int32_t;

// Takes each frame's value of a float tween.
using TweenUpdate = Callback<void(float)>;

// What a property tween drives, read once when its delay has run out and written each frame.
// A new kind is one enumerator here and one read/write pair in tween.cpp. The kinds of interface
// elements and labels need their component on the object; scalars use the x component.
enum class TweenProperty : int32_t {
    Position,         // world position
    LocalPosition,    // position relative to the parent
    LocalEulerAngles, // local rotation as Euler angles, degrees
    EulerAngles,      // world rotation as Euler angles, degrees
    LocalScale,
    AnchoredPosition, // RectTransform: x, y relative to the anchors, z the depth
    ElementZAngle,    // RectTransform: turn about the element's own z axis, degrees (x)
    ElementScale,     // RectTransform: the element's local scale
    TextAlpha,        // Text: the label colour's alpha (x)
    ImageAlpha,       // Image: the image colour's alpha (x)
};
inline constexpr int32_t kTweenPropertyCount = static_cast<int32_t>(TweenProperty::ImageAlpha) + 1;

struct TweenSettings {
    float delay = 0;                          // scaled seconds before the tween begins
    AnimEaseType ease = AnimEaseType::linear; // must name a curve (hasCurve)
    int32_t loops = 1;                        // passes; 0 or less repeats until cancelled
    bool pingPong = false;                    // each pass runs back the way the previous one came
    // Callbacks run under this component's fault guard, and the tween ends silently with it.
    Component* owner = nullptr;
    // After the last pass has written its value; never for a cancelled or dropped tween.
    std::function<void()> onComplete{};
};

class TweenService {
public:
    explicit TweenService(const Time& clock);
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // Drives the property of target to `end`. The start value is read when the delay has run out
    // (at once for a delay of 0); a duration of 0 then writes the end value straight away.
    TweenId to(TweenProperty property, SceneObject& target, const Vector3& end, float duration,
               TweenSettings settings = {});
    // As `to`, with the end at start + offset, the start read when the delay has run out.
    TweenId by(TweenProperty property, SceneObject& target, const Vector3& offset, float duration,
               TweenSettings settings = {});
    // Moves target's local position along the uniform Catmull-Rom curve through points, from the
    // second point to the second-to-last at constant speed (the eased progress is a fraction of
    // the curve's length); the first and last points only shape the ends. Fewer than four points
    // log an error and start nothing.
    TweenId alongPath(SceneObject& target, std::span<const Vector3> points, float duration,
                      TweenSettings settings = {});
    // Runs a float from `from` to `to`, handing each frame's value to onUpdate; the last call
    // carries exactly the final value. With a target the tween belongs to that object: it is
    // cancelled with the object's tweens and ends when the object is destroyed.
    TweenId value(SceneObject* target, float from, float to, float duration, TweenUpdate onUpdate,
                  TweenSettings settings = {});

    // Stops where it stands: the property keeps its current value, no completion runs.
    void cancel(TweenId id);
    // Every tween of the object, whoever started it.
    void cancelAll(const SceneObject& target);
    bool isRunning(TweenId id) const;
    // Tweens neither finished nor cancelled.
    size_t count() const { return liveCount_; }

    // One pass at the clock's scaled time; the engine calls it each frame. Tweens started during the pass
    // are first advanced by the next one.
    void advance();

private:
    struct Tween;
    struct Path;
    struct ExtraBlock;
    TweenId start(Tween tween, TweenSettings settings, TweenUpdate onUpdate = {},
                  std::span<const Vector3> path = {});
    static Tween propertyTween(TweenProperty property, SceneObject& target, const Vector3& end,
                               float duration, bool relative);
    bool admit(const Tween& tween, AnimEaseType ease) const;
    TweenId takeId();
    Tween* find(TweenId id);
    const Tween* find(TweenId id) const;
    uint32_t takeExtra();
    ExtraBlock& blockOf(const Tween& tween) const;
    const Ref<Component>& ownerOf(const Tween& tween) const;
    const Path& pathOf(const Tween& tween) const;
    bool orphaned(const Tween& tween) const;
    const Identified* blame(const Tween& tween) const;
    bool beginNow(Tween& tween);
    void step(size_t index, double now);
    bool prepare(size_t index, double now);
    // The running tween's eased progress at `now`; false once its last pass is over.
    bool ease(const Tween& tween, double now, float& eased) const;
    void finishPasses(size_t index);
    void write(size_t index, float eased);
    void writeProperty(Tween& tween, float eased);
    void update(size_t index, float eased);
    void complete(size_t index);
    void drop(Tween& tween);
    void compact();

    const Time* clock_;
    EaseFunction curves_[kAnimEaseTypeCount]; // by selection; the pass applies linear inline
    // Hot records in starting order, so the newer of two tweens on one property wins.
    std::vector<Tween> tweens_;
    // Owners, callbacks and paths, for the tweens that have them, in blocks whose addresses
    // hold while a callback runs and starts tweens; reused once their tween is removed.
    std::vector<std::unique_ptr<ExtraBlock>> extraBlocks_;
    std::vector<uint32_t> freeExtras_;
    uint32_t extraCount_ = 0;
    size_t liveCount_ = 0;
    size_t holes_ = 0;
    TweenId nextId_ = 1;
    bool idsWrapped_ = false;
    bool advancing_ = false;
};

} // namespace seaside
