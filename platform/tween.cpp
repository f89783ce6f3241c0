#include "platform/tween.h"

#include "platform/component.h"
#include "platform/fault.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui_image.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace seaside {
namespace {

// How a property is read and written. Accessors take the object, so a kind that lives in one of
// its components (an interface element's rectangle) finds it there; they return false when the
// object has no such component.
struct PropertyAccess {
    const char* name;
    const char* component; // the component the value lives in; null for the object's transform
    bool (*read)(SceneObject&, Vector3&);
    bool (*write)(SceneObject&, const Vector3&);
};

// Calls use(component) when the object has one.
template <class C, class Use> bool withComponent(SceneObject& object, Use&& use) {
    C* component = object.getComponent<C>();
    if (component) use(*component);
    return component != nullptr;
}

// The element's own z turn: with Euler angles turning about z first, the z angle is the turn
// about the element's own z axis, whatever its x and y.
void setZAngle(Transform& transform, float degrees) {
    const Vector3 angles = transform.localEulerAngles();
    transform.setLocalEulerAngles({angles.x, angles.y, degrees});
}

constexpr PropertyAccess kAccess[] = {
    {"Position", nullptr,
     [](SceneObject& o, Vector3& v) { return v = o.transform().position(), true; },
     [](SceneObject& o, const Vector3& v) { return o.transform().setPosition(v), true; }},
    {"LocalPosition", nullptr,
     [](SceneObject& o, Vector3& v) { return v = o.transform().localPosition(), true; },
     [](SceneObject& o, const Vector3& v) { return o.transform().setLocalPosition(v), true; }},
    {"LocalEulerAngles", nullptr,
     [](SceneObject& o, Vector3& v) { return v = o.transform().localEulerAngles(), true; },
     [](SceneObject& o, const Vector3& v) { return o.transform().setLocalEulerAngles(v), true; }},
    {"EulerAngles", nullptr,
     [](SceneObject& o, Vector3& v) { return v = o.transform().eulerAngles(), true; },
     [](SceneObject& o, const Vector3& v) { return o.transform().setEulerAngles(v), true; }},
    {"LocalScale", nullptr,
     [](SceneObject& o, Vector3& v) { return v = o.transform().localScale(), true; },
     [](SceneObject& o, const Vector3& v) { return o.transform().setLocalScale(v), true; }},
    {"AnchoredPosition", "RectTransform",
     [](SceneObject& o, Vector3& v) {
         return withComponent<RectTransform>(o, [&](RectTransform& r) { v = r.anchoredPosition3D(); });
     },
     [](SceneObject& o, const Vector3& v) {
         return withComponent<RectTransform>(o, [&](RectTransform& r) { r.setAnchoredPosition3D(v); });
     }},
    {"ElementZAngle", "RectTransform",
     [](SceneObject& o, Vector3& v) {
         return withComponent<RectTransform>(o, [&](RectTransform& r) {
             v = {r.transform().localEulerAngles().z, 0, 0};
         });
     },
     [](SceneObject& o, const Vector3& v) {
         return withComponent<RectTransform>(o, [&](RectTransform& r) { setZAngle(r.transform(), v.x); });
     }},
    {"ElementScale", "RectTransform",
     [](SceneObject& o, Vector3& v) {
         return withComponent<RectTransform>(o, [&](RectTransform& r) { v = r.transform().localScale(); });
     },
     [](SceneObject& o, const Vector3& v) {
         return withComponent<RectTransform>(o, [&](RectTransform& r) { r.transform().setLocalScale(v); });
     }},
    {"TextAlpha", "Text",
     [](SceneObject& o, Vector3& v) { return withComponent<Text>(o, [&](Text& t) { v = {t.color.a, 0, 0}; }); },
     [](SceneObject& o, const Vector3& v) { return withComponent<Text>(o, [&](Text& t) { t.color.a = v.x; }); }},
    {"ImageAlpha", "Image",
     [](SceneObject& o, Vector3& v) { return withComponent<Image>(o, [&](Image& i) { v = {i.color.a, 0, 0}; }); },
     [](SceneObject& o, const Vector3& v) { return withComponent<Image>(o, [&](Image& i) { i.color.a = v.x; }); }},
};
static_assert(std::size(kAccess) == kTweenPropertyCount);

// Chords per path segment when measuring the curve's length.
constexpr int kPathSamples = 32;

// Exact at both ends, so a tween rests exactly on its start or end value.
float mix(float a, float b, float f) {
    if (f == 0) return a;
    if (f == 1) return b;
    return a + (b - a) * f;
}
Vector3 mix(const Vector3& a, const Vector3& b, float f) {
    return {mix(a.x, b.x, f), mix(a.y, b.y, f), mix(a.z, b.z, f)};
}

// Uniform Catmull-Rom segment from p1 to p2.
Vector3 catmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float s) {
    if (s == 0) return p1;
    if (s == 1) return p2;
    const float s2 = s * s, s3 = s2 * s;
    return (p1 * 2 + (p2 - p0) * s + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * s2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * s3) *
           0.5f;
}

std::string easeName(AnimEaseType ease) {
    const auto index = static_cast<int32_t>(ease);
    return index >= 0 && index < kAnimEaseTypeCount ? kAnimEaseTypeNames[index]
                                                    : "value " + std::to_string(index);
}

float nonNegative(float seconds) {
    return seconds > 0 ? seconds : 0.0f; // NaN counts as 0
}

} // namespace

struct TweenService::Tween {
    enum class Kind : uint8_t { Property, Path, Value };

    TweenId id = 0;
    Kind kind = Kind::Property;
    TweenProperty property = TweenProperty::Position;
    bool relative = false; // `end` is an offset from the start until the tween begins
    bool alive = true;     // false once finished, cancelled or dropped
    bool begun = false;    // the delay has run out and the start value was taken
    bool settled = false;  // zero length: its end value is due; completes at the next pass
    bool bound = false;    // has a target object
    bool owned = false;    // has an owner component
    int32_t loops = 1;
    bool pingPong = false;
    EaseFunction curve = nullptr;
    float duration = 0;
    double beginAt = 0; // scaled time at which the delay runs out
    Ref<SceneObject> target;
    Ref<Component> owner;
    Vector3 start, end;
    std::vector<Vector3> points;   // path: the control points
    std::vector<float> arcLengths; // path: length from the second point at each sample
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;

    bool orphaned() const { return (bound && !target) || (owned && !owner); }
    // Whom a fault in a callback is blamed on.
    const Identified* blame() const {
        if (Component* c = owner.get()) return c;
        return target.get();
    }
    Vector3 pathPoint(float eased) const;
};

Vector3 TweenService::Tween::pathPoint(float eased) const {
    const size_t last = points.size() - 2;
    if (eased == 0) return points[1];
    if (eased == 1) return points[last];
    const float length = arcLengths.back();
    const float distance = eased * length;
    // Overshooting curves run on along the tangents at the ends.
    if (distance <= 0) return points[1] + (points[2] - points[0]).normalized() * distance;
    if (distance >= length)
        return points[last] + (points[last + 1] - points[last - 1]).normalized() * (distance - length);
    const size_t k = static_cast<size_t>(std::upper_bound(arcLengths.begin(), arcLengths.end(), distance) -
                                         arcLengths.begin()) -
                     1;
    const float chord = arcLengths[k + 1] - arcLengths[k];
    const float within = chord > 0 ? (distance - arcLengths[k]) / chord : 0.0f;
    const size_t segment = k / kPathSamples;
    const float s = (static_cast<float>(k % kPathSamples) + within) / kPathSamples;
    return catmullRom(points[segment], points[segment + 1], points[segment + 2], points[segment + 3], s);
}

TweenService::TweenService(const Time& clock) : clock_(&clock) {}
TweenService::~TweenService() = default;

// ---- Starting -----------------------------------------------------------------------------------

TweenId TweenService::to(TweenProperty property, SceneObject& target, const Vector3& end, float duration,
                         TweenSettings settings) {
    return start(propertyTween(property, target, end, duration, false), std::move(settings));
}

TweenId TweenService::by(TweenProperty property, SceneObject& target, const Vector3& offset, float duration,
                         TweenSettings settings) {
    return start(propertyTween(property, target, offset, duration, true), std::move(settings));
}

TweenService::Tween TweenService::propertyTween(TweenProperty property, SceneObject& target, const Vector3& end,
                                                float duration, bool relative) {
    Tween tween;
    tween.kind = Tween::Kind::Property;
    tween.property = property;
    tween.target = &target;
    tween.bound = true;
    tween.relative = relative;
    tween.end = end;
    tween.duration = duration;
    return tween;
}

TweenId TweenService::alongPath(SceneObject& target, std::span<const Vector3> points, float duration,
                                TweenSettings settings) {
    if (points.size() < 4) {
        Log::error("Path tween of '" + target.name() + "' refused: a path needs at least 4 points, it has " +
                   std::to_string(points.size()));
        return 0;
    }
    Tween tween;
    tween.kind = Tween::Kind::Path;
    tween.target = &target;
    tween.bound = true;
    tween.duration = duration;
    tween.points.assign(points.begin(), points.end());
    const size_t segments = points.size() - 3;
    tween.arcLengths.reserve(segments * kPathSamples + 1);
    tween.arcLengths.push_back(0);
    float length = 0;
    Vector3 previous = points[1];
    for (size_t segment = 0; segment < segments; ++segment) {
        for (int k = 1; k <= kPathSamples; ++k) {
            const Vector3 next = catmullRom(points[segment], points[segment + 1], points[segment + 2],
                                            points[segment + 3], static_cast<float>(k) / kPathSamples);
            length += Vector3::distance(previous, next);
            tween.arcLengths.push_back(length);
            previous = next;
        }
    }
    return start(std::move(tween), std::move(settings));
}

TweenId TweenService::value(SceneObject* target, float from, float to, float duration,
                            std::function<void(float)> onUpdate, TweenSettings settings) {
    Tween tween;
    tween.kind = Tween::Kind::Value;
    tween.target = target;
    tween.bound = target != nullptr;
    tween.start = {from, 0, 0};
    tween.end = {to, 0, 0};
    tween.duration = duration;
    tween.onUpdate = std::move(onUpdate);
    return start(std::move(tween), std::move(settings));
}

TweenId TweenService::start(Tween tween, TweenSettings settings) {
    tween.curve = easeFunction(settings.ease);
    if (!tween.curve) {
        const std::string what =
            tween.bound ? "Tween of '" + tween.target->name() + "'" : std::string("A tween");
        Log::error(what + " refused: ease '" + easeName(settings.ease) + "' is not a curve");
        return 0;
    }
    if (tween.kind == Tween::Kind::Property &&
        (static_cast<int32_t>(tween.property) < 0 ||
         static_cast<int32_t>(tween.property) >= kTweenPropertyCount)) {
        Log::error("Tween of '" + tween.target->name() + "' refused: unknown property " +
                   std::to_string(static_cast<int32_t>(tween.property)));
        return 0;
    }
    if (tween.kind == Tween::Kind::Property) {
        const PropertyAccess& access = kAccess[static_cast<int32_t>(tween.property)];
        Vector3 current;
        if (!access.read(*tween.target, current)) {
            Log::error("Tween of '" + tween.target->name() + "' refused: " + access.name + " needs a " +
                       access.component + " on the object");
            return 0;
        }
    }
    tween.id = takeId();
    tween.duration = nonNegative(tween.duration);
    tween.loops = settings.loops;
    tween.pingPong = settings.pingPong;
    tween.beginAt = clock_->time + nonNegative(settings.delay);
    tween.owner = settings.owner;
    tween.owned = settings.owner != nullptr;
    tween.onComplete = std::move(settings.onComplete);

    const TweenId id = tween.id;
    if (!(settings.delay > 0)) {
        beginNow(tween);
        // Zero length: the end value stands at once; callbacks wait for the next pass, so none
        // runs inside the call that started the tween.
        if (tween.duration == 0) {
            if (tween.kind == Tween::Kind::Property)
                kAccess[static_cast<int32_t>(tween.property)].write(*tween.target, tween.end);
            else if (tween.kind == Tween::Kind::Path)
                tween.target->transform().setLocalPosition(tween.pathPoint(1));
            tween.settled = true;
        }
    }
    tweens_.push_back(std::move(tween));
    ++liveCount_;
    return id;
}

TweenId TweenService::takeId() {
    for (;;) {
        const TweenId id = nextId_;
        if (nextId_ == std::numeric_limits<TweenId>::max()) {
            nextId_ = 1;
            idsWrapped_ = true;
        } else {
            ++nextId_;
        }
        // After two thousand million tweens, ids of tweens still running are skipped.
        if (!idsWrapped_ || !find(id)) return id;
    }
}

bool TweenService::beginNow(Tween& tween) {
    tween.begun = true;
    if (tween.kind != Tween::Kind::Property) return true;
    if (!kAccess[static_cast<int32_t>(tween.property)].read(*tween.target, tween.start)) return false;
    if (tween.relative) tween.end = tween.start + tween.end;
    return true;
}

// ---- Cancelling and queries ---------------------------------------------------------------------

TweenService::Tween* TweenService::find(TweenId id) {
    // Ids grow in starting order, so the list is sorted by id until they wrap.
    if (!idsWrapped_) {
        auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                                   [](const Tween& t, TweenId wanted) { return t.id < wanted; });
        return it != tweens_.end() && it->id == id && it->alive ? &*it : nullptr;
    }
    for (Tween& tween : tweens_)
        if (tween.id == id && tween.alive) return &tween;
    return nullptr;
}

const TweenService::Tween* TweenService::find(TweenId id) const {
    return const_cast<TweenService*>(this)->find(id);
}

void TweenService::drop(Tween& tween) {
    tween.alive = false;
    --liveCount_;
    ++holes_;
}

void TweenService::cancel(TweenId id) {
    if (id == 0) return;
    if (Tween* tween = find(id)) drop(*tween);
}

void TweenService::cancelAll(const SceneObject& target) {
    for (Tween& tween : tweens_)
        if (tween.alive && tween.bound && tween.target == &target) drop(tween);
}

bool TweenService::isRunning(TweenId id) const {
    const Tween* tween = id != 0 ? find(id) : nullptr;
    return tween && !tween->orphaned();
}

// ---- The pass -----------------------------------------------------------------------------------

void TweenService::compact() {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.alive; }),
                  tweens_.end());
    holes_ = 0;
}

void TweenService::advance() {
    if (advancing_) return;
    advancing_ = true;
    if (holes_ > 0) compact();
    const double now = clock_->time;
    // Callbacks may start tweens (growing the list) or cancel them: tweens are reached by index
    // and the ones started meanwhile wait for the next pass.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& tween = tweens_[i];
        if (!tween.alive) continue;
        if (tween.orphaned()) {
            drop(tween);
            continue;
        }
        if (tween.settled) {
            if (tween.kind == Tween::Kind::Value) write(i, 1);
            if (tweens_[i].alive) complete(i);
            continue;
        }
        if (!tween.begun) {
            if (now < tween.beginAt) continue;
            // Its component was removed during the delay: it ends silently, as with its object.
            if (!beginNow(tween)) {
                drop(tween);
                continue;
            }
        }
        if (tween.duration == 0) {
            write(i, 1);
            if (tweens_[i].alive) complete(i);
            continue;
        }
        const double elapsed = (now - tween.beginAt) / tween.duration;
        const double passes = std::floor(elapsed);
        if (tween.loops > 0 && passes >= tween.loops) {
            const bool endsBackward = tween.pingPong && tween.loops % 2 == 0;
            write(i, endsBackward ? 0.0f : tween.curve(1));
            if (tweens_[i].alive) complete(i);
            continue;
        }
        const float progress = std::min(static_cast<float>(elapsed - passes), std::nextafter(1.0f, 0.0f));
        const bool backward = tween.pingPong && std::fmod(passes, 2.0) == 1.0;
        write(i, tween.curve(backward ? 1 - progress : progress));
    }
    advancing_ = false;
}

void TweenService::write(size_t index, float eased) {
    Tween& tween = tweens_[index];
    switch (tween.kind) {
    case Tween::Kind::Property:
        if (!kAccess[static_cast<int32_t>(tween.property)].write(*tween.target, mix(tween.start, tween.end, eased)))
            drop(tween);
        break;
    case Tween::Kind::Path:
        tween.target->transform().setLocalPosition(tween.pathPoint(eased));
        break;
    case Tween::Kind::Value: {
        const float value = mix(tween.start.x, tween.end.x, eased);
        // Moved out while it runs: a tween it starts may move the list.
        std::function<void(float)> onUpdate = std::move(tween.onUpdate);
        const bool ok = !onUpdate || guarded(tween.blame(), [&] { onUpdate(value); });
        Tween& after = tweens_[index];
        after.onUpdate = std::move(onUpdate);
        // A failing update ends the tween, so a fault is reported once, not every frame.
        if (!ok && after.alive) drop(after);
        break;
    }
    }
}

void TweenService::complete(size_t index) {
    Tween& tween = tweens_[index];
    std::function<void()> onComplete = std::move(tween.onComplete);
    const Identified* blame = tween.blame();
    drop(tween);
    if (onComplete) guarded(blame, onComplete);
}

} // namespace seaside
