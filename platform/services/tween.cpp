#include "platform/services/tween.h"

#include "platform/core/component.h"
#include "platform/core/fault.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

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
    {"Position", nullptr, [](SceneObject& o, Vector3& v) { return v = o.transform().position(), true; },
     [](SceneObject& o, const Vector3& v) { return o.transform().setPosition(v), true; }},
    {"LocalPosition", nullptr,
     [](SceneObject& o, Vector3& v) { return v = o.transform().localPosition(), true; },
     [](SceneObject& o, const Vector3& v) { return o.transform().setLocalPosition(v), true; }},
    {"LocalEulerAngles", nullptr,
     [](SceneObject& o, Vector3& v) { return v = o.transform().localEulerAngles(), true; },
     [](SceneObject& o, const Vector3& v) { return o.transform().setLocalEulerAngles(v), true; }},
    {"EulerAngles", nullptr, [](SceneObject& o, Vector3& v) { return v = o.transform().eulerAngles(), true; },
     [](SceneObject& o, const Vector3& v) { return o.transform().setEulerAngles(v), true; }},
    {"LocalScale", nullptr, [](SceneObject& o, Vector3& v) { return v = o.transform().localScale(), true; },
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
     [](SceneObject& o, Vector3& v) {
         return withComponent<Text>(o, [&](Text& t) { v = {t.color.a, 0, 0}; });
     },
     [](SceneObject& o, const Vector3& v) {
         return withComponent<Text>(o, [&](Text& t) { t.color.a = v.x; });
     }},
    {"ImageAlpha", "Image",
     [](SceneObject& o, Vector3& v) {
         return withComponent<Image>(o, [&](Image& i) { v = {i.color.a, 0, 0}; });
     },
     [](SceneObject& o, const Vector3& v) {
         return withComponent<Image>(o, [&](Image& i) { i.color.a = v.x; });
     }},
};
static_assert(std::size(kAccess) == kTweenPropertyCount);

// kAccess[property].write with the kind a constant in each branch, so the writer is inlined
// into the pass rather than called through the table.
template <size_t... Kind>
bool writeKind(TweenProperty property, SceneObject& object, const Vector3& value,
               std::index_sequence<Kind...>) {
    bool written = true;
    ((static_cast<size_t>(property) == Kind && (written = kAccess[Kind].write(object, value), true)) || ...);
    return written;
}

// Chords per path segment when measuring the curve's length.
constexpr int kPathSamples = 32;

// Exact at both ends, so a tween rests exactly on its start or end value.
float mix(float a, float b, float f) {
    if (f == 0) return a;
    if (f == 1) return b;
    return a + (b - a) * f;
}
Vector3 mix(const Vector3& a, const Vector3& b, float f) {
    if (f == 0) return a;
    if (f == 1) return b;
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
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

// Progress stays below the end inside a pass: the end of the last pass is written exactly.
constexpr float kBelowOne = 1.0f - 0x1p-24f;

constexpr uint32_t kNoExtra = ~0u;
constexpr uint32_t kExtrasPerBlock = 64;

} // namespace

// What the pass reads each frame; the parts few tweens have live in an extra block.
struct TweenService::Tween {
    enum class Kind : uint8_t { Property, Path, Value };
    enum class Phase : uint8_t {
        Waiting, // for its delay to run out; the start value is not read yet
        Running,
        Settled, // zero length: its end value stands, it completes at the next pass
        Done,    // finished, cancelled or dropped; removed before the next pass
    };

    double beginAt = 0;              // scaled time at which the delay runs out
    TweenUpdate* onUpdate = nullptr; // a float tween's, in its extra block; null for none
    SceneObject* target = nullptr;   // valid while targetId is alive
    LiveSlots::Id targetId;          // generation 0: no target
    Vector3 start, end;
    float duration = 0;
    int32_t loops = 1;
    TweenId id = 0;
    uint32_t extra = kNoExtra; // owner, callbacks and path, if any
    TweenProperty property = TweenProperty::Position;
    uint8_t curve = 0; // the ease selection whose curve it runs, an index into curves_
    Kind kind = Kind::Property;
    Phase phase = Phase::Waiting;
    bool relative : 1 = false; // `end` is an offset from the start until the tween begins
    bool pingPong : 1 = false;
    bool owned : 1 = false;

    bool bound() const { return targetId.generation != 0; }
    const PropertyAccess& access() const { return kAccess[static_cast<int32_t>(property)]; }
};

struct TweenService::Path {
    std::vector<Vector3> points;   // the control points
    std::vector<float> arcLengths; // length from the second point at each sample

    void measure();
    Vector3 at(float eased) const;
};

void TweenService::Path::measure() {
    arcLengths.clear();
    const size_t segments = points.size() - 3;
    arcLengths.reserve(segments * kPathSamples + 1);
    arcLengths.push_back(0);
    float length = 0;
    Vector3 previous = points[1];
    for (size_t segment = 0; segment < segments; ++segment) {
        for (int k = 1; k <= kPathSamples; ++k) {
            const Vector3 next = catmullRom(points[segment], points[segment + 1], points[segment + 2],
                                            points[segment + 3], static_cast<float>(k) / kPathSamples);
            length += Vector3::distance(previous, next);
            arcLengths.push_back(length);
            previous = next;
        }
    }
}

Vector3 TweenService::Path::at(float eased) const {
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

// Laid out by field: the pass reads an owner or an update callback each frame, and those of
// neighbouring tweens lie side by side.
struct TweenService::ExtraBlock {
    TweenUpdate onUpdate[kExtrasPerBlock];
    Ref<Component> owner[kExtrasPerBlock];
    std::function<void()> onComplete[kExtrasPerBlock];
    Path path[kExtrasPerBlock];
};

TweenService::TweenService(const Time& clock) : clock_(&clock) {
    for (int32_t i = 0; i < kAnimEaseTypeCount; ++i)
        curves_[i] = easeFunction(static_cast<AnimEaseType>(i));
    // The pass streams the records: many of them should not crowd what they drive out of cache.
    static_assert(sizeof(Tween) <= 80);
}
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

TweenService::Tween TweenService::propertyTween(TweenProperty property, SceneObject& target,
                                                const Vector3& end, float duration, bool relative) {
    Tween tween;
    tween.kind = Tween::Kind::Property;
    tween.property = property;
    tween.target = &target;
    tween.targetId = target.liveId();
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
    tween.targetId = target.liveId();
    tween.duration = duration;
    return start(tween, std::move(settings), {}, points);
}

TweenId TweenService::value(SceneObject* target, float from, float to, float duration, TweenUpdate onUpdate,
                            TweenSettings settings) {
    Tween tween;
    tween.kind = Tween::Kind::Value;
    tween.target = target;
    if (target) tween.targetId = target->liveId();
    tween.start = {from, 0, 0};
    tween.end = {to, 0, 0};
    tween.duration = duration;
    return start(tween, std::move(settings), std::move(onUpdate));
}

bool TweenService::admit(const Tween& tween, AnimEaseType ease) const {
    if (!easeFunction(ease)) {
        const std::string what =
            tween.bound() ? "Tween of '" + tween.target->name() + "'" : std::string("A tween");
        Log::error(what + " refused: ease '" + easeName(ease) + "' is not a curve");
        return false;
    }
    if (tween.kind != Tween::Kind::Property) return true;
    const auto property = static_cast<int32_t>(tween.property);
    if (property < 0 || property >= kTweenPropertyCount) {
        Log::error("Tween of '" + tween.target->name() + "' refused: unknown property " +
                   std::to_string(property));
        return false;
    }
    Vector3 current;
    if (!tween.access().read(*tween.target, current)) {
        Log::error("Tween of '" + tween.target->name() + "' refused: " + tween.access().name + " needs a " +
                   tween.access().component + " on the object");
        return false;
    }
    return true;
}

TweenId TweenService::start(Tween tween, TweenSettings settings, TweenUpdate onUpdate,
                            std::span<const Vector3> path) {
    if (!admit(tween, settings.ease)) return 0;
    // Selections of the same curve (pingPong's is linear) run as the first of them, so the pass
    // knows the linear curve by its index alone.
    const EaseFunction curve = easeFunction(settings.ease);
    tween.curve = static_cast<uint8_t>(std::find(std::begin(curves_), std::end(curves_), curve) - curves_);
    tween.id = takeId();
    tween.duration = nonNegative(tween.duration);
    tween.loops = settings.loops;
    tween.pingPong = settings.pingPong;
    tween.beginAt = clock_->time + nonNegative(settings.delay);
    tween.owned = settings.owner != nullptr;
    if (settings.owner || settings.onComplete || onUpdate || !path.empty()) {
        tween.extra = takeExtra();
        ExtraBlock& block = blockOf(tween);
        const uint32_t slot = tween.extra % kExtrasPerBlock;
        block.owner[slot] = settings.owner;
        block.onComplete[slot] = std::move(settings.onComplete);
        block.onUpdate[slot] = std::move(onUpdate);
        if (block.onUpdate[slot]) tween.onUpdate = &block.onUpdate[slot];
        if (!path.empty()) {
            block.path[slot].points.assign(path.begin(), path.end());
            block.path[slot].measure();
        }
    }

    const TweenId id = tween.id;
    if (!(settings.delay > 0)) {
        beginNow(tween);
        // Zero length: the end value stands at once; callbacks wait for the next pass, so none
        // runs inside the call that started the tween.
        if (tween.duration == 0) {
            if (tween.kind == Tween::Kind::Property)
                tween.access().write(*tween.target, tween.end);
            else if (tween.kind == Tween::Kind::Path)
                tween.target->transform().setLocalPosition(pathOf(tween).at(1));
            tween.phase = Tween::Phase::Settled;
        }
    }
    tweens_.push_back(tween);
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

uint32_t TweenService::takeExtra() {
    if (!freeExtras_.empty()) {
        const uint32_t index = freeExtras_.back();
        freeExtras_.pop_back();
        return index;
    }
    if (extraCount_ % kExtrasPerBlock == 0) extraBlocks_.push_back(std::make_unique<ExtraBlock>());
    return extraCount_++;
}

TweenService::ExtraBlock& TweenService::blockOf(const Tween& tween) const {
    return *extraBlocks_[tween.extra / kExtrasPerBlock];
}
const Ref<Component>& TweenService::ownerOf(const Tween& tween) const {
    return blockOf(tween).owner[tween.extra % kExtrasPerBlock];
}
const TweenService::Path& TweenService::pathOf(const Tween& tween) const {
    return blockOf(tween).path[tween.extra % kExtrasPerBlock];
}

// Laid out for the common tweens, which have a target and no owner: a branch the pass takes
// costs more than the tests themselves.
inline bool TweenService::orphaned(const Tween& tween) const {
    if (tween.bound()) [[likely]] {
        if (!LiveSlots::alive(tween.targetId)) [[unlikely]]
            return true;
    }
    if (tween.owned) [[unlikely]]
        return !ownerOf(tween);
    return false;
}

inline const Identified* TweenService::blame(const Tween& tween) const {
    if (tween.owned)
        if (Component* owner = ownerOf(tween).get()) return owner;
    return tween.bound() && LiveSlots::alive(tween.targetId) ? tween.target : nullptr;
}

bool TweenService::beginNow(Tween& tween) {
    tween.phase = Tween::Phase::Running;
    if (tween.kind != Tween::Kind::Property) return true;
    if (!tween.access().read(*tween.target, tween.start)) return false;
    if (tween.relative) tween.end = tween.start + tween.end;
    return true;
}

// ---- Cancelling and queries ---------------------------------------------------------------------

TweenService::Tween* TweenService::find(TweenId id) {
    const auto live = [](const Tween& t) { return t.phase != Tween::Phase::Done; };
    // Ids grow in starting order, so the list is sorted by id until they wrap.
    if (!idsWrapped_) {
        auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                                   [](const Tween& t, TweenId wanted) { return t.id < wanted; });
        return it != tweens_.end() && it->id == id && live(*it) ? &*it : nullptr;
    }
    for (Tween& tween : tweens_)
        if (tween.id == id && live(tween)) return &tween;
    return nullptr;
}

const TweenService::Tween* TweenService::find(TweenId id) const {
    return const_cast<TweenService*>(this)->find(id);
}

void TweenService::drop(Tween& tween) {
    tween.phase = Tween::Phase::Done;
    --liveCount_;
    ++holes_;
}

void TweenService::cancel(TweenId id) {
    if (id == 0) return;
    if (Tween* tween = find(id)) drop(*tween);
}

void TweenService::cancelAll(const SceneObject& target) {
    const LiveSlots::Id id = target.liveId();
    for (Tween& tween : tweens_)
        if (tween.phase != Tween::Phase::Done && tween.targetId == id) drop(tween);
}

bool TweenService::isRunning(TweenId id) const {
    const Tween* tween = id != 0 ? find(id) : nullptr;
    return tween && !orphaned(*tween);
}

// ---- The pass -----------------------------------------------------------------------------------

void TweenService::compact() {
    size_t kept = 0;
    for (Tween& tween : tweens_) {
        if (tween.phase != Tween::Phase::Done) {
            tweens_[kept++] = tween;
            continue;
        }
        if (tween.extra == kNoExtra) continue;
        // Emptied now, so what the callbacks hold goes with the tween.
        ExtraBlock& block = blockOf(tween);
        const uint32_t slot = tween.extra % kExtrasPerBlock;
        block.onUpdate[slot] = nullptr;
        block.owner[slot] = nullptr;
        block.onComplete[slot] = nullptr;
        block.path[slot].points.clear();
        block.path[slot].arcLengths.clear();
        freeExtras_.push_back(tween.extra);
    }
    tweens_.resize(kept);
    holes_ = 0;
}

void TweenService::advance() {
    if (advancing_) return;
    advancing_ = true;
    if (holes_ > 0) compact();
    const double now = clock_->time;
    // Callbacks may start tweens (growing the list) or cancel them: tweens are reached by index
    // and the ones started meanwhile wait for the next pass. The pass enters the fault guard once;
    // a failing callback is blamed as things stand when it fails (it may have moved the records)
    // and ends its tween, so a fault is reported once, not every frame.
    guardedSteps(
        0, tweens_.size(), [&](size_t i) { step(i, now); }, [&](size_t i) { return blame(tweens_[i]); },
        [&](size_t i) {
            if (tweens_[i].phase != Tween::Phase::Done) drop(tweens_[i]);
        });
    advancing_ = false;
}

[[gnu::always_inline]] inline void TweenService::step(size_t index, double now) {
    Tween& tween = tweens_[index];
    if (tween.phase != Tween::Phase::Running) [[unlikely]] {
        if (tween.phase == Tween::Phase::Done) return;
        if (orphaned(tween)) {
            drop(tween);
            return;
        }
        if (!prepare(index, now)) return;
    } else if (orphaned(tween)) [[unlikely]] {
        drop(tween);
        return;
    }
    // The common case, kept inline: a pass under way.
    float eased;
    if (!ease(tween, now, eased))
        finishPasses(index);
    else if (tween.kind == Tween::Kind::Property)
        writeProperty(tween, eased);
    else if (tween.kind == Tween::Kind::Value)
        update(index, eased);
    else
        write(index, eased);
}

inline bool TweenService::ease(const Tween& tween, double now, float& eased) const {
    const double elapsed = (now - tween.beginAt) / tween.duration;
    const double passes = std::floor(elapsed);
    if (tween.loops > 0 && passes >= tween.loops) [[unlikely]]
        return false;
    float progress = std::min(static_cast<float>(elapsed - passes), kBelowOne);
    if (tween.pingPong && std::fmod(passes, 2.0) == 1.0) [[unlikely]]
        progress = 1 - progress;
    // The linear curve is the progress itself inside a pass.
    constexpr auto linear = static_cast<uint8_t>(AnimEaseType::linear);
    eased = tween.curve == linear ? progress : curves_[tween.curve](progress);
    return true;
}

bool TweenService::prepare(size_t index, double now) {
    Tween& tween = tweens_[index];
    if (tween.phase == Tween::Phase::Settled) {
        if (tween.kind == Tween::Kind::Value) write(index, 1);
        if (tweens_[index].phase != Tween::Phase::Done) complete(index);
        return false;
    }
    if (now < tween.beginAt) return false;
    // Its component was removed during the delay: it ends silently, as with its object.
    if (!beginNow(tween)) {
        drop(tween);
        return false;
    }
    if (tween.duration > 0) return true;
    write(index, 1);
    if (tweens_[index].phase != Tween::Phase::Done) complete(index);
    return false;
}

void TweenService::finishPasses(size_t index) {
    const Tween& tween = tweens_[index];
    const bool endsBackward = tween.pingPong && tween.loops % 2 == 0;
    write(index, endsBackward ? 0.0f : curves_[tween.curve](1));
    if (tweens_[index].phase != Tween::Phase::Done) complete(index);
}

void TweenService::write(size_t index, float eased) {
    Tween& tween = tweens_[index];
    switch (tween.kind) {
    case Tween::Kind::Property:
        writeProperty(tween, eased);
        break;
    case Tween::Kind::Path:
        tween.target->transform().setLocalPosition(pathOf(tween).at(eased));
        break;
    case Tween::Kind::Value:
        update(index, eased);
        break;
    }
}

inline void TweenService::writeProperty(Tween& tween, float eased) {
    if (!writeKind(tween.property, *tween.target, mix(tween.start, tween.end, eased),
                   std::make_index_sequence<kTweenPropertyCount>{}))
        drop(tween);
}

// Runs under the pass's fault guard.
inline void TweenService::update(size_t index, float eased) {
    const Tween& tween = tweens_[index];
    // Called in place: its block stays where it is while the callback starts tweens.
    if (tween.onUpdate) (*tween.onUpdate)(mix(tween.start.x, tween.end.x, eased));
}

void TweenService::complete(size_t index) {
    Tween& tween = tweens_[index];
    std::function<void()> onComplete;
    if (tween.extra != kNoExtra)
        onComplete = std::move(blockOf(tween).onComplete[tween.extra % kExtrasPerBlock]);
    const Identified* blamed = blame(tween);
    drop(tween);
    if (onComplete) guarded(blamed, onComplete);
}

} // namespace seaside
