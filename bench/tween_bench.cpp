// Tweens: one engine frame advancing 10k endless tweens (local positions of 10k objects, or floats
// handed to an update callback) beside a hand-written loop easing the same values the same way.
#include "bench_ratio.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/services/tween.h"

#include <cmath>
#include <vector>

using namespace seaside;

namespace {

constexpr int kTweenCount = 10000;
// The timed engine frames and the hand loops' clock both advance by this fixed step, so progress
// per iteration doesn't depend on how fast the machine runs.
constexpr float kFrameDelta = 1.0f / 60.0f;

// Endless loops of 2 to 4 s, so every tween keeps running and they stand at different points.
float durationOf(int i) {
    // The remainder runs from 0 to 63, so lengths span 2 s to 3.96875 s and repeat every 64
    // tweens: tween 65 gets 2 + 1 * 0.03125 = 2.03125 s.
    return 2.0f + static_cast<float>(i % 64) * 0.03125f;
}
Vector3 startOf(int i) {
    return {static_cast<float>(i), 0, 0};
}
// Tween 10 goes from (10, 0, 0) to (11, 2, 0.5). The value benchmarks take just the x parts, here
// 10 to 11.
Vector3 endOf(int i) {
    return startOf(i) + Vector3{1, 2, 0.5f};
}

// The curves as a game would write them by hand, for progress strictly inside 0..1.
struct HandLinear {
    static float at(float t) { return t; }
};
struct HandInOutQuad {
    // Doubling t puts the two halves on 0..1 and 1..2, each with its own parabola. 0.25 becomes
    // 0.5 and gives 0.125; 0.75 becomes 1.5, then 0.5, and gives -0.5 * (0.5 * -1.5 - 1) = 0.875.
    // The halves meet at 0.5, so the curve has no jump.
    static float at(float t) {
        t *= 2;
        if (t < 1) return 0.5f * t * t;
        t -= 1;
        return -0.5f * (t * (t - 2) - 1);
    }
};

// What the hand-written loop keeps per value: the same start, end, length and start time.
struct RawTween {
    Transform* target;
    Vector3 start, end;
    float duration;
    double beginAt;
};

template <class Ease> float easedProgress(double now, double beginAt, float duration) {
    // Dropping the whole loops leaves the progress within the current one: at 5 s with a 2 s
    // length, 2.5 becomes 0.5. The subtraction stays in double and narrows to float last, because
    // a growing loop count would cost a float its fraction bits.
    const double elapsed = (now - beginAt) / duration;
    return Ease::at(static_cast<float>(elapsed - std::floor(elapsed)));
}

// Stops the run when a tween ended early, so a short tween never passes for a cheap one.
bool allRunning(benchmark::State& state, Engine& engine) {
    // Called after the timed loop, so the check costs no measured time. On a mismatch the caller
    // also leaves the item count unset.
    if (engine.tweens().count() == kTweenCount) return true;
    state.SkipWithError("tweens ended during the run");
    return false;
}

void BM_EngineTweenLocalPos(benchmark::State& state, AnimEaseType ease) {
    Engine engine;
    for (int i = 0; i < kTweenCount; ++i) {
        SceneObject& object = engine.createObject("Bench");
        object.transform().setLocalPosition(startOf(i));
        engine.tweens().to(TweenProperty::LocalPosition, object, endOf(i), durationOf(i),
                           {.ease = ease, .loops = 0});
    }
    engine.frame();
    for (auto _ : state)
        engine.frame(kFrameDelta);
    if (allRunning(state, engine)) state.SetItemsProcessed(state.iterations() * kTweenCount);
}

template <class Ease> void BM_RawLocalPos(benchmark::State& state) {
    Engine engine; // owns the objects, laid out as on the engine's side
    std::vector<RawTween> tweens;
    tweens.reserve(kTweenCount);
    for (int i = 0; i < kTweenCount; ++i) {
        SceneObject& object = engine.createObject("Bench");
        object.transform().setLocalPosition(startOf(i));
        tweens.push_back({&object.transform(), startOf(i), endOf(i), durationOf(i), 0.0});
    }
    double now = 0;
    for (auto _ : state) {
        // The clock steps before it is read, so the first pass sees 1/60 s: tween 0, 2 s long,
        // stands at about 0.0083.
        now += kFrameDelta;
        for (const RawTween& tween : tweens) {
            const float f = easedProgress<Ease>(now, tween.beginAt, tween.duration);
            tween.target->setLocalPosition(tween.start + (tween.end - tween.start) * f);
        }
        // Makes the compiler treat the written positions as read, so their stores can't be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweenCount);
}

void BM_EngineTweenValue(benchmark::State& state, AnimEaseType ease) {
    Engine engine;
    // Sized once and not resized afterwards: each callback holds a raw pointer to its own element,
    // which a reallocation would leave dangling.
    std::vector<float> values(kTweenCount);
    for (int i = 0; i < kTweenCount; ++i)
        engine.tweens().value(nullptr, startOf(i).x, endOf(i).x, durationOf(i),
                              [out = values.data() + i](float v) { *out = v; }, {.ease = ease, .loops = 0});
    engine.frame();
    for (auto _ : state)
        engine.frame(kFrameDelta);
    benchmark::DoNotOptimize(values.data());
    if (allRunning(state, engine)) state.SetItemsProcessed(state.iterations() * kTweenCount);
}

template <class Ease> void BM_RawValue(benchmark::State& state) {
    struct RawValue {
        float from, to, duration;
        double beginAt;
    };
    std::vector<RawValue> tweens;
    std::vector<float> values(kTweenCount);
    for (int i = 0; i < kTweenCount; ++i)
        tweens.push_back({startOf(i).x, endOf(i).x, durationOf(i), 0.0});
    double now = 0;
    for (auto _ : state) {
        now += kFrameDelta;
        for (size_t i = 0; i < tweens.size(); ++i) {
            const RawValue& tween = tweens[i];
            values[i] = tween.from +
                        (tween.to - tween.from) * easedProgress<Ease>(now, tween.beginAt, tween.duration);
        }
        // Letting the pointer escape makes the array visible to the clobber after it; together
        // they keep the stores of each pass.
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweenCount);
}

} // namespace

int main(int argc, char** argv) {
    // The pairs at the end refer to benchmarks by these names, so a rename must be made in both
    // places. The hand loops take their curve as a template argument, which lets the compiler
    // inline it.
    benchmark::RegisterBenchmark("BM_EngineTweenLocalPos/linear", BM_EngineTweenLocalPos,
                                 AnimEaseType::linear);
    benchmark::RegisterBenchmark("BM_RawLocalPos/linear", BM_RawLocalPos<HandLinear>);
    benchmark::RegisterBenchmark("BM_EngineTweenLocalPos/easeInOutQuad", BM_EngineTweenLocalPos,
                                 AnimEaseType::easeInOutQuad);
    benchmark::RegisterBenchmark("BM_RawLocalPos/easeInOutQuad", BM_RawLocalPos<HandInOutQuad>);
    benchmark::RegisterBenchmark("BM_EngineTweenValue/linear", BM_EngineTweenValue, AnimEaseType::linear);
    benchmark::RegisterBenchmark("BM_RawValue/linear", BM_RawValue<HandLinear>);
    benchmark::RegisterBenchmark("BM_EngineTweenValue/easeInOutQuad", BM_EngineTweenValue,
                                 AnimEaseType::easeInOutQuad);
    benchmark::RegisterBenchmark("BM_RawValue/easeInOutQuad", BM_RawValue<HandInOutQuad>);
    return seaside::bench::runWithRatios(
        argc, argv,
        {{"BM_EngineTweenLocalPos/linear", "BM_RawLocalPos/linear"},
         {"BM_EngineTweenLocalPos/easeInOutQuad", "BM_RawLocalPos/easeInOutQuad"},
         {"BM_EngineTweenValue/linear", "BM_RawValue/linear"},
         {"BM_EngineTweenValue/easeInOutQuad", "BM_RawValue/easeInOutQuad"}});
}
