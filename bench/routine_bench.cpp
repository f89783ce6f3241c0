// Routines: one engine frame resuming 10k suspended routines (waiting a frame, or a short wait in
// seconds that falls due every frame) beside a raw loop of virtual calls over 10k heap objects.
#include "bench_ratio.h"
#include "raw_baseline.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/scheduler.h"

#include <memory>
#include <vector>

using namespace seaside;

namespace {

constexpr int kRoutineCount = 10000;
// Shorter than a headless frame, so the wait is over at every frame.
constexpr float kShortWait = 1.0f / 120.0f;

// Two routine owners, each on half of the objects, with the loop bodies of the raw baseline.
class BenchCounter : public Component {
public:
    Routine everyFrame() {
        for (;;) {
            ++ticks_;
            benchmark::DoNotOptimize(ticks_);
            co_await nextFrame();
        }
    }
    Routine everyShortWait() {
        for (;;) {
            ++ticks_;
            benchmark::DoNotOptimize(ticks_);
            co_await seconds(kShortWait);
        }
    }
    int64_t runs() const { return ticks_; }
    static void reflect(TypeBuilder<BenchCounter>& type) { type.name("Bench.Counter"); }

private:
    int64_t ticks_ = 0;
};

class BenchCountdown : public Component {
public:
    Routine everyFrame() {
        for (;;) {
            --remaining_;
            benchmark::DoNotOptimize(remaining_);
            co_await nextFrame();
        }
    }
    Routine everyShortWait() {
        for (;;) {
            --remaining_;
            benchmark::DoNotOptimize(remaining_);
            co_await seconds(kShortWait);
        }
    }
    int64_t runs() const { return -remaining_; }
    static void reflect(TypeBuilder<BenchCountdown>& type) { type.name("Bench.Countdown"); }

private:
    int64_t remaining_ = 0;
};

enum class Wait { Frame, ShortSeconds };

template <class Owner> void startLoop(Owner& owner, Wait wait) {
    owner.startRoutine(wait == Wait::Frame ? owner.everyFrame() : owner.everyShortWait());
}

void BM_EngineRoutines(benchmark::State& state, Wait wait) {
    Engine engine;
    BenchCounter* firstCounter = nullptr;
    BenchCountdown* lastCountdown = nullptr;
    for (int i = 0; i < kRoutineCount; ++i) {
        SceneObject& object = engine.createObject("Bench");
        if (i < kRoutineCount / 2) {
            auto& counter = object.addComponent<BenchCounter>();
            startLoop(counter, wait);
            if (!firstCounter) firstCounter = &counter;
        } else {
            auto& countdown = object.addComponent<BenchCountdown>();
            startLoop(countdown, wait);
            lastCountdown = &countdown;
        }
    }
    engine.frame();
    const int64_t runsBefore = firstCounter->runs();
    for (auto _ : state)
        engine.frame();
    // Every routine is still waiting and ran once in every frame, at both ends of the list.
    const auto frames = static_cast<int64_t>(state.iterations());
    if (engine.routines().count() != kRoutineCount || firstCounter->runs() - runsBefore != frames ||
        lastCountdown->runs() != firstCounter->runs()) {
        state.SkipWithError("routines ended or missed frames during the run");
        return;
    }
    state.SetItemsProcessed(state.iterations() * kRoutineCount);
}

// The same routines on the same components, resumed by a bare loop over their handles: what the
// coroutines themselves cost, without the engine's bookkeeping.
void BM_RawCoroutineResumes(benchmark::State& state) {
    Engine engine; // owns the components, laid out as on the engine's side
    std::vector<Routine::Handle> handles;
    for (int i = 0; i < kRoutineCount; ++i) {
        SceneObject& object = engine.createObject("Bench");
        if (i < kRoutineCount / 2)
            handles.push_back(object.addComponent<BenchCounter>().everyFrame().release());
        else
            handles.push_back(object.addComponent<BenchCountdown>().everyFrame().release());
    }
    for (auto _ : state)
        for (Routine::Handle handle : handles)
            handle.resume();
    for (Routine::Handle handle : handles)
        handle.destroy();
    state.SetItemsProcessed(state.iterations() * kRoutineCount);
}

void BM_RawVirtualCalls(benchmark::State& state) { bench::runRawVirtualCalls(state, kRoutineCount); }

} // namespace

int main(int argc, char** argv) {
    Registry::typeOf<BenchCounter>();
    Registry::typeOf<BenchCountdown>();
    benchmark::RegisterBenchmark("BM_EngineRoutinesNextFrame/10000", BM_EngineRoutines, Wait::Frame);
    benchmark::RegisterBenchmark("BM_EngineRoutinesSeconds/10000", BM_EngineRoutines, Wait::ShortSeconds);
    benchmark::RegisterBenchmark("BM_RawCoroutineResumes/10000", BM_RawCoroutineResumes);
    benchmark::RegisterBenchmark("BM_RawVirtualCalls/10000", BM_RawVirtualCalls);
    return seaside::bench::runWithRatios(
        argc, argv,
        {{"BM_EngineRoutinesNextFrame/10000", "BM_RawVirtualCalls/10000"},
         {"BM_EngineRoutinesSeconds/10000", "BM_RawVirtualCalls/10000"},
         {"BM_EngineRoutinesNextFrame/10000", "BM_RawCoroutineResumes/10000"},
         {"BM_RawCoroutineResumes/10000", "BM_RawVirtualCalls/10000"}});
}
